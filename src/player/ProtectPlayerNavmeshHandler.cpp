// The friend's run from spot to spot, its waits, its life and its one second chance. The
// spots, waits and camera are the layout's; the guards that shoot at the friend are the
// enemies'; the friend reports to the mission only through the mission seam.
#include "player/ProtectPlayerNavmeshHandler.h"

#include <cmath>

#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/Tween.h"
#include "player/PlayerLinks.h"
#include "player/ProtectCinematicCamHandler.h"
#include "player/ProtectPlayerAnimationController.h"
#include "state/StaticVariables.h"

namespace {

using SV = StaticVariables;

// The intro counts as running time because the friend's arrival at the first spot is what ends it.
// In other states, such as None during the second-chance offer, Update holds the agent.
bool AgentMayRun() {
    const ePOPUP_STATE s = SV::mPopUpState;
    return s == ePOPUP_STATE::InGame || s == ePOPUP_STATE::CamIntro ||
           s == ePOPUP_STATE::CamFinish;
}

}  // namespace

HC_DEFINE_COMPONENT(ProtectPlayerNavmeshHandler) {
    t.field("mt_RunToPositionArray", &ProtectPlayerNavmeshHandler::mt_RunToPositionArray);
    t.field("mf_positionTime", &ProtectPlayerNavmeshHandler::mf_positionTime);
    t.field("mi_indexPosition", &ProtectPlayerNavmeshHandler::mi_indexPosition);
    t.field("mf_health", &ProtectPlayerNavmeshHandler::mf_health);
    t.field("mcapsule_Collider", &ProtectPlayerNavmeshHandler::mcapsule_Collider);
    t.field("script_ProtectPlayerAnimationController",
            &ProtectPlayerNavmeshHandler::script_ProtectPlayerAnimationController);
    t.field("mb_finishHack", &ProtectPlayerNavmeshHandler::mb_finishHack);
    t.field("mb_goToLast", &ProtectPlayerNavmeshHandler::mb_goToLast);
    t.op("MoveToNextPosition", &ProtectPlayerNavmeshHandler::MoveToNextPosition);
    t.op("DeductHealth", &ProtectPlayerNavmeshHandler::DeductHealth);
    t.op("OnRetriveCallback", &ProtectPlayerNavmeshHandler::OnRetriveCallback);
}

void ProtectPlayerNavmeshHandler::OnEnable() {
    _isReached = false;
    // Makes ArrivalCheck wait for the agent to come to rest without a path before it accepts an
    // arrival.
    _isFirstPosition = true;
    mb_goToLast = false;
}

void ProtectPlayerNavmeshHandler::Start() {
    mb_death = false;
    if (!agent) agent = gameObject().GetComponent<engine::NavMeshAgent>();
    if (!mcapsule_Collider) mcapsule_Collider = gameObject().GetComponent<engine::CapsuleCollider>();
    if (!script_ProtectPlayerAnimationController)
        script_ProtectPlayerAnimationController =
            gameObject().GetComponentInChildren<ProtectPlayerAnimationController>();
    if (mt_RunToPositionArray.empty())
        engine::LogWarning("friend '{}' has no spots to run to; it stays where it is", name());
    // Heads for the spot at `mi_indexPosition`, which the layout may set, before the arrival
    // checks are switched on.
    SetDestinationToCurrent();
    _isStartUpdate = true;
    player_links::EnableProtectedPlayerUI();
}

ProtectPlayerAnimationController* ProtectPlayerNavmeshHandler::Animation() const {
    return script_ProtectPlayerAnimationController.Get();
}

// Null for an index outside the array as well as for an empty entry; callers then leave the friend
// where he is.
engine::GameObject* ProtectPlayerNavmeshHandler::CurrentSpot() const {
    if (mi_indexPosition < 0 || static_cast<size_t>(mi_indexPosition) >= mt_RunToPositionArray.size())
        return nullptr;
    return mt_RunToPositionArray[static_cast<size_t>(mi_indexPosition)].Get();
}

