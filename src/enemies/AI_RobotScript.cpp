// The robot boss: its walk between random route points, the fire of both guns while it stands,
// its body shielded until both guns are shot off, and its destruction.
#include "enemies/AI_RobotScript.h"

#include <algorithm>
#include <cmath>

#include "enemies/AI_GunScripts.h"
#include "enemies/AI_managerScripts.h"
#include "enemies/AircraftParts.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Instantiate.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Time.h"
#include "state/MissionEvents.h"
#include "state/StaticVariables.h"

namespace {

using engine::GameObject;
using engine::Handle;
using engine::Vec3;

// Drives the robot through two kinds of routine and a per-frame update. RouteRoutine sends it to
// random points and adds firing chains as it goes; Update compares the distance left with the
// stopping distance and sets mbShoot, which the chains read before they fire. Hits lower the life,
// and DestroyingGun ends everything once the guns are gone. Two flags differ only in case: mbalive
// gates routines, hits and steps, while mbAlive decides whether the agent may move.
const engine::Quat kIdentity(1, 0, 0, 0);

// Turns `who` towards `target` on the ground plane only, by `t` of the way.
void TurnTowards(engine::Transform& who, const Vec3& target, float t) {
    Vec3 toward = target - who.position();
    toward.y = 0.0f;
    // A target straight above or below leaves no direction to normalize.
    if (glm::length(toward) < 1e-3f) return;
    const engine::Quat look = engine::math::LookRotation(glm::normalize(toward));
    // The clamp stops a long frame from overshooting: at a rate of 10, a frame of 0.02 s turns 0.2
    // of the way and one of 0.1 s or more turns all of it.
    who.setRotation(glm::slerp(who.rotation(), look, std::clamp(t, 0.0f, 1.0f)));
}

}  // namespace

HC_DEFINE_COMPONENT(AI_RobotScript) {
    t.field("stepSound", &AI_RobotScript::stepSound);
    t.field("_bulletSpark", &AI_RobotScript::_bulletSpark);
    t.op("FootStep", &AI_RobotScript::FootStep);
    t.field("agent", &AI_RobotScript::agent);
    t.field("anim_Character", &AI_RobotScript::anim_Character);
    t.field("RobotPath", &AI_RobotScript::RobotPath);
    t.field("fDelayToStart", &AI_RobotScript::fDelayToStart);
    t.field("mfLifeTIme", &AI_RobotScript::mfLifeTIme);
    t.field("mfCurrrentLife", &AI_RobotScript::mfCurrrentLife);
    t.field("GunPointList", &AI_RobotScript::GunPointList);
    t.field("leftSideEffect", &AI_RobotScript::leftSideEffect);
    t.field("RightSideEffect", &AI_RobotScript::RightSideEffect);
    t.field("RobotParts", &AI_RobotScript::RobotParts);
    t.field("LeftLeg", &AI_RobotScript::LeftLeg);
    t.field("RightLeg", &AI_RobotScript::RightLeg);
    t.op("RobortLifeReduce", &AI_RobotScript::RobortLifeReduce);
    t.op("DestroyingGun", &AI_RobotScript::DestroyingGun);
}

void AI_RobotScript::OnEnable() {
    // An agent or animator already assigned is kept; the search only fills an empty handle.
    if (!agent) agent = gameObject().GetComponent<engine::NavMeshAgent>();
    if (!anim_Character) anim_Character = gameObject().GetComponentInChildren<engine::Animator>();
    if (GameObject* lookAt = GameObject::Find("PlayerLookAt")) T_aiTarget = lookAt;
    mbAlive = true;
    // Guns already shot off (their muzzles gone) stay off when the robot is enabled again.
    if (!GunPoint.empty()) {
        GunPointList.clear();
        // GunPoint holds the full set and GunPointList the muzzles that still exist, in the same
        // order.
        for (const Handle<GameObject>& muzzle : GunPoint)
            if (muzzle) GunPointList.push_back(muzzle);
    }
    engine::LogLine("{} my life ", mfLifeTIme);
    // Started here, before the factory copies the entry's delay: the template's delay counts.
    StartCoroutine(RouteRoutine(fDelayToStart), "RouteRoutine");
}

engine::Routine AI_RobotScript::RouteRoutine(float delay) {
    const Handle<AI_RobotScript> self(this);
    for (;;) {
        while (!StaticVariables::InGame()) {
            co_await engine::NextFrame{};
            // The robot may be destroyed during any wait, so self is tested after each one before
            // a member is touched.
            if (!self) co_return;
        }
        co_await engine::WaitForSeconds(delay);
        if (!self || !mbalive) co_return;
        engine::NavMeshAgent* a = agent.Get();
        // A new point is picked only when the robot has arrived, so a leg longer than the delay
        // simply lets passes go by.
        if (a && a->remainingDistance() <= a->stoppingDistance && !RobotPath.empty()) {
            // The upper bound must be exclusive: four points give 0 to 3. The pick may be the
            // point it already stands on, and then it stays there for another delay.
            const int pick = engine::Random::Range(0, static_cast<int>(RobotPath.size()));
            if (const GameObject* point = RobotPath[static_cast<size_t>(pick)].Get())
                a->SetDestination(point->transform().position());
            // Each new leg adds one more chain up to kMaxChains, so the fire grows denser over the
            // first legs. The chains run until the robot dies; without the limit their number
            // would grow with every leg.
            if (chains_ < kMaxChains) {
                ++chains_;
                StartCoroutine(ShootingFreaquency(kChainInterval));
            }
        }
    }
}

