// The helicopter gunner: its firing cycle through the soldiers' animation driver, its bullets
// once the door is open, the hits it takes and the death that brings the helicopter down.
#include "enemies/AI_ChopperScripts.h"

#include <algorithm>
#include <cmath>

#include "enemies/ChopperScript.h"
#include "enemies/IKHandler.h"
#include "enemies/AircraftParts.h"
#include "enemies/TrainMovement_Script.h"
#include "engine/audio/AudioSource.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Instantiate.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Random.h"
#include "engine/view/Figure.h"
#include "state/MissionEvents.h"
#include "state/StaticVariables.h"

namespace {

using engine::GameObject;
using engine::Vec3;

}  // namespace

HC_DEFINE_COMPONENT(AI_ChopperScripts) {
    t.field("mfShootingDelay", &AI_ChopperScripts::mfShootingDelay);
    t.field("mfLifeTIme", &AI_ChopperScripts::mfLifeTIme);
    t.field("mfCurrrentLife", &AI_ChopperScripts::mfCurrrentLife);
    t.field("mffire", &AI_ChopperScripts::mffire);
    t.field("BulletPosition", &AI_ChopperScripts::BulletPosition);
    t.op("AIShootingFUnction", &AI_ChopperScripts::AIShootingFUnction);
    t.op("ChopperShootPLAyer", &AI_ChopperScripts::ChopperShootPLAyer);
}

// Both target handles get the same object; FaceTarget and the shot read T_aiTarget. The class sets
// the maximum life and leaves mfCurrrentLife alone, so the two can differ from the start.
void AI_ChopperScripts::OnEnable() {
    script_animIkHandler = gameObject().GetComponent<IKHandler>();
    if (GameObject* lookAt = GameObject::Find("PlayerLookAt")) {
        T_aiTarget = lookAt;
        mt_playerCharacter = lookAt;
    }
    if (const std::optional<AI_Difficulty> d = ChopperGunnerDifficulty(_mAiLevelState)) {
        mfLifeTIme = d->life;
        ApplyDifficulty(*d);
    }
    // Without a class and without a designer maximum the bar could never empty.
    if (mfLifeTIme <= 0.0f) mfLifeTIme = std::max(mfCurrrentLife, 1.0f);
}

void AI_ChopperScripts::Start() {
    // Replaces whatever delay was set before the first frame, so the firing cycle passes once a
    // second.
    mfShootingDelay = 1.0f;
}

void AI_ChopperScripts::Update() {
    IKHandler* driver = script_animIkHandler.Get();
    if (engine::Animator* anim = driver ? driver->anim_Character.Get() : nullptr)
        anim->speed = aircraft::InGame() ? 1.0f : 0.0f;
}

// Null when the gunner has no parent or the parent carries no ChopperScript. ChopperShootPLAyer
// then holds its fire, and DeathAnimation brings nothing else down.
ChopperScript* AI_ChopperScripts::Helicopter() const {
    engine::Transform* parent = transform().parent();
    return parent ? parent->gameObject().GetComponent<ChopperScript>() : nullptr;
}

void AI_ChopperScripts::FaceTarget() {
    const GameObject* target = T_aiTarget.Get();
    if (!target) return;
    // The body turns on the floor of the cabin; the arms take the pitch, so the gunner leans
    // out of the door instead of tipping over with it.
    const Vec3 from = transform().position();
    const Vec3 to = target->transform().position() - from;
    const float flat = std::hypot(to.x, to.z);
    // With the target straight above or below there is no heading to turn to, so the last facing
    // and pitch stay.
    if (flat < 1e-3f) return;
    transform().LookAt(from + Vec3(to.x, 0.0f, to.z));
    if (auto* figure = gameObject().GetComponent<engine::Figure>()) {
        // A target 3 below and 4 away on the flat gives atan2(-3, 4), about -37 degrees. At 10
        // below it would be about -68, and the clamp holds it at -60.
        const float pitch = std::atan2(to.y, flat) * engine::math::kRad2Deg;
        figure->aimPitch = std::clamp(pitch, -60.0f, 60.0f);
    }
}

// Creates no bullets itself: each pass picks a fire window, turns the gunner once and hands the
// window to the driver. The rounds come from ChopperShootPLAyer, on the animation's firing event.
// Between passes the body does not follow a moving target.
engine::Routine AI_ChopperScripts::AIShootingFUnction() {
    // The gunner can be destroyed while the routine is suspended, so this handle is tested after
    // each wait before a member is touched.
    const engine::Handle<AI_ChopperScripts> self(this);
    for (;;) {
        if (!aircraft::InGame()) {
            co_await engine::NextFrame{};
            if (!self) co_return;
        }
        if (dead_) co_return;
        // The window is longer than the one-second wait below, so the driver gets its next call
        // before the previous window's time has run out.
        mffire = engine::Random::Range(2.0f, 3.0f);
        FaceTarget();
        engine::LogLine("reached pos get position ");
        if (IKHandler* driver = script_animIkHandler.Get())
            StartCoroutine(driver->CallShootingFunction(mffire));
        co_await engine::WaitForSeconds(mfShootingDelay);
        if (!self) co_return;
    }
}

