// Poses must keep figures on the ground, guns in both hands, joints bending
// the natural way, and aim where they are told to.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/FigureBuilder.h"
#include "engine/render/HumanoidPose.h"

using namespace engine::render;
using B = HumanoidBone;

namespace {

// The fourth column of a bone's matrix is its translation, which is where the joint sits in world
// space.
glm::vec3 Joint(const BoneTransforms& t, B b) {
    return glm::vec3(t[BoneIndex(b)][3]);
}

// Builds one pose and places it with root. The identity default leaves the feet around y = 0 and
// the figure facing -Z, so most tests can read heights and directions straight from the joints.
BoneTransforms Pose(PoseKind kind, float phase = 0.0f, GunKind gun = GunKind::AssaultRifle,
                    float pitch = 0.0f, float yaw = 0.0f, const glm::mat4& root = glm::mat4(1.0f)) {
    PoseParams p;
    p.kind = kind;
    p.phase = phase;
    p.gun = gun;
    p.aimPitchDegrees = pitch;
    p.aimYawDegrees = yaw;
    return HumanoidPose::Make(p).ToWorld(root);
}

// Listed by hand, so a new pose kind is covered by the ground check only once it is added here.
const PoseKind kAllPoses[] = {PoseKind::Idle,       PoseKind::Run,         PoseKind::Crouch,
                              PoseKind::Cover,      PoseKind::AimFire,     PoseKind::Reload,
                              PoseKind::Hit,        PoseKind::Death,       PoseKind::Typing,
                              PoseKind::Prone,      PoseKind::ProneReload, PoseKind::KneelAim,
                              PoseKind::KneelReload};

}  // namespace

TEST(HumanoidPose, EveryPoseStaysAboveTheGroundAndFinite) {
    for (PoseKind kind : kAllPoses)
        for (float phase : {0.0f, 0.3f, 0.75f, 1.0f}) {
            const BoneTransforms t = Pose(kind, phase);
            for (std::size_t i = 0; i < kHumanoidBoneCount; ++i) {
                const glm::vec3 p(t[i][3]);
                // Checked before the height, and fatal, because a NaN or infinite joint makes the
                // remaining numbers pointless.
                ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
                // Allows a joint to dip 3 cm below the ground plane.
                EXPECT_GT(p.y, -0.03f) << HumanoidSkeleton::Info(i).name << " pose "
                                       << static_cast<int>(kind) << " phase " << phase;
            }
        }
}

TEST(HumanoidPose, StandingPosesPlantBothFeet) {
    for (PoseKind kind :
         {PoseKind::Idle, PoseKind::AimFire, PoseKind::Reload, PoseKind::Typing, PoseKind::Cover}) {
        const BoneTransforms t = Pose(kind, 0.4f);
        for (B foot : {B::FootL, B::FootR})
            EXPECT_NEAR(Joint(t, foot).y, 0.07f, 0.02f) << static_cast<int>(kind);
    }
}

TEST(HumanoidPose, LowPosesAreLowAndDeathLiesFlat) {
    const float standing = Joint(Pose(PoseKind::Idle), B::Head).y;
    EXPECT_GT(standing, 1.45f);
    EXPECT_LT(Joint(Pose(PoseKind::Crouch), B::Head).y, standing - 0.35f);
    EXPECT_LT(Joint(Pose(PoseKind::Cover), B::Head).y, standing - 0.35f);
    // Phase 1 is the end of the fall, where every joint must lie below 45 cm.
    const BoneTransforms dead = Pose(PoseKind::Death, 1.0f);
    for (std::size_t i = 0; i < kHumanoidBoneCount; ++i)
        EXPECT_LT(glm::vec3(dead[i][3]).y, 0.45f) << HumanoidSkeleton::Info(i).name;
    // The fall runs through: halfway down is between standing and lying.
    const float mid = Joint(Pose(PoseKind::Death, 0.5f), B::Head).y;
    EXPECT_LT(mid, standing);
    EXPECT_GT(mid, Joint(dead, B::Head).y);
}

