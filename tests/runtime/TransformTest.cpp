// Hierarchy and transform maths: world/local round trips under rotated and
// scaled parents, the Euler convention, look-at, re-parenting, and finds.
#include <gtest/gtest.h>

#include "RuntimeTest.h"
#include "engine/runtime/GameObject.h"

namespace engine::test {
namespace {

// Default slack, absolute and per component. Degrees read back out of a rotation get a looser 1e-3
// where they are checked.
constexpr float kEps = 1e-4f;

// Compares component by component with non-fatal checks, so one failure still reports the other
// two axes and lets the test run on.
void ExpectNear(const Vec3& a, const Vec3& b, float eps = kEps) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// Two rotations are the same when they turn the axes the same way (q and -q agree).
void ExpectSameRotation(const Quat& a, const Quat& b, float eps = kEps) {
    // Two axes are needed: forward alone would miss any roll about it. With forward and up fixed,
    // right follows.
    ExpectNear(a * math::kForward, b * math::kForward, eps);
    ExpectNear(a * math::kUp, b * math::kUp, eps);
}

using TransformTest = RuntimeTest;

TEST_F(TransformTest, EulerConventionTurnsTheAxesAsDesignersExpect) {
    // Yaw turns forward toward +X, positive pitch looks down, roll turns right toward up.
    struct Case {
        // The angles in degrees, then the world directions that the object's own +Z, +X and +Y
        // must point to.
        Vec3 euler, forward, right, up;
    } cases[] = {
        {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
        {{0, 90, 0}, {1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {{90, 0, 0}, {0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 90}, {0, 0, 1}, {0, 1, 0}, {-1, 0, 0}},
        // Roll first, then pitch, then yaw: yaw 90 after pitch 90 still looks down.
        {{90, 90, 0}, {0, -1, 0}, {0, 0, -1}, {1, 0, 0}},
    };
    GameObject& go = Make("go");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "euler " << c.euler.x << "," << c.euler.y << "," << c.euler.z);
        // The object has no parent and each case overwrites the whole rotation, so nothing carries
        // over. The last case fixes the order: pitch 90 takes up to +Z, then yaw 90 takes that to
        // +X. Yaw before pitch would leave forward at +X instead of down.
        go.transform().setEulerAngles(c.euler);
        ExpectNear(go.transform().forward(), c.forward);
        ExpectNear(go.transform().right(), c.right);
        ExpectNear(go.transform().up(), c.up);
    }
}

TEST_F(TransformTest, EulerRoundTripsIncludingNearStraightUpAndDown) {
    // Pitches close to 90 on both sides are where yaw and roll nearly turn about the same axis, so
    // the angles are hardest to recover there. Pitches past 90, such as 120 and 179, cannot be
    // told from a smaller pitch with yaw and roll turned by 180.
    const Vec3 cases[] = {
        {0, 0, 0},      {30, 40, 25},    {-10, 0, 0},    {0, -170, 0},     {10, 200, -30},
        {85, 40, 25},   {89, 40, 25},    {89.5f, 40, 25}, {89.9f, 40, 25}, {-89.5f, 40, 25},
        {90.8f, 10, 170}, {90, 15, 0},   {-90, 65, 0},   {120, 10, 20},    {179, 1, 359},
    };
    for (const Vec3& e : cases) {
        SCOPED_TRACE(testing::Message() << "euler " << e.x << "," << e.y << "," << e.z);
        const Quat q = math::Euler(e);
        const Vec3 back = math::ToEuler(q);
        for (int i = 0; i < 3; ++i) {
            // The range is half open: a full turn must come back as 0, also when a tiny negative
            // angle plus 360 would round to 360.
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
        // Compares rotations, not angles, since several triples name the same turn: {120, 10, 20}
        // equals {60, 190, 200}, and at pitch 90 only yaw minus roll counts, so {90, 15, 0} equals
        // {90, 20, 5}.
        ExpectSameRotation(math::Euler(back), q, 1e-4f);
    }
    // Angles that need no folding come back as written, wrapped to [0, 360).
    ExpectNear(math::ToEuler(math::Euler(30, 40, 25)), {30, 40, 25}, 1e-3f);
    ExpectNear(math::ToEuler(math::Euler(-10, 0, 0)), {350, 0, 0}, 1e-3f);
    ExpectNear(math::ToEuler(math::Euler(0, -90, 0)), {0, 270, 0}, 1e-3f);
}

TEST_F(TransformTest, WorldAndLocalValuesRoundTripUnderRotatedScaledParents) {
    struct Parent {
        Vec3 position, euler, scale;
    } parents[] = {
        {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
        {{1, 2, 3}, {10, 20, 30}, {2, 2, 2}},
        {{-5, 0, 7}, {0, 135, 0}, {0.5f, 3, 1.5f}},  // non-uniform: positions still exact
        {{0, 4, 0}, {80, -40, 15}, {1, 1, -1}},        // mirrored
    };
    for (const Parent& p : parents) {
        SCOPED_TRACE(testing::Message() << "parent at " << p.position.x << "," << p.position.y << ","
                                        << p.position.z);
        // Comes before this round's objects are made; every reference below is taken afresh after
        // it.
        World::Get().Reset();
        GameObject& top = Make("top");
        top.transform().setLocalPosition(p.position);
        top.transform().setLocalEulerAngles(p.euler);
        top.transform().setLocalScale(p.scale);
        GameObject& mid = Make("mid", &top);
        mid.transform().setLocalPosition({0.5f, -1, 2});
        mid.transform().setLocalEulerAngles({5, 60, 0});
        GameObject& leaf = Make("leaf", &mid);

        // Local to world composes through both parents, the same as the matrices.
        leaf.transform().setLocalPosition({1, 0, 0});
        // The w of 1 lets the matrix's translation apply. With the third parent, (0.5, -1, 2)
        // scales to (0.25, -3, 3), turns by yaw 135 to about (1.94, -3, -2.30), and moves to about
        // (-3.06, -3, 4.70).
        const Vec3 viaMatrix = Vec3(top.transform().localToWorldMatrix() * Vec4(mid.transform().localPosition(), 1));
        ExpectNear(mid.transform().position(), viaMatrix);
        ExpectNear(leaf.transform().position(), mid.transform().TransformPoint({1, 0, 0}));

        // World to local and back.
        const Vec3 target{3, -2, 9};
        leaf.transform().setPosition(target);
        ExpectNear(leaf.transform().position(), target);
        // Setting a world position stores it in the parent's space, so the local value must equal
        // what the parent's inverse makes of the target.
        ExpectNear(mid.transform().InverseTransformPoint(target), leaf.transform().localPosition());

        const Quat want = math::Euler(25, 70, -10);
        leaf.transform().setRotation(want);
        ExpectSameRotation(leaf.transform().rotation(), want);
        // World rotation is the product of the local rotations, outermost first. Scale stays out
        // of it, even for the mirrored parent.
        ExpectSameRotation(leaf.transform().rotation(),
                           top.transform().localRotation() * mid.transform().localRotation() *
                               leaf.transform().localRotation());
        // Goes through the leaf's whole chain and back, which needs every scale on the way to be
        // non-zero.
        ExpectNear(leaf.transform().InverseTransformPoint(leaf.transform().TransformPoint({4, 5, 6})), {4, 5, 6});
    }
}

TEST_F(TransformTest, SetParentKeepsTheWorldPoseUnlessToldOtherwise) {
    GameObject& parent = Make("parent");
    parent.transform().setPosition({10, 0, 0});
    parent.transform().setEulerAngles({0, 90, 0});
    parent.transform().setLocalScale({2, 2, 2});
    GameObject& go = Make("go");
    go.transform().setPosition({1, 2, 3});
    go.transform().setEulerAngles({0, 45, 0});
    go.transform().setLocalScale({3, 3, 3});

    // The local values are re-derived from the new parent. Scale is 3 / 2 = 1.5 and yaw is 45 - 90
    // = -45, read back as 315. The offset (-9, 2, 3), turned back by 90 and halved, gives the
    // local position (-1.5, 1, -4.5).
    go.transform().SetParent(&parent.transform());
    ExpectNear(go.transform().position(), {1, 2, 3});
    ExpectSameRotation(go.transform().rotation(), math::Euler(0, 45, 0));
    ExpectNear(go.transform().lossyScale(), {3, 3, 3});
    ExpectNear(go.transform().localScale(), {1.5f, 1.5f, 1.5f});
    ExpectNear(go.transform().localEulerAngles(), {0, 315, 0}, 1e-3f);

    GameObject& other = Make("other");
    // With false the local values stay and the world pose may jump. The new parent has had no pose
    // set, so world and local position must agree.
    go.transform().SetParent(&other.transform(), false);
    ExpectNear(go.transform().position(), go.transform().localPosition());
    // A null parent makes the object a root again, and the old parent must drop it from its
    // children too.
    go.transform().SetParent(nullptr);
    EXPECT_EQ(go.transform().parent(), nullptr);
    EXPECT_EQ(other.transform().childCount(), 0);
}

// World values are kept between changes: every change above a transform must reach it, however
// deep, whether or not it was read in between, and its version must say so.
TEST_F(TransformTest, KeptWorldValuesFollowEveryChangeAboveThem) {
    GameObject& a = Make("a");
    GameObject& b = Make("b", &a);
    GameObject& c = Make("c", &b);
    c.transform().setLocalPosition({0, 0, 1});
    ExpectNear(c.transform().position(), {0, 0, 1});  // read: kept from now on
    // Taken after the read, so it belongs to a value that has been worked out and kept.
    const auto before = c.transform().worldVersion();

    a.transform().setLocalPosition({5, 0, 0});
    ExpectNear(c.transform().position(), {5, 0, 1});
    EXPECT_NE(c.transform().worldVersion(), before);

    // Two changes above without a read between them.
    b.transform().setLocalEulerAngles({0, 90, 0});
    a.transform().setLocalScale({2, 2, 2});
    // From the inside out: (0, 0, 1) turned by b's yaw 90 is (1, 0, 0), doubled by a's scale is
    // (2, 0, 0), and a's position adds 5 to x.
    ExpectNear(c.transform().position(), {5 + 2, 0, 0});
    ExpectSameRotation(c.transform().rotation(), math::Euler({0, 90, 0}));

    // A new parent, keeping the local values: the kept world values are the new parent's.
    GameObject& d = Make("d");
    d.transform().setPosition({0, 10, 0});
    // Reading d first settles its own kept values, so c can only learn of the move from the
    // re-parenting itself, not from a pending change in d.
    ExpectNear(d.transform().position(), {0, 10, 0});
    c.transform().SetParent(&d.transform(), false);
    ExpectNear(c.transform().position(), {0, 10, 1});
    // Taken after the read above has brought c up to date; the second read must then leave the
    // version alone.
    const auto settled = c.transform().worldVersion();
    ExpectNear(c.transform().position(), {0, 10, 1});
    EXPECT_EQ(c.transform().worldVersion(), settled) << "reading changes nothing";
}

TEST_F(TransformTest, LookAtTurnsForwardToTheTargetAndKeepsUp) {
    GameObject& go = Make("go");
    go.transform().setPosition({1, 1, 1});
    // The last target is almost overhead: 8 up and only 0.0001 sideways. A direction that thin
    // must still give a level right axis.
    const Vec3 targets[] = {{1, 1, 11}, {11, 1, 1}, {-3, 5, -2}, {1, 9, 1.0001f}};
    for (const Vec3& t : targets) {
        go.transform().LookAt(t);
        ExpectNear(go.transform().forward(), glm::normalize(t - Vec3(1, 1, 1)));
        EXPECT_NEAR(glm::dot(go.transform().right(), math::kUp), 0.0f, kEps) << "no roll";
        // Rules out an upside-down result. The slack is for the near-vertical target, where up
        // lies almost flat and its y is close to 0.
        EXPECT_GE(go.transform().up().y, -kEps);
    }
    // Straight up: still a valid rotation.
    go.transform().LookAt({1, 5, 1});
    ExpectNear(go.transform().forward(), {0, 1, 0});
    // Looking straight up leaves no sideways direction to fix the roll, so only forward and a
    // unit-length up are required.
    EXPECT_NEAR(glm::length(go.transform().up()), 1.0f, kEps);
    // Looking at where it stands changes nothing.
    const Quat before = go.transform().rotation();
    // The direction has zero length here and cannot be normalized, so the rotation must be left as
    // it is.
    go.transform().LookAt({1, 1, 1});
    ExpectSameRotation(go.transform().rotation(), before);

    // Under a turned parent the world forward still points at the target.
    GameObject& parent = Make("parent");
    parent.transform().setEulerAngles({0, 70, 20});
    parent.transform().setPosition({-2, 0, 0});
    GameObject& child = Make("child", &parent);
    // The target is a world point, so the parent's turn has to be taken out of the local rotation
    // that is stored.
    child.transform().LookAt({5, 5, 5});
    ExpectNear(child.transform().forward(), glm::normalize(Vec3(5, 5, 5) - child.transform().position()));
}

TEST_F(TransformTest, TranslateAndRotateInOwnOrWorldSpace) {
    GameObject& go = Make("go");
    go.transform().setEulerAngles({0, 90, 0});
    go.transform().Translate({0, 0, 2});  // own forward is world +X
    ExpectNear(go.transform().position(), {2, 0, 0});
    // World space skips the object's own yaw, so the 2 goes to z rather than x.
    go.transform().Translate({0, 0, 2}, Space::World);
    ExpectNear(go.transform().position(), {2, 0, 2});

    go.transform().Rotate({90, 0, 0});  // pitch about its own right (world -Z): forward turns down
    ExpectNear(go.transform().forward(), {0, -1, 0});
    go.transform().setEulerAngles({0, 90, 0});
    // The yaws add up, 90 + 90 = 180, which turns forward to -Z.
    go.transform().Rotate({0, 90, 0}, Space::World);
    ExpectNear(go.transform().forward(), {0, 0, -1});

    go.transform().setPosition({1, 0, 0});
    // Moves the position around the given point: (1, 0, 0) turned 90 about up lands on (0, 0, -1),
    // just as right does under yaw 90.
    go.transform().RotateAround({0, 0, 0}, math::kUp, 90.0f);
    ExpectNear(go.transform().position(), {0, 0, -1});
}

TEST_F(TransformTest, ChildrenKeepTheirOrderAndAreFoundByIndexNameAndPath) {
    GameObject& root = Make("Canvas");
    GameObject& hud = Make("HUD", &root);
    GameObject& pause = Make("Pause", &hud);
    GameObject& b = Make("B", &root);
    GameObject& c = Make("C", &root);

    // Fatal on failure, because the children fetched below are dereferenced without a null check.
    ASSERT_EQ(root.transform().childCount(), 3);
    EXPECT_EQ(&root.transform().GetChild(0)->gameObject(), &hud);
    EXPECT_EQ(&root.transform().GetChild(2)->gameObject(), &c);
    EXPECT_EQ(root.transform().GetChild(3), nullptr);
    EXPECT_EQ(root.transform().GetChild(-1), nullptr);
    EXPECT_EQ(&pause.transform().root(), &root.transform());
    // The path starts at the transform's children and leaves out its own name, while the scene's
    // FindPath starts with the root object's name.
    EXPECT_EQ(root.transform().Find("HUD/Pause"), &pause.transform());
    EXPECT_EQ(root.transform().Find("HUD/Nope"), nullptr);
    EXPECT_EQ(scene().FindPath("Canvas/HUD/Pause"), &pause);
    EXPECT_TRUE(pause.transform().IsChildOf(root.transform()));
    EXPECT_FALSE(root.transform().IsChildOf(pause.transform()));

    // The others keep their order and shift down: HUD, B, C becomes C, HUD, B.
    c.transform().SetAsFirstSibling();
    EXPECT_EQ(c.transform().GetSiblingIndex(), 0);
    EXPECT_EQ(hud.transform().GetSiblingIndex(), 1);
    // An index past the end means the last place, here 2.
    b.transform().SetSiblingIndex(99);
    EXPECT_EQ(&root.transform().GetChild(2)->gameObject(), &b);

    // A cycle is refused with an error; the hierarchy stays as it was.
    root.transform().SetParent(&pause.transform());
    EXPECT_EQ(root.transform().parent(), nullptr);
    ASSERT_EQ(TakeErrors().size(), 1u);

    // Only the direct children are cut loose. Each becomes a root and keeps its own subtree, so
    // Pause stays under HUD.
    root.transform().DetachChildren();
    EXPECT_EQ(root.transform().childCount(), 0);
    EXPECT_EQ(hud.transform().parent(), nullptr);
    EXPECT_EQ(&pause.transform().root(), &hud.transform());
}

TEST_F(TransformTest, FindsSeeActiveObjectsOfRunningScenesOnly) {
    GameObject& a = Make("Enemy");
    a.setTag("Enemy");
    GameObject& b = Make("Enemy2");
    b.setTag("Enemy");
    GameObject& hidden = Make("Hidden");
    hidden.setTag("Enemy");
    // Tagged as well as switched off, so its absence from the tag search below is due to being
    // inactive.
    hidden.SetActive(false);
    // A scene made by hand and never set running: its object is active and tagged, yet the global
    // finds must pass it by.
    Scene dormant("template");
    dormant.CreateObject("InTemplate").setTag("Enemy");
    GameObject& kept = Make("Kept");
    kept.setTag("Enemy");
    kept.DontDestroyOnLoad();

    EXPECT_EQ(GameObject::Find("Enemy2"), &b);
    EXPECT_EQ(GameObject::Find("Hidden"), nullptr);
    EXPECT_EQ(GameObject::Find("InTemplate"), nullptr);
    EXPECT_EQ(GameObject::FindWithTag("Enemy"), &a);
    // Order matters in this comparison: the objects come back as they were made, with the one kept
    // across loads still included.
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Enemy"), (std::vector<GameObject*>{&a, &b, &kept}));
    EXPECT_TRUE(GameObject::FindGameObjectsWithTag("Nobody").empty());
    // Unlike the global Find, this lookup within a scene also returns inactive objects.
    EXPECT_EQ(scene().FindAny("Hidden"), &hidden);
    EXPECT_TRUE(a.CompareTag("Enemy"));
    EXPECT_EQ(Make("x").tag(), "Untagged");

    a.setLayer(9);
    EXPECT_EQ(a.layer(), 9);
    // Out of range falls back to layer 0; it neither keeps the earlier 9 nor clamps to 31.
    a.setLayer(40);
    EXPECT_EQ(a.layer(), 0) << "layers are 0..31";
}

TEST_F(TransformTest, ActiveInHierarchyFollowsEveryAncestor) {
    GameObject& a = Make("a");
    GameObject& b = Make("b", &a);
    GameObject& c = Make("c", &b);
    b.SetActive(false);
    EXPECT_TRUE(a.activeInHierarchy());
    EXPECT_FALSE(c.activeInHierarchy());
    // An object's own flag is separate from its ancestors' state, so switching b off leaves c's
    // flag on and c returns by itself later.
    EXPECT_TRUE(c.activeSelf());
    a.SetActive(false);
    b.SetActive(true);
    EXPECT_FALSE(c.activeInHierarchy()) << "the grandparent is still off";
    a.SetActive(true);
    EXPECT_TRUE(c.activeInHierarchy());
    // Moving under an inactive parent deactivates the moved subtree.
    GameObject& off = Make("off");
    off.SetActive(false);
    // Both b and c keep their own flags on; only the new ancestor makes them inactive.
    b.transform().SetParent(&off.transform());
    EXPECT_FALSE(c.activeInHierarchy());
    EXPECT_TRUE(b.activeSelf());
}

}  // namespace
}  // namespace engine::test
