// The boss helicopter's route legs, final turn and hover, its firing from whichever guns are
// still mounted, the life each broken gun takes and the fall with the last one.
#include "enemies/testFlight.h"

#include <algorithm>

#include "enemies/AI_GunScripts.h"
#include "enemies/AI_managerScripts.h"
#include "enemies/AircraftParts.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Rigidbody.h"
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

// Flies the helicopter along its route, turns it towards its target on the last leg, then lets it
// drift while it shoots. NextPontCheck requests the legs, and Update watches miNextpoint: the last
// index ends the route and hands over to FinalTurn, which starts HoverRoutine. Shooting runs in a
// routine of its own and can already begin on the first leg. mbAlive is the shared stop: once
// OnUpdateHealthCount or DeathAnimation clears it, the route, hover and firing routines each end
// at their next check.
const engine::Quat kIdentity(1, 0, 0, 0);

// A quaternion and its negative are the same rotation, so the absolute dot product gives the
// shorter angle. The cap at 1 keeps rounding from pushing acos out of its domain into NaN. A dot
// of 0.5 gives 2 x 60 = 120 degrees.
float AngleBetween(const engine::Quat& a, const engine::Quat& b) {
    const float d = std::min(1.0f, std::abs(glm::dot(a, b)));
    return 2.0f * std::acos(d) * engine::math::kRad2Deg;
}

}  // namespace

HC_DEFINE_COMPONENT(testFlight) {
    t.field("FLightPath", &testFlight::FLightPath);
    t.field("mfmoveSpeed", &testFlight::mfmoveSpeed);
    t.field("mfDelay", &testFlight::mfDelay);
    t.field("mfLifeTIme", &testFlight::mfLifeTIme);
    // OnEnable rebuilds this list from GunPoint, so guns set through this field last only when
    // GunPoint is empty.
    t.field("GunPointList", &testFlight::GunPointList);
    t.field("Rotor1", &testFlight::Rotor1);
    t.field("Rotor2", &testFlight::Rotor2);
    t.field("ChopperParts", &testFlight::ChopperParts);
    t.op("NextPontCheck", &testFlight::NextPontCheck);
    t.op("Setfinish", &testFlight::Setfinish);
    t.op("HoverRoutine", &testFlight::HoverRoutine);
}

void testFlight::OnEnable() {
    if (GameObject* lookAt = GameObject::Find("PlayerLookAt")) T_aiTarget = lookAt;
    mbAlive = true;
    if (GunPoint.empty()) return;
    // Guns already shot off stay off when the helicopter is enabled again.
    GunPointList.clear();
    for (const Handle<GameObject>& gun : GunPoint) {
        GameObject* g = gun.Get();
        if (!g) continue;
        if (const auto* script = g->GetComponent<AI_GunScripts>(); script && script->IsDestroyed())
            continue;
        GunPointList.push_back(gun);
    }
}

void testFlight::Start() {
    mfCurrrentLife = mfLifeTIme;
}

engine::Routine testFlight::NextPontCheck(float delay) {
    const Handle<testFlight> self(this);
    co_await engine::WaitForSeconds(delay);
    if (!self) co_return;
    if (FLightPath.empty()) {
        engine::LogError("boss helicopter '{}' has no route (FLightPath); it stays where it is",
                         gameObject().name());
        co_return;
    }
    while (self && mbMove && mbAlive) {
        const auto last = static_cast<std::int32_t>(FLightPath.size()) - 1;
        // The first leg flies to point 0, because mbReached starts false. On a route of three
        // points the index goes 0, 1, 2 and then stays at 2.
        if (mbReached && miNextpoint < last) {
            ++miNextpoint;
            mbReached = false;
        }
        if (const GameObject* point = FLightPath[static_cast<size_t>(miNextpoint)].Get()) {
            // Asked every frame: the same request leaves the running leg alone, so each leg
            // takes mfmoveSpeed seconds.
            engine::TweenParams p;
            p.time = mfmoveSpeed;
            p.ease = engine::Ease::Linear;
            engine::Tween::RotateTo(gameObject(), point->transform().eulerAngles(), p);
            // Set after RotateTo has taken its parameters, so only the move reports the end of a
            // leg. The callback holds a handle because the tween may outlive this component.
            p.onComplete = [self] {
                if (testFlight* f = self.Get()) f->Setfinish();
            };
            engine::Tween::MoveTo(gameObject(), point->transform().position(), p);
        }
        co_await engine::NextFrame{};
    }
}

