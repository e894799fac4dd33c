// A cover the player fights from: its health, the floating read-out and bar, and its intact or
// shattered look in the city theme's material.
#pragma once

#include <string>
#include <string_view>

#include "engine/runtime/Component.h"
#include "engine/runtime/GameObject.h"
#include "engine/view/Material.h"
#include "engine/view/WorldBar.h"
#include "engine/view/WorldLabel.h"

class CoverScript : public engine::Component {
    HC_COMPONENT(CoverScript, engine::Component)
public:
    float f_CoverMaxHealth = 0.0f;
    float f_CoverCurrentHealth = 0.0f;
    float _fLastHealth = 0.0f;         // the value the read-out shows
    float f_CoverUIPercentage = 1.0f;  // current / max
    engine::Handle<engine::GameObject> obj_CoverNormal;  // intact model
    engine::Handle<engine::GameObject> obj_CoverHit;     // shattered model
    engine::Handle<engine::GameObject> obj_Canvas;       // world-space health read-out
    engine::Handle<engine::WorldLabel> UI_CoverText;     // "75 %"
    engine::Handle<engine::WorldBar> UI_CoverBar;        // the same as a bar (optional)
    // Per city theme. A material left at its defaults is "none": the models keep their own.
    engine::Material _coverDesert;
    engine::Material _CoverDock;
    engine::Material _CoverSlum;
    bool isEnabledUI = false;  // active: shows its health and can be damaged
    // The cover the player last settled at (its health is what the HUD's cover bar shows).
    static inline engine::Handle<CoverScript> Current;

    void Start() override;
    void Update() override;

    // The player has reached this cover: full health, intact, read-out shown, damageable.
    virtual void EnableCoverUI();
    // Follows the health into the read-out and shatters the cover at zero.
    void ChangeCoverHealth();

    // A bullet struck `hit` (tagged "Cover"): the cover on its parent (or on it) loses `damage`
    // while it is active. False when no active cover took it.
    static bool DamageFromHit(engine::GameObject& hit, float damage);

    // The theme material for a scene name, or null to keep the models' own.
    const engine::Material* ThemeMaterial(std::string_view sceneName) const;
    // "75 %": the percentage truncated to a whole number.
    static std::string ReadOut(float current, float max);

private:
    void ShowReadOut();
};
