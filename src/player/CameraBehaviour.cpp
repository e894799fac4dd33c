// The gameplay camera rig, stepped after the frame's input and movement.
#include "player/CameraBehaviour.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/runtime/Ease.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/Tween.h"
#include "engine/view/Camera.h"
#include "player/ClampControl.h"
#include "player/Controller.h"
#include "player/PlayerBehaviour.h"
#include "player/PlayerLinks.h"
#include "player/PlayerMath.h"
#include "player/WeaponBase.h"
#include "state/RigKinds.h"
#include "state/StaticVariables.h"

// Steers a yaw pivot, a pitch pivot and the camera under them, all reached through the player.
// Each late update adds look input to two stored angles, eases the pivots toward them, probes for
// obstacles and then moves the camera along its local axes. The probe results are kept in members
// that the placement reads, so probing has to come first. For the sniper the same step also runs
// the scope sway and eases the lens between its resting view and the current zoom step. Start must
// run before this, because it records the shoulder side and the resting lens view.
HC_DEFINE_COMPONENT(CameraBehaviour) {
    t.field("pB", &CameraBehaviour::pB);
    t.field("controller", &CameraBehaviour::controller);
    t.field("cameraOffset", &CameraBehaviour::cameraOffset);
    t.field("maxDistance", &CameraBehaviour::maxDistance);
    t.field("aimDifference", &CameraBehaviour::aimDifference);
    t.field("mouseSensitivity", &CameraBehaviour::mouseSensitivity);
    t.field("recoilInfluence", &CameraBehaviour::recoilInfluence);
    t.field("recoilInfluenceFactor", &CameraBehaviour::recoilInfluenceFactor);
    t.field("_clampTransformY", &CameraBehaviour::_clampTransformY);
    t.field("scopeFieldOfView", &CameraBehaviour::scopeFieldOfView);
    t.field("scopeZoomStep", &CameraBehaviour::scopeZoomStep);
    t.field("txt_ScopeZoom", &CameraBehaviour::txt_ScopeZoom);
    t.op("CameraShakeEffect", &CameraBehaviour::CameraShakeEffect);
    t.op("ShakeCameraCall", &CameraBehaviour::ShakeCameraCall);
    t.op("ZoomScope", &CameraBehaviour::ZoomScope);
}

namespace {
// The probes use the same mask as shots, so a change to the shot mask also changes what pushes the
// camera in.
constexpr int32_t kProbeMask = WeaponBase::kShotMask;
// The lens closes as fast as the camera pushes in (the placement's rate). [Units: 1/s]
constexpr float kZoomRate = 10.0f;

bool ScopeLooking() {
    return StaticVariables::mGunSelectedState == eLEVEL_GUN_STATE::Sniper &&
           StaticVariables::sv_bsniperScope && !StaticVariables::sv_breloadingGun;
}
}  // namespace

// The first pivot turns sideways and the second tilts. These lookups return null when the player
// or the entry is missing, and LateUpdate then leaves the rig where it is.
engine::GameObject* CameraBehaviour::YawPivot() const {
    PlayerBehaviour* p = pB.Get();
    return p && !p->camPivot.empty() ? p->camPivot[0].Get() : nullptr;
}
engine::GameObject* CameraBehaviour::PitchPivot() const {
    PlayerBehaviour* p = pB.Get();
    return p && p->camPivot.size() > 1 ? p->camPivot[1].Get() : nullptr;
}
engine::GameObject* CameraBehaviour::Cam() const {
    PlayerBehaviour* p = pB.Get();
    return p ? p->cam.Get() : nullptr;
}
bool CameraBehaviour::Aiming() const {
    PlayerBehaviour* p = pB.Get();
    return p && p->aim;
}

// Handles already set are kept; only empty ones are looked up, the controller first on this object
// and then on the player.
void CameraBehaviour::Start() {
    if (!pB) pB = gameObject().GetComponentInParent<PlayerBehaviour>();
    if (!controller) controller = gameObject().GetComponent<Controller>();
    if (!controller)
        if (PlayerBehaviour* p = pB.Get()) controller = p->gameObject().GetComponent<Controller>();
    originalSide = cameraOffset.x;
    currentCamDistance = maxDistance;
    aimIsRightSide = cameraOffset.x >= 0.0f;
    // Replaces whatever sensitivity the field held before, so a different value has to be set
    // after Start.
    mouseSensitivity = 1.5f;
    if (engine::GameObject* c = Cam())
        if (const engine::Camera* lens = c->GetComponent<engine::Camera>())
            restFieldOfView_ = lens->fieldOfView;
    // A step outside the list falls back to the first one, so the label and the lens start from a
    // valid entry.
    if (scopeZoomStep < 0 || scopeZoomStep >= static_cast<int>(scopeFieldOfView.size()))
        scopeZoomStep = 0;
    ShowZoom();
}