// Only raises the flag; NextPontCheck sees it on a later frame, clears it and moves to the next
// point.
void testFlight::Setfinish() {
    mbReached = true;
}

void testFlight::Update() {
    if (!mbAlive) return;
    if (!FLightPath.empty() &&
        miNextpoint == static_cast<std::int32_t>(FLightPath.size()) - 1) {
        // Must be off before FinalTurn resets miNextpoint to 0, or NextPontCheck would go on
        // requesting legs and pull the helicopter out of its hover.
        mbMove = false;
        FinalTurn();
    }
    if (!aircraft::InGame()) {
        // The routine ends on its next tick; it starts again only once the helicopter hovers.
        firing_ = 0;
    } else if (firing_ == 0 && miNextpoint == 0) {
        engine::LogLine("calling in updates ");
        firing_ = StartCoroutine(ShootingFreaquency(mfDelayForShoot));
    }
    GameObject* r1 = Rotor1.Get();
    GameObject* r2 = Rotor2.Get();
    if (r1 && r2) {
        r1->transform().Rotate(Vec3(0.0f, kRotor1Step, 0.0f));
        r2->transform().Rotate(Vec3(kRotor2Step, 0.0f, 0.0f));
    }
}

// Each frame closes a deltaTime share of the remaining angle: at 0.02 s, 90 degrees shrink to
// 88.2. The turn slows as it nears the target and would hardly ever land on it exactly, so it
// counts as done within kTurnDone.
void testFlight::FinalTurn() {
    if (posLock || hovering_) return;
    const GameObject* target = T_aiTarget.Get();
    if (!target) return;
    const Vec3 toward = target->transform().position() - transform().position();
    // Too close to give a direction; normalizing a zero vector would put NaN into the rotation.
    if (glm::length(toward) < 1e-3f) return;
    const engine::Quat look = engine::math::LookRotation(glm::normalize(toward));
    const float t = std::clamp(engine::Time::deltaTime(), 0.0f, 1.0f);
    transform().setRotation(glm::slerp(transform().rotation(), look, t));
    const float left = AngleBetween(transform().rotation(), look);
    if (left < kTurnDone) {
        // The hover starts where the turn ends: the last leg stops here.
        hovering_ = true;
        // On a route of several points this takes Update out of its last-index branch and lets it
        // restart the firing routine after a pause in play.
        miNextpoint = 0;
        engine::LogLine("calling after  set pos");
        // Stored before HoverRoutine starts, which uses it as the centre of every drift.
        mvTempos = transform().position();
        engine::Tween::Stop(gameObject());
        StartCoroutine(HoverRoutine(), "HoverRoutine");
        firing_ = StartCoroutine(ShootingFreaquency(mfDelayForShoot));
    }
    if (left < kTurnLocked) posLock = true;
}

engine::Routine testFlight::HoverRoutine() {
    const Handle<testFlight> self(this);
    for (;;) {
        co_await engine::WaitForSeconds(mfDelay);
        if (!self || !mbAlive) co_return;
        aircraft::Drift(gameObject(), mvTempos, 2.0f,
                        static_cast<float>(engine::Random::Range(-15, 10)),
                        transform().eulerAngles().x, mfDelay);
    }
}

// The counter rises before the test, so from 0 the first bullet comes on the tenth tick, after
// nine waits. With a delay of 0.1 s that is 0.9 s, then one bullet a second.
engine::Routine testFlight::ShootingFreaquency(float delay) {
    const Handle<testFlight> self(this);
    for (;;) {
        ++bulletNO;
        if (bulletNO % kTicksPerShot == 0) FireOnce();
        co_await engine::WaitForSeconds(delay);
        if (!self) co_return;
        if (!mbAlive || !aircraft::InGame()) co_return;
    }
}

