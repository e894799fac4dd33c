// The patrol guard: its walk between two points, the alert states the cone and the manager put
// it in, its bullets, and its death with the alert it raises around it.
#include "enemies/AI_PatrollingScript.h"

#include <cmath>

#include "enemies/AI_PatrollingManager.h"
#include "enemies/AI_bulletScript.h"
#include "enemies/AI_managerScripts.h"
#include "engine/audio/AudioSource.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Instantiate.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Math.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/Tween.h"
#include "player/PlayerMath.h"
#include "state/MissionEvents.h"
#include "state/StaticVariables.h"

namespace {

using engine::GameObject;

// Runs one guard from patrol to death. A routine picks the legs of the walk, while Update pauses
// the agent, fits the pose to the distance left, turns an alerted guard towards the player's aim
// point and draws its bar. Alerts come from outside: once MbAlert is set, SetAlert, AlertFunction
// and FireFunction change the pose and halt the agent, and ShootMAkeFalse returns it to the walk.
// Head shots and blasts clear mbAlive and end in DeathAnimation, which does its work once, reports
// to the manager and schedules the removal.
const engine::Quat kIdentity(1, 0, 0, 0);

bool InGameOrCameraMode() {
    const ePOPUP_STATE s = StaticVariables::mPopUpState;
    return s == ePOPUP_STATE::InGame || s == ePOPUP_STATE::CameraMode;
}

}  // namespace

// Invoke finds destroyAfterDelay by the string given here, so a renamed method needs both strings
// changed.
HC_DEFINE_COMPONENT(AI_PatrollingScript) {
    t.field("agent", &AI_PatrollingScript::agent);
    t.field("Myanimator", &AI_PatrollingScript::Myanimator);
    t.field("mtStartPos", &AI_PatrollingScript::mtStartPos);
    t.field("mtEndPos", &AI_PatrollingScript::mtEndPos);
    t.field("mfPatrollingDelay", &AI_PatrollingScript::mfPatrollingDelay);
    t.field("_goEyeObj", &AI_PatrollingScript::_goEyeObj);
    t.field("BulletPosition", &AI_PatrollingScript::BulletPosition);
    t.field("mfDealyForDitect", &AI_PatrollingScript::mfDealyForDitect);
    t.op("HeadShotFunction", &AI_PatrollingScript::HeadShotFunction);
    t.op("ShootPLAyer", &AI_PatrollingScript::ShootPLAyer);
    t.op("AlertFunction", &AI_PatrollingScript::AlertFunction);
    t.op("SetAlert", &AI_PatrollingScript::SetAlert);
    t.op("FireFunction", &AI_PatrollingScript::FireFunction);
    t.op("ShootMAkeFalse", &AI_PatrollingScript::ShootMAkeFalse);
    t.op("AlertTimerSet", &AI_PatrollingScript::AlertTimerSet);
    t.op("getvalFloat", &AI_PatrollingScript::getvalFloat);
    t.op("destroyAfterDelay", &AI_PatrollingScript::destroyAfterDelay);
}

void AI_PatrollingScript::OnEnable() {
    agent = gameObject().GetComponent<engine::NavMeshAgent>();
    Myanimator = gameObject().GetComponentInChildren<engine::Animator>();
    // Has to be read before an alert sets the agent's speed to 0, because ShootMAkeFalse restores
    // the walk from this value.
    if (engine::NavMeshAgent* a = agent.Get()) walkSpeed_ = a->speed;
    mbAlive = true;
    if (GameObject* manager = GameObject::Find("PatrollingManager"))
        ParentScript = manager->GetComponent<AI_PatrollingManager>();
}

void AI_PatrollingScript::Start() {
    mbAlive = true;
    if (GameObject* lookAt = GameObject::Find("PlayerLookAt")) T_aiTarget = lookAt;
    SetLevelLabel(mi_AILevel);
    // The random delay lets guards that start together set off at different moments.
    StartCoroutine(PatrolWalk(engine::Random::Range(0.5f, 2.0f)), "PatrolWalk");
}

bool AI_PatrollingScript::InPlay() const {
    return mbAlive && InGameOrCameraMode();
}

const GameObject* AI_PatrollingScript::CurrentLegTarget() const {
    // PosnO names the next leg, so the leg walked now is the other one.
    return PosnO == 2 ? mtEndPos.Get() : mtStartPos.Get();
}

// Each arrival flips PosnO and sends the agent on: 1 sends it to the end point and becomes 2, the
// next arrival sends it to the start point and becomes 1 again. The first leg passes the same
// test, so it depends on the agent reporting less than 0.1 before it has a destination.
engine::Routine AI_PatrollingScript::PatrolWalk(float startDelay) {
    const engine::Handle<AI_PatrollingScript> self(this);
    co_await engine::WaitForSeconds(startDelay);
    while (self) {
        engine::NavMeshAgent* a = agent.Get();
        if (a && a->enabled() && a->remainingDistance() < kLegDoneDistance) {
            const GameObject* next = PosnO == 1 ? mtEndPos.Get() : mtStartPos.Get();
            // Flips even when the point is missing, so the next check tries the other one.
            PosnO = PosnO == 1 ? 2 : 1;
            if (next) a->SetDestination(next->transform().position());
        }
        co_await engine::WaitForSeconds(mfPatrollingDelay);
        // Still gives up the frame when mfPatrollingDelay is 0. No member is touched between the
        // two waits, so the loop's check of self covers both.
        co_await engine::NextFrame{};
    }
}

