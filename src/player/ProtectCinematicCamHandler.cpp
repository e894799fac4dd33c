// The protect mission's opening fly-in, its cross-fade to the gameplay camera and its finish
// shot. The handler's object stays active throughout: only its camera is switched, so the
// finish shot's routine survives the hand-over.
#include "player/ProtectCinematicCamHandler.h"

#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/Tween.h"
#include "player/PlayerLinks.h"
#include "player/PlayerMath.h"
#include "state/StaticVariables.h"

namespace {

using SV = StaticVariables;

// The intro turns the pivot this fast. [Units: degrees/s]
constexpr float kIntroTurnRate = 30.0f;

// A missing image is tolerated, so the fades still run their full time, and with them the camera
// switch, in a HUD that has no fade image.
void SetAlpha(engine::ui::Image* image, float alpha) {
    if (image) image->color.a = alpha;
}

}  // namespace

HC_DEFINE_COMPONENT(ProtectCinematicCamHandler) {
    t.field("mt_inCam", &ProtectCinematicCamHandler::mt_inCam);
    t.field("mt_outCam", &ProtectCinematicCamHandler::mt_outCam);
    t.field("mt_camPivot", &ProtectCinematicCamHandler::mt_camPivot);
    t.field("mt_target", &ProtectCinematicCamHandler::mt_target);
    t.field("mImg_Fade", &ProtectCinematicCamHandler::mImg_Fade);
    t.field("mImg_InGameFade", &ProtectCinematicCamHandler::mImg_InGameFade);
    t.field("mb_levelProtect", &ProtectCinematicCamHandler::mb_levelProtect);
    t.field("mainCam", &ProtectCinematicCamHandler::mainCam);
    t.op("CrossFadeCam", &ProtectCinematicCamHandler::CrossFadeCam);
    t.op("CamFinishSetup", &ProtectCinematicCamHandler::CamFinishSetup);
    t.op("FadeEffectInGame", &ProtectCinematicCamHandler::FadeEffectInGame);
    t.op("EnableMainCamera", &ProtectCinematicCamHandler::EnableMainCamera);
}

void ProtectCinematicCamHandler::OnEnable() {
    // Arms CrossFadeCam again, which ignores further calls once this flag is set.
    mb_introCalled = false;
    staticscript_ProtectCinematicCamHandler = this;
}

void ProtectCinematicCamHandler::OnDisable() {
    // Another handler may have registered itself in the meantime; only an entry that still points
    // here is cleared.
    if (staticscript_ProtectCinematicCamHandler == this)
        staticscript_ProtectCinematicCamHandler.Reset();
}

engine::Camera* ProtectCinematicCamHandler::OwnCamera() const {
    if (engine::Camera* c = gameObject().GetComponent<engine::Camera>()) return c;
    return gameObject().GetComponentInChildren<engine::Camera>(true);
}

// Places the camera at the far point so that Update's easing toward `mt_inCam` becomes the fly-in.
// The state is set before the routine starts because both Update and MainCameraOff act on
// CamIntro.
void ProtectCinematicCamHandler::Start() {
    if (const engine::GameObject* out = mt_outCam.Get())
        transform().setLocalPosition(out->transform().localPosition());
    SV::sv_levelProtect = mb_levelProtect;
    if (const engine::GameObject* pivot = mt_camPivot.Get()) {
        mq_TempRotValue = pivot->transform().localRotation();
        // The yaw is kept in its own variable because the pivot lags behind it; read back from the
        // pivot each frame, the target would lose its lead and the turn would nearly stall.
        yaw_ = engine::math::ToEuler(mq_TempRotValue).y;
    }
    SV::mPopUpState = ePOPUP_STATE::CamIntro;
    StartCoroutine(MainCameraOff());
}

void ProtectCinematicCamHandler::FindMainCamera() {
    // Looks only while a handle is empty, so calling this every frame costs a search only until
    // the camera and the image are found.
    if (!mainCam) {
        // The gameplay camera is the rig's; the rig may still be on its way.
        if (engine::GameObject* player = engine::GameObject::FindWithTag("Player"))
            mainCam = player->GetComponentInChildren<engine::Camera>(true);
    }
    if (!mImg_InGameFade)
        if (engine::GameObject* fade = engine::GameObject::FindWithTag("CrossFade_InGame"))
            mImg_InGameFade = fade->GetComponent<engine::ui::Image>();
}

void ProtectCinematicCamHandler::GameplayCamerasOff() {
    const engine::Camera* own = OwnCamera();
    for (engine::Camera* cam : engine::Camera::allCameras()) {
        // Cameras that are already off are skipped, so the hand-over does not switch on one that
        // was off before, and repeated calls add no duplicates.
        if (cam == own || !cam->enabled() || !cam->gameObject().CompareTag("MainCamera")) continue;
        cam->setEnabled(false);
        switchedOff_.emplace_back(cam);
    }
}

engine::Routine ProtectCinematicCamHandler::MainCameraOff() {
    // The rig is created on the layout's first frame; until its camera is off it would be the
    // one drawn, so it is looked for every frame, not only once after the half second.
    const double until = engine::Time::time() + kMainCameraOffAfter;
    for (;;) {
        FindMainCamera();
        // Stops switching cameras off as soon as the cross-fade has begun, so it does not work
        // against the hand-over.
        if (SV::mPopUpState == ePOPUP_STATE::CamIntro && !mb_introCalled) GameplayCamerasOff();
        // Both conditions must hold. A camera found after 0.2 s keeps the loop going until 0.5 s;
        // one found after 0.8 s ends it at 0.8 s.
        if (mainCam && engine::Time::time() >= until) co_return;
        co_await engine::NextFrame{};
    }
}

