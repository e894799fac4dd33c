// The helicopter's flight to its hover point, the door, the hover drift, and its fall: the
// blast, the wreck thrown apart, its leaving the wave and its score.
#include "enemies/ChopperScript.h"

#include <cmath>

#include "enemies/AICreatePoints.h"
#include "enemies/AI_ChopperScripts.h"
#include "enemies/AI_managerScripts.h"
#include "enemies/AircraftParts.h"
#include "enemies/TrainMovement_Script.h"
#include "engine/runtime/Instantiate.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/Tween.h"
#include "state/MissionEvents.h"

namespace {

using engine::GameObject;
using engine::Handle;
using engine::Vec3;

// The fall after the frame of the death: the blast, the wreck, the wave and the score. It runs
// on the factory when there is one, so a helicopter taken away before its blast still counts.
engine::Routine Crash(Handle<ChopperScript> chopper, Handle<GameObject> object,
                      Handle<GameObject> explosionTemplate, Vec3 at) {
    co_await engine::NextFrame{};
    if (ChopperScript* c = chopper.Get()) at = c->transform().position();
    GameObject* boom = aircraft::Explode(explosionTemplate.Get(), at, nullptr);
    if (ChopperScript* c = chopper.Get()) {
        c->Explosion = boom;
        aircraft::ThrowApart(c->ChopperParts, {.impulse = 3, .torque = 3, .spinOnly = true});
        if (boom && c->ChopperParts.size() > 1)
            if (GameObject* second = c->ChopperParts[1].Get())
                boom->transform().SetParent(&second->transform());
    }
    if (boom) engine::Destroy(boom, 3.0f);
    mission_events::Emit(MissionEvent::MachineDestroyed,
                         static_cast<float>(e_AI_TYPE::AI_Helicopter));
    if (AI_managerScripts* factory = AI_managerScripts::Instance.Get())
        factory->RemoveCharacter(object.Get());
    // Scored as it leaves the wave: the last helicopter of a mission can close it, and points
    // that came after the result would be lost.
    mission_events::Emit(MissionEvent::Score, static_cast<float>(ChopperScript::kScore));
    co_await engine::WaitForSeconds(2.0f);
    if (GameObject* o = object.Get()) engine::Destroy(o);
}

}  // namespace

HC_DEFINE_COMPONENT(ChopperScript) {
    t.field("mtStartPos", &ChopperScript::mtStartPos);
    t.field("mtEndpos", &ChopperScript::mtEndpos);
    t.field("mfTime", &ChopperScript::mfTime);
    t.field("mfSpeedVal", &ChopperScript::mfSpeedVal);
    t.field("MyPathCurve", &ChopperScript::MyPathCurve);
    t.field("_goDoor", &ChopperScript::_goDoor);
    t.field("mpart_onFire", &ChopperScript::mpart_onFire);
    t.field("ChopperParts", &ChopperScript::ChopperParts);
    t.field("Delay", &ChopperScript::Delay);
    t.field("_goBlade", &ChopperScript::_goBlade);
    t.field("_goBladeRev", &ChopperScript::_goBladeRev);
    t.field("fDelayToStart", &ChopperScript::fDelayToStart);
    t.op("OnshootCommandFunction", &ChopperScript::OnshootCommandFunction);
    t.op("HoverRoutine", &ChopperScript::HoverRoutine);
}

void ChopperScript::OnEnable() {
    mbAlive = true;
    mvCurrentPos = transform().position();
    // The fire waits for the fall.
    if (engine::ParticleSystem* fire = mpart_onFire.Get())
        fire->Stop(true, engine::ParticleStopBehavior::StopEmittingAndClear);
}

AI_ChopperScripts* ChopperScript::Gunner() const {
    engine::Transform* first = transform().GetChild(0);
    return first ? first->gameObject().GetComponent<AI_ChopperScripts>() : nullptr;
}

Vec3 ChopperScript::FlightPoint(float t) const {
    const GameObject* start = mtStartPos.Get();
    const GameObject* end = mtEndpos.Get();
    if (!start || !end) return transform().position();
    Vec3 p = glm::mix(start->transform().position(), end->transform().position(), t);
    if (!MyPathCurve.empty()) p.z += MyPathCurve.front().Evaluate(t);
    return p;
}