void AI_PatrollingScript::Update() {
    if (!mbAlive) return;
    engine::NavMeshAgent* a = agent.Get();
    if (a && a->enabled()) {
        // Stricter than the test below: in CameraMode the agent halts, yet poses, turning and the
        // bar carry on.
        if (StaticVariables::mPopUpState == ePOPUP_STATE::InGame)
            a->Resume();
        else
            a->Stop();
    }
    if (!InGameOrCameraMode()) return;

    // MbReached makes each trigger fire once per crossing of 0.3 rather than every frame. The idle
    // pose comes before the leg is done: at 0.25 the guard already idles, while PatrolWalk waits
    // for less than 0.1. An alert freezes the latch.
    if (!MbAlert && a && a->enabled()) {
        const float remaining = a->remainingDistance();
        if (remaining <= kStandingDistance && !MbReached) {
            MbReached = true;
            Trigger("Idle");
        } else if (remaining > kStandingDistance && MbReached) {
            MbReached = false;
            Trigger("Walk");
        }
    }
    if (MbAlert) {
        if (const GameObject* target = GameObject::Find("PlayerLookAt")) {
            engine::Vec3 to = target->transform().position() - transform().position();
            to.y = 0.0f;  // the guard turns about the vertical only
            // Normalizing a vector of almost no length would give no usable direction, so a guard
            // right under or over the point keeps its rotation.
            if (glm::length(to) > 1e-4f) {
                const engine::Quat want = engine::math::LookRotation(glm::normalize(to));
                // The step is a share of the turn still left: 0.5 for a frame of 0.02 s.
                transform().setRotation(player_math::SlerpClamped(
                    transform().rotation(), want, kFacingRate * engine::Time::deltaTime()));
            }
        }
    }
    // The tween started by AlertTimerSet moves mfVal, and this only draws it. The manager's
    // OpenFire clears mbNearAlert, after which the bar is no longer updated here.
    if (mbNearAlert) {
        if (engine::ui::Image* bar = ImLifeBar.Get()) bar->fillAmount = std::max(mfVal, 0.0f);
        if (mfVal <= 0.0f)
            if (GameObject* holder = LifeBar_Canvas.Get()) holder->SetActive(false);
    }
}

void AI_PatrollingScript::Trigger(std::string_view name) {
    engine::Animator* anim = Myanimator.Get();
    if (!anim || !anim->HasParameter(name)) return;
    // A walk and a stop that come close together must not leave the older one waiting.
    const std::string_view other = name == "Idle" ? "Walk" : name == "Walk" ? "Idle" : "";
    if (!other.empty() && anim->HasParameter(other)) anim->ResetTrigger(other);
    anim->SetTrigger(name);
}

void AI_PatrollingScript::SetAnimBool(std::string_view name, bool value) {
    if (engine::Animator* anim = Myanimator.Get(); anim && anim->HasParameter(name))
        anim->SetBool(name, value);
}

void AI_PatrollingScript::SetAgentSpeed(float speed) {
    if (engine::NavMeshAgent* a = agent.Get()) a->speed = speed;
}

// ---- alerts ----

void AI_PatrollingScript::AlertFunction() {
    // Needs MbAlert set beforehand. Unlike FireFunction it leaves the "Alert" pose flag as it is.
    if (!mbAlive || !MbAlert) return;
    SetAnimBool("Fire", true);
    SetAgentSpeed(0.0f);
}

// Does not set MbAlert itself: the manager does so just before, and without it Update would not
// turn the guard and FireFunction would do nothing.
void AI_PatrollingScript::SetAlert() {
    if (GameObject* eye = _goEyeObj.Get()) eye->SetActive(false);
    SetAnimBool("Alert", true);
    SetAgentSpeed(0.0f);
}

void AI_PatrollingScript::FireFunction() {
    if (!MbAlert) return;
    SetAnimBool("Fire", true);
    SetAnimBool("Alert", false);
    SetAgentSpeed(0.0f);
}

void AI_PatrollingScript::ShootMAkeFalse() {
    MbAlert = false;
    SetAgentSpeed(walkSpeed_);
    Trigger("Walk");
    // Matches the walk just triggered. If the guard stands within 0.3 of its target, the next
    // Update can then switch it back to idle.
    MbReached = false;
    SetAnimBool("Fire", false);
}

