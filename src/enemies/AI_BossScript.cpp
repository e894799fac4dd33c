// The human boss's wandering, its alternating walks and bursts, the hits it takes and its
// death; and the hand IK that keeps its hands on the gun.
#include "enemies/AI_BossScript.h"

#include <algorithm>

#include "enemies/AI_bulletScript.h"
#include "enemies/AI_managerScripts.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Instantiate.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Time.h"
#include "engine/view/Figure.h"
#include "state/MissionEvents.h"
#include "state/StaticVariables.h"

namespace {

using engine::GameObject;
using engine::Handle;
using engine::Vec3;

// Runs the boss through loops that share the flags mbAlive, mbShoot and posLock. RouteRoutine
// moves it between random path points and starts firing chains, FirePhase switches between walking
// and bursts, and the ShootingFreaquency chains fire while mbShoot is set. Update turns the boss
// to the player unless posLock is set. Death clears mbAlive, which the loops test after their
// timed waits, and LeaveWave then reports the score and takes the boss off the wave list.
// IK_BossHandler separately gives the animator its look and hand targets.
const engine::Quat kIdentity(1, 0, 0, 0);

}  // namespace

HC_DEFINE_COMPONENT(AI_BossScript) {
    t.field("stepSound", &AI_BossScript::stepSound);
    t.op("FootStep", &AI_BossScript::FootStep);
    t.field("agent", &AI_BossScript::agent);
    t.field("myanimator", &AI_BossScript::myanimator);
    t.field("BossPath", &AI_BossScript::BossPath);
    t.field("fDelayToStart", &AI_BossScript::fDelayToStart);
    t.field("mfLifeTIme", &AI_BossScript::mfLifeTIme);
    t.field("mfCurrrentLife", &AI_BossScript::mfCurrrentLife);
    t.field("PlayerSpeed", &AI_BossScript::PlayerSpeed);
    t.op("HitAnimation", &AI_BossScript::HitAnimation);
    t.op("ContinueAfterHit", &AI_BossScript::ContinueAfterHit);
}

void AI_BossScript::OnEnable() {
    if (!agent) agent = gameObject().GetComponent<engine::NavMeshAgent>();
    if (!myanimator) myanimator = gameObject().GetComponentInChildren<engine::Animator>();
    mbAlive = true;
    if (GameObject* lookAt = GameObject::Find("PlayerLookAt")) T_aiTarget = lookAt;
    // Started here, before the factory copies the entry's delay: the template's delay counts.
    StartCoroutine(RouteRoutine(fDelayToStart), "RouteRoutine");
}

void AI_BossScript::Start() {
    // Life starts full: this replaces whatever value the registered field mfCurrrentLife was
    // given.
    mfCurrrentLife = mfLifeTIme;
    StartCoroutine(FirePhase(2.0f), "FirePhase");
}

engine::Routine AI_BossScript::RouteRoutine(float delay) {
    const Handle<AI_BossScript> self(this);
    for (;;) {
        while (!StaticVariables::InGame()) {
            co_await engine::NextFrame{};
            if (!self) co_return;
        }
        // The wait comes on each pass, not only the first, so it also sets how often arrival is
        // checked: with 3 s the boss can stand up to about 3 s at a point before it gets the next
        // one.
        co_await engine::WaitForSeconds(delay);
        if (!self || !mbAlive) co_return;
        engine::NavMeshAgent* a = agent.Get();
        if (a && a->remainingDistance() <= a->stoppingDistance) {
            if (!BossPath.empty()) {
                const int pick = engine::Random::Range(0, static_cast<int>(BossPath.size()));
                if (const GameObject* point = BossPath[static_cast<size_t>(pick)].Get())
                    a->SetDestination(point->transform().position());
            }
            // Each arrival adds one more chain until the cap, so the bursts grow denser: three
            // chains fire about three rounds per kChainInterval. A chain keeps running until the
            // boss is dead or gone.
            if (chains_ < kMaxChains) {
                ++chains_;
                StartCoroutine(ShootingFreaquency(kChainInterval));
            }
        }
    }
}

engine::Routine AI_BossScript::FirePhase(float firstWait) {
    const Handle<AI_BossScript> self(this);
    for (float wait = firstWait;; wait = 0.0f) {
        // The integer Range gives 5, 6 or 7, so the first burst comes 7 to 9 s after Start and
        // later ones 5 to 7 s after the burst before.
        co_await engine::WaitForSeconds(wait + static_cast<float>(engine::Random::Range(5, 8)));
        if (!self || !mbAlive) co_return;
        mbShoot = true;
        // During the burst the boss stands, so Update may turn it to the player. posLock is set
        // again afterwards, or Update would keep turning it away from its walking direction.
        posLock = false;
        if (engine::NavMeshAgent* a = agent.Get(); a && a->enabled()) a->Stop();
        if (engine::Animator* anim = myanimator.Get()) {
            anim->SetBool("Fire", true);
            anim->SetBool("Walk", false);
        }
        co_await engine::WaitForSeconds(kBurst);
        if (!self || !mbAlive) co_return;
        mbShoot = false;
        posLock = true;
        if (engine::Animator* anim = myanimator.Get()) {
            anim->SetBool("Fire", false);
            anim->SetBool("Walk", true);
        }
        // Ends the stop made for the burst and also one left by an earlier hit, which is why a
        // boss hit while walking stands until this line.
        if (engine::NavMeshAgent* a = agent.Get(); a && a->enabled()) a->Resume();
    }
}

