// The rocket's flight, explosion and blast.
#include "player/RpgMissileHandler.h"

#include <array>

#include <fmt/format.h>

#include "engine/audio/AudioSource.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"
#include "engine/view/MeshRenderer.h"
#include "player/BlastTarget.h"
#include "player/CameraBehaviour.h"
#include "player/PlayerMath.h"
#include "player/WeaponBase.h"

HC_DEFINE_COMPONENT(RpgMissileHandler) {
    t.field("mpart_explosionEffect", &RpgMissileHandler::mpart_explosionEffect);
    t.field("mscript_cameraBehaviour", &RpgMissileHandler::mscript_cameraBehaviour);
    t.field("mt_RPGparentForRocket", &RpgMissileHandler::mt_RPGparentForRocket);
    t.field("mt_dummyRocket", &RpgMissileHandler::mt_dummyRocket);
    t.field("mv_rocketOffset", &RpgMissileHandler::mv_rocketOffset);
    t.field("box_collider", &RpgMissileHandler::box_collider);
    t.field("sphere_collider", &RpgMissileHandler::sphere_collider);
    t.field("mpart_smokeTrail", &RpgMissileHandler::mpart_smokeTrail);
    t.op("ShootTarget", &RpgMissileHandler::ShootTarget);
    t.op("ActivateBoxCollider", &RpgMissileHandler::ActivateBoxCollider);
    t.op("ResetMissile", &RpgMissileHandler::ResetMissile);
}

namespace {

// What the blast recognises: a soldier by his root's tag, the rest by the struck collider's.
constexpr std::string_view kSoldierRoot = "AI";
constexpr std::string_view kDrone = "Drone";
constexpr std::string_view kHelicopterGunner = "ChoperSoldier";
constexpr std::string_view kVehicle = "vehicle";
constexpr std::array<std::string_view, 4> kBlastTags = {kSoldierRoot, kDrone, kHelicopterGunner,
                                                        kVehicle};

// Every component of `object` that takes a blast; false when none does.
bool BlastOn(engine::GameObject& object) {
    bool took = false;
    for (const auto& c : object.components())
        if (auto* target = dynamic_cast<IBlastTarget*>(c.get())) {
            target->OnRocketBlast();
            took = true;
        }
    return took;
}

// Whether the segment from `from` to `to` is free of scenery, `root`'s own colliders aside.
bool OpenSight(const engine::Vec3& from, const engine::Vec3& to, const engine::GameObject& root) {
    const engine::Vec3 d = to - from;
    const float length = glm::length(d);
    if (length < 1e-3f) return true;
    for (const engine::RaycastHit& hit :
         engine::Physics::RaycastAll(from, d / length, length, WeaponBase::kShotMask)) {
        if (hit.rigidbody || !hit.gameObject) continue;
        if (&hit.gameObject->transform().root().gameObject() == &root) continue;
        return false;
    }
    return true;
}

}  // namespace

std::span<const std::string_view> RpgMissileHandler::BlastTags() {
    return kBlastTags;
}

bool RpgMissileHandler::Reaches(const engine::Vec3& centre, const engine::Collider& target) {
    engine::Vec3 lo, hi;
    const engine::GameObject& root = target.gameObject().transform().root().gameObject();
    if (!target.GetWorldBounds(lo, hi))
        return OpenSight(centre, target.transform().position(), root);
    const engine::Vec3 middle = (lo + hi) * 0.5f;
    const engine::Vec3 top(middle.x, hi.y - 0.05f * (hi.y - lo.y), middle.z);
    const engine::Vec3 nearest = glm::clamp(centre, lo, hi);
    return OpenSight(centre, middle, root) || OpenSight(centre, top, root) ||
           OpenSight(centre, nearest, root);
}

void RpgMissileHandler::Awake() {
    // The tube the rocket starts in is where it goes back to, unless the designer named one.
    if (!mt_RPGparentForRocket)
        if (engine::Transform* p = transform().parent()) mt_RPGparentForRocket = &p->gameObject();
    // A rocket without a body would pass through every wall: solid scenery has none either.
    if (!gameObject().GetComponent<engine::Rigidbody>()) {
        auto* body = gameObject().AddComponent<engine::Rigidbody>();
        body->setIsKinematic(true);
        body->setUseGravity(false);
    }
}

void RpgMissileHandler::FindColliders() {
    if (!box_collider) box_collider = gameObject().GetComponent<engine::BoxCollider>();
    if (!sphere_collider) sphere_collider = gameObject().GetComponent<engine::SphereCollider>();
}