TEST(HumanoidPose, GunsSitInBothHands) {
    for (GunKind gun : {GunKind::AssaultRifle, GunKind::SniperRifle, GunKind::RocketLauncher})
        for (PoseKind kind :
             {PoseKind::Idle, PoseKind::Run, PoseKind::Crouch, PoseKind::Cover, PoseKind::AimFire,
              PoseKind::Hit, PoseKind::Prone, PoseKind::KneelAim}) {
            FigureDraw fig;
            // A slight aim up and to the side, so the hands must follow the gun and not merely fit
            // its neutral position.
            fig.bones = Pose(kind, 0.2f, gun, 10.0f, 15.0f);
            const glm::mat4 gunFrame = FigureBuilder::GunFrame(fig);
            // The foregrip is given in the gun's own space; the w of 1 makes the gun frame's
            // translation count as well as its rotation.
            const glm::vec3 grip =
                glm::vec3(gunFrame * glm::vec4(GunModel::Get(gun).foregrip, 1.0f));
            // Palm centre of the left hand: 6 cm down the hand from the wrist.
            const glm::vec3 palm =
                glm::vec3(fig.bones[BoneIndex(B::HandL)] * glm::vec4(0, -0.06f, 0, 1));
            // The palm may be up to 7 cm from the grip point.
            EXPECT_LT(glm::length(palm - grip), 0.07f)
                << "gun " << static_cast<int>(gun) << " pose " << static_cast<int>(kind);
        }
}

TEST(HumanoidPose, AimPointsTheMuzzleAlongTheAim) {
    struct Case {
        PoseKind kind;
        float pitch, yaw;
    };
    // Lying on the belly the aim has a narrower arc: the ground and the elbows bound it.
    const Case cases[] = {{PoseKind::AimFire, 0, 0},     {PoseKind::AimFire, 30, 0},
                          {PoseKind::AimFire, -25, 0},   {PoseKind::AimFire, 0, 40},
                          {PoseKind::AimFire, 15, -35},  {PoseKind::KneelAim, 0, 0},
                          {PoseKind::KneelAim, -20, 30}, {PoseKind::Prone, 0, 0},
                          {PoseKind::Prone, -15, 0},     {PoseKind::Prone, 10, -20}};
    // The figure is moved and turned by 70 degrees, so an aim that ignored the root, or was
    // measured in world axes, would fail.
    const glm::mat4 root = glm::rotate(glm::translate(glm::mat4(1.0f), {5, 0, -3}),
                                       glm::radians(70.0f), glm::vec3(0, 1, 0));
    for (GunKind gun : {GunKind::AssaultRifle, GunKind::SniperRifle, GunKind::RocketLauncher})
        for (const Case& c : cases) {
            if (c.kind == PoseKind::Prone && gun == GunKind::RocketLauncher) continue;
            FigureDraw fig;
            fig.bones = Pose(c.kind, 0.0f, gun, c.pitch, c.yaw, root);
            // The barrel runs along the gun's -Z. Cutting the matrix down to 3x3 drops the
            // position, leaving a pure direction.
            const glm::vec3 barrel =
                glm::normalize(glm::mat3(FigureBuilder::GunFrame(fig)) * glm::vec3(0, 0, -1));
            // The transpose undoes the root's turn and gives the barrel in the figure's own axes.
            // This works because the root holds no scale; with one, the transpose would not be the
            // inverse.
            const glm::vec3 local = glm::transpose(glm::mat3(root)) * barrel;
            // For a unit vector the height is the sine of the pitch, so y = 0.5 reads as 30
            // degrees up.
            EXPECT_NEAR(glm::degrees(std::asin(local.y)), c.pitch, 6.0f)
                << "pose " << static_cast<int>(c.kind) << " gun " << static_cast<int>(gun);
            // Straight ahead, (0, 0, -1), gives a yaw of 0, and a positive yaw turns towards -X,
            // the figure's left.
            EXPECT_NEAR(glm::degrees(std::atan2(-local.x, -local.z)), c.yaw, 6.0f)
                << "pose " << static_cast<int>(c.kind) << " gun " << static_cast<int>(gun);
        }
}