void AI_RobotScript::Update() {
    engine::NavMeshAgent* a = agent.Get();
    const bool playing = StaticVariables::InGame();
    // These two lines stand before the early return because they must also act while the game is
    // not in play: they halt the agent and freeze the animation.
    if (a && a->enabled()) a->setIsStopped(!(playing && mbAlive));
    if (engine::Animator* anim = anim_Character.Get()) anim->speed = playing ? 1.0f : 0.0f;
    if (!playing || !mbalive || !a) return;
    SwingLegs(glm::length(a->velocity()), engine::Time::deltaTime());
    engine::Animator* anim = anim_Character.Get();
    if (a->remainingDistance() <= a->stoppingDistance) {
        mbShoot = true;
        // mbIdle and mbwalk are opposite latches, so the animator is told once per change and not
        // every frame.
        if (!mbIdle) {
            mbIdle = true;
            mbwalk = false;
            if (anim) anim->SetBool("Fire", true);
        }
        if (const GameObject* target = T_aiTarget.Get())
            TurnTowards(transform(), target->transform().position(),
                        10.0f * engine::Time::deltaTime());
    } else {
        // Holds fire during a leg; the chains keep ticking and find mbShoot false.
        mbShoot = false;
        if (!mbwalk) {
            mbwalk = true;
            mbIdle = false;
            if (anim) {
                anim->SetTrigger("Walk");
                anim->SetBool("Fire", false);
            }
        }
    }
}

engine::Routine AI_RobotScript::ShootingFreaquency(float delay) {
    const Handle<AI_RobotScript> self(this);
    for (;;) {
        while (!StaticVariables::InGame()) {
            co_await engine::NextFrame{};
            if (!self) co_return;
        }
        co_await engine::WaitForSeconds(delay);
        if (!self || !mbalive) co_return;
        // mbShoot is tested first, so ticks during a leg are not counted as firing events. All
        // chains share the one miBulletNo.
        if (mbShoot && CountFiringEvent(miBulletNo)) FireFromGuns();
    }
}

void AI_RobotScript::FireFromGuns() {
    const GameObject* target = T_aiTarget.Get();
    const GameObject* bulletTemplate = obj_Bullet.Get();
    if (!target || !bulletTemplate) {
        // One message per run for all robots, or every tick of every chain would log it again.
        static bool reported = false;
        if (!reported)
            engine::LogError("robot '{}' cannot fire: no {}", gameObject().name(),
                             !target ? "\"PlayerLookAt\" to aim at" : "bullet template (obj_Bullet)");
        reported = true;
        return;
    }
    // One draw for both guns: their rounds fly side by side.
    const float r = engine::Random::Range(-kSpread, kSpread);
    // The same offset goes on all three axes: a draw of 0.2 moves the aim by 0.2 in x, y and z.
    const Vec3 aim = target->transform().position() + Vec3(r);
    // Fires from the first two listed muzzles at most, and from one or none when fewer are left.
    const size_t guns = std::min<size_t>(GunPointList.size(), 2);
    for (size_t g = 0; g < guns; ++g) {
        const GameObject* muzzle = GunPointList[g].Get();
        if (!muzzle) continue;
        const Vec3 at = muzzle->transform().position();
        const Vec3 along = aim - at;
        if (glm::length(along) < 1e-3f) continue;
        const Vec3 dir = glm::normalize(along);
        const Vec3 from = at + dir * kMuzzleReach;
        // Without a spark of its own the robot uses the common muzzle flash; with neither, the
        // round flies without an effect.
        const GameObject* sparkTemplate = _bulletSpark ? _bulletSpark.Get() : obj_MuzzleFlash.Get();
        if (sparkTemplate) {
            GameObject* spark = engine::Instantiate(*sparkTemplate, from, kIdentity);
            if (auto* ps = spark->GetComponentInChildren<engine::ParticleSystem>()) ps->Play();
            engine::Destroy(spark, 0.3f);
        }
        GameObject* bullet = engine::Instantiate(*bulletTemplate, from, kIdentity);
        if (auto* body = bullet->GetComponent<engine::Rigidbody>())
            body->AddForce(dir * pmfBulletSpeed, engine::ForceMode::Force);
        engine::Destroy(bullet, 1.0f);
    }
}

