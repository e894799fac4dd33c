// The jeep gunner: its configuration, its turn to the player, its firing cycle and bullets, the
// hits it takes by name and its death, which destroys the jeep it stands on.
#include "enemies/AI_JeepArmy.h"

#include "enemies/IKHandler.h"
#include "engine/audio/AudioSource.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Instantiate.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Time.h"
#include "player/PlayerMath.h"
#include "state/MissionEvents.h"
#include "state/StaticVariables.h"

HC_DEFINE_COMPONENT(AI_JeepArmy) {
    t.field("mfShootingDelay", &AI_JeepArmy::mfShootingDelay);
    t.field("mfLifeTIme", &AI_JeepArmy::mfLifeTIme);
    t.field("mfCurrrentLife", &AI_JeepArmy::mfCurrrentLife);
    t.field("mffire", &AI_JeepArmy::mffire);
    t.field("PlayerShootingDistance", &AI_JeepArmy::PlayerShootingDistance);
    t.field("BulletPosition", &AI_JeepArmy::BulletPosition);
    t.op("SetAiConfigurationFunction", &AI_JeepArmy::SetAiConfigurationFunction);
    t.op("HeadShotFunction", &AI_JeepArmy::HeadShotFunction);
    t.op("ChopperShootPLAyer", &AI_JeepArmy::ChopperShootPLAyer);
    t.op("FiringCycle", &AI_JeepArmy::FiringCycle);
}

namespace {

using engine::GameObject;

}  // namespace

void AI_JeepArmy::OnEnable() {
    script_animIkHandler = gameObject().GetComponent<IKHandler>();
    if (GameObject* lookAt = GameObject::Find("PlayerLookAt")) {
        mt_playerCharacter = lookAt;
        T_aiTarget = lookAt;
    }
}

void AI_JeepArmy::SetAiConfigurationFunction() {
    const AI_Difficulty d = JeepGunnerDifficulty(mi_AILevel);
    ApplyDifficulty(d);
    mfLifeTIme = d.life;
    mfCurrrentLife = mfLifeTIme;
    SetLevelLabel(mi_AILevel);
}

void AI_JeepArmy::Update() {
    // A gunner whose jeep was blown up under him has stopped fighting.
    if (dead_ || !StaticVariables::InGame() || (mbAmSeeing && !StartShoot)) return;
    GameObject* target = mt_playerCharacter.Get();
    if (!target) {
        // The gunner can be made before the rig (a test scene, a late player): look again.
        target = GameObject::Find("PlayerLookAt");
        if (!target) return;
        mt_playerCharacter = target;
        T_aiTarget = target;
    }
    const engine::Vec3 to = target->transform().position() - transform().position();
    if (glm::length(to) > 1e-4f)
        transform().setRotation(player_math::SlerpClamped(
            transform().rotation(), engine::math::LookRotation(to), engine::Time::deltaTime()));
    if (!mbAmSeeing && glm::length(to) < PlayerShootingDistance) {
        mbAmSeeing = true;
        StartShoot = true;
        StartCoroutine(FiringCycle(), "FiringCycle");
    }
}

engine::Routine AI_JeepArmy::FiringCycle() {
    const engine::Handle<AI_JeepArmy> self(this);
    while (self && StartShoot && _mAiState == AIState::Cover) {
        mfShootingDelay = static_cast<float>(engine::Random::Range(1, 3));
        // The fire window belongs to the gunner, so it ends with the gunner.
        if (IKHandler* driver = script_animIkHandler.Get())
            StartCoroutine(driver->CallShootingFunction(mffire));
        co_await engine::WaitForSeconds(mfShootingDelay);
    }
}

