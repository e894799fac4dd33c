// Touch input of the player: aim steering, the fire button, the cover-to-fire delay.
#include "player/Controller.h"

#include "engine/runtime/GameObject.h"
#include "engine/runtime/Time.h"
#include "player/HUDBehaviour.h"
#include "player/PlayerBehaviour.h"
#include "player/WeaponBase.h"
#include "state/StaticVariables.h"

// Turns recorded touches into camera axes, aim flags and shots, once per frame in Update.
// InputAtAimArea and shoot store what they are told, and the next Update acts on it. Steering is
// worked out first, then the selected gun decides between PullTrigger and lowering aim and fire.
// Outside play, ResetInput holds the axes and aim flags down instead. The flags sit in
// StaticVariables, where HUDBehaviour reads them for the crosshair and scope.
HC_DEFINE_COMPONENT(Controller) {
    t.field("mb_InAimArea", &Controller::mb_InAimArea);
    t.field("mi_TouchId", &Controller::mi_TouchId);
    t.field("sensitivityX", &Controller::sensitivityX);
    t.field("sensitivityY", &Controller::sensitivityY);
    t.field("SwitchAimSideKey", &Controller::SwitchAimSideKey);
    t.field("canSwitchAimSide", &Controller::canSwitchAimSide);
    t.field("script_playerbehaviour", &Controller::script_playerbehaviour);
    t.field("script_hudBehaviour", &Controller::script_hudBehaviour);
    t.op("shoot", &Controller::shoot);
}

namespace {
const char* const kFire = "Fire";
}

void Controller::OnEnable() {
    if (!script_hudBehaviour) script_hudBehaviour = gameObject().GetComponent<HUDBehaviour>();
    if (!script_playerbehaviour)
        script_playerbehaviour = gameObject().GetComponent<PlayerBehaviour>();
    StaticVariables::sv_bsniperScope = false;
    ResetInput();
}

// fire_ is stored even if the player, animator or parameter is absent, because ReleaseAim decides
// by it.
void Controller::SetFire(bool on) {
    fire_ = on;
    if (PlayerBehaviour* p = script_playerbehaviour.Get())
        if (engine::Animator* a = p->playerAnimator.Get();
            a && a->hasController() && a->HasParameter(kFire))
            a->SetBool(kFire, on);
}

void Controller::ResetInput() {
    camxAxis = camyAxis = 0.0f;
    StaticVariables::sv_bAimShoot = false;
    StaticVariables::sv_AimAtTarget = false;
    if (PlayerBehaviour* p = script_playerbehaviour.Get()) p->aim = false;
    SetFire(false);
}

void Controller::ReleaseAim() {
    if (fire_) {
        StaticVariables::sv_AimAtTarget = false;
        if (PlayerBehaviour* p = script_playerbehaviour.Get()) p->aim = false;
        StaticVariables::sv_bAimShoot = false;
        SetFire(false);
    }
    // Zeroed whether or not fire was up; otherwise the last drag would go on turning the camera.
    camxAxis = camyAxis = 0.0f;
}

void Controller::InputAtAimArea(bool isAimArea, int fingerID) {
    mb_InAimArea = isAimArea;
    mi_TouchId = fingerID;
}

void Controller::shoot(bool isShoot) {
    mb_shootActive = isShoot;
    if (!isShoot) {
        StaticVariables::sv_CoverToFireAnimComplete = false;
        // The routine itself runs on and may still raise the flag when it ends.
        pendingDelay_ = 0;
    }
}

