// The stealth player's movement: the run to the first hiding spot, taps on move markers, the
// pause of a run while a page covers the game, and the arrival that crouches him again.
#include "player/StealthNavmeshController.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/runtime/Tween.h"
#include "engine/view/Camera.h"
#include "player/PlayerLinks.h"
#include "player/StealthAnimationHandler.h"
#include "state/StaticVariables.h"

// Runs the stealth player along the navigation mesh and shares the input state with the rest of
// the game through StaticVariables. Input_Ready accepts a tap, which only makes the character
// stand up; the animation handler then calls SetTransitionPoint, which switches to Input_Stop for
// the run. Update pauses or resumes the agent meanwhile, and CheckArrival returns the state to
// Input_Ready and picks the final pose.
HC_DEFINE_COMPONENT(StealthNavmeshController) {
    t.field("agent", &StealthNavmeshController::agent);
    t.field("_firstPosition", &StealthNavmeshController::_firstPosition);
    t.field("mscript_stealthAnimationHandler",
            &StealthNavmeshController::mscript_stealthAnimationHandler);
    t.field("mt_goPoint", &StealthNavmeshController::mt_goPoint);
    t.op("StopNavmeshMovement", &StealthNavmeshController::StopNavmeshMovement);
    t.op("DeathButtonCall", &StealthNavmeshController::DeathButtonCall);
}

void StealthNavmeshController::Start() {
    mb_isDestination = false;
    StaticVariables::enum_playerState = ePLAYER_STATE::Input_Ready;
    if (StaticVariables::mGunSelectedState != eLEVEL_GUN_STATE::Stealth)
        StaticVariables::mGunSelectedState = eLEVEL_GUN_STATE::Stealth;
    if (!agent) agent = gameObject().GetComponent<engine::NavMeshAgent>();
    if (!mscript_stealthAnimationHandler)
        mscript_stealthAnimationHandler = gameObject().GetComponentInChildren<StealthAnimationHandler>();
    // Must come last: SetTransitionPoint needs the agent found above and the Input_Ready state to
    // switch from.
    if (engine::GameObject* first = _firstPosition.Get()) SetTransitionPoint(first->transform().position());
}

void StealthNavmeshController::SetTransitionPoint(engine::Vec3 target) {
    // Only Input_Ready is replaced, so any other state set elsewhere survives the call.
    if (StaticVariables::enum_playerState == ePLAYER_STATE::Input_Ready)
        StaticVariables::enum_playerState = ePLAYER_STATE::Input_Stop;
    stopped_ = false;
    if (engine::NavMeshAgent* a = agent.Get()) {
        // An earlier arrival or StopNavmeshMovement may have left the agent stopped; a new
        // destination alone is not relied on to start it.
        a->Resume();
        a->SetDestination(target);
    }
}

void StealthNavmeshController::StopNavmeshMovement() {
    // Update calls Resume on each frame of a run, so stopping the agent alone would last one
    // frame. This flag holds until the next SetTransitionPoint.
    stopped_ = true;
    if (engine::NavMeshAgent* a = agent.Get()) a->Stop();
}

void StealthNavmeshController::DeathButtonCall() {
    if (StealthAnimationHandler* anim = mscript_stealthAnimationHandler.Get()) anim->DeathAnimation();
}

engine::GameObject* StealthNavmeshController::MarkerUnder(engine::Vec2 screenPoint) {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return nullptr;
    const engine::Ray ray = cam->ScreenPointToRay(screenPoint);
    // The player's own body stands between the shoulder camera and the street.
    const int32_t mask = engine::Physics::kDefaultRaycastLayers &
                         ~engine::LayerMask::GetMask("Player", "Ragdoll");
    std::vector<engine::RaycastHit> hits =
        engine::Physics::RaycastAll(ray.origin, ray.direction, 200.0f, mask, true);
    // The loop depends on nearest first. With a vision cone at 8, a marker at 12 and a wall at 15
    // the marker is returned; with the wall at 10 the result is null.
    std::sort(hits.begin(), hits.end(),
              [](const auto& a, const auto& b) { return a.distance < b.distance; });
    for (const engine::RaycastHit& hit : hits) {
        if (!hit.gameObject) continue;
        if (hit.gameObject->tag() == kMarkerTag) return hit.gameObject;
        // Other volumes (vision cones, cover volumes) do not stop a tap; a wall does.
        if (hit.collider && !hit.collider->isTrigger()) return nullptr;
    }
    return nullptr;
}

void StealthNavmeshController::Update() {
    StealthAnimationHandler* anim = mscript_stealthAnimationHandler.Get();
    // Runs before the state is read, so an arrival in this frame can already accept a tap in the
    // same frame.
    if (anim && anim->mb_calculateDistance) CheckArrival();

    const ePOPUP_STATE screen = StaticVariables::mPopUpState;
    if (StaticVariables::enum_playerState == ePLAYER_STATE::Input_Stop) {
        engine::NavMeshAgent* a = agent.Get();
        if (!a || stopped_) return;
        if (screen == ePOPUP_STATE::Pause || screen == ePOPUP_STATE::RetriveGame)
            a->Stop();
        else
            a->Resume();
    } else if (screen == ePOPUP_STATE::InGame && anim) {
        if (engine::Input::touchCount() == 0) return;
        const engine::Touch& touch = engine::Input::GetTouch(0);
        // Only the first frame of a touch counts; a finger held down does not pick a marker again.
        if (touch.phase != engine::TouchPhase::Began) return;
        if (engine::GameObject* marker = MarkerUnder(touch.position)) anim->StandUp(marker);
    }
}

void StealthNavmeshController::CheckArrival() {
    engine::NavMeshAgent* a = agent.Get();
    StealthAnimationHandler* anim = mscript_stealthAnimationHandler.Get();
    if (!a || !anim) return;
    // While the path is still being computed the remaining distance says nothing about arrival, so
    // it counts as running.
    if (a->pathPending() || a->remainingDistance() > a->stoppingDistance) {
        anim->RunAnimation();
        return;
    }
    // Within the stopping distance but still sliding: wait until the speed is zero before changing
    // the pose.
    if (a->hasPath() && glm::length(a->velocity()) > 0.0f) return;
    // The state becomes Input_Ready below, so the turn is started once per run even if this check
    // goes on. The agent is stopped first to leave the rotation to the tween.
    if (StaticVariables::enum_playerState == ePLAYER_STATE::Input_Stop) {
        if (engine::GameObject* turnTo = mt_goPoint.Get()) {
            a->Stop();
            engine::Tween::RotateTo(gameObject(), turnTo->transform().localEulerAngles(),
                                    {.time = 1.0f, .delay = 0.15f, .isLocal = true});
        }
    }
    StaticVariables::enum_playerState = ePLAYER_STATE::Input_Ready;
    if (_lastPoint)
        anim->StandIdle();
    else
        anim->CrouchDown();
}