// With 4 spots this holds from index 3 on. An empty array has no last spot, so the finish cannot
// start from it.
bool ProtectPlayerNavmeshHandler::AtLastSpot() const {
    return !mt_RunToPositionArray.empty() &&
           static_cast<size_t>(mi_indexPosition) + 1 >= mt_RunToPositionArray.size();
}

void ProtectPlayerNavmeshHandler::SetDestinationToCurrent() {
    // Cleared even when no destination can be set, so that Update lets the agent run and
    // ArrivalCheck judges the spot afresh.
    _isReached = false;
    const engine::GameObject* spot = CurrentSpot();
    engine::NavMeshAgent* a = agent.Get();
    if (spot && a && a->enabled()) a->SetDestination(spot->transform().position());
}

// Checks the arrival first, so the agent is stopped in the very frame it arrives. Running or
// standing is decided anew each frame from the state, so a pause holds the friend and its end
// releases him without any extra call.
void ProtectPlayerNavmeshHandler::Update() {
    if (mb_death) {
        if (engine::NavMeshAgent* a = agent.Get(); a && a->enabled()) a->Stop();
        return;
    }
    if (_isStartUpdate) ArrivalCheck();
    if (engine::NavMeshAgent* a = agent.Get(); a && a->enabled()) {
        if (AgentMayRun() && !_isReached)
            a->Resume();
        else
            a->Stop();
    }
}

void ProtectPlayerNavmeshHandler::StandCapsule() {
    engine::CapsuleCollider* c = mcapsule_Collider.Get();
    if (!c) return;
    // A capsule that is already tall enough keeps its size and centre; only a lower one is raised.
    if (c->height() < kStandHeight) {
        c->setHeight(kStandHeight);
        c->setCenter(engine::Vec3(c->center().x, kStandCentre, c->center().z));
    }
    // Outside the height test, because CrouchCapsule switches the collider off and it must come
    // back on whatever its height.
    c->setEnabled(true);
}

void ProtectPlayerNavmeshHandler::CrouchCapsule() {
    engine::CapsuleCollider* c = mcapsule_Collider.Get();
    if (!c) return;
    c->setHeight(kCrouchHeight);
    c->setCenter(engine::Vec3(c->center().x, kCrouchCentre, c->center().z));
    // The collider is not just lowered but off while the friend hides; StandCapsule switches it on
    // again for the next run.
    c->setEnabled(false);
}

void ProtectPlayerNavmeshHandler::ArrivalCheck() {
    engine::NavMeshAgent* a = agent.Get();
    if (!a || !CurrentSpot()) return;
    const float dt = engine::Time::deltaTime();
    ProtectPlayerAnimationController* anim = Animation();
    // While the first-run flag is set, only an agent with neither path nor speed clears it, and
    // this frame still returns. An arrival can therefore be accepted in a later frame at the
    // earliest.
    if (_isFirstPosition && !a->hasPath()) {
        if (glm::length(a->velocity()) == 0.0f) _isFirstPosition = false;
        return;
    }
    if (_isReached) return;
    // The remaining distance says nothing reliable while the path is still being worked out, and
    // during the first run it is not trusted at all; in both cases the friend counts as running.
    if (a->pathPending() || a->remainingDistance() > a->stoppingDistance || _isFirstPosition) {
        StandCapsule();
        if (anim) anim->MoveToward(1.0f, 2.0f * dt);
        return;
    }
    // Holds off further arrivals until SetDestinationToCurrent or an interrupted wait clears it.
    _isReached = true;
    _isFirstPosition = false;
    ProtectCinematicCamHandler* cinematic =
        ProtectCinematicCamHandler::staticscript_ProtectCinematicCamHandler.Get();
    // The first spot ends the intro. The flag test matters because a wait restarted at this spot
    // passes here again.
    if (mi_indexPosition == 0 && cinematic && !cinematic->mb_introCalled) cinematic->CrossFadeCam();
    if (anim) anim->MoveToward(0.0f, 2.0f * dt);
    if (_isNextPosition) return;  // a wait is already pending
    CrouchCapsule();
    if (!AtLastSpot()) {
        if (anim) anim->Crouch();
        const size_t i = static_cast<size_t>(mi_indexPosition);
        // A spot without an entry gets no wait: with times for 2 spots, the third is left after 0
        // seconds.
        const float wait = i < mf_positionTime.size() ? mf_positionTime[i] : 0.0f;
        // Set before the routine starts, since the routine is what clears it.
        _isNextPosition = true;
        MoveToNextRoutine = StartCoroutine(MoveToNextPosition(wait));
        return;
    }
    // Hacking and the finish shot start once, even if an arrival at the last spot is registered
    // again.
    if (_reachedLastPoint) return;
    _reachedLastPoint = true;
    if (mb_finishHack) {
        if (const engine::GameObject* spot = CurrentSpot()) {
            engine::TweenParams p;
            // With no duration and a delay, the friend snaps to the spot's yaw half a second after
            // arriving, with pitch and roll at 0.
            p.time = 0.0f;
            p.delay = 0.5f;
            engine::Tween::RotateTo(gameObject(), engine::Vec3(0.0f, spot->transform().localEulerAngles().y, 0.0f), p);
        }
        if (anim) anim->Hack();
    } else if (anim) {
        anim->Crouch();
    }
    StartCoroutine(FinishShotAfter(kFinishShotAfter));
}

