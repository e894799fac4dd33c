// The civilian: waits its start delay, then walks from wander point to wander point, picked at
// random, until a shot kills it. It stands still only on the pause and instructions pages.
#include "enemies/AI_CivilianScript.h"

#include "engine/runtime/Log.h"
#include "engine/runtime/Random.h"
#include "state/StaticVariables.h"

// Moves a civilian through waiting, wandering, fleeing and death by a few flags that Update reads
// every frame. DelayOnAlert opens the gate with mb_StartMove; from then on WanderStep draws a
// random point, sends the agent there and draws again on arrival. ShootingAlert stops new draws,
// so the civilian runs on to the point it already has, where IdleStep lets it stand. A hit ends in
// DeathAnimation, which clears mbalive and so closes the gate for good.
std::string_view ToString(cType type) {
    switch (type) {
        case cType::Walk: return "Walk";
        case cType::Idle: return "Idle";
        case cType::None: return "None";
    }
    return "Unknown";
}

HC_DEFINE_COMPONENT(AI_CivilianScript) {
    t.field("_Civilianpoint", &AI_CivilianScript::_Civilianpoint);
    t.field("mYtype", &AI_CivilianScript::mYtype);
    t.op("DelayOnAlert", &AI_CivilianScript::DelayOnAlert);
    t.op("DeathAnimation", &AI_CivilianScript::DeathAnimation);
    t.op("OnUpdateHealthCount", &AI_CivilianScript::OnUpdateHealthCount);
    t.op("ShootingAlert", &AI_CivilianScript::ShootingAlert);
}

void AI_CivilianScript::OnEnable() {
    agent = gameObject().GetComponent<engine::NavMeshAgent>();
    Myanimator = gameObject().GetComponent<engine::Animator>();
    if (!Myanimator) Myanimator = gameObject().GetComponentInChildren<engine::Animator>();
}

void AI_CivilianScript::Start() {
    mbalive = true;
    // Start has to run before DelayOnAlert finishes, or this would wipe out the flag and the
    // civilian would never set off. Until Start sets mbalive, hits are ignored too.
    mb_StartMove = false;
}

engine::Routine AI_CivilianScript::DelayOnAlert(float _delay) {
    const engine::Handle<AI_CivilianScript> self(this);
    co_await engine::WaitForSeconds(_delay);
    if (!self) co_return;
    mb_StartMove = true;
}

void AI_CivilianScript::Update() {
    engine::NavMeshAgent* a = agent.Get();
    const ePOPUP_STATE state = StaticVariables::mPopUpState;
    // Behind a result pop-up the street stays alive; only the pause and instructions pages
    // freeze it.
    const bool moving = mb_StartMove && mbalive && state != ePOPUP_STATE::Pause &&
                        state != ePOPUP_STATE::Instructions;
    if (!moving) {
        if (a && a->enabled()) a->Stop();
        return;
    }
    // Undoes the Stop of a frozen frame. WanderStep sends no new destination for a walk under way,
    // so the agent goes on with the one it had.
    if (a && a->enabled()) a->Resume();
    WanderStep();
    IdleStep();
}

void AI_CivilianScript::WanderStep() {
    if (_Civilianpoint.empty()) return;
    // Despite its name, mbReached is true while the civilian is under way and false when it needs
    // a new point.
    if (!mbReached && !mbAlert && (mbalive || mYtype != cType::Idle)) {
        mbReached = true;
        // The same point can be drawn twice running; the distance test below then clears mbReached
        // at once and the next frame draws again.
        Nextpoint = engine::Random::Range(0, static_cast<int>(_Civilianpoint.size()));
        if (const engine::GameObject* p = _Civilianpoint[static_cast<size_t>(Nextpoint)].Get()) {
            RandomDirection = p->transform().position();
            if (engine::NavMeshAgent* a = agent.Get(); a && a->enabled())
                a->SetDestination(RandomDirection);
        }
    }
    const engine::Vec3 at = transform().position();
    // Compared as squares, which saves a root: offsets of 0.1 and 0.15 give 0.0325, under 0.04, so
    // the point counts as reached.
    const engine::Vec3 d = RandomDirection - at;
    // Height does not count: the agent's feet and the point may differ by the mesh's offset.
    if (d.x * d.x + d.z * d.z < kReachedDistance * kReachedDistance) mbReached = false;
}

void AI_CivilianScript::IdleStep() {
    if (!mbalive || idleState || !mbAlert) return;
    const engine::NavMeshAgent* a = agent.Get();
    // While the path is still being worked out, the remaining distance says nothing about the run,
    // so a pending path counts as not arrived.
    if (!a || a->pathPending() || a->remainingDistance() > kIdleDistance) return;
    // Keeps the Idle trigger from being set again on every later frame.
    idleState = true;
    if (engine::Animator* anim = Myanimator.Get()) anim->SetTrigger("Idle");
}

void AI_CivilianScript::ShootingAlert(bool alert) {
    // An alert cannot be called off: false changes nothing.
    if (!alert) return;
    mbAlert = true;
    if (engine::Animator* anim = Myanimator.Get()) anim->SetTrigger("Run");
    if (engine::NavMeshAgent* a = agent.Get()) {
        a->speed = 3.0f;
        a->acceleration = 3.0f;
    }
}

void AI_CivilianScript::DeathAnimation() {
    // The body remains for a while and can be hit again; this keeps the trigger, the log line and
    // the removal to one each.
    if (!mbalive) return;
    idleState = true;
    mbalive = false;
    if (engine::NavMeshAgent* a = agent.Get(); a && a->enabled()) a->Stop();
    if (engine::Animator* anim = Myanimator.Get()) anim->SetTrigger("Dead");
    StaticVariables::isCiviliansKilled = true;
    engine::LogLine("civilian '{}' was killed", name());
    engine::Destroy(&gameObject(), kRemoveAfter);
}

void AI_CivilianScript::OnUpdateHealthCount() {
    if (mbalive) DeathAnimation();
}