void AI_ChopperScripts::ChopperShootPLAyer() {
    const ChopperScript* helicopter = Helicopter();
    // These tests come before the count, so events that arrive with the door closed or the
    // helicopter down do not use up a turn towards the N-th one.
    if (dead_ || !helicopter || !helicopter->mbshoot || !helicopter->mbAlive) return;
    if (!CountFiringEvent(miBulletNo)) return;
    const GameObject* muzzle = BulletPosition.Get();
    const GameObject* target = T_aiTarget.Get();
    const GameObject* bulletTemplate = obj_Bullet.Get();
    if (!muzzle || !target || !bulletTemplate) {
        // Shared by all gunners: only the first failure is logged, and a later gunner lacking a
        // different part stays silent.
        static bool reported = false;
        if (!reported)
            engine::LogError("helicopter gunner '{}' cannot fire: no {}", gameObject().name(),
                             !muzzle   ? "muzzle (BulletPosition)"
                             : !target ? "\"PlayerLookAt\" to aim at"
                                       : "bullet template (obj_Bullet)");
        reported = true;
        return;
    }
    const Vec3 from = muzzle->transform().position();
    const engine::Quat turn = muzzle->transform().rotation();
    // The spread moves the point aimed at, not the muzzle. Flash and bullet keep the muzzle's
    // rotation, while the push below follows the line to this point.
    const Vec3 aim = SpreadAimPoint(target->transform().position());
    engine::LogLine("creating bullet");
    // The flash is optional: without a template the round still leaves, unlike the three parts
    // checked above.
    if (const GameObject* flashTemplate = obj_MuzzleFlash.Get()) {
        GameObject* flash = engine::Instantiate(*flashTemplate, from, turn);
        if (auto* ps = flash->GetComponentInChildren<engine::ParticleSystem>()) ps->Play();
        engine::Destroy(flash, 0.2f);
        bulletShot = flash;
    }
    if (auto* gun = gameObject().GetComponent<engine::AudioSource>(); gun && gun->clip)
        gun->PlayOneShot(gun->clip);
    GameObject* bullet = engine::Instantiate(*bulletTemplate, from, turn);
    NewBullet = bullet;
    engine::Destroy(bullet, kBulletLife);
    // Normalizing makes the push the same at any range. A zero-length line has no direction and
    // would give NaN, so such a bullet gets no push along the aim.
    const Vec3 along = aim - from;
    if (auto* body = bullet->GetComponent<engine::Rigidbody>(); body && glm::length(along) > 1e-6f)
        body->AddForce(glm::normalize(along) * pmfBulletSpeed, engine::ForceMode::Force);
    // From a helicopter riding along with the train the round keeps the train's speed, as the
    // rider it is aimed at does.
    if (const TrainMovement_Script* train = TrainMovement_Script::Instance.Get();
        train && helicopter && helicopter->ridesTrain)
        if (auto* body = bullet->GetComponent<engine::Rigidbody>())
            body->AddForce(train->Velocity(), engine::ForceMode::VelocityChange);
}

void AI_ChopperScripts::ShowLife(float fraction) {
    // The last hit can take life below zero: 5 left of 100, less 20, is -0.15, which is shown as
    // an empty bar.
    if (engine::ui::Image* bar = ImLifeBar.Get()) bar->fillAmount = std::max(fraction, 0.0f);
}

void AI_ChopperScripts::HideLifeBar() {
    if (GameObject* holder = LifeBar_Canvas.Get()) holder->SetActive(false);
}

void AI_ChopperScripts::OnUpdateHealthCount() {
    // The death runs once: a second would count a second kill for the achievements.
    if (dead_) return;
    mfCurrrentLife -= static_cast<float>(StaticVariables::i_Assault_BulletDamage);
    // Relies on OnEnable having left the maximum above zero. With a maximum of 200 and a current
    // life of 100, a hit of 20 gives 80 / 200 = 0.4.
    const float fraction = mfCurrrentLife / mfLifeTIme;
    ShowLife(fraction);
    if (fraction <= 0.0f) {
        DeathAnimation();
    } else {
        // Only a survivor gets the base class's hit handling and the hit animation; a fatal hit
        // goes through DeathAnimation alone.
        AI_ActionsScript::OnUpdateHealthCount();
        if (IKHandler* driver = script_animIkHandler.Get()) driver->PlayHit();
    }
    if (mfCurrrentLife <= 0.0f) HideLifeBar();
}

// The order matters: DiesWithHelicopter sets dead_ before the helicopter is told, so if its death
// calls back into the gunner, that call returns at once. The parent can still be looked up here
// because the gunner's own removal is delayed.
void AI_ChopperScripts::DeathAnimation() {
    if (dead_) return;
    AI_ActionsScript::DeathAnimation();
    DiesWithHelicopter();
    if (ChopperScript* helicopter = Helicopter()) helicopter->DeathAnimation();
}

// Leaves the helicopter and the base class's DeathAnimation alone, so a helicopter that is already
// falling can call it without starting its own death again.
void AI_ChopperScripts::DiesWithHelicopter() {
    if (dead_) return;
    dead_ = true;
    if (IKHandler* driver = script_animIkHandler.Get()) driver->PlayDeath();
    ShowLife(0.0f);
    HideLifeBar();
    // The firing routine may still be waiting at this point. It ends on waking, either because its
    // handle is empty or because dead_ is set.
    engine::Destroy(&gameObject(), kRemoveDelay);
}