TEST(HumanoidPose, TheRiflemanLiesAlongHisAimOrKneelsOnOneKnee) {
    // Prone: every joint close to the ground, the head ahead of the feet (the figure faces -Z),
    // the shoulders over the root so a turn about the root swings the legs and not the gun.
    for (PoseKind kind : {PoseKind::Prone, PoseKind::ProneReload}) {
        const BoneTransforms t = Pose(kind, 0.4f, GunKind::SniperRifle);
        for (std::size_t i = 0; i < kHumanoidBoneCount; ++i)
            EXPECT_LT(glm::vec3(t[i][3]).y, 0.6f) << HumanoidSkeleton::Info(i).name;
        // Smaller z is further forward, so the head must be at least 1.2 m ahead of the left foot.
        EXPECT_LT(Joint(t, B::Head).z, Joint(t, B::FootL).z - 1.2f);
        const glm::vec3 shoulders = (Joint(t, B::UpperArmL) + Joint(t, B::UpperArmR)) * 0.5f;
        // The root stands at the origin here, so the horizontal length of the shoulders' midpoint
        // is its distance from the turning point.
        EXPECT_LT(std::hypot(shoulders.x, shoulders.z), 0.2f);
    }
    // Kneeling: the right knee down, the left foot planted, the head at crouch height.
    for (PoseKind kind : {PoseKind::KneelAim, PoseKind::KneelReload}) {
        const BoneTransforms t = Pose(kind, 0.4f, GunKind::SniperRifle);
        // The lower leg's joint is the knee.
        EXPECT_LT(Joint(t, B::LowerLegR).y, 0.15f) << "knee on the ground";
        EXPECT_NEAR(Joint(t, B::FootL).y, 0.07f, 0.02f) << "the left foot planted";
        EXPECT_LT(Joint(t, B::Head).y, Joint(Pose(PoseKind::Idle), B::Head).y - 0.35f);
    }
    // The reloads take the magazine hand away from the gun mid-way and bring it back.
    for (PoseKind kind : {PoseKind::ProneReload, PoseKind::KneelReload}) {
        FigureDraw start, mid;
        start.bones = Pose(kind, 0.0f, GunKind::SniperRifle);
        mid.bones = Pose(kind, 0.55f, GunKind::SniperRifle);
        // Measures from the centre of the left palm to the foregrip, as in GunsSitInBothHands. It
        // is used at two phases to show that the hand leaves the gun.
        const auto palmToGrip = [](const FigureDraw& fig) {
            const glm::vec3 grip =
                glm::vec3(FigureBuilder::GunFrame(fig) *
                          glm::vec4(GunModel::Get(GunKind::SniperRifle).foregrip, 1.0f));
            return glm::length(
                glm::vec3(fig.bones[BoneIndex(B::HandL)] * glm::vec4(0, -0.06f, 0, 1)) - grip);
        };
        start.gun = mid.gun = GunKind::SniperRifle;
        EXPECT_LT(palmToGrip(start), 0.08f) << static_cast<int>(kind);
        // At phase 0.55 the hand must be more than 20 cm away, well clear of the 8 cm allowed
        // while it holds the gun.
        EXPECT_GT(palmToGrip(mid), 0.2f) << static_cast<int>(kind);
    }
}

TEST(HumanoidPose, ElbowsDropAndKneesPointForward) {
    const BoneTransforms aim = Pose(PoseKind::AimFire);
    const glm::vec3 shoulder = Joint(aim, B::UpperArmR), elbow = Joint(aim, B::LowerArmR),
                    wrist = Joint(aim, B::HandR);
    // Compares the elbow with the midpoint between shoulder and wrist: an elbow that sticks out
    // sideways or upwards would not lie below it.
    EXPECT_LT(elbow.y, (shoulder.y + wrist.y) * 0.5f);
    const BoneTransforms cover = Pose(PoseKind::Cover);
    for (auto [hip, knee, ankle] : {std::tuple{B::UpperLegL, B::LowerLegL, B::FootL},
                                    std::tuple{B::UpperLegR, B::LowerLegR, B::FootR}}) {
        const glm::vec3 h = Joint(cover, hip), k = Joint(cover, knee), a = Joint(cover, ankle);
        // The z that a straight leg would have at knee height. With the hip at 0.5, the knee at
        // 0.3 and the ankle at 0.1, that is halfway between hip and ankle. The lower bound avoids
        // a division by zero when hip and ankle are level.
        const float lineZ = glm::mix(h.z, a.z, (h.y - k.y) / std::max(h.y - a.y, 1e-3f));
        EXPECT_LT(k.z, lineZ - 0.1f);  // the figure faces -Z
    }
}

