// The cover soldier: the run to its cover, the firing cycle from its posture, the bullets,
// the damage it takes by name, and its death sequence ending in the wave list.
#include "enemies/AI_BehaviuorScript.h"

#include <algorithm>
#include <cmath>

#include "enemies/AI_bulletScript.h"
#include "enemies/AI_managerScripts.h"
#include "enemies/IKHandler.h"
#include "engine/audio/AudioSource.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Instantiate.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Random.h"
#include "state/MissionEvents.h"
#include "state/StaticVariables.h"

namespace {

using engine::GameObject;

// Runs one soldier from alert to removal. DelayOnAlert sends the agent to a cover point and
// switches on the arrival test in Update, which on arrival turns the soldier to the player,
// disables the agent and starts ShootingCycle. That loop sets the animator posture and hands the
// IK driver a firing time, while ShootPLAyer makes the bullets. Body hits, head shots and rocket
// blasts meet in DeathAnimation, which runs once and schedules the death pose and the removal.
// mbalive and MbReachedPOs decide which of these steps may still act.
const engine::Quat kIdentity(1, 0, 0, 0);

}  // namespace

HC_DEFINE_COMPONENT(AI_BehaviuorScript) {
    t.field("agent", &AI_BehaviuorScript::agent);
    t.field("MbReachedPOs", &AI_BehaviuorScript::MbReachedPOs);
    t.field("mfShootingDelay", &AI_BehaviuorScript::mfShootingDelay);
    t.field("mffire", &AI_BehaviuorScript::mffire);
    t.field("_BodyMaterial", &AI_BehaviuorScript::_BodyMaterial);
    t.field("_bodyParts", &AI_BehaviuorScript::_bodyParts);
    t.field("obj_SoldierBullet", &AI_BehaviuorScript::obj_SoldierBullet);
    t.field("BulletPosition", &AI_BehaviuorScript::BulletPosition);
    t.op("SetTransitionPoint", &AI_BehaviuorScript::SetTransitionPoint);
    t.op("HeadShotFunction", &AI_BehaviuorScript::HeadShotFunction);
    t.op("ShootPLAyer", &AI_BehaviuorScript::ShootPLAyer);
    // Invoke asks for ResetValues, InvokeDeath and DelateObject by these strings, so a renamed
    // method needs its string changed here and at the call.
    t.op("ResetValues", &AI_BehaviuorScript::ResetValues);
    t.op("InvokeDeath", &AI_BehaviuorScript::InvokeDeath);
    t.op("DelateObject", &AI_BehaviuorScript::DelateObject);
    t.op("ShootingCycle", &AI_BehaviuorScript::ShootingCycle);
}

// Level 2 gives 6 and level 4 gives 12; from there min holds the value, so level 5 gives 12 rather
// than 15. There is no lower limit, so level 0 gives 0.
int AI_BehaviuorScript::BulletHitValueForLevel(int level) {
    return std::min(3 * level, 12);
}

void AI_BehaviuorScript::OnEnable() {
    agent = gameObject().GetComponent<engine::NavMeshAgent>();
    mbalive = true;
    script_animIkHandler = gameObject().GetComponent<IKHandler>();
    mt_playerCharacter = GameObject::Find("PlayerLookAt");
    if (!_BodyMaterial.empty()) {
        // The pick indexes the vector directly, so this relies on the integer Range leaving out
        // its upper bound: three colours give 0, 1 or 2. The check above keeps an empty list from
        // being indexed.
        const int pick = engine::Random::Range(0, static_cast<int>(_BodyMaterial.size()));
        GameObject* body = _bodyParts ? _bodyParts.Get() : &gameObject();
        if (auto* figure = body->GetComponentInChildren<engine::Figure>()) {
            figure->shirtColor = _BodyMaterial[static_cast<size_t>(pick)];
            _bodyColor = figure;
        }
    }
    // Saved here because Update writes 0 to the agent's speed outside play and needs this value to
    // restore it.
    if (engine::NavMeshAgent* a = agent.Get()) animSpeed = a->speed;
}

void AI_BehaviuorScript::Start() {
    const AI_Difficulty d = CoverSoldierDifficulty(mi_AILevel);
    mfLifeTIme = d.life;
    mfCurrrentLife = d.life;
    ApplyDifficulty(d);
    if (GameObject* lookAt = GameObject::Find("PlayerLookAt")) {
        T_aiTarget = lookAt;
        mt_playerCharacter = lookAt;
    }
    mfShootingDelay = 2.0f;
}