engine::Routine AI_BossScript::ShootingFreaquency(float delay) {
    const Handle<AI_BossScript> self(this);
    for (;;) {
        while (!StaticVariables::InGame()) {
            co_await engine::NextFrame{};
            if (!self) co_return;
        }
        co_await engine::WaitForSeconds(delay);
        if (!self || !mbAlive) co_return;
        // mbShoot is read only at the end of each wait, so a chain's first round can come up to
        // one interval after the burst begins.
        if (mbShoot) FireOnce();
    }
}

void AI_BossScript::FireOnce() {
    const GameObject* target = T_aiTarget.Get();
    const GameObject* bulletTemplate = obj_Bullet.Get();
    const GameObject* muzzle = GunPoint.empty() ? nullptr : GunPoint[0].Get();
    if (!target || !bulletTemplate || !muzzle) {
        static bool reported = false;
        if (!reported)
            engine::LogError("boss '{}' cannot fire: no {}", gameObject().name(),
                             !target ? "\"PlayerLookAt\" to aim at"
                             : !muzzle ? "muzzle (GunPoint)"
                                       : "bullet template (obj_Bullet)");
        reported = true;
        return;
    }
    // One draw shifts the aim on all three axes: 0.5 moves it by (0.5, 0.5, 0.5), so the aim
    // points lie along one diagonal.
    const float r = engine::Random::Range(-mfGunAccuracy, mfGunAccuracy);
    const Vec3 at = muzzle->transform().position();
    const Vec3 toward = target->transform().position() + Vec3(r) - at;
    if (glm::length(toward) < 1e-3f) return;
    if (const GameObject* flashTemplate = obj_MuzzleFlash.Get()) {
        GameObject* flash = engine::Instantiate(*flashTemplate, at, kIdentity);
        if (auto* ps = flash->GetComponentInChildren<engine::ParticleSystem>()) ps->Play();
        engine::Destroy(flash, 0.5f);
        bulletShot = flash;
    }
    GameObject* bullet = engine::Instantiate(*bulletTemplate, at, kIdentity);
    if (auto* script = bullet->GetComponent<AI_bulletScript>()) script->iBulletHitVal = kBulletHitValue;
    if (auto* body = bullet->GetComponent<engine::Rigidbody>())
        body->AddForce(glm::normalize(toward) * pmfBulletSpeed, engine::ForceMode::Force);
    engine::Destroy(bullet, 1.0f);
    NewBullet = bullet;
}

void AI_BossScript::Update() {
    const bool playing = StaticVariables::InGame();
    // Written on each frame, so PlayerSpeed is the boss's walking speed and a change made to the
    // agent's speed elsewhere does not last.
    if (engine::NavMeshAgent* a = agent.Get()) a->speed = playing && mbAlive ? PlayerSpeed : 0.0f;
    // Does not depend on mbAlive, because the death animation still has to play.
    if (engine::Animator* anim = myanimator.Get()) anim->speed = playing ? 1.0f : 0.0f;
    if (!playing || posLock || !mbAlive) return;
    const GameObject* target = T_aiTarget.Get();
    if (!target) return;
    Vec3 toward = target->transform().position() - transform().position();
    toward.y = 0.0f;
    if (glm::length(toward) < 1e-3f) return;
    const engine::Quat look = engine::math::LookRotation(glm::normalize(toward));
    // At 0.05 s the step covers half the remaining angle; from 0.1 s on the clamp makes it the
    // whole turn.
    const float t = std::clamp(10.0f * engine::Time::deltaTime(), 0.0f, 1.0f);
    transform().setRotation(glm::slerp(transform().rotation(), look, t));
}

void AI_BossScript::OnUpdateHealthCount() {
    if (!mbAlive) return;
    // Hit while walking it stands until its next walking phase.
    if (engine::NavMeshAgent* a = agent.Get(); a && a->enabled()) a->Stop();
    mfCurrrentLife -= static_cast<float>(StaticVariables::i_Assault_BulletDamage);
    // A maximum of 0 counts as no life left, so the first hit kills. With 50 life and 20 damage
    // the hits give 0.6, 0.2 and -0.2: the third kills, and the bar is held at 0.
    const float fraction = mfLifeTIme > 0.0f ? mfCurrrentLife / mfLifeTIme : 0.0f;
    if (engine::ui::Image* bar = ImLifeBar.Get()) bar->fillAmount = std::max(fraction, 0.0f);
    if (fraction < 0.001f) {
        mbAlive = false;
        mission_events::Emit(MissionEvent::EnemyKilled);
        DeathAnimation();
    } else {
        if (engine::Animator* anim = myanimator.Get()) anim->SetTrigger("Hit");
        if (auto* figure = gameObject().GetComponent<engine::Figure>()) figure->FlashHit();
        AI_ActionsScript::OnUpdateHealthCount();
    }
}

