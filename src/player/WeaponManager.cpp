// Activates the selected gun model and hands its parts to the weapon.
#include "player/WeaponManager.h"

#include "engine/runtime/Log.h"
#include "player/PlayerIKHandler.h"
#include "player/WeaponBase.h"

// Turns the stored gun choice into a visible model and hands its parts to the weapon. Awake reads
// the choice once, for the gun kind held in StaticVariables; OnEnable then uses that number to
// index the parallel arrays, with its branch chosen by enum_weaponType. The order matters, because
// enabling before the number is set would show gun 1.
HC_DEFINE_COMPONENT(WeaponManager) {
    t.field("enum_weaponType", &WeaponManager::enum_weaponType);
    t.field("mg_weaponArray", &WeaponManager::mg_weaponArray);
    t.field("mparT_muzzleFlashArray", &WeaponManager::mparT_muzzleFlashArray);
    t.field("mt_leftHandIK", &WeaponManager::mt_leftHandIK);
    t.field("mt_rightHandIK", &WeaponManager::mt_rightHandIK);
    t.field("mg_Dummy", &WeaponManager::mg_Dummy);
    t.field("mg_Rocket", &WeaponManager::mg_Rocket);
    t.field("mscript_weaponBase", &WeaponManager::mscript_weaponBase);
    t.field("mscript_playerIKHandler", &WeaponManager::mscript_playerIKHandler);
    t.field("mscript_sniperIKHandler", &WeaponManager::mscript_sniperIKHandler);
    t.field("mscript_rpgIKHandler", &WeaponManager::mscript_rpgIKHandler);
}

namespace {
// Gives null for an index outside the list, so a list shorter than mg_weaponArray costs the gun
// that one part and nothing else.
template <class T>
T* At(const std::vector<engine::Handle<T>>& list, int n) {
    return n >= 0 && n < static_cast<int>(list.size()) ? list[static_cast<size_t>(n)].Get()
                                                       : nullptr;
}
}  // namespace

// Kinds other than Sniper and RPG use the assault choice. A stored 0 or negative number becomes 1;
// there is no upper limit here, so OnEnable has to cope with a gun that has no model.
int WeaponManager::SelectedGunFor(eLEVEL_GUN_STATE kind) {
    int gun = 1;
    switch (kind) {
        case eLEVEL_GUN_STATE::Sniper:
            gun = StaticVariables::iSelectedSniperGun();
            break;
        case eLEVEL_GUN_STATE::RPG:
            gun = StaticVariables::iSelectedRPGGun();
            break;
        default:
            gun = StaticVariables::iSelectedAssaultGun();
            break;
    }
    return gun < 1 ? 1 : gun;
}

void WeaponManager::Awake() {
    mi_weaponSelected = SelectedGunFor(StaticVariables::mGunSelectedState);
}

void WeaponManager::OnEnable() {
    const int n = mi_weaponSelected - 1;
    engine::GameObject* model = At(mg_weaponArray, n);
    // Checked before any wiring, so a missing model leaves the weapon's handles as they were.
    if (!model) {
        engine::LogError(
            "WeaponManager on '{}': no gun model {} in mg_weaponArray ({} entries); nothing shown",
            gameObject().name(), mi_weaponSelected, mg_weaponArray.size());
        return;
    }
    WeaponBase* weapon = mscript_weaponBase.Get();
    if (!weapon) weapon = gameObject().GetComponentInChildren<WeaponBase>(true);
    switch (enum_weaponType) {
        case eWeaponType::Assault:
            if (!mscript_playerIKHandler)
                mscript_playerIKHandler =
                    gameObject().GetComponentInChildren<PlayerIKHandler>(true);
            model->SetActive(true);
            if (weapon) weapon->mpart_assaultFlash = At(mparT_muzzleFlashArray, n);
            break;
        case eWeaponType::Sniper:
            model->SetActive(true);
            if (weapon) weapon->mpart_assaultFlash = At(mparT_muzzleFlashArray, n);
            break;
        case eWeaponType::RPG:
            model->SetActive(true);
            if (weapon) {
                weapon->mg_dummyMissle = At(mg_Dummy, n);
                // The same object fills two handles: mg_missileFire and, below, the one that takes
                // the target point by name.
                weapon->mg_missileFire = At(mg_Rocket, n);
                weapon->script_rpgMissileHandler = At(mg_Rocket, n);
            }
            break;
    }
}
