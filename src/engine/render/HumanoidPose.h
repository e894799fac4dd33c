// Procedural poses for the standard figure: idle, run, crouch, cover, aim,
// reload, hit, death, typing, and the rifleman's prone and kneeling shots and
// reloads, blendable into each other.
#pragma once

#include <array>
#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/render/HumanoidSkeleton.h"
#include "engine/render/RenderTypes.h"

namespace engine::render {

enum class PoseKind : std::uint8_t {
    Idle,
    Run,
    Crouch,
    Cover,
    AimFire,
    Reload,
    Hit,
    Death,
    Typing,
    Prone,        // flat on the belly, up on the elbows, the gun shouldered along the aim
    ProneReload,  // the same, working a fresh magazine into the gun
    KneelAim,     // down on the right knee, the gun shouldered along the aim
    KneelReload   // the same, reloading
};

struct PoseParams {
    PoseKind kind = PoseKind::Idle;
    // Run: position in the stride cycle (wraps at 1). Reload, ProneReload,
    // KneelReload, Hit, Death: progress 0..1 through the move. Idle, Typing,
    // AimFire, Cover, Crouch, Prone, KneelAim: time in seconds, for breathing
    // and keystrokes.
    float phase = 0.0f;
    // AimFire, Prone, KneelAim: up is positive [Limit: -60..60; prone -20..25]
    float aimPitchDegrees = 0.0f;
    // AimFire, Prone, KneelAim: left is positive, relative to the body [Limit: -60..60; prone
    // -30..30]
    float aimYawDegrees = 0.0f;
    // AimFire, Prone, KneelAim: kick of the last shot, 1 right after it, fading to 0
    float recoil = 0.0f;
    GunKind gun = GunKind::AssaultRifle;  // what the hands hold; None leaves them free
};

// A pose is one local rotation per bone (relative to its parent, in the
// rest-aligned frames of HumanoidSkeleton) plus how far the pelvis has moved
// from its rest place. Poses blend by spherical interpolation, so a state
// change can cross-fade over a few frames.
class HumanoidPose {
public:
    HumanoidPose();  // the rest pose

    static HumanoidPose Make(const PoseParams& params);
    static HumanoidPose Blend(const HumanoidPose& a, const HumanoidPose& b, float t);

    // Bone world transforms for a figure whose root (ground point between
    // the feet, facing -Z) is `root`. The root may carry a uniform scale.
    BoneTransforms ToWorld(const glm::mat4& root) const;

    glm::quat& Local(HumanoidBone b) { return local_[BoneIndex(b)]; }
    const glm::quat& Local(HumanoidBone b) const { return local_[BoneIndex(b)]; }
    glm::vec3& PelvisOffset() { return pelvisOffset_; }
    const glm::vec3& PelvisOffset() const { return pelvisOffset_; }

private:
    std::array<glm::quat, kHumanoidBoneCount> local_;
    glm::vec3 pelvisOffset_{0.0f};
};

}  // namespace engine::render
