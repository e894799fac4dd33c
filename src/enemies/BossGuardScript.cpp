// The escorted target's walk along its route, the escorts it starts on the way, its sprint
// when an escort falls and its death.
#include "enemies/BossGuardScript.h"

#include "enemies/AI_BodyguardScript.h"
#include "enemies/AI_managerScripts.h"
#include "engine/runtime/Log.h"
#include "state/StaticVariables.h"

namespace {

using engine::GameObject;
using engine::Handle;

}  // namespace

// Steps an agent along _myPath from a coroutine that wakes about once a second: RouteRoutine sets
// MbMove on arrival, and NextPoint uses the flag up, sends the agent on and lets escorts start.
// Update holds the agent and the animator still outside play. AlertALLAI sends the agent straight
// to the last point at running speed. DeathAnimation clears mbalive, which ends the routine and
// makes later alerts and deaths do nothing.
HC_DEFINE_COMPONENT(BossGuardScript) {
    t.field("_myPath", &BossGuardScript::_myPath);
    t.field("myGuards", &BossGuardScript::myGuards);
    t.field("Myanimator", &BossGuardScript::Myanimator);
    t.field("agent", &BossGuardScript::agent);
    t.field("fDelayToStart", &BossGuardScript::fDelayToStart);
    t.op("DeathAnimation", &BossGuardScript::DeathAnimation);
    t.op("AlertALLAI", &BossGuardScript::AlertALLAI);
    t.op("HeadShotFunction", &BossGuardScript::HeadShotFunction);
}

void BossGuardScript::OnEnable() {
    if (!agent) agent = gameObject().GetComponent<engine::NavMeshAgent>();
    if (!Myanimator) Myanimator = gameObject().GetComponentInChildren<engine::Animator>();
    mbalive = true;
    // Started here, before the factory copies the entry's delay: the template's delay counts.
    StartCoroutine(RouteRoutine(fDelayToStart), "RouteRoutine");
}

engine::Routine BossGuardScript::RouteRoutine(float delay) {
    const Handle<BossGuardScript> self(this);
    for (float wait = delay;; wait = 1.0f) {
        // Play is awaited before each timed step; with a delay of 5 the steps come about 5, 6 and
        // 7 seconds into play.
        while (!StaticVariables::InGame()) {
            co_await engine::NextFrame{};
            if (!self) co_return;
        }
        co_await engine::WaitForSeconds(wait);
        // The object may be destroyed during the wait, so the handle is tested before any member
        // is read.
        if (!self || !mbalive) co_return;
        const engine::NavMeshAgent* a = agent.Get();
        if (!MbMove && a && a->remainingDistance() < kArrival) MbMove = true;
        NextPoint();
    }
}

void BossGuardScript::NextPoint() {
    if (!MbMove) return;
    MbMove = false;
    // Signed, so an empty route gives -1 and returns below. The index is raised before use: with
    // four points the goals are 1, 2 and 3, and point 0 is not visited from here.
    const auto last = static_cast<std::int32_t>(_myPath.size()) - 1;
    if (miNextPoint >= last) return;
    ++miNextPoint;
    if (const GameObject* point = _myPath[static_cast<size_t>(miNextPoint)].Get())
        if (engine::NavMeshAgent* a = agent.Get()) a->SetDestination(point->transform().position());
    StartEscorts();
}

void BossGuardScript::StartEscorts() {
    for (const Handle<GameObject>& g : myGuards) {
        GameObject* guard = g.Get();
        auto* escort = guard ? guard->GetComponent<AI_BodyguardScript>() : nullptr;
        if (escort && escort->CheckingDistance(&gameObject())) escort->mbStart = true;
    }
}

void BossGuardScript::Update() {
    engine::NavMeshAgent* a = agent.Get();
    const bool playing = StaticVariables::InGame();
    // Set again every frame, so the agent goes on when play resumes and stays stopped after death.
    if (a && a->enabled()) a->setIsStopped(!(playing && mbalive));
    if (engine::Animator* anim = Myanimator.Get()) anim->speed = playing ? 1.0f : 0.0f;
}

void BossGuardScript::AlertALLAI() {
    if (!mbalive) return;
    if (engine::NavMeshAgent* a = agent.Get(); a && !_myPath.empty()) {
        a->Stop();
        a->acceleration = kRunSpeed;
        a->speed = kRunSpeed;
        if (const GameObject* end = _myPath.back().Get()) a->SetDestination(end->transform().position());
        a->Resume();
    }
    running_ = true;
    if (engine::Animator* anim = Myanimator.Get()) anim->SetTrigger("Run");
    for (const Handle<GameObject>& g : myGuards)
        if (GameObject* guard = g.Get())
            if (auto* escort = guard->GetComponent<AI_BodyguardScript>()) escort->AlertFuction(true);
}

void BossGuardScript::DeathAnimation() {
    if (!mbalive) return;
    // Escorts are judged one by one: a following one at 3 m is alerted, one at 4 m is not. The win
    // and fail lines are just logged, once per escort, and decide nothing here.
    for (const Handle<GameObject>& g : myGuards) {
        GameObject* guard = g.Get();
        auto* escort = guard ? guard->GetComponent<AI_BodyguardScript>() : nullptr;
        if (!escort) continue;
        const float d = glm::distance(guard->transform().position(), transform().position());
        if (escort->_isFollow && d < kAlertReach) {
            engine::LogLine("Level failed");
            escort->AlertFuction(true);
        } else {
            engine::LogLine("Level win");
        }
    }
    if (engine::NavMeshAgent* a = agent.Get(); a && a->enabled()) a->Stop();
    if (engine::Animator* anim = Myanimator.Get()) anim->SetTrigger("Death");
    mbalive = false;
    // These three seconds outlast the two that LeaveWave waits, so the factory is handed an object
    // that still exists.
    engine::Destroy(&gameObject(), 3.0f);
    StartCoroutine(LeaveWave(), "LeaveWave");
}

void BossGuardScript::HeadShotFunction() {
    // DeathAnimation does not ask which gun was used, so the test is made here.
    if (StaticVariables::mGunSelectedState == eLEVEL_GUN_STATE::Sniper) DeathAnimation();
}

engine::Routine BossGuardScript::LeaveWave() {
    const Handle<BossGuardScript> self(this);
    co_await engine::WaitForSeconds(2.0f);
    if (!self) co_return;
    if (AI_managerScripts* factory = AI_managerScripts::Instance.Get())
        factory->RemoveCharacter(&gameObject());
}
