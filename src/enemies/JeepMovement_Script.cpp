// The vehicle's drive along its route and its one destruction.
#include "enemies/JeepMovement_Script.h"

#include <algorithm>
#include <cmath>

#include "enemies/AICreatePoints.h"
#include "enemies/AI_JeepArmy.h"
#include "enemies/AI_managerScripts.h"
#include "enemies/TrainMovement_Script.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Instantiate.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Scene.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/World.h"
#include "engine/view/MeshRenderer.h"
#include "player/PlayerMath.h"
#include "state/MissionEvents.h"
#include "state/StaticVariables.h"

HC_DEFINE_COMPONENT(JeepMovement_Script) {
    t.field("MfSpeed", &JeepMovement_Script::MfSpeed);
    t.field("m_TargetList", &JeepMovement_Script::m_TargetList);
    t.field("reachedPoint", &JeepMovement_Script::reachedPoint);
    t.field("f_StartDelay", &JeepMovement_Script::f_StartDelay);
    t.field("Tyre", &JeepMovement_Script::Tyre);
    t.field("wheelRadius", &JeepMovement_Script::wheelRadius);
    t.field("Explosionprfb", &JeepMovement_Script::Explosionprfb);
    t.field("wreckShade", &JeepMovement_Script::wreckShade);
    t.op("DestroyingJeep", &JeepMovement_Script::DestroyingJeep);
    t.op("StartRoutine", &JeepMovement_Script::StartRoutine);
    t.op("LeaveWave", &JeepMovement_Script::LeaveWave);
}

void JeepMovement_Script::Awake() {
    agent = gameObject().GetComponent<engine::NavMeshAgent>();
    if (engine::NavMeshAgent* a = agent.Get()) a->speed = MfSpeed;
    const engine::Scene* scene = gameObject().scene();
    isTrainScene = scene && scene->name().find("Train") != std::string::npos;
}

void JeepMovement_Script::Start() {
    mbAlive = true;
    // A vehicle without an agent or a route stands where it was made: a parked truck waiting for
    // its rocket is as good a target as one on the move.
    if (!m_TargetList.empty()) m_Target = m_TargetList.back();
    StartCoroutine(StartRoutine(), "StartRoutine");
}

engine::Routine JeepMovement_Script::StartRoutine() {
    co_await engine::WaitForSeconds(f_StartDelay);
    if (!mbAlive) co_return;
    isMovementStarted = true;
    engine::NavMeshAgent* a = agent.Get();
    const engine::GameObject* first = m_TargetList.empty() ? nullptr : m_TargetList.front().Get();
    if (a && first) a->SetDestination(first->transform().position());
}

void JeepMovement_Script::Update() {
    if (mbAlive && isMovementStarted) Drive();
}

void JeepMovement_Script::Drive() {
    engine::NavMeshAgent* a = agent.Get();
    if (!a || !a->enabled()) return;
    const int routeLength = static_cast<int>(m_TargetList.size());
    // A train jeep chases the train's target point, wherever its route says it should go.
    if (isTrainScene)
        if (engine::GameObject* last = m_Target.Get()) KeepPace(*a, last->transform().position());
    if (a->remainingDistance() < kReachDistance && reachedPoint < routeLength) {
        if (engine::GameObject* next = m_TargetList[static_cast<size_t>(reachedPoint)].Get())
            a->SetDestination(next->transform().position());
        ++reachedPoint;
    }
    // A paused game holds the traffic where it is.
    if (!StaticVariables::InGame()) {
        a->Stop();
        return;
    }
    a->Resume();
    // The wheels roll with the road: a parked or held vehicle's wheels stand still.
    const float dt = engine::Time::deltaTime();
    const float travelled = glm::length(a->velocity()) * dt;
    const float turn = wheelRadius > 0.0f ? glm::degrees(travelled / wheelRadius) : 0.0f;
    if (turn > 0.0f)
        for (const auto& wheel : Tyre)
            if (engine::GameObject* w = wheel.Get()) w->transform().Rotate({turn, 0.0f, 0.0f});
    if (!isTrainScene && reachedPoint >= routeLength && a->remainingDistance() < kParkDistance)
        if (engine::GameObject* last = m_Target.Get())
            transform().setRotation(player_math::SlerpClamped(transform().rotation(),
                                                              last->transform().rotation(), dt));
}