// The order matters: angles first, then probes, then placement, then recoil and scope. The stored
// angles are the targets and the pivots trail behind them, so limits are applied to the stored
// angles.
void CameraBehaviour::LateUpdate() {
    const float dt = engine::Time::deltaTime();
    const ePOPUP_STATE screen = StaticVariables::mPopUpState;
    const eLEVEL_GUN_STATE kind = StaticVariables::mGunSelectedState;
    engine::GameObject* yaw = YawPivot();
    engine::GameObject* pitch = PitchPivot();
    engine::GameObject* cam = Cam();

    if (screen == ePOPUP_STATE::CameraMode) {
        const float down = FindRigKind(kind).deathCameraPitch;
        if (down > 0.0f && yaw) {
            // The target yaw grows by 0.45 degrees per frame, about 27 degrees a second at 60
            // frames, and the pivot eases after it while tilting down. A gun kind with no positive
            // death pitch leaves the camera still.
            camAngleX += 0.45f;
            yaw->transform().setLocalRotation(
                player_math::SlerpClamped(yaw->transform().localRotation(),
                                          engine::math::Euler(down, camAngleX, 0.0f), 2.0f * dt));
        }
        return;
    }
    // On other screens look input is not added to the angles either, so the view does not jump
    // when play resumes.
    if (screen != ePOPUP_STATE::None && screen != ePOPUP_STATE::InGame) return;
    if (!yaw || !pitch || !cam) return;

    Controller* input = controller.Get();
    const float xAxis = input ? input->camxAxis : 0.0f;
    const float yAxis = input ? input->camyAxis : 0.0f;
    const ePLAYER_STATE state = StaticVariables::enum_playerState;
    const bool returnsHome = FindRigKind(kind).cameraReturnsHome;
    const bool aiming = Aiming();

    // 1. Yaw.
    camAngleX += xAxis * mouseSensitivity;
    // The stealth kind takes the yaw directly, without the point's yaw limits, and eases the yaw
    // pivot's own tilt toward 15 degrees.
    if (state == ePLAYER_STATE::Input_Ready && kind == eLEVEL_GUN_STATE::Stealth) {
        const engine::Vec3 e = yaw->transform().localEulerAngles();
        // Euler angles may read back as 350 for a tilt of -10. Wrapping first makes the ease go up
        // 25 degrees to 15 instead of down through 335.
        const float p = engine::math::WrapAngle180(e.x);
        yaw->transform().setLocalEulerAngles(
            {player_math::LerpClamped(p, 15.0f, 2.0f * dt), camAngleX, 0.0f});
    } else if (state == ePLAYER_STATE::Input_Ready) {
        const CameraLimits lim = player_links::CurrentCameraLimits();
        // Both limits at zero mean the yaw is unlimited. Otherwise the stored angle itself is
        // clamped, so pushing against a limit builds up no excess that must be undone before the
        // view turns back.
        if (lim.yMinimum != 0 || lim.yMaximum != 0)
            camAngleX = ClampControl::ClampAngle(camAngleX, static_cast<float>(lim.yMinimum),
                                                 static_cast<float>(lim.yMaximum));
        yaw->transform().setLocalRotation(
            player_math::SlerpClamped(yaw->transform().localRotation(),
                                      engine::math::Euler(0.0f, camAngleX, 0.0f), 10.0f * dt));
    } else if (state == ePLAYER_STATE::Input_Stop && returnsHome) {
        // Clearing the stored angle as well as easing the pivot keeps the rig from swinging back
        // to the old heading when input is ready again.
        camAngleX = 0.0f;
        yaw->transform().setLocalRotation(player_math::SlerpClamped(
            yaw->transform().localRotation(), engine::Quat(1, 0, 0, 0), 2.0f * dt));
    }

    // 2. Pitch.
    camAngleZ -= yAxis * mouseSensitivity;
    if (!aiming) {
        currentAimDifference = 0.0f;
        // The lowest allowed view angle opens and closes gradually. On starting to aim it falls
        // from 89 toward 55; at 60 frames a second the first step gives about 84.5, so a view
        // aimed steeply down is raised smoothly.
        downClamp = player_math::LerpClamped(downClamp, 89.0f, 5.0f * dt);
        // The inner max keeps the upper bound from dropping below -60, since std::clamp requires
        // ordered bounds.
        camAngleZ = std::clamp(camAngleZ, -60.0f, std::max(-60.0f, downClamp));
    } else if (kind != eLEVEL_GUN_STATE::RPG) {
        // Aiming the RPG enters neither branch, so the aim difference and downClamp keep their
        // last values and only the point limits below bound the pitch.
        currentAimDifference = aimDifference;
        downClamp = player_math::LerpClamped(downClamp, 55.0f, 8.0f * dt);
        camAngleZ = std::clamp(camAngleZ, -60.0f, std::max(-60.0f, downClamp));
    }
    if (state == ePLAYER_STATE::Input_Ready) {
        if (camAngleZ > 180.0f) camAngleZ -= 360.0f;
        // Without a level manager there are no point limits to keep to.
        if (player_links::HasPointLimits()) {
            const CameraLimits lim = player_links::CurrentCameraLimits();
            // The limits may be given in either order; sorting them keeps the std::clamp call
            // valid.
            const float lo = static_cast<float>(std::min(lim.xMinimum, lim.xMaximum));
            const float hi = static_cast<float>(std::max(lim.xMinimum, lim.xMaximum));
            camAngleZ = std::clamp(camAngleZ, lo, hi);
        }
        pitch->transform().setLocalRotation(
            player_math::SlerpClamped(pitch->transform().localRotation(),
                                      engine::math::Euler(camAngleZ, 0.0f, 0.0f), 10.0f * dt));
    } else if (state == ePLAYER_STATE::Input_Stop && returnsHome) {
        camAngleZ = 0.0f;
        pitch->transform().setLocalRotation(player_math::SlerpClamped(
            pitch->transform().localRotation(), engine::Quat(1, 0, 0, 0), 2.0f * dt));
    }

    // 3. Shoulder probes.
    const engine::Vec3 origin = yaw->transform().position();
    const engine::Vec3 fwd = cam->transform().forward(), right = cam->transform().right();
    const float probeLength = maxDistance * 0.5f;
    engine::RaycastHit probe;
    // One probe goes back and toward the current shoulder, the other back and toward the opposite
    // one. Both start at the yaw pivot, not the camera, so they find obstacles between the two.
    const engine::Vec3 sideDir = -fwd + right * cameraOffset.x;
    const engine::Vec3 otherDir = -fwd - right * cameraOffset.x;
    currentSideCollision = glm::length(sideDir) > 1e-6f &&
                           engine::Physics::SphereCast(origin, 0.2f, glm::normalize(sideDir),
                                                       probeLength, kProbeMask, probe);
    oppositeSideCollision = glm::length(otherDir) > 1e-6f &&
                            engine::Physics::SphereCast(origin, 0.2f, glm::normalize(otherDir),
                                                        probeLength, kProbeMask, probe);

    // 4. Keyboard shoulder swap.
    if (input && engine::Input::GetKeyDown(input->SwitchAimSideKey) && input->canSwitchAimSide &&
        !oppositeSideCollision) {
        // originalSide changes too, because PlaceCamera restores that side whenever the player is
        // not aiming and would otherwise undo the swap.
        aimIsRightSide = !aimIsRightSide;
        cameraOffset.x = -cameraOffset.x;
        originalSide = cameraOffset.x;
    }

    // 5. Blocked while aiming.
    sideCollision = aiming && currentSideCollision;

    // 6. Pull in when something stands behind the camera.
    engine::RaycastHit wall;
    // A thin probe straight back over half the distance comes first. If it finds nothing, a wider
    // one leaning half the shoulder offset covers the full distance.
    bool blocked = engine::Physics::SphereCast(origin, 0.1f, -fwd, probeLength, kProbeMask, wall);
    if (!blocked) {
        const engine::Vec3 dir = -fwd + right * (cameraOffset.x * 0.5f);
        blocked = glm::length(dir) > 1e-6f &&
                  engine::Physics::SphereCast(origin, 0.2f, glm::normalize(dir), maxDistance,
                                              kProbeMask, wall);
    }
    if (blocked) {
        const float d = glm::length(wall.point - origin);
        // With an obstacle 0.9 away and an aim difference of 0.3, the distance becomes 0.6 and the
        // depth passed on is -0.3. The camera is centred and moved at ten times the normal rate,
        // so it spends little time inside the obstacle.
        currentCamDistance =
            std::clamp(d - currentAimDifference, 0.1f, std::max(0.1f, maxDistance));
        PlaceCamera(0.0f, 0.3f - currentCamDistance, 100.0f);
    } else {
        currentCamDistance = maxDistance - currentAimDifference;
        PlaceCamera(cameraOffset.x, -currentCamDistance, 10.0f);
    }

    // 7. Recoil jitter: the last shot's kick keeps the aim alive between shots.
    if (recoilInfluence) {
        float a = 0.0f, b = 0.0f;
        const float r = pB ? pB->recoil : 0.0f;
        // A small kick, or a zero factor that would divide by zero, leaves a and b at zero. The
        // target is then the identity rotation and the camera settles back to straight ahead.
        if (r > 0.1f && recoilInfluenceFactor != 0.0f) {
            a = engine::Random::Range(-r, r) / recoilInfluenceFactor;
            b = engine::Random::Range(-r, r) / recoilInfluenceFactor;
        }
        cam->transform().setLocalRotation(player_math::NlerpClamped(
            cam->transform().localRotation(), engine::Quat(1.0f, b, a, 0.0f), 2.0f * dt));
    }

    if (kind == eLEVEL_GUN_STATE::Sniper) {
        ShakeCameraCall();
        EaseFieldOfView(dt);
    }
}

