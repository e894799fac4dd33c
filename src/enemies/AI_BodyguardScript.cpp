// The escort's walk to its end position, its guard, its alert and fire, and its death, which
// sends the target running.
#include "enemies/AI_BodyguardScript.h"

#include <algorithm>

#include "enemies/BossGuardScript.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Instantiate.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"
#include "state/MissionEvents.h"
#include "state/StaticVariables.h"

namespace {

using engine::GameObject;
using engine::Vec3;

// Takes an escort from waiting through its walk and its alert to its death. Setting mbStart makes
// Update send the agent beside EndPOs, and close to it the escort turns to that object's facing.
// AlertFuction stops the walk and turns on the Fire flag, after which Update keeps the escort
// turned to the player and ShootPLAyer launches the rounds. DeathAnimation ends all this once,
// reports the kill and passes the alert on to the boss. mbAlertAI and _isDead are the flags these
// methods share.
const engine::Quat kIdentity(1, 0, 0, 0);

}  // namespace

HC_DEFINE_COMPONENT(AI_BodyguardScript) {
    t.field("SideLeft", &AI_BodyguardScript::SideLeft);
    t.field("StartPOs", &AI_BodyguardScript::StartPOs);
    t.field("EndPOs", &AI_BodyguardScript::EndPOs);
    t.field("agent", &AI_BodyguardScript::agent);
    t.field("myAnimator", &AI_BodyguardScript::myAnimator);
    t.field("BulletPosition", &AI_BodyguardScript::BulletPosition);
    t.op("AlertFuction", &AI_BodyguardScript::AlertFuction);
    t.op("ShootPLAyer", &AI_BodyguardScript::ShootPLAyer);
    t.op("HeadShotFunction", &AI_BodyguardScript::HeadShotFunction);
}

void AI_BodyguardScript::OnEnable() {
    if (!agent) agent = gameObject().GetComponent<engine::NavMeshAgent>();
    if (!myAnimator) myAnimator = gameObject().GetComponentInChildren<engine::Animator>();
    if (GameObject* lookAt = GameObject::Find("PlayerLookAt")) T_aiTarget = lookAt;
    if (engine::Animator* anim = myAnimator.Get()) anim->SetTrigger("Idle");
    if (engine::ui::Image* bar = ImLifeBar.Get()) bar->setEnabled(false);
}

void AI_BodyguardScript::Start() {
    // The factory moves an escort to its place after copying it: the agent starts from there.
    if (engine::NavMeshAgent* a = agent.Get(); a && a->enabled())
        a->Warp(transform().position());
    // The script may sit on a parent of the tagged object. Without a boss _goBoss stays empty, and
    // DeathAnimation then alerts nobody.
    if (GameObject* boss = GameObject::FindWithTag("Boss"))
        _goBoss = boss->GetComponentInParent<BossGuardScript>();
}

bool AI_BodyguardScript::CheckingDistance(const GameObject* obj) const {
    const GameObject* start = StartPOs.Get();
    if (!obj || !start) return false;
    // This is the full distance, height included: an object 1.5 m straight above the start is not
    // near it.
    return glm::distance(obj->transform().position(), start->transform().position()) <= 1.0f;
}

void AI_BodyguardScript::Update() {
    if (_isDead) return;
    engine::NavMeshAgent* a = agent.Get();
    engine::Animator* anim = myAnimator.Get();
    if (!StaticVariables::InGame()) {
        if (a && a->enabled()) a->Stop();
        if (anim) anim->speed = 0.0f;
        return;
    }
    if (anim) anim->speed = 1.0f;
    // Undoes the Stop from a pause on the next playing frame, but leaves an alerted escort
    // standing.
    if (a && a->enabled()) a->setIsStopped(mbAlertAI);
    const float dt = engine::Time::deltaTime();
    const GameObject* end = EndPOs.Get();
    // Each frame covers a part of the remaining turn: at 0.02 s the share is 2 x 0.02 = 0.04. The
    // clamp keeps a frame longer than 0.5 s from turning past the goal.
    if (a && end && _isFollow && !mbAlertAI && a->remainingDistance() < 1.0f)
        transform().setRotation(glm::slerp(transform().rotation(), end->transform().rotation(),
                                           std::clamp(2.0f * dt, 0.0f, 1.0f)));
    // mbReached is true before a walk and again once it ends, so this triggers Idle once per walk.
    if (a && !mbReached && a->remainingDistance() < kArrival) {
        mbReached = true;
        if (anim) anim->SetTrigger("Idle");
        engine::LogLine("Reached ");
    }
    if (mbAlertAI)
        if (const GameObject* target = T_aiTarget.Get()) {
            Vec3 toward = target->transform().position() - transform().position();
            toward.y = 0.0f;
            // Directly above or below the target the flat direction is zero and cannot be
            // normalised.
            if (glm::length(toward) > 1e-3f) {
                const engine::Quat look = engine::math::LookRotation(glm::normalize(toward));
                transform().setRotation(glm::slerp(transform().rotation(), look,
                                                   std::clamp(3.0f * dt, 0.0f, 1.0f)));
            }
        }
    // Comes after the arrival test, so a new walk is first tested on the next frame and not
    // against the distance read in this one.
    if (mbStart) {
        mbStart = false;
        _isFollow = true;
        if (a && end) {
            const Vec3 right = end->transform().rotation() * Vec3(1.0f, 0.0f, 0.0f);
            // Steps along the end object's own X axis: unrotated at (10, 0, 5) it gives (11, 0, 5)
            // with SideLeft and (9, 0, 5) without.
            a->SetDestination(end->transform().position() + right * (SideLeft ? kSideStep : -kSideStep));
        }
        if (anim) anim->SetTrigger("Walk");
        mbReached = false;
    }
}

