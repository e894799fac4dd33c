// The assault rig's IK pass, reload and animation events.
#include "player/PlayerIKHandler.h"

#include "engine/runtime/Time.h"
#include "player/PlayerLinks.h"
#include "player/PlayerMath.h"
#include "state/StaticVariables.h"

// Poses the assault character's gaze and hands on each IK pass and keeps the reload, input and
// cover-to-fire flags in step with its clips. Start works out the reload speed; ReloadGun raises
// the reload flag and ReloadComplete lowers it. In between, OnAnimatorIK releases the left hand
// and PlayerBehaviour::Update holds the body's turn. These flags live in StaticVariables, so a
// change here reaches the other components as well.
HC_DEFINE_COMPONENT(PlayerIKHandler) {
    t.field("anim_Character", &PlayerIKHandler::anim_Character);
    t.field("_isHandIK", &PlayerIKHandler::_isHandIK);
    t.field("_isLookIK", &PlayerIKHandler::_isLookIK);
    t.field("LookAtPosition", &PlayerIKHandler::LookAtPosition);
    t.field("lookIKweight", &PlayerIKHandler::lookIKweight);
    t.field("bodyIKweight", &PlayerIKHandler::bodyIKweight);
    t.field("headIKWeight", &PlayerIKHandler::headIKWeight);
    t.field("eyeIKweight", &PlayerIKHandler::eyeIKweight);
    t.field("clampIkweight", &PlayerIKHandler::clampIkweight);
    t.field("leftIKhandOnIdle", &PlayerIKHandler::leftIKhandOnIdle);
    t.field("leftIKhandOnShoot", &PlayerIKHandler::leftIKhandOnShoot);
    t.field("mt_gun", &PlayerIKHandler::mt_gun);
    t.field("mt_rightHand", &PlayerIKHandler::mt_rightHand);
    t.field("mt_rightGunPosi", &PlayerIKHandler::mt_rightGunPosi);
    t.field("reloadTime", &PlayerIKHandler::reloadTime);
    t.op("ReloadGun", &PlayerIKHandler::ReloadGun);
    t.op("ReadyForInpurFromUser", &PlayerIKHandler::ReadyForInpurFromUser);
    t.op("CoverToAimComplete", &PlayerIKHandler::CoverToAimComplete);
    t.op("AimToCoverComplete", &PlayerIKHandler::AimToCoverComplete);
    t.op("ReloadComplete", &PlayerIKHandler::ReloadComplete);
}

// Gun 1 at level 0 plays at 1.0; gun 3 at level 2 gives 0.2 + 1.0 + 0.3 = 1.5, a faster clip.
float PlayerIKHandler::AssaultReloadSpeed(int gunNumber, int level) {
    return static_cast<float>(gunNumber - 1) * 0.1f + 1.0f + static_cast<float>(level) * 0.15f;
}

void PlayerIKHandler::Start() {
    int gun = StaticVariables::iSelectedAssaultGun();
    // Guns count from 1 in both the upgrade lookup and the speed formula, so a lower selection is
    // treated as gun 1.
    if (gun < 1) gun = 1;
    const int level = StaticVariables::GetUpgradeLevel(StaticVariables::assault_Upgrade_Reloadtime, gun);
    reloadTime = AssaultReloadSpeed(gun, level);
    // This rig is only on assault characters (also stealth and train missions).
    if (StaticVariables::mGunSelectedState != eLEVEL_GUN_STATE::Assault)
        StaticVariables::mGunSelectedState = eLEVEL_GUN_STATE::Assault;
    // An animator linked in the scene wins; the one on this object is only the fallback.
    if (!anim_Character) anim_Character = gameObject().GetComponent<engine::Animator>();
    // The flag is static and outlives the character, so a reload that was cut off earlier would
    // otherwise still hold the left hand and the body's turn.
    StaticVariables::sv_breloadingGun = false;
}