void AI_BossScript::DeathAnimation() {
    // The guard is deathStarted_ and not mbAlive, because OnUpdateHealthCount has already cleared
    // mbAlive when it calls here.
    if (deathStarted_) return;
    deathStarted_ = true;
    if (engine::NavMeshAgent* a = agent.Get(); a && a->enabled()) a->Stop();
    mbAlive = false;
    mbShoot = false;
    _mAiState = AIState::Die;
    if (engine::ui::Image* bar = ImLifeBar.Get()) bar->fillAmount = 0.0f;
    if (engine::Animator* anim = myanimator.Get()) {
        anim->SetBool("Fire", false);
        anim->SetBool("IsDead", true);
        anim->SetBool("Walk", false);
        anim->SetTrigger("Died");
    }
    mission_events::Emit(MissionEvent::EnemyDied);
    engine::Destroy(&gameObject(), 3.0f);
    // LeaveWave waits 2 s and the object lives for 3 s. If the wait outlasted the object, the
    // score and the removal from the wave list would not happen.
    StartCoroutine(LeaveWave(), "LeaveWave");
}

engine::Routine AI_BossScript::LeaveWave() {
    const Handle<AI_BossScript> self(this);
    co_await engine::WaitForSeconds(2.0f);
    if (!self) co_return;
    mission_events::Emit(MissionEvent::Score, static_cast<float>(kScore));
    if (AI_managerScripts* factory = AI_managerScripts::Instance.Get())
        factory->RemoveCharacter(&gameObject());
}

void AI_BossScript::HitAnimation() {
    if (engine::NavMeshAgent* a = agent.Get(); a && a->enabled()) a->Stop();
}

void AI_BossScript::ContinueAfterHit() {
    // The flinch is over: back to the pose of the phase it is in. It does not walk on before
    // its next walking phase.
    if (!mbAlive) return;
    const engine::NavMeshAgent* a = agent.Get();
    // A hit stops the agent, so during a walking phase this gives false and the boss is shown
    // standing instead of walking on the spot.
    const bool walking = !mbShoot && a && !a->isStopped();
    if (engine::Animator* anim = myanimator.Get()) {
        anim->SetBool("Fire", mbShoot);
        anim->SetBool("Walk", walking);
    }
}

// ---- IK_BossHandler ----

HC_DEFINE_COMPONENT(IK_BossHandler) {
    t.field("anim", &IK_BossHandler::anim);
    t.field("LeftHandIK", &IK_BossHandler::LeftHandIK);
    t.field("RightHandIK", &IK_BossHandler::RightHandIK);
    t.field("mf_weight", &IK_BossHandler::mf_weight);
    t.field("lookIKweight", &IK_BossHandler::lookIKweight);
    t.field("bodyIKweight", &IK_BossHandler::bodyIKweight);
    t.field("headIKWeight", &IK_BossHandler::headIKWeight);
}

void IK_BossHandler::OnEnable() {
    if (!anim) anim = gameObject().GetComponent<engine::Animator>();
}

void IK_BossHandler::OnAnimatorIK(int /*layer*/) {
    engine::Animator* a = anim.Get();
    if (!a) return;
    // Searched for only while the handle is empty and the look weight is in use, so a found target
    // is not looked up again on each pass.
    if (lookIKweight > 0.0f && !lookAt_) lookAt_ = GameObject::Find("PlayerLookAt");
    if (lookIKweight > 0.0f)
        if (const GameObject* target = lookAt_.Get()) {
            a->SetLookAtWeight(lookIKweight, bodyIKweight, headIKWeight);
            a->SetLookAtPosition(target->transform().position());
        }
    const auto hand = [&](engine::AvatarIKGoal goal, const GameObject* target) {
        // A hand without a target is left as it is, and the other one is still placed.
        if (!target) return;
        a->SetIKPositionWeight(goal, mf_weight);
        a->SetIKRotationWeight(goal, mf_weight);
        a->SetIKPosition(goal, target->transform().position());
        a->SetIKRotation(goal, target->transform().rotation());
    };
    hand(engine::AvatarIKGoal::LeftHand, LeftHandIK.Get());
    hand(engine::AvatarIKGoal::RightHand, RightHandIK.Get());
}

void AI_BossScript::FootStep() {
    // A dead boss makes no step sounds, even if the event still arrives.
    if (!mbAlive) return;
    if (engine::AudioSource* steps = stepSound.Get()) steps->Play();
}
