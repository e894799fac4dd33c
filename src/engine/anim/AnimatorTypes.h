// Plain types an animator hands out: parameter kinds, state and transition read-outs, IK goals.
// Shared by the controller data, the Animator component and whoever draws the figures.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/runtime/Math.h"

namespace engine {

enum class AnimatorParameterType : uint8_t { Float, Int, Bool, Trigger };
const char* AnimatorParameterTypeName(AnimatorParameterType t);

// How the procedural figure draws a state. Same names and order as the renderer's
// figure poses, so the drawing maps one onto the other by value; anim does not link render.
enum class AnimatorPose : uint8_t {
    Idle,
    Run,
    Crouch,
    Cover,
    AimFire,
    Reload,
    Hit,
    Death,
    Typing,
    Prone,
    ProneReload,
    KneelAim,
    KneelReload
};
inline constexpr int kAnimatorPoseCount = 13;
const char* AnimatorPoseName(AnimatorPose p);
// Exact, case-sensitive names as above; false for anything else.
bool AnimatorPoseFromName(std::string_view name, AnimatorPose& out);

// How a transition condition compares its parameter with the threshold.
enum class AnimatorConditionMode : uint8_t { Greater, Less, Equals, NotEquals, If, IfNot };

// The limbs an IK pass can place. Feet are kept for completeness; the game's
// rigs only set hands and the look-at.
enum class AvatarIKGoal : uint8_t { LeftFoot, RightFoot, LeftHand, RightHand };
inline constexpr int kAvatarIKGoalCount = 4;

// Names are hashed once so per-frame calls compare integers (32-bit FNV-1a).
constexpr int AnimatorHash(std::string_view s) {
    uint32_t h = 2166136261u;
    for (char c : s) {
        h ^= static_cast<uint8_t>(c);
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

// What a layer is playing. `normalizedTime` counts whole loops in its integer
// part (2.25 = a quarter into the third pass) and keeps growing past 1 on a
// clip that does not loop; `phase` is the position within the clip, 0..1.
struct AnimatorStateInfo {
    const std::string* name = nullptr;  // empty info when the layer has no state
    int shortNameHash = 0;              // hash of "State"
    int fullPathHash = 0;               // hash of "Layer.State"
    int tagHash = 0;
    float normalizedTime = 0.0f;
    float phase = 0.0f;
    float length = 0.0f;  // seconds of one pass at speed 1
    float speed = 1.0f;   // the state's own multiplier times its speed parameter
    bool loop = false;
    AnimatorPose pose = AnimatorPose::Idle;  // how the figure draws this state

    bool valid() const { return name != nullptr; }
    // True for the state's own name or its "Layer.State" path.
    bool IsName(std::string_view stateName) const {
        const int h = AnimatorHash(stateName);
        return valid() && (h == shortNameHash || h == fullPathHash);
    }
    bool IsTag(std::string_view tag) const { return valid() && AnimatorHash(tag) == tagHash; }
};

// What the figure drawing needs of one layer: the pose of the playing state, how far into it,
// and the pose being faded in with its share. `seconds` is time spent in the state at its speed
// (for breathing and keystrokes); `phase` is the position within one pass, 0..1.
struct AnimatorPoseSample {
    int layer = -1;  // -1: no controller
    float layerWeight = 0.0f;
    AnimatorPose pose = AnimatorPose::Idle;
    float phase = 0.0f;
    float seconds = 0.0f;
    AnimatorPose nextPose = AnimatorPose::Idle;
    float nextPhase = 0.0f;
    float blend = 0.0f;  // weight of nextPose, 0 when no fade runs
};

// A cross-fade in progress on a layer.
struct AnimatorTransitionInfo {
    bool active = false;
    float normalizedTime = 0.0f;  // progress of the fade, 0..1: the weight of the destination
    float duration = 0.0f;        // seconds
    int destinationHash = 0;      // short name hash of the state being faded in
};

// One limb goal set during the IK pass; weights 0..1 (0: the animation alone).
struct AnimatorIKGoalState {
    Vec3 position{0.0f};
    Quat rotation{1, 0, 0, 0};
    float positionWeight = 0.0f;
    float rotationWeight = 0.0f;
};

// The look-at goal: overall weight and how much the body, head and eyes take of it;
// `clampWeight` limits how far they may turn (0: free, 1: not at all).
struct AnimatorLookAtState {
    Vec3 position{0.0f};
    float weight = 0.0f;
    float bodyWeight = 0.0f;
    float headWeight = 1.0f;
    float eyesWeight = 0.0f;
    float clampWeight = 0.5f;
};

}  // namespace engine
