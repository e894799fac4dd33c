// Proportions of the standard figure. Arms hang straight down in the rest
// pose; every pose and shape is authored against these numbers.
#include "engine/render/HumanoidSkeleton.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine::render {
namespace {

// Holds the rest-pose table of the figure and answers lookups from it. Joints are stored in the
// root frame rather than relative to the parent, so a bone can be placed without walking up its
// chain. The table is constant, so lookups and rest poses need no setup and can be made in any
// order.
constexpr int P(HumanoidBone b) {
    return static_cast<int>(b);
}

const std::array<BoneInfo, kHumanoidBoneCount> kBones = {{
    {"Pelvis", -1, {0.0f, 0.95f, 0.0f}, {0.0f, 0.10f, 0.0f}},
    {"Spine", P(HumanoidBone::Pelvis), {0.0f, 1.05f, 0.0f}, {0.0f, 0.20f, 0.0f}},
    {"Chest", P(HumanoidBone::Spine), {0.0f, 1.25f, 0.0f}, {0.0f, 0.25f, 0.0f}},
    {"Neck", P(HumanoidBone::Chest), {0.0f, 1.50f, 0.0f}, {0.0f, 0.07f, 0.0f}},
    {"Head", P(HumanoidBone::Neck), {0.0f, 1.57f, 0.0f}, {0.0f, 0.23f, 0.0f}},
    {"UpperArmL", P(HumanoidBone::Chest), {-0.23f, 1.45f, 0.0f}, {0.0f, -0.29f, 0.0f}},
    {"LowerArmL", P(HumanoidBone::UpperArmL), {-0.23f, 1.16f, 0.0f}, {0.0f, -0.26f, 0.0f}},
    {"HandL", P(HumanoidBone::LowerArmL), {-0.23f, 0.90f, 0.0f}, {0.0f, -0.10f, 0.0f}},
    {"UpperArmR", P(HumanoidBone::Chest), {0.23f, 1.45f, 0.0f}, {0.0f, -0.29f, 0.0f}},
    {"LowerArmR", P(HumanoidBone::UpperArmR), {0.23f, 1.16f, 0.0f}, {0.0f, -0.26f, 0.0f}},
    {"HandR", P(HumanoidBone::LowerArmR), {0.23f, 0.90f, 0.0f}, {0.0f, -0.10f, 0.0f}},
    {"UpperLegL", P(HumanoidBone::Pelvis), {-0.10f, 0.90f, 0.0f}, {0.0f, -0.43f, 0.0f}},
    {"LowerLegL", P(HumanoidBone::UpperLegL), {-0.10f, 0.47f, 0.0f}, {0.0f, -0.40f, 0.0f}},
    {"FootL", P(HumanoidBone::LowerLegL), {-0.10f, 0.07f, 0.0f}, {0.0f, -0.02f, -0.18f}},
    {"UpperLegR", P(HumanoidBone::Pelvis), {0.10f, 0.90f, 0.0f}, {0.0f, -0.43f, 0.0f}},
    {"LowerLegR", P(HumanoidBone::UpperLegR), {0.10f, 0.47f, 0.0f}, {0.0f, -0.40f, 0.0f}},
    {"FootR", P(HumanoidBone::LowerLegR), {0.10f, 0.07f, 0.0f}, {0.0f, -0.02f, -0.18f}},
}};

}  // namespace

const BoneInfo& HumanoidSkeleton::Info(HumanoidBone b) {
    return kBones[BoneIndex(b)];
}

// An index past the end yields the pelvis row instead of reading outside the table.
const BoneInfo& HumanoidSkeleton::Info(std::size_t index) {
    return kBones[index < kHumanoidBoneCount ? index : 0];
}

BoneTransforms HumanoidSkeleton::RestPose(const glm::mat4& root) {
    BoneTransforms out{};
    // Multiplies root by the joint offset, so a move, turn or scale in root carries over: with
    // root shifted 2 along X, the head joint lands at (2, 1.57, 0).
    for (std::size_t i = 0; i < kHumanoidBoneCount; ++i)
        out[i] = glm::translate(root, kBones[i].joint);
    return out;
}

}  // namespace engine::render