void AI_RobotScript::SwingLegs(float speed, float dt) {
    // Standing, the legs settle back under the hull; walking, they swing a stride per kStride.
    stride_ += speed * dt / kStride;
    // Keeps only the fraction, so the phase stays from 0 up to 1 and loses no precision on a long
    // walk.
    stride_ -= std::floor(stride_);
    const float reach = std::clamp(speed, 0.0f, 1.0f);
    // At phase 0.25 and a speed of 1 or more the left leg is at +kLegSwing and the right at
    // -kLegSwing. Half that speed halves the swing, and speed 0 gives angle 0 at any phase.
    const float angle = std::sin(stride_ * 2.0f * engine::math::kPi) * kLegSwing * reach;
    if (GameObject* left = LeftLeg.Get())
        left->transform().setLocalRotation(engine::math::Euler(angle, 0.0f, 0.0f));
    if (GameObject* right = RightLeg.Get())
        right->transform().setLocalRotation(engine::math::Euler(-angle, 0.0f, 0.0f));
}

void AI_RobotScript::RobortLifeReduce() {
    // The guns shield the body: rounds on it count only once both are gone.
    if (Armed()) return;
    OnUpdateHealthCount();
}

// Example with mfLifeTIme 100, life 5 and damage 20: with a gun left, -15 is raised to 1, a
// fraction of 0.01, and the robot lives on. With both guns gone the same hit leaves -15, below the
// 0.001 limit, and DestroyingGun follows.
void AI_RobotScript::OnUpdateHealthCount() {
    if (!mbalive) return;
    mfCurrrentLife -= static_cast<float>(StaticVariables::i_Assault_BulletDamage);
    // Rounds on its guns count against it too, but it cannot die with a gun left: it would
    // stand there dead and armed, holding its wave for ever.
    if (Armed()) mfCurrrentLife = std::max(mfCurrrentLife, 1.0f);
    ShowLife();
    AI_ActionsScript::OnUpdateHealthCount();
    const float fraction = mfLifeTIme > 0.0f ? mfCurrrentLife / mfLifeTIme : 0.0f;
    if (fraction < 0.001f) {
        mbalive = false;
        DestroyingGun();
    }
    if (mfCurrrentLife <= 0.0f)
        if (GameObject* holder = LifeBar_Canvas.Get()) holder->SetActive(false);
}

void AI_RobotScript::ShowLife() {
    const float fraction = mfLifeTIme > 0.0f ? mfCurrrentLife / mfLifeTIme : 0.0f;
    // Life may fall below zero on the last hit, and the bar must not.
    if (engine::ui::Image* bar = ImLifeBar.Get()) bar->fillAmount = std::max(fraction, 0.0f);
}

void AI_RobotScript::TriggerPress() {
    // The checks in DestroyingGun still apply, so this does nothing while a gun is left.
    DestroyingGun();
}

void AI_RobotScript::DestroyingGun() {
    // Several paths lead here; destroyed_ makes the score, the events and the explosion happen
    // once.
    if (Armed() || destroyed_) return;
    destroyed_ = true;
    // Clearing this flag alone would not hold the wreck: Update sets the agent's stop from mbAlive
    // each frame and would undo the Stop below.
    mbalive = false;
    mbShoot = false;
    // The wreck stays where it fell.
    mbAlive = false;
    _mAiState = AIState::Die;
    if (engine::NavMeshAgent* a = agent.Get(); a && a->enabled()) a->Stop();
    engine::Destroy(&gameObject(), 3.0f);
    Blast();
    mission_events::Emit(MissionEvent::Score, static_cast<float>(kScore));
    mission_events::Emit(MissionEvent::EnemyKilled);
    mission_events::Emit(MissionEvent::EnemyDied);
    if (const GameObject* boom = obj_Explosion.Get()) {
        GameObject* made =
            engine::Instantiate(*boom, transform().position() + Vec3(0.0f, 2.0f, 0.0f), kIdentity);
        engine::Destroy(made, 1.0f);
    }
    if (GameObject* holder = LifeBar_Canvas.Get()) holder->SetActive(false);
    // LeaveWave waits 0.5 s, well inside the 3 s before the object is destroyed, so the robot
    // still exists when it is taken off the factory's list.
    StartCoroutine(LeaveWave(), "LeaveWave");
}

void AI_RobotScript::Blast() {
    engine::LogLine(" blasting effect");
    aircraft::ThrowApart(RobotParts, {.impulse = 2, .torque = 5});
}

engine::Routine AI_RobotScript::LeaveWave() {
    const Handle<AI_RobotScript> self(this);
    co_await engine::WaitForSeconds(0.5f);
    if (!self) co_return;
    if (AI_managerScripts* factory = AI_managerScripts::Instance.Get())
        factory->RemoveCharacter(&gameObject());
}

void AI_RobotScript::FootStep() {
    // Silences steps that the animation may still call for after the destruction.
    if (!mbalive) return;
    if (engine::AudioSource* steps = stepSound.Get()) steps->Play();
}