void testFlight::FireOnce() {
    // Broken guns may have been destroyed since the last shot; dropping their empty handles keeps
    // the picked index on a live object.
    std::erase_if(GunPointList, [](const Handle<GameObject>& g) { return !g; });
    const size_t guns = GunPointList.size();
    if (guns == 0) return;
    // One gun or an even number fires the first in the list. An odd number means at least three,
    // so the random index stays inside the list.
    const size_t pick =
        (guns == 1 || guns % 2 == 0) ? 0 : static_cast<size_t>(engine::Random::Range(0, 2));
    GameObject* gun = GunPointList[pick].Get();
    miGunNo = static_cast<std::int32_t>(pick);
    const GameObject* target = T_aiTarget.Get();
    const GameObject* bulletTemplate = obj_Bullet.Get();
    if (!target || !bulletTemplate) {
        static bool reported = false;
        if (!reported)
            engine::LogError("boss helicopter '{}' cannot fire: no {}", gameObject().name(),
                             !target ? "\"PlayerLookAt\" to aim at" : "bullet template (obj_Bullet)");
        reported = true;
        return;
    }
    const Vec3 aim = SpreadAimPoint(target->transform().position());
    const Vec3 at = gun->transform().position();
    // Out of the gun towards the player, clear of the hull whichever way the helicopter faces.
    const Vec3 along = aim - at;
    // An aim point within kMuzzleReach would be overshot by the offset, so the bullet then starts
    // at the gun itself.
    const Vec3 from = glm::length(along) > kMuzzleReach
                          ? at + glm::normalize(along) * kMuzzleReach
                          : at;
    if (const GameObject* flashTemplate = obj_MuzzleFlash.Get()) {
        GameObject* flash = engine::Instantiate(*flashTemplate, from, kIdentity);
        if (auto* ps = flash->GetComponentInChildren<engine::ParticleSystem>()) ps->Play();
        engine::Destroy(flash, 0.2f);
        BulletEXp = flash;
    }
    GameObject* bullet = engine::Instantiate(*bulletTemplate, from, kIdentity);
    const Vec3 shot = aim - from;
    if (auto* body = bullet->GetComponent<engine::Rigidbody>(); body && glm::length(shot) > 1e-6f)
        body->AddForce(glm::normalize(shot) * pmfBulletSpeed, engine::ForceMode::Force);
    gun->SetActive(true);
}

void testFlight::OnUpdateHealthCount() {
    // The share is of the maximum, not of what is left: with 500, each gun takes 100 and the fifth
    // brings life to 0.
    mfCurrrentLife -= mfLifeTIme * kLifePerGun;
    engine::LogLine("DEATH:::{}", mfCurrrentLife);
    const float fraction = mfLifeTIme > 0.0f ? mfCurrrentLife / mfLifeTIme : 0.0f;
    if (engine::ui::Image* bar = ImLifeBar.Get()) bar->fillAmount = std::max(fraction, 0.0f);
    // The small margin counts a remainder left by float rounding as dead. A maximum of 0 gives a
    // fraction of 0 and ends here too.
    if (fraction < 0.001f)
        mbAlive = false;
    else
        AI_ActionsScript::OnUpdateHealthCount();
    if (mfCurrrentLife <= 0.0f)
        if (GameObject* holder = LifeBar_Canvas.Get()) holder->SetActive(false);
}

// Runs once, however often it is called. Stopping the tween keeps an unfinished leg from moving
// the wreck.
void testFlight::DeathAnimation() {
    if (deathStarted_) return;
    deathStarted_ = true;
    AI_ActionsScript::DeathAnimation();
    mbAlive = false;
    engine::Tween::Stop(gameObject());
    if (GameObject* holder = LifeBar_Canvas.Get()) holder->SetActive(false);
    Explosion = aircraft::Explode(obj_Explosion.Get(), transform().position(), &gameObject());
    if (GameObject* boom = Explosion.Get()) engine::Destroy(boom, 3.0f);
    // Blast needs 0.1 + 1.9 = 2 s on this object, so a shorter delay here could cost the score and
    // the removal from the factory.
    engine::Destroy(&gameObject(), 3.0f);
    StartCoroutine(Blast(), "Blast");
}

engine::Routine testFlight::Blast() {
    const Handle<testFlight> self(this);
    co_await engine::WaitForSeconds(0.1f);
    if (!self) co_return;
    aircraft::ThrowApart(ChopperParts, {.impulse = 1, .torque = 1});
    co_await engine::WaitForSeconds(1.9f);
    if (!self) co_return;
    mission_events::Emit(MissionEvent::Score, static_cast<float>(kScore));
    if (AI_managerScripts* factory = AI_managerScripts::Instance.Get())
        factory->RemoveCharacter(&gameObject());
}
