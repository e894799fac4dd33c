// Animator state to procedural pose, and the hand and look-at goals. The
// arms are solved as two-bone chains keeping their current bend plane, so an
// elbow never flips when a goal moves.
#include "engine/view/FigurePoser.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <string>

#include <glm/gtx/quaternion.hpp>

#include "engine/anim/Animator.h"
#include "engine/runtime/Log.h"
#include "engine/view/ViewMath.h"

namespace engine::view {

using render::HumanoidBone;
using render::HumanoidPose;
using render::PoseKind;

namespace {

// Makes humanoid poses from animator layers and bends them toward IK goals. PoseFromAnimator
// samples each playing layer as a procedural pose, blends them in layer order and reports the
// dominant kind; ApplyIK then turns chest and head toward the look-at and solves the arms. The
// bone helpers work in model space, with an identity root, and write back parent-relative
// rotations through TurnBone. Since that changes the joints below, the transforms have to be
// recomputed before the next bone is solved.
std::string Lower(std::string_view s) {
    std::string out(s);
    // The unsigned char cast matters: std::tolower is undefined for negative values other than
    // EOF.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

struct Alias {
    const char* name;
    PoseKind kind;
};
// Names must be lower case without spaces, underscores or dashes, because PoseKindFromName strips
// its input to that form before comparing. The array size must match the entry count: a missing
// entry would leave a null name to compare with.
constexpr std::array<Alias, 33> kAliases = {{
    {"idle", PoseKind::Idle},
    {"stand", PoseKind::Idle},
    {"standing", PoseKind::Idle},
    {"run", PoseKind::Run},
    {"walk", PoseKind::Run},
    {"sprint", PoseKind::Run},
    {"move", PoseKind::Run},
    {"crouch", PoseKind::Crouch},
    {"crouching", PoseKind::Crouch},
    {"cover", PoseKind::Cover},
    {"incover", PoseKind::Cover},
    {"takecover", PoseKind::Cover},
    {"aimfire", PoseKind::AimFire},
    {"aim", PoseKind::AimFire},
    {"fire", PoseKind::AimFire},
    {"shoot", PoseKind::AimFire},
    {"shooting", PoseKind::AimFire},
    {"reload", PoseKind::Reload},
    {"reloading", PoseKind::Reload},
    {"hit", PoseKind::Hit},
    {"hurt", PoseKind::Hit},
    {"death", PoseKind::Death},
    {"dead", PoseKind::Death},
    {"die", PoseKind::Death},
    {"typing", PoseKind::Typing},
    {"type", PoseKind::Typing},
    {"keyboard", PoseKind::Typing},
    {"prone", PoseKind::Prone},
    {"lying", PoseKind::Prone},
    {"pronereload", PoseKind::ProneReload},
    {"kneelaim", PoseKind::KneelAim},
    {"kneel", PoseKind::KneelAim},
    {"kneelreload", PoseKind::KneelReload},
}};

bool IsOneShot(PoseKind k) {
    return k == PoseKind::Reload || k == PoseKind::ProneReload || k == PoseKind::KneelReload ||
           k == PoseKind::Hit || k == PoseKind::Death;
}

render::PoseParams Params(PoseKind kind, float phase, const PoseRequest& r) {
    render::PoseParams p;
    p.kind = kind;
    p.phase = phase;
    p.aimPitchDegrees = r.aimPitchDegrees;
    p.aimYawDegrees = r.aimYawDegrees;
    p.recoil = r.recoil;
    p.gun = r.gun;
    return p;
}

// Casts by number, so both enumerations must keep the same order. Adding an animator pose trips
// the count check, a reminder to extend PoseKind at the same place.
PoseKind ToPoseKind(AnimatorPose p) {
    static_assert(
        kAnimatorPoseCount == 13 &&
            static_cast<int>(AnimatorPose::Typing) == static_cast<int>(PoseKind::Typing) &&
            static_cast<int>(AnimatorPose::KneelReload) == static_cast<int>(PoseKind::KneelReload),
        "animator poses and figure poses share names and order");
    return static_cast<PoseKind>(p);
}

// Run and the one-shot moves are sampled by the state's phase; the other poses take elapsed
// seconds as their phase.
float SamplePhase(PoseKind kind, float phase, float seconds) {
    if (kind == PoseKind::Run || IsOneShot(kind)) return phase;
    return seconds;
}

// Shortest rotation from `a` to `b`. glm::rotation needs unit vectors, so a near-zero input gives
// the identity instead of a division by zero.
glm::quat FromTo(glm::vec3 a, glm::vec3 b) {
    const float la = glm::length(a), lb = glm::length(b);
    if (la < 1e-6f || lb < 1e-6f) return glm::quat(1, 0, 0, 0);
    return glm::rotation(a / la, b / lb);
}

glm::vec3 Joint(const render::BoneTransforms& m, HumanoidBone b) {
    return glm::vec3(m[render::BoneIndex(b)][3]);
}
glm::quat Rot(const render::BoneTransforms& m, HumanoidBone b) {
    return glm::normalize(glm::quat_cast(glm::mat3(m[render::BoneIndex(b)])));
}

// Turns `bone` in model space by `delta` (model-space rotation about its joint).
void TurnBone(HumanoidPose& pose, const render::BoneTransforms& model, HumanoidBone bone,
              const glm::quat& delta) {
    const int parent = render::HumanoidSkeleton::Info(bone).parent;
    const glm::quat pr =
        parent < 0 ? glm::quat(1, 0, 0, 0) : Rot(model, static_cast<HumanoidBone>(parent));
    // The delta is applied on the left because it is in model space; removing the parent's
    // rotation then gives the local one. `model` must match the current pose, or a stale parent
    // rotation would be baked in.
    const glm::quat world = delta * Rot(model, bone);
    pose.Local(bone) = glm::normalize(glm::inverse(pr) * world);
}

void ReachArm(HumanoidPose& pose, HumanoidBone upper, HumanoidBone lower, HumanoidBone hand,
              glm::vec3 goal, float weight) {
    if (weight <= 0.0f) return;
    render::BoneTransforms m = pose.ToWorld(glm::mat4(1.0f));
    const glm::vec3 s = Joint(m, upper), e = Joint(m, lower), h = Joint(m, hand);
    // A partial weight moves the target, not the joint angles: at 0.5 the hand aims for the
    // midpoint between where it is and the goal.
    const glm::vec3 target = glm::mix(h, goal, std::clamp(weight, 0.0f, 1.0f));
    const float a = glm::length(e - s), b = glm::length(h - e);
    glm::vec3 toT = target - s;
    float d = glm::length(toT);
    if (a < 1e-4f || b < 1e-4f) return;
    const glm::vec3 dir = d > 1e-5f ? toT / d : glm::vec3(0, -1, 0);
    // Keeps the distance within what the two bones can span, so the triangle below exists. With
    // bones of 0.30 and 0.25, a goal 0.8 away becomes 0.5499: the arm points at it, almost
    // straight.
    d = std::clamp(d, std::abs(a - b) + 1e-3f, a + b - 1e-4f);
    // The part of the upper arm square to the target direction gives the side the elbow already
    // bends to.
    glm::vec3 bend = (e - s) - dir * glm::dot(e - s, dir);
    // An upper arm lying along the target direction has no bend side, so down and slightly back
    // (+Z) is used.
    if (glm::dot(bend, bend) < 1e-8f)
        bend = glm::vec3(0, -1, 0.3f) - dir * glm::dot(glm::vec3(0, -1, 0.3f), dir);
    bend = glm::normalize(bend);
    // Law of cosines for the angle at the shoulder. With a = 0.30, b = 0.25, d = 0.40 it gives
    // 0.1875 / 0.24 = 0.78, putting the elbow about 0.23 along `dir` and 0.19 out along `bend`.
    const float cosA = std::clamp((a * a + d * d - b * b) / (2.0f * a * d), -1.0f, 1.0f);
    const glm::vec3 elbow = s + a * (cosA * dir + std::sqrt(1.0f - cosA * cosA) * bend);
    TurnBone(pose, m, upper, FromTo(e - s, elbow - s));
    // Turning the upper arm carried the forearm along, so its joints are read again before aiming
    // it at the clamped target.
    m = pose.ToWorld(glm::mat4(1.0f));
    const glm::vec3 e2 = Joint(m, lower), h2 = Joint(m, hand);
    TurnBone(pose, m, lower, FromTo(h2 - e2, s + dir * d - e2));
}

// Turns `bone` so the figure's forward (-Z in its frame) swings toward `target` by `share`.
void LookBone(HumanoidPose& pose, HumanoidBone bone, glm::vec3 target, float share,
              float maxDegrees) {
    if (share <= 0.0f) return;
    const render::BoneTransforms m = pose.ToWorld(glm::mat4(1.0f));
    const glm::vec3 from = Joint(m, bone);
    const glm::vec3 fwd = Rot(m, bone) * glm::vec3(0, 0, -1);
    const glm::vec3 want = target - from;
    if (glm::dot(want, want) < 1e-6f) return;
    glm::quat delta = FromTo(fwd, want);
    const float angle = glm::angle(delta);
    const float limit = glm::radians(maxDegrees);
    float t = std::clamp(share, 0.0f, 1.0f);
    // The cap applies to the turn after `share`: a target 120 degrees off with share 1 and a limit
    // of 90 gets t = 0.75, while share 0.5 turns 60 degrees and stays uncapped.
    if (angle * t > limit && angle > 1e-5f) t = limit / angle;
    delta = glm::slerp(glm::quat(1, 0, 0, 0), delta, t);
    TurnBone(pose, m, bone, delta);
}

}  // namespace

std::optional<PoseKind> PoseKindFromName(std::string_view name) {
    std::string key = Lower(name);
    // "Take Cover", "take_cover" and "Take-Cover" all become "takecover".
    std::erase_if(key, [](char c) { return c == ' ' || c == '_' || c == '-'; });
    for (const Alias& a : kAliases)
        if (key == a.name) return a.kind;
    return std::nullopt;
}

HumanoidPose PoseFromAnimator(const Animator* animator, const PoseRequest& r, PoseKind* primary) {
    const float fallbackPhase = r.fallbackPhase >= 0.0f ? r.fallbackPhase : r.timeSeconds;
    // The figure's own pose stands under the layers; a base layer replaces it whole, so it is
    // only made when no base layer is playing.
    HumanoidPose pose;
    bool posed = false;
    auto fallback = [&] {
        if (!posed) pose = HumanoidPose::Make(Params(r.fallback, fallbackPhase, r));
        posed = true;
    };
    PoseKind dominant = r.fallback;
    if (animator && animator->hasController()) {
        // The base layer, then each upper layer with weight laid over it by that weight.
        for (int layer = 0; layer < animator->layerCount(); ++layer) {
            const AnimatorPoseSample s = animator->GetPoseSample(layer);
            const float weight = layer == 0 ? 1.0f : s.layerWeight;
            // A negative layer marks a sample with nothing to show. The base layer's own weight is
            // ignored; it counts as 1.
            if (s.layer < 0 || weight <= 0.0f) continue;
            const PoseKind kind = ToPoseKind(s.pose);
            HumanoidPose lp =
                HumanoidPose::Make(Params(kind, SamplePhase(kind, s.phase, s.seconds), r));
            PoseKind shown = kind;
            if (s.blend > 0.0f) {
                const PoseKind next = ToPoseKind(s.nextPose);
                // The state fading in has just begun: its time is about the fade's.
                const HumanoidPose np =
                    HumanoidPose::Make(Params(next, SamplePhase(next, s.nextPhase, s.seconds), r));
                lp = HumanoidPose::Blend(lp, np, s.blend);
                if (s.blend >= 0.5f) shown = next;
            }
            if (layer == 0) {
                pose = lp;
                posed = true;
            } else {
                // An upper layer needs something beneath it, so the fallback is made here if the
                // base layer gave no pose.
                fallback();
                pose = HumanoidPose::Blend(pose, lp, weight);
            }
            // Later layers override earlier ones once they weigh at least half. BuildDraw compares
            // this kind with the last frame's to decide on a fade.
            if (layer == 0 || weight >= 0.5f) dominant = shown;
        }
    }
    fallback();
    if (primary) *primary = dominant;
    return pose;
}

void ApplyIK(HumanoidPose& pose, const glm::mat4& root, const Animator& animator) {
    if (animator.ikPassCount() == 0) return;
    // The inverse root removes the figure's position, facing and scale, so goals land in the same
    // space as the joints. They go through ToRender first because `root` is in the renderer's
    // space.
    const glm::mat4 toModel = glm::inverse(root);
    auto model = [&](const Vec3& worldGame) {
        return glm::vec3(toModel * glm::vec4(ToRender(worldGame), 1.0f));
    };

    // Look first: the arms then reach from wherever the chest ended up.
    const AnimatorLookAtState& look = animator.GetLookAt();
    if (look.weight > 0.0f) {
        const glm::vec3 target = model(look.position);
        // clampWeight 0 allows 90 degrees, 0.5 allows 47.5 and 1 leaves 5.
        const float maxTurn = 85.0f * (1.0f - std::clamp(look.clampWeight, 0.0f, 1.0f)) + 5.0f;
        LookBone(pose, HumanoidBone::Chest, target, look.weight * look.bodyWeight * 0.5f,
                 maxTurn * 0.5f);
        // LookBone rereads the pose, so the head only has to cover what the chest's turn left
        // over.
        LookBone(pose, HumanoidBone::Head, target, look.weight * look.headWeight, maxTurn);
    }
    const AnimatorIKGoalState& left = animator.GetIKGoal(AvatarIKGoal::LeftHand);
    const AnimatorIKGoalState& right = animator.GetIKGoal(AvatarIKGoal::RightHand);
    if (right.positionWeight > 0.0f)
        ReachArm(pose, HumanoidBone::UpperArmR, HumanoidBone::LowerArmR, HumanoidBone::HandR,
                 model(right.position), right.positionWeight);
    if (left.positionWeight > 0.0f)
        ReachArm(pose, HumanoidBone::UpperArmL, HumanoidBone::LowerArmL, HumanoidBone::HandL,
                 model(left.position), left.positionWeight);
}

}  // namespace engine::view
