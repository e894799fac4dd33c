// The drone: its curved path, the hover that drifts, banks and opens and closes its firing
// window, its paired bullets, the hits it takes and its fall apart.
#include "enemies/DroneScript.h"

#include <algorithm>

#include "audio/SoundsHandler.h"
#include "enemies/AICreatePoints.h"
#include "enemies/AI_bulletScript.h"
#include "enemies/AI_managerScripts.h"
#include "enemies/AircraftParts.h"
#include "engine/audio/AudioSource.h"
#include "engine/runtime/Instantiate.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/Tween.h"
#include "state/MissionEvents.h"
#include "state/StaticVariables.h"

namespace {

using engine::GameObject;
using engine::Handle;
using engine::Vec3;

}  // namespace

// Takes the drone from waiting through flight and hover to its fall, with flags marking the phase.
// DelayOnAlert sets mb_StartMove, and LateUpdate then flies the path by advancing mfTime. Arrival
// starts two coroutines that share mbshoot: HoverRoutine flips it with each drift, and
// ShootingFreaquency fires pairs while it is set. Hits lower mfCurrrentLife until DeathAnimation
// clears mbAlive, which ends both coroutines at their next wake, and schedules Blast and
// LeaveWave.
HC_DEFINE_COMPONENT(DroneScript) {
    t.field("mtStartPos", &DroneScript::mtStartPos);
    t.field("mtEndpos", &DroneScript::mtEndpos);
    t.field("mfSpeedVal", &DroneScript::mfSpeedVal);
    t.field("MyPathCurve", &DroneScript::MyPathCurve);
    t.field("DroneRB", &DroneScript::DroneRB);
    t.field("mfLifeTIme", &DroneScript::mfLifeTIme);
    t.field("DroneParts", &DroneScript::DroneParts);
    t.field("mpart_droneOnFire", &DroneScript::mpart_droneOnFire);
    t.field("Delay", &DroneScript::Delay);
    t.op("DelayOnAlert", &DroneScript::DelayOnAlert);
    t.op("HoverRoutine", &DroneScript::HoverRoutine);
    t.op("Blast", &DroneScript::Blast);
    t.op("LeaveWave", &DroneScript::LeaveWave);
}

void DroneScript::OnEnable() {
    // Kinematic while it flies, since the path and the tweens write the transform directly;
    // DeathAnimation hands the body back to physics.
    if (engine::Rigidbody* body = DroneRB.Get()) body->setIsKinematic(true);
    if (GameObject* lookAt = GameObject::Find("PlayerLookAt")) T_aiTarget = lookAt;
    mbAlive = true;
    if (engine::ParticleSystem* fire = mpart_droneOnFire.Get())
        fire->Stop(true, engine::ParticleStopBehavior::StopEmittingAndClear);
}

void DroneScript::Start() {
    // The flag is cleared here, so DelayOnAlert has to finish after Start or the drone stays put.
    mb_StartMove = false;
    mfCurrrentLife = mfLifeTIme;
    mvCurrentPos = transform().position();
    SetLevelLabel(mi_AILevel);
}

engine::Routine DroneScript::DelayOnAlert(float _delay) {
    const Handle<DroneScript> self(this);
    co_await engine::WaitForSeconds(_delay);
    if (!self) co_return;
    mb_StartMove = true;
    if (SoundsHandler* sounds = SoundsHandler::Instance.Get())
        sounds->OnPlayEffect(eEffectSoundSource::Drone);
}

// A straight line bent by up to two curves: the first raises y and z alike, the second is taken
// off x. From (0,0,0) to (10,0,0) at t = 0.5, with curve values 2 and 1, the point is (4,2,2). The
// curves need to end near zero, as arrival is measured from the bent point to the end point.
Vec3 DroneScript::PathPoint(float t) const {
    const GameObject* start = mtStartPos.Get();
    const GameObject* end = mtEndpos.Get();
    if (!start || !end) return transform().position();
    Vec3 p = glm::mix(start->transform().position(), end->transform().position(), t);
    if (!MyPathCurve.empty()) {
        const float lift = MyPathCurve[0].Evaluate(t);
        p.y += lift;
        p.z += lift;
    }
    if (MyPathCurve.size() > 1) p.x -= MyPathCurve[1].Evaluate(t);
    return p;
}

void DroneScript::TurnTowardsTarget(float share) {
    const GameObject* target = T_aiTarget.Get();
    if (!target) return;
    const Vec3 toward = target->transform().position() - transform().position();
    if (glm::length(toward) < 1e-3f) return;
    const engine::Quat look = engine::math::LookRotation(glm::normalize(toward));
    transform().setRotation(glm::slerp(transform().rotation(), look, std::clamp(share, 0.0f, 1.0f)));
}