void AI_JeepArmy::ChopperShootPLAyer() {
    // No rounds from a wreck: the jeep's destruction clears StartShoot.
    if (!StaticVariables::InGame() || !mbAmSeeing || !StartShoot || dead_) return;
    if (!CountFiringEvent(miBulletNo)) return;
    const GameObject* muzzle = BulletPosition.Get();
    const GameObject* target = T_aiTarget.Get();
    const GameObject* bulletTemplate = obj_Bullet.Get();
    if (!muzzle || !target || !bulletTemplate) {
        static bool reported = false;
        if (!reported) {
            reported = true;
            engine::LogError("jeep gunner '{}' cannot fire: no {}", gameObject().name(),
                             !muzzle   ? "muzzle (BulletPosition)"
                             : !target ? "\"PlayerLookAt\" to aim at"
                                       : "bullet template (obj_Bullet)");
        }
        return;
    }
    const engine::Vec3 from = muzzle->transform().position();
    const engine::Quat turn = muzzle->transform().rotation();
    const engine::Vec3 aim = SpreadAimPoint(target->transform().position());
    // The bullet keeps its template's damage: a jeep gunner's rounds all do the same.
    GameObject* bullet =
        FireRound(*bulletTemplate, from, turn, aim, kBulletImpulse, kFlashSeconds, GunShotEffect);
    // The round leaves with the speed of the jeep it is fired from: from a jeep keeping pace
    // with the train, a round that did not would fall behind the rider it was aimed at.
    if (auto* body = bullet->GetComponent<engine::Rigidbody>();
        body && glm::length(aim - from) > 1e-6f)
        body->AddForce(CarrierVelocity(), engine::ForceMode::VelocityChange);
}

engine::Vec3 AI_JeepArmy::CarrierVelocity() const {
    const engine::Transform* up = transform().parent();
    const engine::NavMeshAgent* agent =
        up ? up->gameObject().GetComponent<engine::NavMeshAgent>() : nullptr;
    return agent && agent->enabled() ? agent->velocity() : engine::Vec3(0.0f);
}

void AI_JeepArmy::AddScore(int points) const {
    mission_events::Emit(MissionEvent::Score, static_cast<float>(points));
}

void AI_JeepArmy::ShowLife(float fraction) {
    if (engine::ui::Image* bar = ImLifeBar.Get()) bar->fillAmount = fraction;
}

void AI_JeepArmy::OnUpdateHealthCount() {
    if (dead_ || _mAiState == AIState::Die) return;
    mfCurrrentLife -= static_cast<float>(StaticVariables::i_Assault_BulletDamage);
    const float fraction = mfLifeTIme > 0.0f ? mfCurrrentLife / mfLifeTIme : 0.0f;
    ShowLife(fraction);
    if (fraction <= 0.0f) {
        AddScore(50 * mi_AILevel);
        mission_events::Emit(MissionEvent::EnemyKilled);
        // The death hides the life bar and takes the gunner away (at once, outside a frame):
        // nothing of his may be touched after it.
        DeathAnimation();
        return;
    }
    if (IKHandler* driver = script_animIkHandler.Get()) driver->PlayHit();
    AI_ActionsScript::OnUpdateHealthCount();
}

void AI_JeepArmy::HeadShotFunction() {
    if (mfCurrrentLife <= 0.0f || dead_ || _mAiState == AIState::Die) return;
    mfCurrrentLife = 0.0f;
    mission_events::Emit(MissionEvent::EnemyKilled);
    mission_events::Emit(MissionEvent::HeadShot);
    AddScore(75 * mi_AILevel);
    DeathAnimation();
}

void AI_JeepArmy::DeathAnimation() {
    // A dying gunner can still be hit, and a sniper's round sends this straight: the gunner
    // dies, and his jeep explodes, once.
    if (dead_) return;
    dead_ = true;
    StartShoot = false;
    _mAiState = AIState::Die;
    AI_ActionsScript::DeathAnimation();
    if (engine::Transform* parent = transform().parent())
        parent->gameObject().SendMessage(engine::MessageId("DestroyingJeep"), {},
                                         engine::SendMessageOptions::DontRequireReceiver);
    if (IKHandler* driver = script_animIkHandler.Get()) driver->PlayDeath();
    ShowLife(0.0f);
    if (GameObject* holder = LifeBar_Canvas.Get()) holder->SetActive(false);
    engine::Destroy(&gameObject());
}
