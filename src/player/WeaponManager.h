// Shows the gun model the player chose in the menu and wires its muzzle flash, hand anchors
// and rocket objects into the weapon and the rig of its kind.
#pragma once

#include <vector>

#include "engine/particles/ParticleSystem.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/GameObject.h"
#include "state/StaticVariables.h"

class WeaponBase;
class PlayerIKHandler;

enum class eWeaponType : int { Assault = 0, Sniper = 1, RPG = 2 };

class WeaponManager : public engine::Component {
    HC_COMPONENT(WeaponManager, engine::Component)
public:
    eWeaponType enum_weaponType = eWeaponType::Assault;
    int mi_weaponSelected = 1;  // 1-based gun number
    std::vector<engine::Handle<engine::GameObject>> mg_weaponArray;
    std::vector<engine::Handle<engine::ParticleSystem>> mparT_muzzleFlashArray;
    std::vector<engine::Handle<engine::GameObject>> mt_leftHandIK, mt_rightHandIK;
    std::vector<engine::Handle<engine::GameObject>> mg_Dummy, mg_Rocket;
    engine::Handle<WeaponBase> mscript_weaponBase;
    engine::Handle<PlayerIKHandler> mscript_playerIKHandler;
    // The sniper and rocket rigs' objects; those rigs read their hand anchors themselves.
    engine::Handle<engine::GameObject> mscript_sniperIKHandler, mscript_rpgIKHandler;

    void Awake() override;
    void OnEnable() override;

    // The stored selection for a gun kind, 1 when never stored.
    static int SelectedGunFor(eLEVEL_GUN_STATE kind);
};