void PlayerIKHandler::OnAnimatorIK(int /*layer*/) {
    engine::Animator* a = anim_Character.Get();
    if (!a) return;
    const float dt = engine::Time::deltaTime();
    if (_isLookIK) {
        if (StaticVariables::sv_bAimShoot) {
            // The weights ease by the bare frame time, a soft blend: with frames of 0.02 s, a look
            // weight of 0 becomes 0.02 and then 0.0396.
            lookIKweight = player_math::LerpClamped(lookIKweight, 1.0f, dt);
            bodyIKweight = player_math::LerpClamped(bodyIKweight, 0.6f, dt);
            headIKWeight = player_math::LerpClamped(headIKWeight, 0.4f, dt);
            a->SetLookAtWeight(lookIKweight, bodyIKweight, headIKWeight, eyeIKweight,
                               clampIkweight);
            if (engine::GameObject* look = LookAtPosition.Get())
                a->SetLookAtPosition(look->transform().position());
        } else if (lookIKweight > 0.0f || bodyIKweight > 0.0f || headIKWeight > 0.0f) {
            // The weights fade instead of dropping, so the next aim rises from whatever value they
            // have reached.
            lookIKweight = player_math::LerpClamped(lookIKweight, 0.0f, dt);
            bodyIKweight = player_math::LerpClamped(bodyIKweight, 0.0f, dt);
            headIKWeight = player_math::LerpClamped(headIKWeight, 0.0f, dt);
        }
    }
    if (_isHandIK) {
        // While input is stopped the gun is fixed to the right hand and its pose is copied from
        // mt_rightGunPosi on each pass. In other states its parent and pose are left alone.
        if (StaticVariables::enum_playerState == ePLAYER_STATE::Input_Stop) {
            engine::GameObject* gun = mt_gun.Get();
            engine::GameObject* hand = mt_rightHand.Get();
            engine::GameObject* pose = mt_rightGunPosi.Get();
            if (gun && hand && pose) {
                // The parent has to be right first, because the position and rotation written next
                // are local to it.
                if (gun->transform().parent() != &hand->transform())
                    gun->transform().SetParent(&hand->transform(), false);
                gun->transform().setLocalPosition(pose->transform().localPosition());
                gun->transform().setLocalRotation(pose->transform().localRotation());
            }
        }
        engine::GameObject* idle = leftIKhandOnIdle.Get();
        engine::GameObject* shoot = leftIKhandOnShoot.Get();
        // The idle grip at full weight is the default. Reloading is tested before aiming, so a
        // reload during aim still drops the weight to 0 and leaves the left hand to the clip.
        engine::GameObject* target = idle;
        float weight = 1.0f;
        if (StaticVariables::sv_breloadingGun)
            weight = 0.0f;
        else if (StaticVariables::sv_bAimShoot)
            target = shoot;
        if (target) {
            a->SetIKPositionWeight(engine::AvatarIKGoal::LeftHand, weight);
            a->SetIKRotationWeight(engine::AvatarIKGoal::LeftHand, weight);
            a->SetIKPosition(engine::AvatarIKGoal::LeftHand, target->transform().position());
            a->SetIKRotation(engine::AvatarIKGoal::LeftHand, target->transform().rotation());
        }
    }
}

void PlayerIKHandler::ReloadGun() {
    // Set whether or not the rig has a controller, so the reload state and its report do not
    // depend on the animation.
    StaticVariables::sv_breloadingGun = true;
    if (engine::Animator* a = anim_Character.Get(); a && a->hasController()) {
        // The speed goes in before the trigger so that the clip starts at the right pace.
        if (a->HasParameter("ReloadSpeed")) a->SetFloat("ReloadSpeed", reloadTime);
        if (a->HasParameter("Reload")) a->SetTrigger("Reload");
        // With Fire down, PlayerBehaviour::ShapeForCover no longer counts the player as firing, so
        // he reloads in the crouched shape when in cover.
        if (a->HasParameter("Fire")) a->SetBool("Fire", false);
    }
    player_links::OnReloadStart();
}

// Reached from the reload clip's event, or early from PlayerBehaviour::SprintToTarget.
void PlayerIKHandler::ReloadComplete() {
    StaticVariables::sv_breloadingGun = false;
    player_links::OnReloadEnd();
}

void PlayerIKHandler::ReadyForInpurFromUser() {
    // Only a stopped input is opened, so a late event cannot overwrite another player state.
    if (StaticVariables::enum_playerState == ePLAYER_STATE::Input_Stop)
        StaticVariables::enum_playerState = ePLAYER_STATE::Input_Ready;
}

// One flag serves both events: it goes up when the move from cover to aim ends and comes down when
// the way back ends.
void PlayerIKHandler::CoverToAimComplete() {
    StaticVariables::sv_CoverToFireAnimComplete = true;
}
void PlayerIKHandler::AimToCoverComplete() {
    StaticVariables::sv_CoverToFireAnimComplete = false;
}