void AI_BodyguardScript::AlertFuction(bool Alert) {
    if (_isDead) {
        engine::LogLine("STOP THE DEAD AI");
        if (engine::NavMeshAgent* a = agent.Get(); a && a->enabled()) a->Stop();
        return;
    }
    // A false argument changes nothing, so this call cannot end an alert; DeathAnimation clears
    // it.
    if (!Alert) return;
    if (engine::ui::Image* bar = ImLifeBar.Get()) bar->setEnabled(true);
    mbAlertAI = true;
    if (engine::NavMeshAgent* a = agent.Get(); a && a->enabled()) a->Stop();
    if (engine::Animator* anim = myAnimator.Get()) anim->SetBool("Fire", true);
}

void AI_BodyguardScript::ShootPLAyer() {
    engine::LogLine("Shooting me {} bullet count=== {}", gameObject().name(), miBulletNo);
    if (!CountFiringEvent(miBulletNo)) return;
    const GameObject* target = T_aiTarget.Get();
    const GameObject* muzzle = BulletPosition.Get();
    const GameObject* bulletTemplate = obj_Bullet.Get();
    if (!target || !muzzle || !bulletTemplate) return;
    const Vec3 at = muzzle->transform().position();
    const Vec3 shot = SpreadAimPoint(target->transform().position()) - at;
    if (glm::length(shot) < 1e-3f) return;
    if (const GameObject* flashTemplate = obj_MuzzleFlash.Get()) {
        GameObject* flash = engine::Instantiate(*flashTemplate, at, kIdentity);
        if (auto* ps = flash->GetComponentInChildren<engine::ParticleSystem>()) ps->Play();
        engine::Destroy(flash, 0.2f);
        bulletShot = flash;
    }
    GameObject* bullet = engine::Instantiate(*bulletTemplate, at, kIdentity);
    // The direction has length 1, so the push is the same however far away the player stands.
    if (auto* body = bullet->GetComponent<engine::Rigidbody>())
        body->AddForce(glm::normalize(shot) * kBulletImpulse, engine::ForceMode::Impulse);
    engine::Destroy(bullet, kBulletLife);
    NewBullet = bullet;
}

void AI_BodyguardScript::HeadShotFunction() {
    if (StaticVariables::mGunSelectedState == eLEVEL_GUN_STATE::Sniper) DeathAnimation();
}

void AI_BodyguardScript::DeathAnimation() {
    if (_isDead) return;
    AI_ActionsScript::DeathAnimation();
    // Set before the boss is called, so an AlertFuction that comes back from there finds this
    // escort dead and does not restart its firing.
    _isDead = true;
    mbAlertAI = false;
    if (engine::NavMeshAgent* a = agent.Get(); a && a->enabled()) a->Stop();
    if (engine::Animator* anim = myAnimator.Get()) {
        anim->SetTrigger("Death");
        anim->SetBool("Fire", false);
    }
    if (GameObject* holder = LifeBar_Canvas.Get()) holder->SetActive(false);
    mission_events::Emit(MissionEvent::EnemyKilled);
    mission_events::Emit(MissionEvent::EnemyDied);
    if (BossGuardScript* boss = _goBoss.Get()) boss->AlertALLAI();
}
