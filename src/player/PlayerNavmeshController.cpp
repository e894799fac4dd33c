// The run between covers. The agent brakes to a halt inside its stopping distance; only then
// does the player settle, so the cover pose never starts while the body still slides.
#include "player/PlayerNavmeshController.h"

#include <glm/geometric.hpp>

#include "player/PlayerBehaviour.h"
#include "player/PlayerLinks.h"
#include "state/StaticVariables.h"

HC_DEFINE_COMPONENT(PlayerNavmeshController) {
    t.field("agent", &PlayerNavmeshController::agent);
    t.field("script_playerBehaviour", &PlayerNavmeshController::script_playerBehaviour);
    t.field("_targetPosi", &PlayerNavmeshController::_targetPosi);
    t.field("_isFirstPosition", &PlayerNavmeshController::_isFirstPosition);
    t.op("SetTransitionPoint", &PlayerNavmeshController::SetTransitionPoint);
    t.op("CallSetTransitionPoint", &PlayerNavmeshController::CallSetTransitionPoint);
    t.op("ChangePositionIndex", &PlayerNavmeshController::ChangePositionIndex);
    t.op("MoveToNextPosition", &PlayerNavmeshController::MoveToNextPosition);
    t.op("StopNavemeshMovement", &PlayerNavmeshController::StopNavemeshMovement);
}

bool PlayerNavmeshController::IsTrainMission() const {
    return player_links::HasPointLimits() && player_links::IsTrainLevel();
}

PlayerBehaviour* PlayerNavmeshController::Player() {
    if (!script_playerBehaviour) {
        // The controller sits on the player's root; a rig built otherwise still has the tag.
        PlayerBehaviour* found = gameObject().GetComponent<PlayerBehaviour>();
        if (!found) found = gameObject().GetComponentInChildren<PlayerBehaviour>();
        if (!found)
            if (engine::GameObject* tagged = engine::GameObject::FindWithTag("Player"))
                found = tagged->GetComponent<PlayerBehaviour>();
        script_playerBehaviour = found;
    }
    return script_playerBehaviour.Get();
}

void PlayerNavmeshController::Start() {
    StaticVariables::enum_playerState = ePLAYER_STATE::Input_Stop;
    PlayerBehaviour* player = Player();
    if (!IsTrainMission()) {
        if (!agent) agent = gameObject().GetComponent<engine::NavMeshAgent>();
        SetTransitionPoint(_targetPosi);
    } else if (player) {
        _isReached = player->TakeCover();
    }
}

void PlayerNavmeshController::SetTransitionPoint(engine::Handle<engine::GameObject> target) {
    if (StaticVariables::enum_playerState == ePLAYER_STATE::Input_Ready)
        StaticVariables::enum_playerState = ePLAYER_STATE::Input_Stop;
    if (engine::NavMeshAgent* a = agent.Get()) {
        // A run stopped by a death is taken up again when the revived player moves on.
        if (a->isStopped()) a->Resume();
        if (const engine::GameObject* t = target.Get()) a->SetDestination(t->transform().position());
    }
    _isStartUpdate = true;
    _isReached = false;
}

void PlayerNavmeshController::CallSetTransitionPoint() {
    SetTransitionPoint(_targetPosi);
    _isReached = false;
}

void PlayerNavmeshController::Update() {
    if (!_isStartUpdate || _isReached) return;
    engine::NavMeshAgent* a = agent.Get();
    PlayerBehaviour* player = Player();
    if (!a || !player) return;

    if (a->remainingDistance() <= a->stoppingDistance && !_isFirstPosition) {
        if (glm::length(a->velocity()) != 0.0f) return;  // still braking
        // TakeCover stays false while the body decelerates; both steps repeat until it settles.
        _isReached = player->TakeCover();
        player_links::OnPointReached();
    } else {
        if (player->LayerWeightValue(PlayerBehaviour::kCoverLayer)) return;  // still leaving cover
        _isFirstPosition = false;
        player->SprintToTarget();
    }
}

void PlayerNavmeshController::ChangePositionIndex() {
    if (!_isNextPosition) _isNextPosition = true;
}

engine::Routine PlayerNavmeshController::MoveToNextPosition(float delay) {
    const engine::Handle<PlayerNavmeshController> self(this);
    co_await engine::WaitForSeconds(delay);
    if (!self || !_isNextPosition) co_return;
    _isNextPosition = false;
    MoveToNextRoutine = 0;
    // The player leaves cover; a second later it asks for CallSetTransitionPoint.
    if (PlayerBehaviour* player = Player()) player->RunFromCover();
}

void PlayerNavmeshController::StartMoveToNextPosition(float delay) {
    if (MoveToNextRoutine != 0) StopCoroutine(MoveToNextRoutine);
    MoveToNextRoutine = StartCoroutine(MoveToNextPosition(delay), "MoveToNextPosition");
}

void PlayerNavmeshController::StopNavemeshMovement() {
    if (IsTrainMission()) return;
    if (engine::NavMeshAgent* a = agent.Get()) a->Stop();
}