void DroneScript::LateUpdate() {
    if (!aircraft::InGame() || !mb_StartMove) return;
    if (!mbAlive) {
        engine::Tween::Stop(gameObject());
        return;
    }
    const GameObject* end = mtEndpos.Get();
    // After arrival the hover tweens move the drone; writing the position here as well would fight
    // them.
    if (!end || !mtStartPos || MbReached) return;
    const float dt = engine::Time::deltaTime();
    if (mfTime < kFinalStretch) {
        mvCurrentPos = PathPoint(mfTime);
        transform().setPosition(mvCurrentPos);
        mfTime += dt * mfSpeedVal;
        if (const GameObject* target = T_aiTarget.Get();
            target && glm::distance(target->transform().position(), mvCurrentPos) > 1e-3f)
            transform().LookAt(target->transform().position());
    }
    // Not an else: the frame that crosses the threshold also takes its first slow step. From here
    // mfTime grows at half the rate and the nose eases round instead of snapping to the target.
    if (mfTime >= kFinalStretch && mfTime <= 1.0f) {
        TurnTowardsTarget(kTurnRate * dt);
        mvCurrentPos = PathPoint(mfTime);
        transform().setPosition(mvCurrentPos);
        mfTime += dt * mfSpeedVal * 0.5f;
    }
    // MbReached ends the flight for good, so each coroutine is started once from here. The hover
    // centre is the end point itself, not the nearby spot where the drone is now.
    if (glm::distance(mvCurrentPos, end->transform().position()) < kArrivalDistance) {
        MbReached = true;
        mvTempos = end->transform().position();
        StartCoroutine(HoverRoutine(), "HoverRoutine");
        StartCoroutine(ShootingFreaquency(mfDelayForShoot), "ShootingFreaquency");
    }
}

engine::Routine DroneScript::HoverRoutine() {
    const Handle<DroneScript> self(this);
    for (;;) {
        co_await engine::WaitForSeconds(Delay);
        if (!self || !mbAlive) co_return;
        // The integer draw gives 1 or 2 seconds; the designer's Delay counts for the first pass
        // alone.
        Delay = static_cast<float>(engine::Random::Range(1, 3));
        // The first pass opens the firing window, the next closes it, and so on.
        mbshoot = !mbshoot;
        // The current pitch is passed back as the goal, so a drift changes roll and place but not
        // pitch.
        aircraft::Drift(gameObject(), mvTempos, 1.0f,
                        static_cast<float>(engine::Random::Range(-30, 30)),
                        transform().eulerAngles().x, kDriftSeconds);
    }
}

engine::Routine DroneScript::ShootingFreaquency(float delay) {
    const Handle<DroneScript> self(this);
    for (;;) {
        // A closed window neither turns nor fires, but the ticks go on.
        if (aircraft::InGame() && mbshoot) {
            TurnTowardsTarget(kTurnRate * engine::Time::deltaTime());
            if (CountFiringEvent(miBulletNo)) FirePair();
        }
        co_await engine::WaitForSeconds(delay);
        if (!self || !mbAlive) co_return;
    }
}

void DroneScript::FirePair() {
    const GameObject* target = T_aiTarget.Get();
    const GameObject* bulletTemplate = obj_Bullet.Get();
    const GameObject* left = GunPoint.size() > 0 ? GunPoint[0].Get() : nullptr;
    const GameObject* right = GunPoint.size() > 1 ? GunPoint[1].Get() : nullptr;
    // Both muzzles are needed, because the aim is worked out from their middle. The static flag is
    // shared by all drones, so the message is logged once, naming the first part found missing.
    if (!target || !bulletTemplate || !left || !right) {
        static bool reported = false;
        if (!reported)
            engine::LogError("drone '{}' cannot fire: no {}", gameObject().name(),
                             !target           ? "\"PlayerLookAt\" to aim at"
                             : !bulletTemplate ? "bullet template (obj_Bullet)"
                                               : "pair of muzzles (GunPoint 0 and 1)");
        reported = true;
        return;
    }
    const Vec3 aim = SpreadAimPoint(target->transform().position());
    // The pair flies side by side, each towards the aim point moved by its muzzle's offset from
    // the pair's middle: two rounds that met at one point would strike each other there.
    const Vec3 middle = 0.5f * (left->transform().position() + right->transform().position());
    const engine::Quat flashTurn = right->transform().rotation();
    Handle<GameObject>* bullets[2] = {&NewBullet1, &NewBullet2};
    Handle<GameObject>* flashes[2] = {&Flash1, &Flash2};
    const GameObject* muzzles[2] = {left, right};
    for (int i = 0; i < 2; ++i) {
        const Vec3 from = muzzles[i]->transform().position();
        GameObject* bullet =
            engine::Instantiate(*bulletTemplate, from, muzzles[i]->transform().rotation());
        if (auto* script = bullet->GetComponent<AI_bulletScript>())
            script->iBulletHitVal = kBulletHitValue;
        // The muzzle's own position cancels out and leaves aim minus middle for both rounds, so
        // their courses are parallel. With muzzles at x = -1 and 1 and the aim 20 ahead of the
        // middle, both get (0,0,20).
        const Vec3 along = aim + (from - middle) - from;
        if (auto* body = bullet->GetComponent<engine::Rigidbody>();
            body && glm::length(along) > 1e-6f)
            body->AddForce(glm::normalize(along) * pmfBulletSpeed, engine::ForceMode::Force);
        engine::Destroy(bullet, kBulletLife);
        *bullets[i] = bullet;
        if (const GameObject* flashTemplate = obj_MuzzleFlash.Get()) {
            GameObject* flash = engine::Instantiate(*flashTemplate, from, flashTurn);
            if (auto* ps = flash->GetComponentInChildren<engine::ParticleSystem>()) ps->Play();
            engine::Destroy(flash, kFlashLife);
            *flashes[i] = flash;
        }
    }
    if (auto* gun = gameObject().GetComponent<engine::AudioSource>(); gun && gun->clip)
        gun->PlayOneShot(gun->clip);
}

