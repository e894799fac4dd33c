#include "mission/CoverHealthReadout.h"

#include <algorithm>

#include "player/CoverScript.h"
#include "state/StaticVariables.h"

HC_DEFINE_COMPONENT(CoverHealthReadout) {
    t.field("obj_Group", &CoverHealthReadout::obj_Group);
    t.field("img_Fill", &CoverHealthReadout::img_Fill);
    t.field("txt_Value", &CoverHealthReadout::txt_Value);
}

std::string CoverHealthReadout::Label(float current, float max) {
    return "COVER " + CoverScript::ReadOut(current, max);
}

void CoverHealthReadout::Update() {
    const CoverScript* cover = CoverScript::Current.Get();
    // Between covers (screen state None) the bar of the cover left behind means nothing.
    const bool show = cover && StaticVariables::mPopUpState == ePOPUP_STATE::InGame;
    if (engine::GameObject* group = obj_Group.Get())
        if (group->activeSelf() != show) group->SetActive(show);
    if (!show) return;
    const float fraction = cover->f_CoverMaxHealth > 0.0f
                               ? cover->f_CoverCurrentHealth / cover->f_CoverMaxHealth
                               : 0.0f;
    if (engine::ui::Image* fill = img_Fill.Get()) {
        fill->fillAmount = std::max(0.0f, fraction);
        // Green while it holds, amber when worn, red when it is about to go.
        fill->color = fraction > 0.5f    ? engine::Color(0.38f, 0.8f, 0.3f, 1.0f)
                      : fraction > 0.2f  ? engine::Color(0.95f, 0.7f, 0.15f, 1.0f)
                                         : engine::Color(0.9f, 0.2f, 0.15f, 1.0f);
    }
    if (engine::ui::Text* text = txt_Value.Get()) {
        // The label changes a few times a fight; a new string every frame would be laid out anew.
        std::string label = Label(std::max(0.0f, cover->f_CoverCurrentHealth), cover->f_CoverMaxHealth);
        if (text->text != label) text->text = std::move(label);
    }
}
