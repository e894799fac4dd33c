// Turns what an animator is doing into a figure's pose: each layer's state
// pose as one of the procedural poses, cross-fades and upper layers blended
// by their weight, then the IK pass's hand and look-at goals laid on top.
#pragma once

#include <optional>
#include <string_view>

#include "engine/anim/AnimatorTypes.h"
#include "engine/render/HumanoidPose.h"
#include "engine/runtime/Math.h"

namespace engine {
class Animator;
}

namespace engine::view {

// "Idle", "Run", "Crouch", "Cover", "AimFire", "Reload", "Hit", "Death",
// "Typing" and the usual other names of the same moves ("Walk", "Aim",
// "Fire", "Shoot", "Dead", "Die", "Sprint", "Type"...), any letter case.
// Nullopt for a name no pose stands for.
std::optional<render::PoseKind> PoseKindFromName(std::string_view name);

struct PoseRequest {
    render::PoseKind fallback = render::PoseKind::Idle;  // without an animator (or a known state)
    float fallbackPhase = -1.0f;                         // < 0: game time
    float timeSeconds = 0.0f;
    float aimPitchDegrees = 0.0f;
    float aimYawDegrees = 0.0f;
    float recoil = 0.0f;
    render::GunKind gun = render::GunKind::AssaultRifle;
};

// The pose for the animator's layers (null animator: the fallback).
// `primary` receives the kind that dominates, for change detection.
render::HumanoidPose PoseFromAnimator(const Animator* animator, const PoseRequest& request,
                                      render::PoseKind* primary = nullptr);

// Moves the arms so each hand reaches its goal and turns head and chest toward
// the look-at, by the goals' weights. `root` is the figure's root in the
// renderer's space; goal positions are in the game's world space.
void ApplyIK(render::HumanoidPose& pose, const glm::mat4& root, const Animator& animator);

}  // namespace engine::view
