// Cover health. Bullets subtract from f_CoverCurrentHealth directly; the read-out follows in
// the next frame, and a shattered cover takes no more damage.
#include "player/CoverScript.h"

#include <cmath>

#include "engine/runtime/World.h"
#include "engine/view/MeshRenderer.h"

// Keeps a cover's health and shows it. Start puts the cover in its idle look; EnableCoverUI fills
// the health and sets isEnabledUI, which lets DamageFromHit take health away and Update call
// ChangeCoverHealth. That method compares the health with _fLastHealth, the value last drawn, and
// redraws on a difference. At zero it swaps the models and clears isEnabledUI, so the cover stays
// inert until EnableCoverUI runs again.
HC_DEFINE_COMPONENT(CoverScript) {
    t.field("f_CoverMaxHealth", &CoverScript::f_CoverMaxHealth);
    t.field("obj_CoverNormal", &CoverScript::obj_CoverNormal);
    t.field("obj_CoverHit", &CoverScript::obj_CoverHit);
    t.field("obj_Canvas", &CoverScript::obj_Canvas);
    t.field("UI_CoverText", &CoverScript::UI_CoverText);
    t.field("UI_CoverBar", &CoverScript::UI_CoverBar);
    t.field("_coverDesert", &CoverScript::_coverDesert);
    t.field("_CoverDock", &CoverScript::_CoverDock);
    t.field("_CoverSlum", &CoverScript::_CoverSlum);
    t.op("EnableCoverUI", &CoverScript::EnableCoverUI);
    t.op("ChangeCoverHealth", &CoverScript::ChangeCoverHealth);
}

namespace {

bool IsSet(const engine::Material& m) {
    // A material counts as set once one of these five fields differs from a default-constructed
    // one.
    const engine::Material none;
    return m.color != none.color || m.tintColor != none.tintColor || m.texture != none.texture ||
           m.unlit != none.unlit || m.transparent != none.transparent;
}

void SetActive(const engine::Handle<engine::GameObject>& h, bool on) {
    if (engine::GameObject* o = h.Get()) o->SetActive(on);
}

void ApplyMaterial(engine::GameObject* model, const engine::Material& m) {
    if (!model) return;
    for (engine::MeshRenderer* r : model->GetComponentsInChildren<engine::MeshRenderer>(true)) r->material = m;
}

}  // namespace

const engine::Material* CoverScript::ThemeMaterial(std::string_view sceneName) const {
    const engine::Material* m = nullptr;
    // Case-sensitive, first match wins: a name holding both "Slum" and "Dock" gets the slum
    // material. The result points into this component, so it must not outlive it.
    if (sceneName.find("Slum") != std::string_view::npos) m = &_CoverSlum;
    else if (sceneName.find("Arabic") != std::string_view::npos) m = &_coverDesert;
    else if (sceneName.find("Dock") != std::string_view::npos) m = &_CoverDock;
    return m && IsSet(*m) ? m : nullptr;
}

std::string CoverScript::ReadOut(float current, float max) {
    // In double, so 29 of 100 reads 29 and not 28.999.
    const double pct = max > 0.0f ? static_cast<double>(current) * 100.0 / static_cast<double>(max) : 0.0;
    // Truncation can show "0 %" on a cover that still stands: 0.5 of 100 reads 0, yet it shatters
    // only at zero health.
    return std::to_string(static_cast<long long>(std::trunc(pct))) + " %";
}

void CoverScript::Start() {
    isEnabledUI = false;
    SetActive(obj_CoverNormal, true);
    SetActive(obj_CoverHit, false);
    SetActive(obj_Canvas, false);
    if (const engine::Material* m = ThemeMaterial(engine::World::Get().ActiveScene().name())) {
        ApplyMaterial(obj_CoverNormal.Get(), *m);
        ApplyMaterial(obj_CoverHit.Get(), *m);
    }
}

void CoverScript::Update() {
    if (isEnabledUI) ChangeCoverHealth();
}

void CoverScript::EnableCoverUI() {
    f_CoverCurrentHealth = f_CoverMaxHealth;
    SetActive(obj_CoverNormal, true);
    SetActive(obj_CoverHit, false);
    SetActive(obj_Canvas, true);
    // Must precede ShowReadOut, which prints _fLastHealth; being equal to the current health, it
    // also keeps ChangeCoverHealth idle until a hit.
    _fLastHealth = f_CoverCurrentHealth;
    f_CoverUIPercentage = f_CoverMaxHealth > 0.0f ? 1.0f : 0.0f;
    ShowReadOut();
    isEnabledUI = true;
    Current = this;
}

void CoverScript::ChangeCoverHealth() {
    if (f_CoverCurrentHealth == _fLastHealth) return;
    // Clamped before it is copied and drawn: 5 health hit for 20 gives -15, then 0, "0 %" and the
    // shattered model.
    if (f_CoverCurrentHealth < 0.0f) f_CoverCurrentHealth = 0.0f;
    _fLastHealth = f_CoverCurrentHealth;
    f_CoverUIPercentage = f_CoverMaxHealth > 0.0f ? f_CoverCurrentHealth / f_CoverMaxHealth : 0.0f;
    ShowReadOut();
    if (f_CoverCurrentHealth <= 0.0f) {
        SetActive(obj_CoverHit, true);
        SetActive(obj_CoverNormal, false);
        isEnabledUI = false;
    }
}

void CoverScript::ShowReadOut() {
    if (engine::WorldLabel* text = UI_CoverText.Get()) text->text = ReadOut(_fLastHealth, f_CoverMaxHealth);
    if (engine::WorldBar* bar = UI_CoverBar.Get()) bar->fillAmount = f_CoverUIPercentage;
}

bool CoverScript::DamageFromHit(engine::GameObject& hit, float damage) {
    CoverScript* cover = nullptr;
    if (engine::Transform* parent = hit.transform().parent()) cover = parent->gameObject().GetComponent<CoverScript>();
    if (!cover) cover = hit.GetComponent<CoverScript>();
    if (!cover || !cover->isEnabledUI) return false;
    // May go below zero; ChangeCoverHealth clamps it. Until that runs the cover is still active,
    // so further hits in the frame are subtracted and return true as well.
    cover->f_CoverCurrentHealth -= damage;
    return true;
}