bool RpgMissileHandler::Detached() const {
    return transform().parent() == nullptr;
}

void RpgMissileHandler::OnEnable() {
    if (Detached()) Stow();
    FindColliders();
    if (!box_collider)
        engine::LogError(
            "RpgMissileHandler on '{}': no box collider; the rocket only detonates "
            "by its timer",
            gameObject().name());
    if (!sphere_collider)
        engine::LogError("RpgMissileHandler on '{}': no sphere collider; the blast reaches nothing",
                         gameObject().name());
    if (engine::SphereCollider* s = sphere_collider.Get()) {
        s->setIsTrigger(true);
        s->setEnabled(false);
    }
    // Contact only after the launch delay, or the rocket would burst on its own launcher.
    if (engine::BoxCollider* b = box_collider.Get()) b->setEnabled(false);
    transform().SetParent(nullptr, true);
    TakeTrailAlong();
    ShowModel(true);
    if (!mpart_explosionEffect)
        if (engine::GameObject* fx = engine::GameObject::FindWithTag("Explosion"))
            mpart_explosionEffect = fx->GetComponent<engine::ParticleSystem>();
    if (!mscript_cameraBehaviour)
        if (engine::GameObject* player = engine::GameObject::FindWithTag("Player"))
            mscript_cameraBehaviour = player->GetComponentInChildren<CameraBehaviour>();
    mb_exploded = false;
    mf_Timer = kFlightSeconds;
}

void RpgMissileHandler::ShootTarget(engine::Vec3 targetPoint) {
    mv_targetPosition = targetPoint;
    Invoke("ActivateBoxCollider", kColliderDelay);
}

void RpgMissileHandler::ActivateBoxCollider() {
    if (mb_exploded || !Detached()) return;
    if (engine::BoxCollider* b = box_collider.Get()) b->setEnabled(true);
}

void RpgMissileHandler::Update() {
    const float dt = engine::Time::deltaTime();
    if (!mb_exploded && mf_Timer > 0.0f) {
        mf_Timer -= dt;
        if (mf_Timer <= 0.0f) Explode(kReturnAfterTimer, false);
    }
    if (!Detached()) return;
    engine::Transform& t = transform();
    if (mf_Timer > kFlightSeconds - kHomingSeconds) {
        const engine::Vec3 to = mv_targetPosition - t.position();
        if (glm::length(to) > 1e-4f)
            t.setRotation(player_math::SlerpClamped(t.rotation(), engine::math::LookRotation(to),
                                                    kHomingRate * dt));
    }
    const float step = kSpeed * dt;
    if (!mb_exploded && ContactAhead(step)) return;
    t.setPosition(t.position() + t.forward() * step);
}

bool RpgMissileHandler::ContactAhead(float step) {
    // The rocket is moved, not pushed, so solid scenery without a body of its own never reports
    // a contact with it; and at this speed it would pass through thin walls between frames. So
    // the rocket looks along its path for what its nose would reach this frame.
    engine::BoxCollider* box = box_collider.Get();
    if (!box || !box->enabled() || !box->inWorld()) return false;
    engine::Transform& t = transform();
    const float half = 0.5f * box->size().z * t.lossyScale().z;
    const engine::Vec3 fwd = t.forward();
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(t.position(), fwd, half + step, WeaponBase::kShotMask, hit))
        return false;
    t.setPosition(hit.point - fwd * half);
    Explode(kReturnAfterContact, true);
    return true;
}

void RpgMissileHandler::OnCollisionEnter(const engine::Collision& collision) {
    if (mb_exploded || !Detached()) return;
    // Only the rocket's own contact collider sets it off, not the blast or a part of the tube.
    if (collision.thisCollider && collision.thisCollider != box_collider.Get()) return;
    Explode(kReturnAfterContact, true);
}