void AI_BehaviuorScript::Update() {
    IKHandler* driver = script_animIkHandler.Get();
    engine::NavMeshAgent* a = agent.Get();
    if (engine::Animator* anim = driver ? driver->anim_Character.Get() : nullptr) {
        // Pauses and pop-ups freeze the soldier mid-stride; play resumes it where it stood.
        const bool playing = StaticVariables::InGame();
        anim->speed = playing ? 1.0f : 0.0f;
        if (a) a->speed = playing ? animSpeed : 0.0f;
    }
    if (!StaticVariables::InGame() || MbReachedPOs) return;
    // Dead soldiers never reach cover: the run ends where they fell.
    if (!mbalive) return;
    // A missing or disabled agent counts as distance 0, which is within kArrivalDistance, so such
    // a soldier counts as arrived at once.
    const float remaining = (a && a->enabled()) ? a->remainingDistance() : 0.0f;
    if (remaining > kArrivalDistance) return;
    if (driver) {
        if (GameObject* lookAt = mt_playerCharacter.Get()) {
            // Face the player, standing upright.
            engine::Vec3 target = lookAt->transform().position();
            target.y = transform().position().y;
            if (glm::distance(target, transform().position()) > 1e-4f) transform().LookAt(target);
        }
        // The state must be Cover before the coroutine starts, because ShootingCycle tests it
        // before its first pass and would otherwise end there.
        _mAiState = AIState::Cover;
        if (a) a->setEnabled(false);
        StartCoroutine(ShootingCycle(), "ShootingCycle");
        Invoke("ResetValues", 0.1f);
    }
    // Latched even without a driver, so the arrival branch runs once per run; in that case no
    // firing cycle has been started.
    MbReachedPOs = true;
}

engine::Routine AI_BehaviuorScript::DelayOnAlert(float _delay,
                                                 engine::Handle<GameObject> _targetPosi) {
    const engine::Handle<AI_BehaviuorScript> self(this);
    co_await engine::WaitForSeconds(_delay);
    if (!self) co_return;
    // Turns the arrival test in Update back on. No wait lies between this and SetTransitionPoint,
    // so Update does not test against the old destination in between.
    MbReachedPOs = false;
    if (IKHandler* driver = script_animIkHandler.Get()) {
        if (mbalive) {
            if (engine::Animator* anim = driver->anim_Character.Get()) {
                anim->SetTrigger("Alert");
                anim->SetInteger("States", 1);
            }
        }
    } else {
        engine::LogLine("Null");
    }
    if (!_targetPosi) {
        engine::LogError("soldier '{}' was given no cover point; it fights where it stands",
                         gameObject().name());
        co_return;
    }
    SetTransitionPoint(_targetPosi.Get());
}

void AI_BehaviuorScript::SetTransitionPoint(GameObject* obj) {
    if (!obj) return;
    if (engine::NavMeshAgent* a = agent.Get()) a->SetDestination(obj->transform().position());
}

void AI_BehaviuorScript::AddScore(int points) const {
    mission_events::Emit(MissionEvent::Score, static_cast<float>(points));
}

void AI_BehaviuorScript::ShowLife(float fraction) {
    if (engine::ui::Image* bar = ImLifeBar.Get()) bar->fillAmount = fraction;
}

void AI_BehaviuorScript::OnUpdateHealthCount() {
    if (!mbalive) return;
    mfCurrrentLife -= static_cast<float>(StaticVariables::i_Assault_BulletDamage);
    // A maximum of 0 gives fraction 0, and so death, instead of a division by zero. With 100 life
    // and 30 damage the hits give 0.7, 0.4, 0.1 and -0.2, and the fourth one kills.
    const float fraction = mfLifeTIme > 0.0f ? mfCurrrentLife / mfLifeTIme : 0.0f;
    ShowLife(fraction);
    if (fraction < 0.001f) {
        mbalive = false;
        AddScore(50 * mi_AILevel);
        mission_events::Emit(MissionEvent::EnemyKilled);
        DeathAnimation();
    } else {
        if (IKHandler* driver = script_animIkHandler.Get()) driver->PlayHit();
        AI_ActionsScript::OnUpdateHealthCount();
    }
    if (mfLifeTIme <= 0.0f)
        if (GameObject* holder = LifeBar_Canvas.Get()) holder->SetActive(false);
}

void AI_BehaviuorScript::HeadShotFunction() {
    if (!mbalive) return;
    mbalive = false;
    mission_events::Emit(MissionEvent::EnemyKilled);
    mission_events::Emit(MissionEvent::HeadShot);
    // At level 2 this is 150. With the sniper gun selected DeathAnimation adds another 75 per
    // level, so that head shot brings 300 in all.
    AddScore(75 * mi_AILevel);
    DeathAnimation();
}

void AI_BehaviuorScript::OnRocketBlast() {
    // DeathAnimation sets mfLifeTIme to 0, which makes it the mark of a dead soldier here. It is
    // also 0 until Start has set it, so a blast before that does nothing.
    if (mfLifeTIme <= 0.0f) return;
    mission_events::Emit(MissionEvent::EnemyKilled);
    DeathAnimation();
}