void ProtectCinematicCamHandler::Update() {
    const float dt = engine::Time::deltaTime();
    const engine::GameObject* in = mt_inCam.Get();
    const engine::GameObject* target = mt_target.Get();
    if (SV::mPopUpState == ePOPUP_STATE::CamIntro) {
        // Each frame covers a `dt` share of the remaining way, so the flight slows as it gets
        // closer. At 50 frames per second that is 2% a frame, with about 36% of the distance left
        // after one second.
        if (in)
            transform().setLocalPosition(player_math::LerpClamped(
                transform().localPosition(), in->transform().localPosition(), dt));
        if (engine::GameObject* pivot = mt_camPivot.Get()) {
            // The target yaw runs ahead at a steady rate while the pivot follows by a `dt` share,
            // so the turn starts softly. With `dt` 0.02 the first frame moves the target 0.6
            // degrees and the pivot 0.012; the lag levels off near 30 degrees, well short of the
            // half turn where the shortest way would flip.
            yaw_ -= kIntroTurnRate * dt;
            const engine::Vec3 e = engine::math::ToEuler(pivot->transform().localRotation());
            pivot->transform().setLocalRotation(player_math::SlerpClamped(
                pivot->transform().localRotation(), engine::math::Euler(e.x, yaw_, e.z), dt));
        }
        // Aimed after the move, so the view fits this frame's position.
        if (target) transform().LookAt(target->transform());
    } else if (SV::mPopUpState == ePOPUP_STATE::CamFinish) {
        if (mf_finishTimer <= 0.0f) {
            // Refilled so that the next frame does not report the win again; another report would
            // take a further full countdown in CamFinish.
            mf_finishTimer = kFinishSeconds;
            player_links::OnMissionAccomplished();
            return;
        }
        mf_finishTimer -= dt;
        // Same easing as in the intro at twice the rate, as the finish shot has only two seconds.
        if (in)
            transform().setLocalPosition(player_math::LerpClamped(
                transform().localPosition(), in->transform().localPosition(), 2.0f * dt));
        if (target) transform().LookAt(target->transform());
    }
}

// Runs once per enabling. The image goes from clear to opaque, and only when that tween completes
// does EnableMainCamera swap the cameras, so the cut is hidden.
void ProtectCinematicCamHandler::CrossFadeCam() {
    if (mb_introCalled) return;
    mb_introCalled = true;
    // MainCameraOff ends once it has the camera, even without the fade image, so the image gets
    // another look here.
    FindMainCamera();
    engine::TweenParams p;
    p.time = kFadeSeconds;
    // The callbacks hold a handle instead of `this`, so one that fires after the handler is gone
    // does nothing.
    p.onComplete = [self = engine::Handle<ProtectCinematicCamHandler>(this)] {
        if (self) self->EnableMainCamera();
    };
    // The tween belongs to the handler, so it ends with it even when the HUD has no fade image.
    engine::Tween::ValueTo(gameObject(), 0.0f, 1.0f, p,
                           [self = engine::Handle<ProtectCinematicCamHandler>(this)](float a) {
                               if (self) self->FadeEffectInGame(a);
                           });
}

void ProtectCinematicCamHandler::FadeEffectInGame(float alpha) {
    SetAlpha(mImg_InGameFade.Get(), alpha);
}

// Called at full fade: starts the fade back and swaps the cameras behind it. Setting InGame also
// ends the fly-in branch in Update.
void ProtectCinematicCamHandler::EnableMainCamera() {
    engine::TweenParams p;
    p.time = kFadeSeconds;
    engine::Tween::ValueTo(gameObject(), 1.0f, 0.0f, p,
                           [self = engine::Handle<ProtectCinematicCamHandler>(this)](float a) {
                               if (self) self->FadeEffectInGame(a);
                           });
    for (const engine::Handle<engine::Camera>& h : switchedOff_)
        if (engine::Camera* cam = h.Get()) cam->setEnabled(true);
    // Emptied so that the finish shot, which fills the list again, does not add to the intro's
    // entries.
    switchedOff_.clear();
    if (engine::Camera* cam = mainCam.Get()) cam->setEnabled(true);
    if (engine::Camera* own = OwnCamera()) own->setEnabled(false);
    SV::mPopUpState = ePOPUP_STATE::InGame;
    player_links::OnIntroEnded();
}

engine::Routine ProtectCinematicCamHandler::CamFinishSetup(float delay) {
    co_await engine::WaitForSeconds(delay);
    // Filled before the state changes: Update takes a timer of 0 in CamFinish as the end of the
    // shot and would report the win at once.
    mf_finishTimer = kFinishSeconds;
    SetAlpha(mImg_Fade.Get(), 0.0f);
    // The gameplay camera is tagged "MainCamera" and would be drawn first.
    FindMainCamera();
    if (engine::Camera* cam = mainCam.Get()) cam->setEnabled(false);
    GameplayCamerasOff();
    if (engine::Camera* own = OwnCamera()) own->setEnabled(true);
    // Back to the far point, so the finish shot eases in just as the intro did.
    if (const engine::GameObject* out = mt_outCam.Get())
        transform().setLocalPosition(out->transform().localPosition());
    // Replaces whatever angle the intro's turn left behind; Update does not turn the pivot during
    // the finish shot.
    if (engine::GameObject* pivot = mt_camPivot.Get())
        pivot->transform().setLocalRotation(engine::math::Euler(0.0f, 180.0f, 0.0f));
    // Set last, because from here on Update moves the camera and counts down.
    SV::mPopUpState = ePOPUP_STATE::CamFinish;
}