engine::Routine ProtectPlayerNavmeshHandler::FinishShotAfter(float delay) {
    // The shot is the cinematic camera's own routine, so it runs on that camera's object.
    ProtectCinematicCamHandler* cinematic =
        ProtectCinematicCamHandler::staticscript_ProtectCinematicCamHandler.Get();
    // A routine can be handed only to a camera handler that is active; otherwise the win is
    // reported from here.
    if (cinematic && cinematic->isActiveAndEnabled()) {
        cinematic->StartCoroutine(cinematic->CamFinishSetup(delay));
        co_return;
    }
    // Without a cinematic camera the friend being safe still wins the mission.
    co_await engine::WaitForSeconds(delay + ProtectCinematicCamHandler::kFinishSeconds);
    player_links::OnMissionAccomplished();
}

// Works in two ways. In play with `mb_goToLast` set, it ignores `delay` and sends the friend to
// the last spot at once. Otherwise it waits, then moves the index on by one and has him stand up;
// the stand-up clip's end starts the run.
engine::Routine ProtectPlayerNavmeshHandler::MoveToNextPosition(float delay) {
    const engine::Handle<ProtectPlayerNavmeshHandler> self(this);
    if (SV::mPopUpState == ePOPUP_STATE::InGame && mb_goToLast) {
        // Dead, or already safe (and hacking) at the last spot: nothing to run for.
        if (mt_RunToPositionArray.empty() || mb_death || _reachedLastPoint) co_return;
        // Every guard is gone: no more waiting at the spots.
        if (_isNextPosition && MoveToNextRoutine != 0) StopCoroutine(MoveToNextRoutine);
        _isNextPosition = false;
        MoveToNextRoutine = 0;
        mi_indexPosition = static_cast<std::int32_t>(mt_RunToPositionArray.size()) - 1;
        // The destination is set right away; when the stand-up clip ends, RunToNextSpot sets the
        // same one again, which does no harm.
        SetDestinationToCurrent();
        if (ProtectPlayerAnimationController* anim = Animation()) anim->StandUp();
        co_return;
    }
    co_await engine::WaitForSeconds(delay);
    // The friend may have been destroyed or killed during the wait, so the handle is tested before
    // any member is touched.
    if (!self || mb_death) co_return;
    _isNextPosition = false;
    MoveToNextRoutine = 0;
    // Only the state at the end of the wait counts. Outside play the index stays, and clearing
    // `_isReached` lets ArrivalCheck find the friend at the same spot and start its wait over.
    if (SV::mPopUpState == ePOPUP_STATE::InGame) {
        if (static_cast<size_t>(mi_indexPosition) + 1 < mt_RunToPositionArray.size()) {
            // Advanced before the stand-up, because RunToNextSpot later reads the index to pick
            // the destination. With 4 spots, index 2 becomes 3 and index 3 stays.
            mi_indexPosition += 1;
            if (ProtectPlayerAnimationController* anim = Animation()) {
                anim->StandUp();
                // No stand-up clip to end (no animator): off at once.
                if (!anim->anim_character) anim->RunFromCover();
            } else {
                RunToNextSpot();
            }
        }
    } else {
        // Paused or behind a pop-up: the whole wait starts again at this spot.
        _isReached = false;
    }
}