// The step is clamped again here because scopeZoomStep is public and can change after Start.
float CameraBehaviour::WantedFieldOfView() const {
    if (ScopeLooking() && !scopeFieldOfView.empty()) {
        const int step =
            std::clamp(scopeZoomStep, 0, static_cast<int>(scopeFieldOfView.size()) - 1);
        return std::clamp(scopeFieldOfView[static_cast<size_t>(step)], 1.0f, 179.0f);
    }
    return restFieldOfView_;
}

float CameraBehaviour::Magnification(int step) const {
    if (step < 0 || step >= static_cast<int>(scopeFieldOfView.size()) || restFieldOfView_ <= 0.0f)
        return 1.0f;
    const float half =
        glm::radians(std::clamp(scopeFieldOfView[static_cast<size_t>(step)], 1.0f, 179.0f)) * 0.5f;
    // Magnification is the ratio of the half-angle tangents, not of the angles. A resting view of
    // 60 degrees and a step of 20 give 0.577 / 0.176, about 3.3, which the label shows as "3x".
    return std::tan(glm::radians(restFieldOfView_) * 0.5f) / std::tan(half);
}

void CameraBehaviour::EaseFieldOfView(float dt) {
    engine::GameObject* c = Cam();
    engine::Camera* lens = c ? c->GetComponent<engine::Camera>() : nullptr;
    // A resting view of zero means Start found no lens, so there is nothing to ease back to.
    if (!lens || restFieldOfView_ <= 0.0f) return;
    lens->fieldOfView =
        player_math::LerpClamped(lens->fieldOfView, WantedFieldOfView(), kZoomRate * dt);
}