void AI_PatrollingScript::AlertTimerSet() {
    // One run-down per guard, however many deaths come near it.
    if (engine::Tween::Count(gameObject()) > 0) return;
    const engine::Handle<AI_PatrollingScript> self(this);
    // Starts from the value the bar holds now: from 1.0 over 3 s it stands at 0.5 after 1.5 s.
    // This delay is the guard's own, while the shots wait for the manager's field of the same
    // name, so both must agree for the bar to empty as the firing starts.
    engine::Tween::ValueTo(gameObject(), mfVal, 0.0f,
                           {.time = mfDealyForDitect, .ease = engine::Ease::Linear},
                           [self](float v) {
                               // The tween may outlast the component, hence the handle instead of
                               // a plain this.
                               if (AI_PatrollingScript* g = self.Get()) g->getvalFloat(v);
                           });
}

// ---- hits, firing and death ----

void AI_PatrollingScript::OnUpdateHealthCount() {
    AI_ActionsScript::OnUpdateHealthCount();
}

void AI_PatrollingScript::HeadShotFunction() {
    if (!mbAlive) return;
    // Cleared before the events go out, so a second hit arriving meanwhile returns at the check
    // above. EnemyKilled is sent here because DeathAnimation does not send it.
    mbAlive = false;
    mission_events::Emit(MissionEvent::EnemyKilled);
    mission_events::Emit(MissionEvent::HeadShot);
    DeathAnimation();
}

void AI_PatrollingScript::OnRocketBlast() {
    if (!mbAlive) return;
    mbAlive = false;
    mission_events::Emit(MissionEvent::EnemyKilled);
    DeathAnimation();
}

void AI_PatrollingScript::ShootPLAyer() {
    if (!InGameOrCameraMode() || deathStarted_) return;
    // Asked after the state check, so animation events outside play or after death do not reach
    // the count.
    if (!CountFiringEvent(miBulletNo)) return;
    const GameObject* muzzle = BulletPosition.Get();
    const GameObject* target = T_aiTarget.Get();
    const GameObject* bulletTemplate = obj_Bullet.Get();
    if (!muzzle || !target || !bulletTemplate) {
        // Shared by all guards: one message per run, naming the first missing item in the order
        // muzzle, target, template.
        static bool reported = false;
        if (!reported) {
            reported = true;
            engine::LogError("guard '{}' cannot fire: no {}", gameObject().name(),
                             !muzzle   ? "muzzle (BulletPosition)"
                             : !target ? "\"PlayerLookAt\" to aim at"
                                       : "bullet template (obj_Bullet)");
        }
        return;
    }
    const engine::Vec3 from = muzzle->transform().position();
    const engine::Vec3 aim = SpreadAimPoint(target->transform().position());
    GameObject* bullet =
        FireRound(*bulletTemplate, from, kIdentity, aim, kBulletImpulse, 0.2f, bulletShot);
    NewBullet = bullet;
    engine::Destroy(bullet, 2.0f);
}

void AI_PatrollingScript::DeathAnimation() {
    // A sniper's round and a head shot may both arrive: one guard dies and scores once.
    if (deathStarted_) return;
    // Latched before anything else, since the events and the manager call below run other code
    // that could lead back here.
    deathStarted_ = true;
    AI_ActionsScript::DeathAnimation();
    mission_events::Emit(MissionEvent::EnemyDied);
    if (GameObject* eye = _goEyeObj.Get()) eye->SetActive(false);
    if (engine::ui::Image* bar = ImLifeBar.Get()) bar->fillAmount = 0.0f;
    SetAnimBool("Fire", false);
    SetAnimBool("Alert", false);
    if (engine::Animator* anim = Myanimator.Get(); anim && anim->HasParameter("Dead"))
        anim->SetTrigger("Dead");
    // A direct call has not passed through HeadShotFunction or OnRocketBlast, so the flag may
    // still be set. It must be clear before OnGuardDied, which marks living guards only.
    mbAlive = false;
    if (engine::NavMeshAgent* a = agent.Get(); a && a->enabled()) a->Stop();
    if (AI_PatrollingManager* manager = ParentScript.Get()) manager->OnGuardDied(gameObject());
    // The removal at 2 s has to come before the destruction at 3 s, while the object still exists.
    Invoke("destroyAfterDelay", 2.0f);
    engine::Destroy(&gameObject(), 3.0f);
    // Comes after OnGuardDied has finished its loops over the list that this shortens.
    if (AI_PatrollingManager* manager = ParentScript.Get()) manager->Forget(gameObject());
    // A guard of level 3 scores 300.
    mission_events::Emit(MissionEvent::Score, static_cast<float>(100 * mi_AILevel));
}

void AI_PatrollingScript::destroyAfterDelay() {
    if (AI_managerScripts* factory = AI_managerScripts::Instance.Get())
        factory->RemoveCharacter(&gameObject());
    // Sent even when there is no factory to take the guard off.
    mission_events::Emit(MissionEvent::GuardRemoved);
}