TEST(HumanoidPose, RunCycleAlternatesAndLoops) {
    // Phases 0.1 and 0.6 are half a cycle apart, and 1.1 is 0.1 one cycle later, so the phase must
    // wrap and not stop at 1.
    const BoneTransforms a = Pose(PoseKind::Run, 0.1f), b = Pose(PoseKind::Run, 0.6f),
                         c = Pose(PoseKind::Run, 1.1f);
    // Half a cycle later the feet have swapped over.
    EXPECT_LT((Joint(a, B::FootL).z - Joint(a, B::FootR).z) *
                  (Joint(b, B::FootL).z - Joint(b, B::FootR).z),
              0.0f);
    for (std::size_t i = 0; i < kHumanoidBoneCount; ++i)
        EXPECT_LT(glm::length(glm::vec3(a[i][3]) - glm::vec3(c[i][3])), 1e-4f);
}

TEST(HumanoidPose, BlendEndpointsAreTheInputs) {
    PoseParams pa, pb;
    pa.kind = PoseKind::Idle;
    pb.kind = PoseKind::Cover;
    const HumanoidPose a = HumanoidPose::Make(pa), b = HumanoidPose::Make(pb);
    const BoneTransforms ta = a.ToWorld(glm::mat4(1.0f)), tb = b.ToWorld(glm::mat4(1.0f));
    const BoneTransforms t0 = HumanoidPose::Blend(a, b, 0.0f).ToWorld(glm::mat4(1.0f));
    const BoneTransforms t1 = HumanoidPose::Blend(a, b, 1.0f).ToWorld(glm::mat4(1.0f));
    const BoneTransforms th = HumanoidPose::Blend(a, b, 0.5f).ToWorld(glm::mat4(1.0f));
    for (std::size_t i = 0; i < kHumanoidBoneCount; ++i) {
        EXPECT_LT(glm::length(glm::vec3(t0[i][3]) - glm::vec3(ta[i][3])), 1e-4f);
        EXPECT_LT(glm::length(glm::vec3(t1[i][3]) - glm::vec3(tb[i][3])), 1e-4f);
    }
    // Halfway, only the pelvis height is compared with the plain average; the other joints are
    // checked just at the two ends.
    const float mid = (Joint(ta, B::Pelvis).y + Joint(tb, B::Pelvis).y) * 0.5f;
    EXPECT_NEAR(Joint(th, B::Pelvis).y, mid, 1e-3f);
}

TEST(FigureBuilder, PartsFollowStyleAndGun) {
    FigureDraw fig;
    fig.bones = HumanoidSkeleton::RestPose(glm::mat4(1.0f));
    std::vector<ModelPart> bare, full;
    fig.style.vest = false;
    fig.style.headGear = HeadGear::None;
    FigureBuilder::Build(fig, bare);
    fig.style.vest = true;
    fig.style.headGear = HeadGear::Helmet;
    fig.gun = GunKind::SniperRifle;
    FigureBuilder::Build(fig, full);
    // Greater than the bare figure plus the rifle's parts, so the vest and helmet must have added
    // something of their own.
    EXPECT_GT(full.size(), bare.size() + GunModel::Get(GunKind::SniperRifle).parts.size());
    // A dressed and armed figure must still fit the builder's stated limit.
    EXPECT_LE(static_cast<int>(full.size()), FigureBuilder::kMaxParts);
    // A hit flash of alpha 1 paints every part in the flash colour.
    fig.flash = {1, 0, 0, 1};
    // The figure keeps its vest, helmet and rifle, so the flash is checked on those as well as on
    // the body.
    std::vector<ModelPart> flashed;
    FigureBuilder::Build(fig, flashed);
    for (const ModelPart& p : flashed) EXPECT_EQ(glm::vec3(p.color), glm::vec3(1, 0, 0));
}

TEST(FigureBuilder, BrokenBonesDrawNothing) {
    FigureDraw fig;
    fig.bones = HumanoidSkeleton::RestPose(glm::mat4(1.0f));
    // One bad coordinate in one hand is enough: the whole figure is left out, not just the parts
    // on that bone.
    fig.bones[BoneIndex(B::HandR)][3].x = std::nanf("");
    std::vector<ModelPart> parts;
    FigureBuilder::Build(fig, parts);
    EXPECT_TRUE(parts.empty());
}