void CameraBehaviour::ZoomScope() {
    if (StaticVariables::mPopUpState != ePOPUP_STATE::InGame || !ScopeLooking() ||
        scopeFieldOfView.empty())
        return;
    // Wraps with the list size, so three steps run 0, 1, 2 and back to 0. The lens follows over
    // the next frames through EaseFieldOfView.
    scopeZoomStep = (scopeZoomStep + 1) % static_cast<int>(scopeFieldOfView.size());
    ShowZoom();
}

void CameraBehaviour::ShowZoom() {
    engine::ui::Text* label = txt_ScopeZoom.Get();
    if (!label || scopeFieldOfView.empty()) return;
    label->text = fmt::format("{:.0f}x", std::round(Magnification(scopeZoomStep)));
}

// Takes the wanted sideways offset and depth, adjusts them for the gun kind and eases the camera
// there. It may also change the shoulder side, which the next frame's probes then use.
void CameraBehaviour::PlaceCamera(float x, float z, float rate) {
    engine::GameObject* cam = Cam();
    if (!cam) return;
    const bool aiming = Aiming();
    // sideCollision is set only while aiming, so this swap happens only then and only if the other
    // side is free. The side held before it goes into originalSide, and the branch below restores
    // it once aiming ends.
    if (sideCollision && !oppositeSideCollision) {
        originalSide = cameraOffset.x;
        aimIsRightSide = !aimIsRightSide;
        cameraOffset.x = -cameraOffset.x;
    } else if (!aiming) {
        cameraOffset.x = originalSide;
        aimIsRightSide = originalSide >= 0.0f;
    }
    const float s = aimIsRightSide ? 0.6f : -0.6f;
    const bool bothBlocked = currentSideCollision && oppositeSideCollision;
    float tx = x, tz = z;
    switch (StaticVariables::mGunSelectedState) {
        case eLEVEL_GUN_STATE::Sniper:
            tx = s;
            // With the scope up the camera moves ahead of the pivot: a depth of -2 becomes 10.
            // Otherwise it becomes -0.75.
            tz = z + (StaticVariables::sv_bsniperScope && !StaticVariables::sv_breloadingGun
                          ? 12.0f
                          : 1.25f);
            break;
        case eLEVEL_GUN_STATE::RPG:
            tx = s;
            tz = z + 1.5f;
            break;
        case eLEVEL_GUN_STATE::Stealth:
            // While aiming, the fixed 0.6 shoulder replaces the caller's x, or the centre if both
            // sides are blocked.
            tx = aiming ? (bothBlocked ? 0.0f : s) : x;
            tz = z;
            break;
        default:
            tx = aiming ? (bothBlocked ? 0.0f : s) : x;
            tz = z + (aiming ? 0.5f : 0.25f);
            break;
    }
    cam->transform().setLocalPosition(player_math::LerpClamped(cam->transform().localPosition(),
                                                               engine::Vec3(tx, 0.0f, tz),
                                                               rate * engine::Time::deltaTime()));
}