void DroneScript::ShowLife(float fraction) {
    if (engine::ui::Image* bar = ImLifeBar.Get()) bar->fillAmount = std::max(fraction, 0.0f);
}

void DroneScript::OnUpdateHealthCount() {
    // A wreck takes no more hits.
    if (!mbAlive) return;
    // A hit costs the assault bullet's damage whatever was fired. With a life of 100 and damage 30
    // it goes 70, 40, 10, -20, and the fourth hit brings the drone down.
    mfCurrrentLife -= static_cast<float>(StaticVariables::i_Assault_BulletDamage);
    // Worked out before DeathAnimation, which zeroes mfLifeTIme. A drone with no life set gets 0
    // and falls at its first hit.
    const float fraction = mfLifeTIme > 0.0f ? mfCurrrentLife / mfLifeTIme : 0.0f;
    ShowLife(fraction);
    if (fraction <= 0.0f)
        DeathAnimation();
    else
        AI_ActionsScript::OnUpdateHealthCount();
    if (mfCurrrentLife <= 0.0f)
        if (GameObject* holder = LifeBar_Canvas.Get()) holder->SetActive(false);
}

void DroneScript::DeathAnimation() {
    // Blocks a second fall, which would score again and schedule the removal twice.
    if (!mbAlive) return;
    AI_ActionsScript::DeathAnimation();
    if (engine::ParticleSystem* fire = mpart_droneOnFire.Get()) fire->Play();
    mbAlive = false;
    mfLifeTIme = 0.0f;
    ShowLife(0.0f);
    if (engine::Rigidbody* body = DroneRB.Get()) {
        body->setIsKinematic(false);
        body->setUseGravity(true);
    }
    // A drift still running would drag the falling wreck back towards its hover place.
    engine::Tween::Stop(gameObject());
    Explosion = aircraft::Explode(obj_Explosion.Get(), transform().position(), &gameObject());
    aircraft::ThrowApart(DroneParts, {.impulse = 2, .torque = 5});
    if (GameObject* holder = LifeBar_Canvas.Get()) holder->SetActive(false);
    // Blast comes after 1 s and has the object destroyed 2 s later, at 3 s, so LeaveWave at 2 s
    // still finds it.
    Invoke("Blast", 1.0f);
    Invoke("LeaveWave", 2.0f);
    // Sent at once, two seconds before the drone leaves the wave, so the points are in before its
    // removal.
    mission_events::Emit(MissionEvent::Score,
                         static_cast<float>(kScorePerLevel * mi_AILevel));
}

void DroneScript::Blast() {
    mission_events::Emit(MissionEvent::MachineDestroyed, static_cast<float>(e_AI_TYPE::AI_Drone));
    if (SoundsHandler* sounds = SoundsHandler::Instance.Get())
        sounds->OnPlayEffect(eEffectSoundSource::DroneBlast);
    // Explosion is empty when the fall had no template, and then there is no blast to remove.
    if (GameObject* boom = Explosion.Get()) engine::Destroy(boom, 3.0f);
    engine::Destroy(&gameObject(), 2.0f);
}

void DroneScript::LeaveWave() {
    if (AI_managerScripts* factory = AI_managerScripts::Instance.Get())
        factory->RemoveCharacter(&gameObject());
}