void AI_BehaviuorScript::DeathAnimation() {
    // Sniper body hits send this straight, and a dying soldier can still be hit: one
    // soldier dies, scores and counts for the achievements once.
    if (deathStarted_) return;
    deathStarted_ = true;
    AI_ActionsScript::DeathAnimation();
    mbalive = false;
    mfLifeTIme = 0.0f;
    ShowLife(0.0f);
    if (GameObject* holder = LifeBar_Canvas.Get()) holder->SetActive(false);
    // Arrival at cover disables the agent, so only a soldier still running has to be stopped.
    if (engine::NavMeshAgent* a = agent.Get(); a && a->enabled()) a->Stop();
    Invoke("InvokeDeath", 0.1f);
    // The pose starts at 0.1 s and the object goes at 2.5 s, which leaves the death animation
    // about 2.4 s; a longer clip would be cut off.
    Invoke("DelateObject", 2.5f);
    if (StaticVariables::mGunSelectedState == eLEVEL_GUN_STATE::Sniper) AddScore(75 * mi_AILevel);
}

void AI_BehaviuorScript::InvokeDeath() {
    if (IKHandler* driver = script_animIkHandler.Get()) driver->PlayDeath();
}

void AI_BehaviuorScript::DelateObject() {
    if (AI_managerScripts* factory = AI_managerScripts::Instance.Get())
        factory->RemoveCharacter(&gameObject());
    engine::Destroy(&gameObject());
}

void AI_BehaviuorScript::ResetValues() {
    // The soldier may die during the 0.1 s before this call; returning keeps States 0 from
    // disturbing the death pose.
    if (!mbalive) return;
    IKHandler* driver = script_animIkHandler.Get();
    if (!driver) return;
    if (engine::Animator* anim = driver->anim_Character.Get()) anim->SetInteger("States", 0);
    driver->Invoke("ChangeStateSpeed", 0.1f);
}

void AI_BehaviuorScript::ApplyPosture() {
    IKHandler* driver = script_animIkHandler.Get();
    engine::Animator* anim = driver ? driver->anim_Character.Get() : nullptr;
    if (_Maicoverstate == AICoverState::None) {
        engine::LogLine(" set which animation u want ");
        return;
    }
    if (!anim) return;
    switch (_Maicoverstate) {
        case AICoverState::RightSideCover:
            anim->SetInteger("States", 2);
            anim->SetInteger("CoverSide", 1);
            break;
        case AICoverState::LeftSideCover:
            anim->SetInteger("States", 2);
            anim->SetInteger("CoverSide", 0);
            break;
        case AICoverState::LeftSitandUpCover:
            anim->SetInteger("States", 2);
            anim->SetInteger("CoverSide", 2);
            break;
        case AICoverState::StandAndShoot:
            // States is left as it was: only the three cover postures set it to 2.
            anim->SetInteger("CoverSide", -1);
            break;
        case AICoverState::None:
            break;
    }
}

engine::Routine AI_BehaviuorScript::ShootingCycle() {
    const engine::Handle<AI_BehaviuorScript> self(this);
    // The handle is tested first, so if the soldier was destroyed during the wait the loop ends
    // without reading its members.
    while (self && _mAiState == AIState::Cover) {
        mfShootingDelay = engine::Random::Range(1.5f, 3.0f);
        // The firing time and the pause are drawn separately, and the pause takes no account of
        // the firing time: with a pause of 2 s and a firing time of 5 s, the next pass begins 3 s
        // before that time is up.
        mffire = engine::Random::Range(1.5f, 6.0f);
        if (mbalive) ApplyPosture();
        // The fire window belongs to the soldier, so it ends with the soldier.
        if (IKHandler* driver = script_animIkHandler.Get())
            StartCoroutine(driver->CallShootingFunction(mffire));
        co_await engine::WaitForSeconds(mfShootingDelay);
    }
}

void AI_BehaviuorScript::ShootPLAyer() {
    if (!mbalive) return;
    if (!CountFiringEvent(miBulletNo)) return;
    const GameObject* muzzle = BulletPosition.Get();
    const GameObject* target = T_aiTarget.Get();
    const GameObject* bulletTemplate = obj_SoldierBullet.Get();
    if (!muzzle || !target || !bulletTemplate) {
        // The flag is shared by the whole class, so only the first soldier that cannot fire is
        // logged.
        static bool reported = false;
        if (!reported) {
            reported = true;
            engine::LogError("soldier '{}' cannot fire: no {}", gameObject().name(),
                             !muzzle   ? "muzzle (BulletPosition)"
                             : !target ? "\"PlayerLookAt\" to aim at"
                                       : "bullet template (obj_SoldierBullet)");
        }
        return;
    }
    const engine::Vec3 from = muzzle->transform().position();
    const engine::Vec3 aim = SpreadAimPoint(target->transform().position());
    GameObject* bullet =
        FireRound(*bulletTemplate, from, kIdentity, aim, kBulletImpulse, 0.2f, bulletShot);
    NewBullet = bullet;
    // The damage is written to this copy and not to the template, so soldiers of different levels
    // can share one template.
    if (auto* script = bullet->GetComponent<AI_bulletScript>())
        script->iBulletHitVal = BulletHitValueForLevel(mi_AILevel);
}
