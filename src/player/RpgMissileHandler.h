// The launcher's rocket: leaves the tube on the shot, homes on the aim point for a moment,
// flies straight trailing smoke, explodes on its first contact or after three seconds, blasts
// what is around it and in its open sight, and goes back into the tube.
#pragma once

#include <span>
#include <string_view>

#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Physics.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/GameObject.h"

class CameraBehaviour;

class RpgMissileHandler : public engine::Component {
    HC_COMPONENT(RpgMissileHandler, engine::Component)
public:
    static constexpr float kFlightSeconds = 3.0f;  // [Units: s] before it detonates by itself
    static constexpr float kHomingSeconds = 0.12f;
    static constexpr float kHomingRate = 250.0f;
    static constexpr float kSpeed = 30.0f;  // [Units: m/s]
    static constexpr float kColliderDelay = 0.05f;
    static constexpr float kReturnAfterContact = 0.25f;
    static constexpr float kReturnAfterTimer = 0.5f;

    engine::Handle<engine::ParticleSystem> mpart_explosionEffect;
    engine::Handle<CameraBehaviour> mscript_cameraBehaviour;
    engine::Handle<engine::GameObject> mt_RPGparentForRocket;
    engine::Handle<engine::GameObject> mt_dummyRocket;
    engine::Vec3 mv_rocketOffset{0.0f};
    engine::Handle<engine::BoxCollider> box_collider;
    engine::Handle<engine::SphereCollider> sphere_collider;
    bool mb_exploded = false;
    float mf_Timer = 0.0f;
    engine::Vec3 mv_targetPosition{0.0f};
    // The smoke behind the rocket in flight (optional). It is left in the air where the rocket
    // went off, so the last of it drifts away, and taken along again at the next launch.
    engine::Handle<engine::ParticleSystem> mpart_smokeTrail;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider& other) override;

    void ShootTarget(engine::Vec3 targetPoint);
    void ActivateBoxCollider();
    void ResetMissile();

    // Whether the rocket is out of the tube.
    bool Detached() const;
    // The tags the blast acts on ("AI" is a soldier's root, the others are struck colliders).
    static std::span<const std::string_view> BlastTags();
    // Whether the blast from `centre` reaches `target`: some part of it (its middle, its top or
    // its nearest point) is in open sight, with no scenery in between. Things that move (people,
    // vehicles, debris: anything with a body) never shelter what stands behind them.
    static bool Reaches(const engine::Vec3& centre, const engine::Collider& target);

private:
    void FindColliders();
    // A solid collider within this frame's `step` ahead sets the rocket off there.
    bool ContactAhead(float step);
    void Explode(float returnDelay, bool shakeCamera);
    void Stow();
    void Blast(engine::Collider& other);
    void ShowModel(bool shown);
    void TakeTrailAlong();
    engine::Vec3 trailOffset_{0.0f};  // where the trail rides, in the rocket's space
    bool trailKnown_ = false;
};