void ProtectPlayerNavmeshHandler::RunToNextSpot() {
    if (mb_death) return;
    // `mb_goToLast` may have been set while the friend was standing up, so the index chosen before
    // the clip is overridden here.
    if (mb_goToLast && !mt_RunToPositionArray.empty())
        mi_indexPosition = static_cast<std::int32_t>(mt_RunToPositionArray.size()) - 1;
    SetDestinationToCurrent();
}

void ProtectPlayerNavmeshHandler::ReportHealth() const {
    player_links::SetLifeForProtectedPlayer(mf_health / kFullHealth);
}

void ProtectPlayerNavmeshHandler::DeductHealth(float value) {
    if (mb_death) return;
    mf_health -= value;
    // Sent before the death test, so the bar can receive a negative fill: 10 left and a hit of 15
    // reports -5 over full health.
    ReportHealth();
    // Exactly 0 still stands; the next hit kills.
    if (mf_health < 0.0f && !isdeathCalled) {
        // Hits can go on while the second chance is being offered; this flag keeps them from
        // asking again.
        isdeathCalled = true;
        RetrieveCheck();
    }
}

// Offers the second chance if there is one and leaves the decision to OnRetriveCallback. When no
// chance is left, or the offer could not be shown, it goes straight on to the death.
void ProtectPlayerNavmeshHandler::RetrieveCheck() {
    if (player_links::HasSecondChance()) {
        // Takes the mission out of play while the player decides, which also makes Update stop the
        // agent.
        SV::mPopUpState = ePOPUP_STATE::None;
        const engine::Handle<ProtectPlayerNavmeshHandler> self(this);
        const bool asked = player_links::ShowRetriveLevelFor("friend", [self](bool granted) {
            if (self) self->OnRetriveCallback(granted);
        });
        if (asked) return;
    }
    // Raised from its negative value so that the report at the end shows an empty bar.
    mf_health = 0.0f;
    // From here on hits are ignored, Update keeps the agent stopped and a wait still pending ends
    // without a move.
    mb_death = true;
    // An outcome is refused while the state is None (the offer just made set it).
    if (SV::mPopUpState == ePOPUP_STATE::None) SV::mPopUpState = ePOPUP_STATE::CameraMode;
    if (ProtectPlayerAnimationController* anim = Animation()) anim->Die();
    if (engine::NavMeshAgent* a = agent.Get(); a && a->enabled()) a->Stop();
    StartCoroutine(FailAfterDeath());
    ReportHealth();
}

engine::Routine ProtectPlayerNavmeshHandler::FailAfterDeath() {
    co_await engine::WaitForSeconds(kFailAfter);
    // OnLevelFailed expects the reason to be in place already, so it is written first.
    SV::str_LevelFailedReason = "Your Friend died..!!";
    player_links::OnLevelFailed();
}

// A refusal goes back through RetrieveCheck. A grant restores life and play but leaves the spot
// index alone, so the friend carries on with the run or wait he was in.
void ProtectPlayerNavmeshHandler::OnRetriveCallback(bool isRetrive) {
    if (!isRetrive) {
        // The chance is used now, so this ends in the death.
        RetrieveCheck();
        return;
    }
    SV::mPopUpState = ePOPUP_STATE::InGame;
    // Lets a later drop below 0 reach RetrieveCheck again; without this the revived friend could
    // not die.
    isdeathCalled = false;
    SV::isRetriveLevel = true;
    mf_health = kFullHealth;
    ReportHealth();
    // Every guard calms down: their cones return to their calm colour and stop the firing.
    for (engine::GameObject* guard : engine::GameObject::FindGameObjectsWithTag("AI"))
        guard->BroadcastMessage(engine::MessageId("OnResetResume"), {},
                                engine::SendMessageOptions::DontRequireReceiver);
}