void JeepMovement_Script::KeepPace(engine::NavMeshAgent& a, engine::Vec3 target) {
    const TrainMovement_Script* train = TrainMovement_Script::Instance.Get();
    const engine::Vec3 pace = train ? train->Velocity() : engine::Vec3(0.0f);
    const float trainSpeed = glm::length(pace);
    if (trainSpeed < 1e-3f) {
        a.speed = MfSpeed;
        a.SetDestination(target);
        return;
    }
    // Driving straight at a point that runs away, the jeep would arrive, brake to a halt, fall
    // behind and race past again; it heads ahead of the point instead and matches the train's
    // speed, faster while it lags behind the point, slower while it is ahead.
    const engine::Vec3 along = pace / trainSpeed;
    const float lag = glm::dot(target - transform().position(), along);
    a.speed = std::clamp(trainSpeed + lag / kPaceCatchUp, 0.0f, MfSpeed);
    // Heading eight metres ahead, a destination a metre stale steers the same: a new path only
    // every few frames, not one per jeep every frame.
    const engine::Vec3 ahead = target + pace * kPaceLookAhead;
    if (glm::distance(a.destination(), ahead) > kPaceRepath) a.SetDestination(ahead);
}

void JeepMovement_Script::OnRocketBlast() {
    const bool wasAlive = mbAlive;
    DestroyingJeep();
    if (wasAlive && !mbAlive) mission_events::Emit(MissionEvent::EnemyKilled);
}

void JeepMovement_Script::DestroyingJeep() {
    if (!mbAlive) return;
    mbAlive = false;
    StopCoroutine("StartRoutine");
    ThrowWheels();

    if (engine::NavMeshAgent* a = agent.Get()) {
        // Off the crowd at once, so it no longer moves the wreck this frame.
        a->setEnabled(false);
        engine::Destroy(a);
    }
    if (engine::Transform* first = transform().GetChild(0))
        if (first->gameObject().name().find("AI_JeepArmy") != std::string::npos)
            if (auto* gunner = first->gameObject().GetComponent<AI_JeepArmy>()) {
                // He goes up with his jeep: no more rounds from him, and none counted on him.
                gunner->StartShoot = false;
                gunner->_mAiState = AIState::Die;
            }

    // The wreck drops where it stood.
    auto* body = gameObject().GetComponent<engine::Rigidbody>();
    if (!body) body = gameObject().AddComponent<engine::Rigidbody>();
    body->setIsKinematic(false);
    body->setUseGravity(true);
    body->AddForce({0.0f, 0.001f, 0.0f}, engine::ForceMode::Impulse);
    if (auto* engineSound = gameObject().GetComponent<engine::AudioSource>()) engineSound->Stop();
    Char();

    if (const engine::GameObject* tmpl = Explosionprfb.Get()) {
        engine::GameObject* blast =
            engine::Instantiate(*tmpl, transform().position() + engine::Vec3(0.0f, 1.0f, 0.0f),
                                engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
        Expl = blast;
        engine::Destroy(blast, kWreckSeconds);
    } else {
        engine::LogError("vehicle '{}' has no explosion template (Explosionprfb)",
                         gameObject().name());
    }
    mission_events::Emit(MissionEvent::Score, static_cast<float>(kScore));
    Invoke("LeaveWave", kLeaveWaveSeconds);
    // Every road vehicle counts as a jeep for the achievements, whichever kind it was.
    mission_events::Emit(MissionEvent::MachineDestroyed,
                         static_cast<float>(static_cast<int>(e_AI_TYPE::AI_Jeep_Normal)));
    engine::Destroy(&gameObject(), kWreckSeconds);
}

void JeepMovement_Script::ThrowWheels() {
    for (const auto& wheel : Tyre) {
        engine::GameObject* w = wheel.Get();
        if (!w) continue;
        auto* body = w->GetComponent<engine::Rigidbody>();
        if (!body) body = w->AddComponent<engine::Rigidbody>();
        w->transform().SetParent(nullptr, true);
        body->setIsKinematic(false);
        body->setUseGravity(true);
        const auto whole = [] { return static_cast<float>(engine::Random::Range(-5, 6)); };
        body->AddForce({whole(), 2.0f, whole()}, engine::ForceMode::Impulse);
        body->AddTorque({whole(), whole(), whole()}, engine::ForceMode::Impulse);
        engine::Destroy(w, kWreckSeconds);
    }
    Tyre.clear();
}

void JeepMovement_Script::Char() {
    for (engine::MeshRenderer* r : gameObject().GetComponentsInChildren<engine::MeshRenderer>()) {
        engine::Color& c = r->material.color;
        c = engine::Color(c.r * wreckShade, c.g * wreckShade, c.b * wreckShade, c.a);
    }
}

void JeepMovement_Script::LeaveWave() {
    if (AI_managerScripts* factory = AI_managerScripts::Instance.Get())
        factory->RemoveCharacter(&gameObject());
}