void ChopperScript::LateUpdate() {
    if (!aircraft::InGame()) return;
    if (!mbAlive) {
        engine::Tween::Stop(gameObject());
        return;
    }
    const GameObject* end = mtEndpos.Get();
    if (!end || !mtStartPos) {
        if (!reportedNoRoute_)
            engine::LogError("helicopter '{}' has no {}; it stays where it is", gameObject().name(),
                             end ? "start point (mtStartPos)" : "hover point (mtEndpos)");
        reportedNoRoute_ = true;
    } else if (!MbReached) {
        const float step = engine::Time::deltaTime() * mfSpeedVal;
        if (mfTime < kFinalStretch) {
            mvCurrentPos = FlightPoint(mfTime);
            transform().setPosition(mvCurrentPos);
            mfTime += step;
        }
        // Reached in the same frame the first stretch ends: the last stretch goes at half speed.
        if (mfTime >= kFinalStretch && mfTime <= 1.0f) {
            mvCurrentPos = FlightPoint(mfTime);
            transform().setPosition(mvCurrentPos);
            mfTime += step * 0.5f;
        }
        const Vec3 goal = end->transform().position();
        if (glm::distance(goal, transform().position()) > 1e-3f) transform().LookAt(goal);
        if (glm::distance(mvCurrentPos, goal) < kArrivalDistance) Arrive();
    } else if (ridesTrain) {
        RideAlong();
    }
    if (GameObject* blade = _goBlade.Get()) blade->transform().Rotate(Vec3(0.0f, kMainRotorStep, 0.0f));
    if (GameObject* tail = _goBladeRev.Get()) tail->transform().Rotate(Vec3(kTailRotorStep, 0.0f, 0.0f));
}

void ChopperScript::RideAlong() {
    const TrainMovement_Script* train = TrainMovement_Script::Instance.Get();
    if (!train) return;
    // The hover's drift, as a slow sway about its place beside the train: up to a metre across
    // and half a metre up and down, with a few degrees of roll.
    rideTime_ += engine::Time::deltaTime();
    const Vec3 sway(std::sin(rideTime_ * 0.7f), 0.5f * std::sin(rideTime_ * 1.1f), 0.0f);
    transform().setPosition(train->transform().TransformPoint(mvTempos + sway));
    const Vec3 e = transform().eulerAngles();
    transform().setEulerAngles({e.x, e.y, 4.0f * std::sin(rideTime_ * 0.5f)});
}

void ChopperScript::Arrive() {
    MbReached = true;
    mvTempos = mtEndpos ? mtEndpos->transform().position() : transform().position();
    // Beside the running train it hovers in the train's frame, or the train would leave it
    // behind within seconds. It is not put under the train: rounds find the helicopter's crew
    // by the helicopter being the root of its tree.
    if (TrainMovement_Script* train = TrainMovement_Script::Instance.Get()) {
        mvTempos = train->transform().InverseTransformPoint(mvTempos);
        ridesTrain = true;
    }
    if (AI_ChopperScripts* gunner = Gunner(); gunner && gunner->IsAlive())
        gunner->StartCoroutine(gunner->AIShootingFUnction(), "AIShootingFUnction");
    StartCoroutine(HoverRoutine(), "HoverRoutine");
    StartCoroutine(ShootingFreaquency(mfDelayForShoot));
    GameObject* door = _goDoor.Get();
    if (!door) {
        OnshootCommandFunction();  // an open hatch: nothing to slide
        return;
    }
    engine::TweenParams p;
    p.time = kDoorSeconds;
    p.ease = engine::Ease::Linear;
    p.isLocal = true;
    p.onComplete = [self = Handle<ChopperScript>(this)] {
        if (ChopperScript* c = self.Get()) c->OnshootCommandFunction();
    };
    engine::Tween::MoveTo(*door, door->transform().localPosition() + Vec3(0.0f, 0.0f, kDoorTravel),
                          p);
}

void ChopperScript::OnshootCommandFunction() {
    mbshoot = true;
}

engine::Routine ChopperScript::HoverRoutine() {
    const Handle<ChopperScript> self(this);
    for (;;) {
        co_await engine::WaitForSeconds(Delay);
        if (!self || !mbAlive) co_return;
        Delay = kHoverPeriod;
        engine::LogLine("calling after delay");
        if (ridesTrain) continue;  // it sways along with the train instead (RideAlong)
        aircraft::Drift(gameObject(), mvTempos, 1.0f,
                        static_cast<float>(engine::Random::Range(-10, 10)),
                        engine::Random::Range(-0.1f, 0.1f), Delay);
    }
}

void ChopperScript::DeathAnimation() {
    if (deathStarted_) return;
    deathStarted_ = true;
    if (engine::ParticleSystem* fire = mpart_onFire.Get()) fire->Play();
    AI_ActionsScript::DeathAnimation();
    mbAlive = false;
    mbshoot = false;
    engine::Tween::Stop(gameObject());
    // A rocket on the crew brings the helicopter down by its root: the gunner goes with it.
    if (AI_ChopperScripts* gunner = Gunner(); gunner && gunner->IsAlive())
        gunner->DiesWithHelicopter();
    engine::Component* owner = AI_managerScripts::Instance.Get();
    if (!owner) owner = this;
    owner->StartCoroutine(Crash(Handle<ChopperScript>(this), Handle<GameObject>(&gameObject()),
                                obj_Explosion, transform().position()));
}
