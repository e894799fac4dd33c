// Poses are built the way an animator would key them: the pelvis and spine
// by angles, feet and hands by where they should be (two-bone IK), so a gun
// always sits in both hands whatever the torso does.
#include "engine/render/HumanoidPose.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/GunModel.h"

namespace engine::render {
namespace {

using B = HumanoidBone;
// Turns a pose kind, a phase and an aim into local bone rotations plus a pelvis offset, which
// ToWorld chains into matrices. Make picks a pose function, and that function works through a
// PoseBuilder, which answers where joints are now and solves limbs to reach a point. The order
// inside a pose matters: pelvis offset first, then torso, then legs and arms, because limb targets
// are solved against the torso as it stands at that moment. Death is the exception that blends
// finished poses and then lifts the result off the ground. The figure faces -Z with its left side
// towards -X.
constexpr float kPi = std::numbers::pi_v<float>;

// Signs used throughout: positive x swings a hanging limb forward, tips the upright spine back and
// raises a gun's muzzle; positive y turns to the figure's left; positive z swings a hanging limb
// towards +X, the figure's right.
glm::quat Euler(float xDeg, float yDeg = 0.0f, float zDeg = 0.0f) {
    // Yaw, then pitch, then roll: a limb keeps its swing plane when it turns.
    return glm::angleAxis(glm::radians(yDeg), glm::vec3(0, 1, 0)) *
           glm::angleAxis(glm::radians(xDeg), glm::vec3(1, 0, 0)) *
           glm::angleAxis(glm::radians(zDeg), glm::vec3(0, 0, 1));
}

// The clamp lets callers pass progress from outside the range: Run passes (s - 0.6) / 0.4, which
// is negative until s reaches 0.6 and so gives 0. Inside, 0.25 becomes about 0.16 and 0.5 stays
// 0.5.
float Smoothstep(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// Model-space (root frame) joint transforms, rebuilt from the local rotations on demand.
class PoseBuilder {
public:
    // Keeps a reference, so the pose must outlive the builder.
    explicit PoseBuilder(HumanoidPose& pose) : pose_(pose) {}

    glm::mat4 Model(B bone) {
        SolveTo(BoneIndex(bone));
        return model_[BoneIndex(bone)];
    }
    glm::vec3 Joint(B bone) { return glm::vec3(Model(bone)[3]); }
    glm::quat Rotation(B bone) { return glm::quat_cast(glm::mat3(Model(bone))); }

    // Where `bone`'s joint will be given its parent's current pose.
    glm::vec3 JointFromParent(B bone) {
        // Needs a bone that has a parent; the pelvis must not be passed, as its parent index is
        // negative.
        const BoneInfo& info = HumanoidSkeleton::Info(bone);
        const BoneInfo& parent = HumanoidSkeleton::Info(static_cast<std::size_t>(info.parent));
        const glm::mat4 pm = Model(static_cast<B>(info.parent));
        // The bone's own rotation plays no part here, so TwoBone can find a shoulder or hip before
        // it has turned the upper bone.
        return glm::vec3(pm * glm::vec4(info.joint - parent.joint, 1.0f));
    }

    void Set(B bone, glm::quat q) {
        pose_.Local(bone) = q;
        solved_ = std::min(solved_, BoneIndex(bone));
    }

    // Sets `bone`'s local rotation so that its model-space rotation becomes `world`.
    void SetModelRotation(B bone, glm::quat world) {
        // Works from the parent's rotation at this moment: with the parent yawed 30 degrees and 50
        // wanted, the local yaw becomes 20. If the parent is turned later, this bone turns with
        // it, so parents have to be finished first.
        const int parent = HumanoidSkeleton::Info(bone).parent;
        const glm::quat pr = parent < 0 ? glm::quat(1, 0, 0, 0) : Rotation(static_cast<B>(parent));
        Set(bone, glm::normalize(glm::inverse(pr) * world));
    }

    // Two-bone IK: puts the far joint of upper+lower at `target` with the
    // middle joint bending towards `pole`. `hingeSign` orders the hinge axis
    // so a leg's knee and an arm's elbow both come out untwisted.
    void TwoBone(B upper, B lower, glm::vec3 target, glm::vec3 pole, float hingeSign) {
        const glm::vec3 s = JointFromParent(upper);
        // Only the lengths of the segments are used; their direction is taken to be the bone's own
        // -Y.
        const float a = glm::length(HumanoidSkeleton::Info(upper).segment);
        const float b = glm::length(HumanoidSkeleton::Info(lower).segment);
        glm::vec3 toT = target - s;
        float d = glm::length(toT);
        // A target right on the joint has no direction, so the limb is pointed straight down
        // instead of dividing by zero.
        const glm::vec3 dir = d > 1e-5f ? toT / d : glm::vec3(0, -1, 0);
        // Keeps the triangle solvable. A target beyond reach leaves the limb almost straight and
        // pointing at it, and one too close leaves it tightly folded; in both cases the tip does
        // not get to the target.
        d = std::clamp(d, std::abs(a - b) + 1e-3f, a + b - 1e-4f);
        // Removes the part of the pole that runs along the limb. What remains is normalised below,
        // so callers may pass poles of any length.
        glm::vec3 perp = pole - dir * glm::dot(pole, dir);
        // The pole lies along the limb and gives no bend direction. Crossing with X yields some
        // perpendicular, and Z takes over when the limb itself runs along X.
        if (glm::dot(perp, perp) < 1e-8f) {
            perp = glm::cross(dir, glm::vec3(1, 0, 0));
            if (glm::dot(perp, perp) < 1e-8f) perp = glm::cross(dir, glm::vec3(0, 0, 1));
        }
        perp = glm::normalize(perp);
        // Law of cosines for the angle at the upper joint. With a 0.3, b 0.4 and d 0.5, cosA is
        // 0.6 and sinA 0.8, so the middle joint lies 0.18 along the line and 0.24 towards the
        // pole, which is 0.4 from the tip.
        const float cosA = std::clamp((a * a + d * d - b * b) / (2.0f * a * d), -1.0f, 1.0f);
        const float sinA = std::sqrt(std::max(0.0f, 1.0f - cosA * cosA));
        const glm::vec3 elbow = s + a * (cosA * dir + sinA * perp);
        const glm::vec3 tip = s + dir * d;
        // A hanging leg bending forward gives a cross product of +X, a hanging arm bending back
        // gives -X. The sign of 1 for legs and -1 for arms brings both to +X, the bone's own X
        // axis at rest; the wrong sign would turn the limb half round about its length.
        const glm::vec3 hinge = glm::normalize(glm::cross(dir, perp)) * hingeSign;
        // Y is the reverse of the limb direction because bones hang along their -Y. The upper bone
        // goes first, since the lower one's local rotation is worked out from it.
        SetModelRotation(upper, Basis(hinge, -glm::normalize(elbow - s)));
        SetModelRotation(lower, Basis(hinge, -glm::normalize(tip - elbow)));
    }

private:
    // A rotation whose X axis is (close to) `x` and whose Y axis is `y`.
    static glm::quat Basis(glm::vec3 x, glm::vec3 y) {
        // Y is kept exactly and X gives way, so the bone's direction stays true even if the hinge
        // is slightly off. X must not be parallel to Y. Taking Z as X cross Y keeps the basis
        // right-handed, which quat_cast relies on.
        y = glm::normalize(y);
        x = glm::normalize(x - y * glm::dot(x, y));
        const glm::vec3 z = glm::cross(x, y);
        return glm::quat_cast(glm::mat3(x, y, z));
    }

    // Bones come parents first, so a change to one bone leaves every bone before it as it was:
    // only the bones from the first changed one up to the one asked for are composed again.
    void SolveTo(std::size_t last) {
        if (pose_.PelvisOffset() != solvedPelvis_) solved_ = 0;
        for (std::size_t i = solved_; i <= last; ++i) {
            const BoneInfo& info = HumanoidSkeleton::Info(i);
            glm::mat4 r = glm::mat4_cast(pose_.Local(static_cast<B>(i)));
            if (info.parent < 0) {
                r[3] = glm::vec4(info.joint + pose_.PelvisOffset(), 1.0f);
                model_[i] = r;
            } else {
                const auto p = static_cast<std::size_t>(info.parent);
                r[3] = glm::vec4(info.joint - HumanoidSkeleton::Info(p).joint, 1.0f);
                model_[i] = model_[p] * r;
            }
        }
        solved_ = std::max(solved_, last + 1);
        solvedPelvis_ = pose_.PelvisOffset();
    }

    HumanoidPose& pose_;
    std::array<glm::mat4, kHumanoidBoneCount> model_{};
    std::size_t solved_ = 0;  // bones [0, solved_) are composed from the current pose
    glm::vec3 solvedPelvis_{0.0f};
};

// --- legs and arms -----------------------------------------------------------

// Ankle targets are model-space; `footPitch` tilts the sole (negative: toes down).
void PlaceLeg(PoseBuilder& pb, bool left, glm::vec3 ankle, glm::vec3 kneeDir,
              float footPitch = 0.0f) {
    const B upper = left ? B::UpperLegL : B::UpperLegR;
    const B lower = left ? B::LowerLegL : B::LowerLegR;
    const B foot = left ? B::FootL : B::FootR;
    pb.TwoBone(upper, lower, ankle, kneeDir, 1.0f);
    // Set in model space after the leg is solved, so the sole keeps its tilt whatever angle the
    // shin has. The yaw of 6 degrees turns the toes outwards on both sides.
    pb.SetModelRotation(foot, Euler(footPitch, left ? 6.0f : -6.0f));
}

// Leaves the hand's rotation alone. Callers that need a certain hand angle set it afterwards, when
// the forearm is final.
void PlaceArm(PoseBuilder& pb, bool left, glm::vec3 wrist, glm::vec3 elbowDir) {
    pb.TwoBone(left ? B::UpperArmL : B::UpperArmR, left ? B::LowerArmL : B::LowerArmR, wrist,
               elbowDir, -1.0f);
}

// Arms hanging or swinging by angles, for empty hands.
void SwingArms(PoseBuilder& pb, float swingL, float swingR, float elbow, float spread) {
    // The spread has opposite signs because outwards is -X for the left arm and +X for the right.
    pb.Set(B::UpperArmL, Euler(swingL, 0.0f, -spread));
    pb.Set(B::LowerArmL, Euler(elbow));
    pb.Set(B::UpperArmR, Euler(swingR, 0.0f, spread));
    pb.Set(B::LowerArmR, Euler(elbow));
    pb.Set(B::HandL, Euler(5.0f));
    pb.Set(B::HandR, Euler(5.0f));
}

// Where the elbows point (model space). Without it they drop below the chest, as a standing
// or kneeling figure holds them; a figure lying on its belly props them on the ground.
struct ElbowPoles {
    glm::vec3 right{0.0f}, left{0.0f};
};

// Puts the gun's frame at `gun` (model space): right hand on the grip, left
// hand on the foregrip (or at `leftOverride` when given, e.g. reloading).
void HoldGun(PoseBuilder& pb, GunKind kind, glm::mat4 gun, const glm::vec3* leftOverride = nullptr,
             const ElbowPoles* poles = nullptr) {
    const GunGeometry& geo = GunModel::Get(kind);
    // A carry position the arms cannot reach is pulled in towards the
    // shoulders, so both hands always stay on the gun.
    const float armReach = glm::length(HumanoidSkeleton::Info(B::UpperArmL).segment) +
                           glm::length(HumanoidSkeleton::Info(B::LowerArmL).segment) + 0.04f;
    for (int pass = 0; pass < 3; ++pass) {
        const glm::vec3 shoulderL = pb.JointFromParent(B::UpperArmL),
                        shoulderR = pb.JointFromParent(B::UpperArmR);
        const glm::vec3 fore =
            leftOverride ? *leftOverride : glm::vec3(gun * glm::vec4(geo.foregrip, 1.0f));
        const glm::vec3 grip = glm::vec3(gun * glm::vec4(glm::vec3(0.0f, 0.0f, 0.0f), 1.0f));
        glm::vec3 shift(0.0f);
        if (!leftOverride && glm::length(fore - shoulderL) > armReach)
            shift += glm::normalize(shoulderL - fore) * (glm::length(fore - shoulderL) - armReach);
        if (glm::length(grip - shoulderR) > armReach)
            shift += glm::normalize(shoulderR - grip) * (glm::length(grip - shoulderR) - armReach);
        if (glm::dot(shift, shift) < 1e-8f) break;
        gun = glm::translate(glm::mat4(1.0f), shift) * gun;
    }
    const glm::mat4 hand = gun * glm::inverse(GunModel::HandToGun());
    const glm::vec3 right = pb.Rotation(B::Chest) * glm::vec3(1, 0, 0);
    const glm::vec3 down = pb.Rotation(B::Chest) * glm::vec3(0, -1, 0);
    const glm::vec3 back = pb.Rotation(B::Chest) * glm::vec3(0, 0, 1);
    PlaceArm(pb, false, glm::vec3(hand[3]),
             poles ? poles->right : glm::normalize(down + right * 0.8f + back * 0.3f));
    pb.SetModelRotation(B::HandR, glm::quat_cast(glm::mat3(hand)));

    const glm::vec3 gunDown = glm::mat3(gun) * glm::vec3(0, -1, 0);
    glm::vec3 grip = leftOverride
                         ? *leftOverride
                         : glm::vec3(gun * glm::vec4(geo.foregrip, 1.0f)) + gunDown * 0.03f;
    const glm::vec3 leftPole = poles ? poles->left : glm::normalize(down - right * 0.7f);
    // The wrist sits behind the palm along the forearm: solve, measure the forearm, solve again.
    glm::vec3 wrist = grip;
    for (int i = 0; i < 2; ++i) {
        PlaceArm(pb, true, wrist, leftPole);
        const glm::vec3 forearm = glm::normalize(pb.Joint(B::HandL) - pb.Joint(B::LowerArmL));
        wrist = grip - forearm * 0.06f;
    }
    pb.Set(B::HandL, Euler(0.0f, 0.0f, 0.0f));
}

// Where the gun sits when held in front of the chest, in the chest's frame.
glm::mat4 ChestCarry(PoseBuilder& pb, glm::vec3 offset, glm::quat rot) {
    // The offset is in the chest's axes: {0.10, -0.22, -0.30} is right of, below and in front of
    // the chest joint. The gun leans and breathes with the torso, so the torso has to be set
    // first.
    return pb.Model(B::Chest) * glm::translate(glm::mat4(1.0f), offset) * glm::mat4_cast(rot);
}

// The gun shouldered and pointing along `aim` (model-space rotation).
glm::mat4 Shouldered(PoseBuilder& pb, GunKind kind, glm::quat aim, float kick) {
    const GunGeometry& geo = GunModel::Get(kind);
    // A point at the right shoulder, fixed to the chest; the gun is then laid out from it along
    // the aim axes and not the chest's.
    const glm::vec3 shoulder = glm::vec3(pb.Model(B::Chest) * glm::vec4(0.20f, 0.19f, 0.0f, 1.0f));
    const glm::vec3 fwd = aim * glm::vec3(0, 0, -1);
    const glm::vec3 up = aim * glm::vec3(0, 1, 0);
    const glm::vec3 left = aim * glm::vec3(-1, 0, 0);
    glm::vec3 pos;
    // A shouldered gun goes forward by its stock length less 0.05, so the butt ends 0.05 behind
    // the shoulder point: 0.26 for the rifle's 0.31. The launcher's tube passes over the shoulder,
    // so it takes a fixed distance and ignores stockEnd.
    if (geo.onShoulder)
        pos = shoulder + fwd * 0.16f - up * 0.05f + left * 0.05f;
    else
        pos = shoulder + fwd * (geo.stockEnd - 0.05f) - up * 0.06f + left * 0.06f;
    // At full kick the gun slides back 0.04 and the next line raises the muzzle 5 degrees. That
    // turn is multiplied on the right, so it is about the gun's own X axis and works for any aim.
    pos -= fwd * (0.04f * kick);
    const glm::quat kicked = aim * glm::angleAxis(glm::radians(5.0f * kick), glm::vec3(1, 0, 0));
    return glm::translate(glm::mat4(1.0f), pos) * glm::mat4_cast(kicked);
}

// The left hand's way through a reload at progress `t` (0..1): off the foregrip to the
// magazine, down to the pouch for a fresh one, back to the gun and home.
glm::vec3 MagazineHand(GunKind kind, const glm::mat4& gun, glm::vec3 pouch, float t) {
    const GunGeometry& geo = GunModel::Get(kind);
    const glm::vec3 grip = glm::vec3(gun * glm::vec4(geo.foregrip, 1.0f));
    const glm::vec3 mag = glm::vec3(gun * glm::vec4(geo.magazine, 1.0f));
    if (t < 0.2f) return glm::mix(grip, mag, Smoothstep(t / 0.2f));
    if (t < 0.45f) return glm::mix(mag, pouch, Smoothstep((t - 0.2f) / 0.25f));
    if (t < 0.7f) return glm::mix(pouch, mag, Smoothstep((t - 0.45f) / 0.25f));
    if (t < 0.85f) return mag;
    return glm::mix(mag, grip, Smoothstep((t - 0.85f) / 0.15f));
}

void StandingLegs(PoseBuilder& pb, float stanceForward = 0.0f) {
    // The left foot leads and the right trails by 60 percent of that: 0.16 gives z of -0.16 and
    // 0.096. The ankles are fixed in the model, so a lowered pelvis shows up as bent knees.
    PlaceLeg(pb, true, {-0.12f, 0.07f, -stanceForward}, {0, 0.1f, -1});
    PlaceLeg(pb, false, {0.12f, 0.07f, stanceForward * 0.6f}, {0, 0.1f, -1});
}

void LookAround(PoseBuilder& pb, float pitch, float yaw) {
    // These turns are added to the torso's lean. Cover leans forward 24 and 10 degrees and looks
    // up 26, which leaves the head 8 degrees down.
    pb.Set(B::Neck, Euler(pitch * 0.3f, yaw * 0.3f));
    pb.Set(B::Head, Euler(pitch * 0.7f, yaw * 0.7f));
}

// --- the poses -----------------------------------------------------------------

void Idle(PoseBuilder& pb, HumanoidPose& pose, const PoseParams& p) {
    // One breath takes 3.5 units of phase; the phase may grow without limit here.
    const float breath = std::sin(p.phase * 2.0f * kPi / 3.5f);
    pose.PelvisOffset() = {0.0f, -0.025f - 0.004f * breath, 0.0f};
    pb.Set(B::Spine, Euler(-2.0f, 0.0f));
    pb.Set(B::Chest, Euler(1.5f * breath, 0.0f));
    LookAround(pb, 0.0f, 6.0f * std::sin(p.phase * 0.4f));
    StandingLegs(pb, 0.04f);
    if (p.gun == GunKind::None) {
        SwingArms(pb, 2.0f, 2.0f, 12.0f, 8.0f + breath);
    } else if (GunModel::Get(p.gun).onShoulder) {
        HoldGun(pb, p.gun, ChestCarry(pb, {0.12f, -0.10f, -0.22f}, Euler(-15.0f, 10.0f)));
    } else {
        HoldGun(pb, p.gun, ChestCarry(pb, {0.10f, -0.22f, -0.30f}, Euler(-35.0f + breath, 25.0f)));
    }
}

void Run(PoseBuilder& pb, HumanoidPose& pose, const PoseParams& p) {
    // One unit of phase is a full cycle of two steps. Subtracting the floor keeps the fraction in
    // range for negative phases too.
    const float ph = p.phase - std::floor(p.phase);
    // Two bounces per cycle, one per step: -0.04 when the feet change over and -0.10 in the middle
    // of each stance.
    pose.PelvisOffset() = {0.0f, -0.07f + 0.03f * std::cos(4.0f * kPi * ph), 0.0f};
    pb.Set(B::Pelvis, Euler(0.0f, 8.0f * std::sin(2.0f * kPi * ph)));
    // Spine and chest turn against the pelvis: at the peak 8 - 6 - 6 leaves the shoulders 4
    // degrees the other way from the hips.
    pb.Set(B::Spine, Euler(-12.0f, -6.0f * std::sin(2.0f * kPi * ph)));
    pb.Set(B::Chest, Euler(-4.0f, -6.0f * std::sin(2.0f * kPi * ph)));
    LookAround(pb, 8.0f, 0.0f);
    for (int side = 0; side < 2; ++side) {
        const bool left = side == 0;
        // The left foot is half a cycle ahead: at ph 0.75 it is at 0.25, in stance, while the
        // right is in swing.
        float f = ph + (left ? 0.5f : 0.0f);
        f -= std::floor(f);
        glm::vec3 ankle{left ? -0.11f : 0.11f, 0.07f, 0.0f};
        float pitch = 0.0f;
        if (f < 0.5f) {  // stance: the foot pushes back along the ground
            const float s = f / 0.5f;
            // Linear, so the foot slides back at an even speed. It runs from -0.30 to 0.32 and the
            // swing brings it from 0.32 to -0.30, so the position does not jump at either change.
            ankle.z = -0.30f + 0.62f * s;
            pitch = -25.0f * Smoothstep((s - 0.6f) / 0.4f);
        } else {  // swing: the foot comes forward, heel high behind then knee up
            const float s = (f - 0.5f) / 0.5f;
            ankle.z = 0.32f - 0.62f * Smoothstep(s);
            // The lift peaks at 0.35 near s = 0.42 and is over by s = 0.83. Without the min the
            // sine would turn negative and push the foot below its ground height.
            ankle.y = 0.07f + 0.28f * std::sin(kPi * std::min(1.0f, s * 1.2f));
            pitch = -30.0f * (1.0f - s);
        }
        PlaceLeg(pb, left, ankle, {0, 0.2f, -1}, pitch);
    }
    if (p.gun == GunKind::None) {
        const float swing = 45.0f * std::sin(2.0f * kPi * ph);
        SwingArms(pb, swing, -swing, 75.0f, 10.0f);
    } else if (GunModel::Get(p.gun).onShoulder) {
        HoldGun(pb, p.gun, ChestCarry(pb, {0.14f, 0.12f, -0.12f}, Euler(-5.0f, 0.0f)));
    } else {
        HoldGun(pb, p.gun, ChestCarry(pb, {0.06f, -0.13f, -0.28f}, Euler(25.0f, 35.0f)));
    }
}

void Crouch(PoseBuilder& pb, HumanoidPose& pose, const PoseParams& p) {
    // Down on the right knee, left foot planted forward.
    const float breath = std::sin(p.phase * 2.0f * kPi / 3.0f);
    // The feet are placed in model space, so this drop is what folds the legs.
    pose.PelvisOffset() = {0.0f, -0.42f, 0.08f};
    pb.Set(B::Spine, Euler(-10.0f));
    pb.Set(B::Chest, Euler(-4.0f + breath));
    LookAround(pb, 10.0f, 0.0f);
    PlaceLeg(pb, true, {-0.15f, 0.07f, -0.36f}, {0, 0.4f, -1});
    // The pole points mostly down, which sends this knee to the floor with the shin trailing
    // behind and the toes down.
    PlaceLeg(pb, false, {0.12f, 0.12f, 0.46f}, {0, -1.0f, -0.25f}, -65.0f);
    if (p.gun == GunKind::None)
        SwingArms(pb, 25.0f, 25.0f, 40.0f, 12.0f);
    else
        HoldGun(pb, p.gun, ChestCarry(pb, {0.10f, -0.20f, -0.30f}, Euler(-5.0f, 20.0f)));
}

void Cover(PoseBuilder& pb, HumanoidPose& pose, const PoseParams& p) {
    // Squatting low behind a wall, gun held upright against the chest, head
    // up to watch over the top.
    const float breath = std::sin(p.phase * 2.0f * kPi / 2.5f);
    pose.PelvisOffset() = {0.0f, -0.47f, 0.10f};
    pb.Set(B::Spine, Euler(-24.0f));
    pb.Set(B::Chest, Euler(-10.0f + breath * 1.5f));
    LookAround(pb, 26.0f, 0.0f);
    // The poles lean outwards by 0.2 on both sides so the knees part.
    PlaceLeg(pb, true, {-0.17f, 0.07f, -0.20f}, {-0.2f, 0.6f, -1});
    PlaceLeg(pb, false, {0.17f, 0.07f, 0.02f}, {0.2f, 0.6f, -1});
    if (p.gun == GunKind::None)
        SwingArms(pb, 55.0f, 55.0f, 70.0f, 14.0f);
    else if (GunModel::Get(p.gun).onShoulder)
        HoldGun(pb, p.gun, ChestCarry(pb, {0.16f, 0.05f, -0.18f}, Euler(25.0f, 0.0f)));
    else
        HoldGun(pb, p.gun, ChestCarry(pb, {0.09f, -0.10f, -0.24f}, Euler(70.0f, 15.0f)));
}

void AimFire(PoseBuilder& pb, HumanoidPose& pose, const PoseParams& p) {
    // Both angles stop at 60 degrees; beyond that the figure keeps its furthest aim.
    const float pitch = std::clamp(p.aimPitchDegrees, -60.0f, 60.0f);
    const float yaw = std::clamp(p.aimYawDegrees, -60.0f, 60.0f);
    const float kick = std::clamp(p.recoil, 0.0f, 1.0f);
    pose.PelvisOffset() = {0.0f, -0.04f, 0.0f};
    // Bladed stance: the body turns a little to the right of the aim line,
    // so the gun shoulder comes back and the support arm reaches forward.
    pb.Set(B::Pelvis, Euler(0.0f, yaw * 0.3f - 12.0f));
    pb.Set(B::Spine, Euler(-4.0f + pitch * 0.15f, yaw * 0.3f + 6.0f));
    pb.Set(B::Chest, Euler(pitch * 0.25f + 2.0f * kick, yaw * 0.3f + 10.0f));
    LookAround(pb, pitch * 0.5f, yaw * 0.1f - 4.0f);
    StandingLegs(pb, 0.16f);
    if (p.gun == GunKind::None) {
        // Empty hands point where the eyes look.
        const glm::quat aim = Euler(pitch, yaw);
        const glm::vec3 target = pb.Joint(B::Neck) + aim * glm::vec3(0.1f, -0.15f, -0.55f);
        // Poses both arms and hands; the right arm is then replaced by the pointing one, so this
        // call must stay first.
        SwingArms(pb, 5.0f, 0.0f, 10.0f, 8.0f);
        PlaceArm(pb, false, target, {0.5f, -1, 0.3f});
        return;
    }
    // The gun gets the full aim in model space, so it points true although the torso takes just a
    // part of the angles.
    HoldGun(pb, p.gun, Shouldered(pb, p.gun, Euler(pitch, yaw), kick));
}

void Reload(PoseBuilder& pb, HumanoidPose& pose, const PoseParams& p) {
    const float t = std::clamp(p.phase, 0.0f, 1.0f);
    pose.PelvisOffset() = {0.0f, -0.04f, 0.0f};
    pb.Set(B::Spine, Euler(-5.0f, -5.0f));
    pb.Set(B::Chest, Euler(-6.0f, -5.0f));
    LookAround(pb, -25.0f, 10.0f);
    StandingLegs(pb, 0.1f);
    if (p.gun == GunKind::None) {
        SwingArms(pb, 10.0f, 10.0f, 20.0f, 8.0f);
        return;
    }
    const float tilt = std::sin(kPi * t);
    const glm::mat4 gun =
        ChestCarry(pb, {0.06f, -0.18f, -0.32f}, Euler(-10.0f - 10.0f * tilt, 30.0f, 35.0f * tilt));
    const glm::vec3 pouch = glm::vec3(pb.Model(B::Pelvis) * glm::vec4(-0.20f, 0.05f, -0.12f, 1.0f));
    const glm::vec3 left = MagazineHand(p.gun, gun, pouch, t);
    HoldGun(pb, p.gun, gun, &left);
}

// --- the rifleman's stances ----------------------------------------------------

// Flat on the belly along the aim, propped on the elbows. The shoulders sit over the root, so a
// figure turned about its root swings its legs behind it and keeps its gun where it was.
void LieProne(PoseBuilder& pb, HumanoidPose& pose, float breath, float headPitch, float headYaw) {
    const float pelvisY = HumanoidSkeleton::Info(B::Pelvis).joint.y;
    pose.PelvisOffset() = {0.0f, 0.17f - pelvisY + 0.004f * breath, 0.58f};
    pb.Set(B::Pelvis, Euler(-90.0f, 0.0f, 3.0f));
    pb.Set(B::Spine, Euler(13.0f + 0.8f * breath, 0.0f, -2.0f));
    pb.Set(B::Chest, Euler(13.0f));
    // The neck cranes up from the low chest so the eyes look along the gun.
    pb.Set(B::Neck, Euler(22.0f + headPitch * 0.3f));
    pb.Set(B::Head, Euler(30.0f + headPitch * 0.6f, headYaw * 0.7f));
    // Legs straight back and a little apart, toes dug into the ground.
    PlaceLeg(pb, true, {-0.24f, 0.15f, 1.42f}, {0.0f, -1.0f, 0.0f}, -85.0f);
    PlaceLeg(pb, false, {0.22f, 0.15f, 1.43f}, {0.0f, -1.0f, 0.0f}, -85.0f);
}

// Both elbows go down to the ground, out to their own side.
ElbowPoles ProneElbows() {
    return {glm::normalize(glm::vec3(0.5f, -1.0f, 0.2f)),
            glm::normalize(glm::vec3(-0.5f, -1.0f, 0.2f))};
}

void Prone(PoseBuilder& pb, HumanoidPose& pose, const PoseParams& p) {
    const float pitch = std::clamp(p.aimPitchDegrees, -20.0f, 25.0f);
    const float yaw = std::clamp(p.aimYawDegrees, -30.0f, 30.0f);
    const float kick = std::clamp(p.recoil, 0.0f, 1.0f);
    const float breath = std::sin(p.phase * 2.0f * kPi / 3.5f);
    LieProne(pb, pose, breath, pitch, yaw * 0.5f);
    if (p.gun == GunKind::None) {
        SwingArms(pb, 80.0f, 80.0f, 60.0f, 20.0f);
        return;
    }
    // The breath lifts the muzzle a touch; the shot kicks the shoulder back.
    const ElbowPoles poles = ProneElbows();
    HoldGun(pb, p.gun, Shouldered(pb, p.gun, Euler(pitch + 0.3f * breath, yaw), kick), nullptr,
            &poles);
}

void ProneReload(PoseBuilder& pb, HumanoidPose& pose, const PoseParams& p) {
    const float t = std::clamp(p.phase, 0.0f, 1.0f);
    LieProne(pb, pose, 0.0f, -10.0f, 12.0f);
    if (p.gun == GunKind::None) {
        SwingArms(pb, 80.0f, 80.0f, 60.0f, 20.0f);
        return;
    }
    // The gun comes off the shoulder, rolled onto its side so the magazine faces the left hand,
    // which fetches a fresh one from the ground beside the chest.
    const float tilt = std::sin(kPi * t);
    const glm::vec3 shoulder = pb.JointFromParent(B::UpperArmR);
    const glm::mat4 gun =
        glm::translate(glm::mat4(1.0f), shoulder + glm::vec3(-0.10f, -0.06f, -0.30f)) *
        glm::mat4_cast(Euler(6.0f + 6.0f * tilt, 12.0f, 40.0f * tilt));
    const glm::vec3 pouch = glm::vec3(pb.Model(B::Chest) * glm::vec4(-0.30f, 0.05f, 0.10f, 1.0f));
    const ElbowPoles poles = ProneElbows();
    const glm::vec3 left = MagazineHand(p.gun, gun, glm::vec3(pouch.x, 0.08f, pouch.z), t);
    HoldGun(pb, p.gun, gun, &left, &poles);
}

// Down on the right knee, left foot planted forward, the body turned a little right of the aim.
void Kneel(PoseBuilder& pb, HumanoidPose& pose, float turn) {
    pose.PelvisOffset() = {0.0f, -0.42f, 0.08f};
    pb.Set(B::Pelvis, Euler(0.0f, turn));
    PlaceLeg(pb, true, {-0.15f, 0.07f, -0.36f}, {0, 0.4f, -1});
    PlaceLeg(pb, false, {0.12f, 0.12f, 0.46f}, {0, -1.0f, -0.25f}, -65.0f);
}

void KneelAim(PoseBuilder& pb, HumanoidPose& pose, const PoseParams& p) {
    const float pitch = std::clamp(p.aimPitchDegrees, -60.0f, 60.0f);
    const float yaw = std::clamp(p.aimYawDegrees, -60.0f, 60.0f);
    const float kick = std::clamp(p.recoil, 0.0f, 1.0f);
    const float breath = std::sin(p.phase * 2.0f * kPi / 3.0f);
    Kneel(pb, pose, yaw * 0.3f - 14.0f);
    pb.Set(B::Spine, Euler(-6.0f + pitch * 0.15f, yaw * 0.3f + 6.0f));
    pb.Set(B::Chest, Euler(pitch * 0.25f + 2.0f * kick + 0.8f * breath, yaw * 0.3f + 8.0f));
    LookAround(pb, pitch * 0.5f, yaw * 0.1f - 4.0f);
    if (p.gun == GunKind::None) {
        SwingArms(pb, 25.0f, 25.0f, 40.0f, 12.0f);
        return;
    }
    HoldGun(pb, p.gun, Shouldered(pb, p.gun, Euler(pitch + 0.3f * breath, yaw), kick));
}

void KneelReload(PoseBuilder& pb, HumanoidPose& pose, const PoseParams& p) {
    const float t = std::clamp(p.phase, 0.0f, 1.0f);
    Kneel(pb, pose, -8.0f);
    pb.Set(B::Spine, Euler(-12.0f, -5.0f));
    pb.Set(B::Chest, Euler(-6.0f, -5.0f));
    LookAround(pb, -25.0f, 10.0f);
    if (p.gun == GunKind::None) {
        SwingArms(pb, 25.0f, 25.0f, 40.0f, 12.0f);
        return;
    }
    // The butt stays at the shoulder, the muzzle dips and the gun rolls onto its side.
    const float tilt = std::sin(kPi * t);
    const glm::mat4 gun =
        Shouldered(pb, p.gun, Euler(-22.0f - 8.0f * tilt, 20.0f), 0.0f) *
        glm::mat4_cast(glm::angleAxis(glm::radians(30.0f * tilt), glm::vec3(0, 0, 1)));
    const glm::vec3 pouch = glm::vec3(pb.Model(B::Pelvis) * glm::vec4(-0.20f, 0.05f, -0.12f, 1.0f));
    const glm::vec3 left = MagazineHand(p.gun, gun, pouch, t);
    HoldGun(pb, p.gun, gun, &left);
}

void Hit(PoseBuilder& pb, HumanoidPose& pose, const PoseParams& p) {
    const float t = std::clamp(p.phase, 0.0f, 1.0f);
    // The peak comes at t = 0.25, where the root is 0.5. It is zero at t = 0 and t = 1, so the
    // flinch begins and ends in the same stance.
    const float k = std::sin(kPi * std::sqrt(t));  // snaps back fast, recovers slowly
    pose.PelvisOffset() = {0.0f, -0.03f - 0.05f * k, 0.06f * k};
    pb.Set(B::Pelvis, Euler(6.0f * k, 0.0f, 4.0f * k));
    pb.Set(B::Spine, Euler(10.0f * k, 8.0f * k));
    pb.Set(B::Chest, Euler(14.0f * k, 6.0f * k));
    LookAround(pb, 18.0f * k, -12.0f * k);
    StandingLegs(pb, 0.08f);
    if (p.gun == GunKind::None)
        SwingArms(pb, 20.0f * k, 30.0f * k, 30.0f + 40.0f * k, 10.0f + 25.0f * k);
    else
        HoldGun(pb, p.gun,
                ChestCarry(pb, {0.12f, -0.18f, -0.30f}, Euler(-20.0f + 45.0f * k, 20.0f)));
}

HumanoidPose Typing(const PoseParams& p) {
    HumanoidPose pose;
    PoseBuilder pb(pose);
    pose.PelvisOffset() = {0.0f, -0.03f, 0.0f};
    pb.Set(B::Spine, Euler(-6.0f));
    pb.Set(B::Chest, Euler(-6.0f));
    LookAround(pb, -28.0f, 3.0f * std::sin(p.phase * 0.7f));
    StandingLegs(pb, 0.0f);
    for (int side = 0; side < 2; ++side) {
        const bool left = side == 0;
        // The negative half of the sine is cut off, so a hand rests between taps. The 2.1 radian
        // shift keeps the two hands out of step.
        const float tap = std::max(0.0f, std::sin(p.phase * 17.0f + (left ? 0.0f : 2.1f)));
        const glm::vec3 wrist{left ? -0.15f : 0.15f, 1.0f + 0.02f * tap, -0.34f};
        PlaceArm(pb, left, wrist, {left ? -0.6f : 0.6f, -1.0f, 0.5f});
        pb.SetModelRotation(left ? B::HandL : B::HandR, Euler(-80.0f + 12.0f * tap));
    }
    return pose;
}

HumanoidPose DeathKneel() {
    HumanoidPose pose;
    PoseBuilder pb(pose);
    // Hips low with both ankles behind and knees pointing down, while the spine and chest tip
    // backwards to lead into the fall.
    pose.PelvisOffset() = {0.0f, -0.45f, 0.12f};
    pb.Set(B::Spine, Euler(16.0f, 0.0f, 4.0f));
    pb.Set(B::Chest, Euler(12.0f));
    LookAround(pb, 25.0f, -10.0f);
    PlaceLeg(pb, true, {-0.13f, 0.10f, 0.40f}, {0, -1.0f, -0.3f}, -70.0f);
    PlaceLeg(pb, false, {0.13f, 0.10f, 0.42f}, {0, -1.0f, -0.3f}, -70.0f);
    SwingArms(pb, -20.0f, -15.0f, 25.0f, 30.0f);
    return pose;
}

HumanoidPose DeathLying() {
    HumanoidPose pose;
    PoseBuilder pb(pose);
    // Flat on the back, fallen backwards from where the figure stood.
    pose.PelvisOffset() = {0.02f, 0.12f - HumanoidSkeleton::Info(B::Pelvis).joint.y, 0.35f};
    // A 90 degree pitch lays the spine towards +Z with the chest facing up. Everything below is
    // set by local angles, with no targets to reach, so the limbs follow the turned pelvis.
    pb.Set(B::Pelvis, Euler(90.0f, 0.0f, 6.0f));
    pb.Set(B::Spine, Euler(-4.0f));
    pb.Set(B::Chest, Euler(-3.0f));
    pb.Set(B::Neck, Euler(0.0f, 15.0f));
    pb.Set(B::Head, Euler(-5.0f, 30.0f));
    pb.Set(B::UpperArmL, Euler(10.0f, 0.0f, -75.0f));
    pb.Set(B::LowerArmL, Euler(25.0f));
    pb.Set(B::UpperArmR, Euler(-5.0f, 0.0f, 60.0f));
    pb.Set(B::LowerArmR, Euler(35.0f));
    pb.Set(B::UpperLegL, Euler(8.0f, 0.0f, -10.0f));
    pb.Set(B::LowerLegL, Euler(-12.0f));
    pb.Set(B::UpperLegR, Euler(20.0f, 0.0f, 6.0f));
    pb.Set(B::LowerLegR, Euler(-35.0f));
    pb.Set(B::FootL, Euler(-10.0f, 0.0f, -15.0f));
    pb.Set(B::FootR, Euler(0.0f, 0.0f, 15.0f));
    return pose;
}

// Lifts the whole body when a blend between keys would push a joint into the ground.
void KeepAboveGround(HumanoidPose& pose, float minY) {
    // An identity root keeps heights in model space, where the ground is y = 0. Joint centres are
    // what is tested, not the surface of the body.
    const BoneTransforms t = pose.ToWorld(glm::mat4(1.0f));
    float lowest = 1e9f;
    for (const glm::mat4& m : t) lowest = std::min(lowest, m[3].y);
    // The offset shifts all joints equally, so one step is enough: with the lowest at -0.04 and
    // minY 0.06, the body rises by 0.10.
    if (lowest < minY) pose.PelvisOffset().y += minY - lowest;
}

HumanoidPose Death(const PoseParams& p) {
    const float t = std::clamp(p.phase, 0.0f, 1.0f);
    PoseParams hit = p;
    // Without this change of kind, Make would call Death again without end.
    hit.kind = PoseKind::Hit;
    // Just past the flinch's peak, so the death starts from a body already thrown back.
    hit.phase = 0.3f;
    hit.gun = GunKind::None;
    HumanoidPose pose;
    // Both branches give DeathKneel at t = 0.35, so the change between them is not visible. From t
    // = 1 on the figure stays lying.
    if (t < 0.35f) {
        pose = HumanoidPose::Blend(HumanoidPose::Make(hit), DeathKneel(), Smoothstep(t / 0.35f));
    } else {
        // Squared in the blend: halfway through the fall the body has gone a quarter of the way.
        const float fall = (t - 0.35f) / 0.65f;
        pose = HumanoidPose::Blend(DeathKneel(), DeathLying(),
                                   fall * fall);  // gravity: slow start, hard landing
    }
    // Folded knees swing through the floor as the body tips back; roll over them instead.
    KeepAboveGround(pose, 0.06f);
    return pose;
}

}  // namespace

HumanoidPose::HumanoidPose() {
    // The identity rotation, with w first; a new pose is the rest pose.
    local_.fill(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

HumanoidPose HumanoidPose::Make(const PoseParams& params) {
    switch (params.kind) {
        case PoseKind::Death:
            return Death(params);
        case PoseKind::Typing:
            return Typing(params);
        default:
            break;
    }
    HumanoidPose pose;
    PoseBuilder pb(pose);
    switch (params.kind) {
        case PoseKind::Idle:
            Idle(pb, pose, params);
            break;
        case PoseKind::Run:
            Run(pb, pose, params);
            break;
        case PoseKind::Crouch:
            Crouch(pb, pose, params);
            break;
        case PoseKind::Cover:
            Cover(pb, pose, params);
            break;
        case PoseKind::AimFire:
            AimFire(pb, pose, params);
            break;
        case PoseKind::Reload:
            Reload(pb, pose, params);
            break;
        case PoseKind::Hit:
            Hit(pb, pose, params);
            break;
        case PoseKind::Prone:
            Prone(pb, pose, params);
            break;
        case PoseKind::ProneReload:
            ProneReload(pb, pose, params);
            break;
        case PoseKind::KneelAim:
            KneelAim(pb, pose, params);
            break;
        case PoseKind::KneelReload:
            KneelReload(pb, pose, params);
            break;
        case PoseKind::Death:
        case PoseKind::Typing:
            break;
    }
    return pose;
}

// Mixes local rotations, so bone lengths are kept, but hands and feet are not held to their
// targets on the way. That is why Death checks the ground afterwards.
HumanoidPose HumanoidPose::Blend(const HumanoidPose& a, const HumanoidPose& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    HumanoidPose out;
    for (std::size_t i = 0; i < kHumanoidBoneCount; ++i)
        out.local_[i] = glm::normalize(glm::slerp(a.local_[i], b.local_[i], t));
    out.pelvisOffset_ = glm::mix(a.pelvisOffset_, b.pelvisOffset_, t);
    return out;
}

BoneTransforms HumanoidPose::ToWorld(const glm::mat4& root) const {
    BoneTransforms out{};
    for (std::size_t i = 0; i < kHumanoidBoneCount; ++i) {
        const BoneInfo& info = HumanoidSkeleton::Info(i);
        // The joint's offset and the bone's rotation as one matrix: one product per bone.
        glm::mat4 r = glm::mat4_cast(local_[i]);
        if (info.parent < 0) {
            r[3] = glm::vec4(info.joint + pelvisOffset_, 1.0f);
            out[i] = root * r;
        } else {
            const auto p = static_cast<std::size_t>(info.parent);
            r[3] = glm::vec4(info.joint - HumanoidSkeleton::Info(p).joint, 1.0f);
            out[i] = out[p] * r;
        }
    }
    return out;
}

}  // namespace engine::render