void RpgMissileHandler::Explode(float returnDelay, bool shakeCamera) {
    mb_exploded = true;
    const engine::Vec3 at = transform().position();
    engine::Log::Write(engine::LogLevel::Debug,
                       fmt::format("rocket went off at ({:.1f}, {:.1f}, {:.1f}) {}", at.x, at.y,
                                   at.z, shakeCamera ? "on contact" : "by its timer"));
    if (engine::ParticleSystem* fx = mpart_explosionEffect.Get()) {
        fx->transform().SetParent(nullptr, true);
        fx->transform().setPosition(transform().position());
        if (!fx->gameObject().activeSelf()) fx->gameObject().SetActive(true);
        fx->Play();
        // On top of a blast still ringing: restarting the clip would cut the last one's tail.
        if (auto* bang = fx->gameObject().GetComponent<engine::AudioSource>(); bang && bang->clip)
            bang->PlayOneShot(bang->clip);
        // Its light (ExplosionLight) flashes again for every rocket.
        fx->gameObject().SendMessage(engine::MessageId("Flash"), {},
                                     engine::SendMessageOptions::DontRequireReceiver);
    }
    // What is left in the fireball is the blast: the rocket's body is gone, its smoke stays.
    ShowModel(false);
    if (engine::ParticleSystem* trail = mpart_smokeTrail.Get()) {
        trail->transform().SetParent(nullptr, true);
        trail->Stop();
    }
    if (engine::SphereCollider* s = sphere_collider.Get()) s->setEnabled(true);
    if (shakeCamera)
        if (CameraBehaviour* cam = mscript_cameraBehaviour.Get()) cam->CameraShakeEffect();
    Invoke("ResetMissile", returnDelay);
}

void RpgMissileHandler::OnTriggerEnter(engine::Collider& other) {
    // The rocket's own solid collider also passes through trigger volumes in flight; only the
    // blast counts, and only once the rocket has gone off.
    engine::SphereCollider* blast = sphere_collider.Get();
    if (!mb_exploded || !blast || !blast->enabled()) return;
    Blast(other);
}

void RpgMissileHandler::Blast(engine::Collider& other) {
    engine::GameObject& hit = other.gameObject();
    engine::GameObject& root = hit.transform().root().gameObject();
    const bool child = hit.transform().parent() != nullptr;
    // Any part of a soldier reaches the soldier, his own body's collider on his root included;
    // the others by the struck collider's own tag.
    const bool soldier = root.CompareTag(kSoldierRoot);
    const bool drone = hit.CompareTag(kDrone);
    const bool gunner = child && hit.CompareTag(kHelicopterGunner);
    const bool vehicle = !child && hit.CompareTag(kVehicle);
    if (!soldier && !drone && !gunner && !vehicle) return;
    if (!Reaches(transform().position(), other)) {
        engine::Log::Write(
            engine::LogLevel::Debug,
            fmt::format("rocket's blast does not reach '{}': scenery in between", root.name()));
        return;
    }
    if (soldier || (child && drone)) {
        BlastOn(root);
    } else if (gunner) {
        // The helicopter itself goes down with its gunner.
        root.SendMessage(engine::MessageId("DeathAnimation"), {},
                         engine::SendMessageOptions::DontRequireReceiver);
    } else {
        BlastOn(hit);
    }
}

void RpgMissileHandler::Stow() {
    if (engine::BoxCollider* b = box_collider.Get()) b->setEnabled(false);
    engine::Transform& t = transform();
    if (engine::GameObject* tube = mt_RPGparentForRocket.Get())
        t.SetParent(&tube->transform(), true);
    if (engine::GameObject* dummy = mt_dummyRocket.Get()) {
        t.setPosition(dummy->transform().position() + mv_rocketOffset);
        t.setRotation(dummy->transform().rotation());
    }
    if (engine::SphereCollider* s = sphere_collider.Get()) s->setEnabled(false);
    if (engine::ParticleSystem* fx = mpart_explosionEffect.Get()) fx->Stop();
}

void RpgMissileHandler::ShowModel(bool shown) {
    for (engine::MeshRenderer* r : gameObject().GetComponentsInChildren<engine::MeshRenderer>(true))
        r->setEnabled(shown);
}

void RpgMissileHandler::TakeTrailAlong() {
    engine::ParticleSystem* trail = mpart_smokeTrail.Get();
    if (!trail) return;
    engine::Transform& t = trail->transform();
    if (!trailKnown_) {
        // The designer's place for it, behind the rocket, is kept for every later launch.
        trailOffset_ = t.parent() == &transform() ? t.localPosition() : engine::Vec3(0.0f);
        trailKnown_ = true;
    }
    if (t.parent() != &transform()) {
        t.SetParent(&transform(), false);
        t.setLocalPosition(trailOffset_);
        t.setLocalRotation(engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
    if (!trail->gameObject().activeSelf()) trail->gameObject().SetActive(true);
    trail->Stop(true, engine::ParticleStopBehavior::StopEmittingAndClear);
    trail->Play();
}

void RpgMissileHandler::ResetMissile() {
    CancelInvoke("ActivateBoxCollider");
    Stow();
    gameObject().SetActive(false);
}