void CameraBehaviour::CameraShakeEffect() {
    // Shakes the yaw pivot, because PlaceCamera rewrites the camera's own local position every
    // frame.
    if (engine::GameObject* yaw = YawPivot())
        engine::Tween::ShakePosition(*yaw, engine::Vec3(0.15f, 0.0f, 0.0f),
                                     {.time = 0.5f, .isLocal = true});
}

// Runs every frame for the sniper. A raised scope keeps the sway going; lowering it or reloading
// stops a running move and recentres the sway object.
void CameraBehaviour::ShakeCameraCall() {
    if (StaticVariables::mGunSelectedState != eLEVEL_GUN_STATE::Sniper) return;
    if (StaticVariables::sv_bsniperScope && !StaticVariables::sv_breloadingGun) {
        StartSway();
        return;
    }
    if (engine::GameObject* sway = _clampTransformY.Get();
        sway && engine::Tween::Count(*sway) > 0) {
        engine::Tween::Stop(*sway);
        sway->transform().setLocalPosition(engine::Vec3(0.0f));
    }
    Controller* input = controller.Get();
    // True when either axis is zero or there is no controller; only then is a waiting sway start
    // cancelled.
    const bool stillAxis = !input || input->camxAxis == 0.0f || input->camyAxis == 0.0f;
    if (swayPending_ && stillAxis) {
        // The stopped coroutine never reaches its own reset, so the flag is cleared here. Left
        // set, it would block every later sway.
        swayPending_ = false;
        StopCoroutine("ShakyHandsDelay");
    }
}

void CameraBehaviour::StartSway() {
    engine::GameObject* sway = _clampTransformY.Get();
    // The flag covers the frame before the move begins and the tween count covers the move itself,
    // so two sways never overlap. Once a move ends, the next frame's call starts another toward a
    // new point.
    if (!sway || !StaticVariables::sv_bsniperScope || swayPending_ ||
        engine::Tween::Count(*sway) > 0)
        return;
    swayPending_ = true;
    StartCoroutine(ShakyHandsDelay(), "ShakyHandsDelay");
}

engine::Routine CameraBehaviour::ShakyHandsDelay() {
    co_await engine::NextFrame{};
    if (engine::GameObject* sway = _clampTransformY.Get()) {
        // Only x and y are used, so the sway shifts the view sideways and up or down but not in
        // depth.
        const engine::Vec3 v = engine::Random::insideUnitSphere() * 0.5f;
        engine::Tween::MoveTo(*sway, engine::Vec3(v.x, v.y, 0.0f),
                              {.time = 3.0f, .ease = engine::Ease::EaseInOutSine, .isLocal = true});
    }
    swayPending_ = false;
}