void Controller::Update() {
    if (StaticVariables::enum_playerState != ePLAYER_STATE::Input_Ready ||
        StaticVariables::mPopUpState != ePOPUP_STATE::InGame) {
        ResetInput();
        return;
    }

    const float dt = engine::Time::deltaTime();
    if (engine::Input::touchCount() > 0 && mb_InAimArea) {
        for (const engine::Touch& touch : engine::Input::touches()) {
            if (touch.fingerId == mi_TouchId) {
                camxAxis = touch.deltaPosition.x * sensitivityX * dt;
                camyAxis = touch.deltaPosition.y * sensitivityY * dt;
                StaticVariables::sv_AimAtTarget = true;
                break;
            }
            // Runs for each touch listed before the tracked one. With fingers 0 and 1 down and
            // mi_TouchId 1, finger 0 releases first and finger 1 then sets the axes again; if no
            // id matches, the release stands.
            ReleaseAim();
        }
    } else if (const engine::Touch* mouse = mb_shootActive ? MouseHoldingFire() : nullptr) {
        // One pointer cannot hold fire and drag the aim area at once: while the mouse holds
        // the fire button, moving it aims, as a second finger would.
        camxAxis = mouse->deltaPosition.x * sensitivityX * dt;
        camyAxis = mouse->deltaPosition.y * sensitivityY * dt;
        StaticVariables::sv_AimAtTarget = true;
    } else {
        ReleaseAim();
    }

    const eLEVEL_GUN_STATE kind = StaticVariables::mGunSelectedState;
    if (kind == eLEVEL_GUN_STATE::Sniper) {
        const float s =
            StaticVariables::sv_bsniperScope ? kSniperScopeSensitivity : kSniperSensitivity;
        // Set after the axes are computed, so a scope change affects steering from the next frame
        // on.
        sensitivityX = sensitivityY = s;
        if (mb_shootActive && !StaticVariables::sv_breloadingGun) {
            if (StaticVariables::sv_bsniperScope) {
                PullTrigger();
            } else {
                // Uses up the press: the button must be pressed again to fire, or the next frame
                // would find the scope up and shoot at once.
                mb_shootActive = false;
                if (HUDBehaviour* hud = script_hudBehaviour.Get())
                    hud->ImageAlpha();
                else
                    StaticVariables::sv_bsniperScope =
                        true;  // no scope image to fade: raise it plainly
            }
            return;
        }
    } else {
        if (mb_shootActive && !StaticVariables::sv_breloadingGun) {
            PullTrigger();
            return;
        }
        // A reload sends the assault character back through the delay: with the flag down and the
        // id at 0, the next PullTrigger starts a new wait.
        if (kind == eLEVEL_GUN_STATE::Assault && StaticVariables::sv_breloadingGun) {
            StaticVariables::sv_CoverToFireAnimComplete = false;
            pendingDelay_ = 0;
        }
    }

    // Reached with the button up or a reload running; the returns above keep aim and fire from
    // being dropped after a trigger pull.
    if (PlayerBehaviour* p = script_playerbehaviour.Get()) p->aim = false;
    SetFire(false);
}

const engine::Touch* Controller::MouseHoldingFire() {
    for (const engine::Touch& touch : engine::Input::touches())
        if (touch.fingerId == engine::Input::kMouseFinger) return &touch;
    return nullptr;
}

void Controller::PullTrigger() {
    SetFire(true);
    if (StaticVariables::mGunSelectedState == eLEVEL_GUN_STATE::Assault) {
        // The id is not cleared when the routine ends, so holding the button starts one delay, not
        // one per frame.
        if (pendingDelay_ == 0)
            pendingDelay_ = StartCoroutine(CoverToFireDelay(), "CoverToFireDelay");
        // The fire animation is already on here, but aim, sv_bAimShoot and the round wait for the
        // flag, about 27 frames at 60 frames a second.
        if (!StaticVariables::sv_CoverToFireAnimComplete) return;
    }
    PlayerBehaviour* p = script_playerbehaviour.Get();
    if (p) p->aim = true;
    StaticVariables::sv_bAimShoot = true;
    if (p)
        if (WeaponBase* weapon = p->GetCurrentWeapon()) weapon->Shoot();
}

engine::Routine Controller::CoverToFireDelay() {
    co_await engine::WaitForSeconds(kCoverToFireDelay);
    StaticVariables::sv_CoverToFireAnimComplete = true;
}
