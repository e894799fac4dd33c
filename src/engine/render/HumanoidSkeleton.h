// The standard humanoid skeleton every character figure is drawn from: its
// bones, their parents and the rest-pose proportions of a 1.8 m soldier.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace engine::render {

// Left and right are the character's own. A figure faces -Z with +Y up, so
// its right hand is on +X.
enum class HumanoidBone : std::uint8_t {
    Pelvis,
    Spine,
    Chest,
    Neck,
    Head,
    UpperArmL,
    LowerArmL,
    HandL,
    UpperArmR,
    LowerArmR,
    HandR,
    UpperLegL,
    LowerLegL,
    FootL,
    UpperLegR,
    LowerLegR,
    FootR,
};
inline constexpr std::size_t kHumanoidBoneCount = 17;

constexpr std::size_t BoneIndex(HumanoidBone b) {
    return static_cast<std::size_t>(b);
}

// World transform of every bone: its joint's position and orientation (no
// scale). In the rest pose every bone frame is aligned with the figure's
// root, so a bone's rotation reads the same way for every limb.
using BoneTransforms = std::array<glm::mat4, kHumanoidBoneCount>;

// Rest-pose facts about one bone, in the figure's root frame (origin on the
// ground between the feet).
struct BoneInfo {
    std::string_view name;
    int parent;         // index of the parent bone, -1 for the pelvis
    glm::vec3 joint;    // rest position of the joint [Units: m]
    glm::vec3 segment;  // from the joint to the far end of the bone in rest pose [Units: m]
};

class HumanoidSkeleton {
public:
    static const BoneInfo& Info(HumanoidBone b);
    static const BoneInfo& Info(std::size_t index);
    // The rest pose placed at `root` (for tests and for figures nobody animates).
    static BoneTransforms RestPose(const glm::mat4& root);
};

}  // namespace engine::render
