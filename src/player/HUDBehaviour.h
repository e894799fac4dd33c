// The gameplay HUD's rig part: the crosshair, the sniper scope image and the ring of
// bullet-hole decals the weapon places.
#pragma once

#include <string>
#include <vector>

#include "engine/runtime/Component.h"
#include "engine/runtime/GameObject.h"
#include "engine/ui/Image.h"

class PlayerBehaviour;
class WeaponBase;

class HUDBehaviour : public engine::Component {
    HC_COMPONENT(HUDBehaviour, engine::Component)
public:
    static constexpr float kScopeFade = 0.25f;  // [Units: s]

    static inline engine::Handle<HUDBehaviour> instance;

    engine::Handle<PlayerBehaviour> pB;
    engine::Handle<engine::ui::Image> centerCross;
    engine::Handle<engine::ui::Image> mImg_sniperScope;
    // The scope's zoom control: shown while the scope is up and no reload runs (optional).
    engine::Handle<engine::GameObject> obj_ScopeZoom;
    engine::Handle<WeaponBase> currentWeapon;
    // The decal template the ring is copied from.
    std::string str_BulletHoleTemplate = "BulletHole";
    int maxBulletHolesInScene = 256;
    int nextBulletHole = 0;
    std::vector<engine::Handle<engine::GameObject>> bulletHoles;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // Raises or lowers the sniper scope (only in play).
    void ImageAlpha();

private:
    void OnWeaponSwitched();
    std::uint32_t switchToken_ = 0;
};
