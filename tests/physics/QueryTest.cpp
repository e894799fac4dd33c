// Scene queries: rays, lines, sphere casts and overlaps, with layer masks,
// triggers and the arguments no query can use.
#include <algorithm>
#include <cmath>
#include <set>

#include "PhysicsTest.h"
#include "engine/physics/CapsuleCollider.h"

namespace engine::test {
namespace {

using QueryTest = PhysicsTest;

// The near faces lie half a box before the centres: the crate's at 5 − 0.5 = 4.5 and the wall's at
// 10 − 0.5 = 9.5. The box at x 5 is off the line and must not show up.
TEST_F(QueryTest, RayReturnsTheFirstColliderHitWithItsTag) {
    Box("Wall", {0, 0, 10}, {4, 4, 1}, "Cover");
    Box("Crate", {0, 0, 5}, {1, 1, 1}, "AI");
    Box("Aside", {5, 0, 2}, {1, 1, 1}, "Bone");

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    ASSERT_NE(hit.collider, nullptr);
    EXPECT_EQ(hit.collider->tag(), "AI");
    EXPECT_EQ(hit.gameObject->name(), "Crate");
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    // Box adds a collider without a Rigidbody, so there is no body to report.
    EXPECT_EQ(hit.rigidbody, nullptr);

    // Every crossing, nearest first; a short ray stops before the crate.
    const std::vector<RaycastHit> all = Physics::RaycastAll({0, 0, 0}, {0, 0, 2});
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].gameObject->name(), "Crate");
    EXPECT_EQ(all[1].gameObject->name(), "Wall");
    // The direction above has length 2, yet the distance is still 9.5 and not 4.75: distances are
    // in world units, whatever the direction's length.
    EXPECT_NEAR(all[1].distance, 9.5f, 1e-3f);
    // The limit of 4.4 ends 0.1 before the crate's face at 4.5.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 4.4f));

    // A ray that starts inside the crate sees the wall behind it.
    ASSERT_TRUE(Physics::Raycast({0, 0, 5}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject->name(), "Wall");

    // A line between two points.
    EXPECT_FALSE(Physics::Linecast({0, 0, 0}, {0, 0, 4}));
    // Coming from z 12 the line meets the wall's far face at 10.5, so the distance is 12 − 10.5 =
    // 1.5 and the normal points back along +z.
    ASSERT_TRUE(Physics::Linecast({0, 0, 12}, {0, 0, 0}, hit));
    EXPECT_EQ(hit.gameObject->name(), "Wall");
    EXPECT_NEAR(hit.distance, 1.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, 1.0f, 1e-3f);
}

TEST_F(QueryTest, RayFindsCollidersThatMoved) {
    BoxCollider& crate = Box("Crate", {0, 0, 5});
    crate.transform().setPosition({3, 0, 5});
    // One frame runs between the move and the queries. The crate then spans x 2.5 to 3.5, so the
    // old line at x 0 finds nothing.
    Steps(1);
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    ASSERT_TRUE(Physics::Raycast({3, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, &crate);
}

TEST_F(QueryTest, RayHitsPartsOfABodyAndLevelMeshes) {
    GameObject& enemy = Make("Enemy", {0, 0, 6});
    enemy.setTag("AI");
    // Kinematic and without gravity, so the body stays where it was put.
    Body(enemy, 70.0f, false).setIsKinematic(true);
    // The head spans y 1.45 to 1.75 and the torso 0.6 to 1.4, so the rays at 1.6 and 1.0 meet one
    // part each.
    Box("Head", {0, 1.6f, 6}, {0.3f, 0.3f, 0.3f}, "HeadShot", &enemy);
    Box("Torso", {0, 1.0f, 6}, {0.5f, 0.8f, 0.3f}, "AI", &enemy);

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 1.6f, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->tag(), "HeadShot");
    // The hit names the child's collider but the parent's body. Both are needed to tell which part
    // of which enemy was struck.
    EXPECT_EQ(hit.rigidbody, enemy.GetComponent<Rigidbody>());
    ASSERT_TRUE(Physics::Raycast({0, 1.0f, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->tag(), "AI");

    // A floor of two triangles, solid from above.
    auto* floor = Make("Floor").AddComponent<MeshCollider>();
    // The winding decides the solid side. For 0, 2, 1 the edges are (20, 0, 20) and (20, 0, 0),
    // and their cross product is (0, 400, 0), so the front faces up. Swapping two indices of a
    // triangle would turn it over.
    floor->setMesh({{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}}, {0, 2, 1, 0, 3, 2});
    EXPECT_EQ(floor->triangleCount(), 2);
    ASSERT_TRUE(Physics::Raycast({2, 5, 2}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider, floor);
    EXPECT_NEAR(hit.distance, 5.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
    // The plane is 5 m away and the ray 10 m long, so the miss comes from the facing and not from
    // the range.
    EXPECT_FALSE(Physics::Raycast({2, -5, 2}, {0, 1, 0}, 10.0f))
        << "seen from below the floor is open";
}

TEST_F(QueryTest, SphereCastHitsAWallARayMisses) {
    Box("Post", {1.0f, 0, 10}, {1, 4, 1}, "Cover");  // spans x 0.5 .. 1.5
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    // The post begins 0.5 m from the centre line: out of reach for a ray, within reach of a sphere
    // of radius 0.75.
    ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.75f, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject->name(), "Post");
    // The sphere's edge meets the post's near face at z 9.5, 0.5 m off its centre line.
    const float expected = 9.5f - std::sqrt(0.75f * 0.75f - 0.5f * 0.5f);
    // Box edges are rounded by their collision margin (at most 4 cm).
    EXPECT_NEAR(hit.distance, expected, 0.05f);
    EXPECT_NEAR(hit.point.z, 9.5f, 0.05f);
    EXPECT_FALSE(Physics::SphereCast({0, 0, 0}, 0.75f, {0, 0, 1}, hit, 8.0f));
    // What the sphere overlaps where it starts is not in its way.
    Box("Around", {0, 0, 0}, {3, 3, 3});
    // The new box reaches 1.5 m from the origin each way, so it holds the whole sphere at the
    // start. The cast must pass over it and still report the post.
    ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.75f, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject->name(), "Post");
}

TEST_F(QueryTest, OverlapFindsExactlyTheCollidersWithinTheRadius) {
    // Inside the radius 2 around the origin:
    Box("BoxIn", {2.4f, 0, 0});  // nearest face 1.9 away
    auto& capsule = *Make("CapsuleIn", {0, 0, -2.4f}).AddComponent<CapsuleCollider>();
    capsule.setRadius(0.5f);                  // nearest point 1.9 away
    Sphere("Touching", {0, -2.5f, 0}, 0.5f);  // touches at exactly 2
    GameObject& mover = Make("BodyPart", {-1.5f, 0, 0});
    // The body has no collider of its own and no gravity, so it stays put through the step. Its
    // child "Hand" is what the overlap finds: the centre is 1.58 away, less the radius 0.2, which
    // gives 1.38.
    Body(mover, 1.0f, false);
    Sphere("Hand", {-1.5f, 0.5f, 0}, 0.2f, &mover);
    // Outside, though their bounding boxes reach into the sphere's:
    BoxCollider& turned = Box("TurnedBox", {1.8f, 1.8f, 0});  // corner box, turned 45°: 2.05 away
    turned.transform().setEulerAngles({0, 0, 45});
    Sphere("SphereOut", {0, 2.6f, 0}, 0.5f);  // 2.1 away
    Box("Far", {9, 9, 9});
    BoxCollider& trigger = Box("Trigger", {0, 0, 1});
    trigger.setIsTrigger(true);
    Steps(1);

    auto names = [](const std::vector<Collider*>& cs) {
        std::set<std::string> out;
        for (Collider* c : cs) out.insert(c->name());
        return out;
    };
    const std::vector<Collider*> found = Physics::OverlapSphere({0, 0, 0}, 2.0f);
    EXPECT_EQ(names(found), (std::set<std::string>{"BoxIn", "CapsuleIn", "Touching", "Hand"}));
    // The set of names hides repeats, so the length of the list is checked as well.
    EXPECT_EQ(found.size(), 4u) << "each collider once";
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 2.0f, Physics::kAllLayers, true)),
              (std::set<std::string>{"BoxIn", "CapsuleIn", "Touching", "Hand", "Trigger"}));
    EXPECT_TRUE(Physics::CheckSphere({0, 0, 0}, 2.0f));
    // The nearest solid collider is the hand at 1.38. The trigger begins at 0.5, inside this
    // radius, but is left out unless asked for.
    EXPECT_FALSE(Physics::CheckSphere({0, 0, 0}, 1.0f));
}

TEST_F(QueryTest, LayerMasksAndTriggersFilterEveryQuery) {
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("Enemy"), 9);
    EXPECT_EQ(LayerMask::NameToLayer("Nonsense"), -1);
    EXPECT_EQ(LayerMask::LayerToName(10), "Cover");
    // Each name sets the bit of its layer number: 256 + 1024 = 1280. An unknown name adds no bit,
    // so a mask of unknown names alone is 0 and matches no layer.
    EXPECT_EQ(LayerMask::GetMask("Player", "Cover"), (1 << 8) | (1 << 10));
    EXPECT_EQ(LayerMask::GetMask("Nope"), 0);
    // The count of one also shows that the failed NameToLayer lookup above logs nothing.
    EXPECT_EQ(TakeErrors().size(), 1u) << "an unknown name is logged";
    EXPECT_TRUE(LayerMask::SetLayerName(20, "Decoy"));
    // Refused because layer 20 already has this name. The next call is refused for its index, as a
    // 32-bit mask has no bit 40. Together they make the two errors expected below.
    EXPECT_FALSE(LayerMask::SetLayerName(21, "Decoy"));
    EXPECT_FALSE(LayerMask::SetLayerName(40, "Far"));
    EXPECT_EQ(TakeErrors().size(), 2u);

    // Along the ray stand Volume (a trigger, z 1), Near (z 3), Ignored (z 4) and Far (z 6), so the
    // first hit shows which layers and triggers a case let through.
    BoxCollider& near = Box("Near", {0, 0, 3});
    near.gameObject().setLayer(LayerMask::NameToLayer("Enemy"));
    BoxCollider& ignored = Box("Ignored", {0, 0, 4});
    ignored.gameObject().setLayer(LayerMask::NameToLayer("Ignore Raycast"));
    Box("Far", {0, 0, 6}).gameObject().setLayer(LayerMask::NameToLayer("Cover"));
    Box("Volume", {0, 0, 1}).setIsTrigger(true);

    struct Case {
        int32_t mask;
        bool triggers;
        const char* first;  // nullptr: no hit
    };
    // Inverting a mask lets in each layer it doesn't name, "Ignore Raycast" too, which the default
    // mask leaves out. That is why ~Enemy finds Ignored at z 4 before Far at z 6. With three
    // layers excluded only the trigger remains, and triggers are off there. A mask of 0 finds
    // nothing even with triggers on.
    const Case cases[] = {
        {Physics::kDefaultRaycastLayers, false, "Near"},
        {Physics::kDefaultRaycastLayers, true, "Volume"},
        {LayerMask::GetMask("Cover"), false, "Far"},
        {~LayerMask::GetMask("Enemy"), false, "Ignored"},
        {~LayerMask::GetMask("Enemy", "Cover", "Ignore Raycast"), false, nullptr},
        {0, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mask " << c.mask << " triggers " << c.triggers);
        RaycastHit ray, cast;
        const bool hitRay = Physics::Raycast({0, 0, -1}, {0, 0, 1}, 50.0f, c.mask, ray, c.triggers);
        const bool hitCast =
            Physics::SphereCast({0, 0, -1}, 0.2f, {0, 0, 1}, 50.0f, c.mask, cast, c.triggers);
        const std::vector<RaycastHit> all =
            Physics::RaycastAll({0, 0, -1}, {0, 0, 1}, 50.0f, c.mask, c.triggers);
        // The radius of 30 takes in the whole row, so the layer mask and the trigger flag alone
        // decide what is found.
        const std::vector<Collider*> overlap =
            Physics::OverlapSphere({0, 0, 3.5f}, 30.0f, c.mask, c.triggers);
        // With no hit there is no object to name, so the case ends before the checks that read
        // one.
        if (!c.first) {
            EXPECT_FALSE(hitRay);
            EXPECT_FALSE(hitCast);
            EXPECT_TRUE(all.empty());
            EXPECT_TRUE(overlap.empty());
            continue;
        }
        ASSERT_TRUE(hitRay);
        ASSERT_TRUE(hitCast);
        EXPECT_EQ(ray.gameObject->name(), c.first);
        EXPECT_EQ(cast.gameObject->name(), c.first);
        ASSERT_FALSE(all.empty());
        EXPECT_EQ(all.front().gameObject->name(), c.first);
        EXPECT_EQ(overlap.size(), all.size()) << "the ray crosses every collider the overlap finds";
    }
}

// No frame runs anywhere in this test: enabling, activating and resizing must each show in the
// very next query.
TEST_F(QueryTest, DisabledAndInactiveCollidersAreNotSeen) {
    BoxCollider& crate = Box("Crate", {0, 0, 5});
    crate.setEnabled(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    crate.setEnabled(true);
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    crate.gameObject().SetActive(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    EXPECT_FALSE(crate.inWorld());
    crate.gameObject().SetActive(true);
    EXPECT_TRUE(crate.inWorld());
    crate.setSize({1, 1, 0.1f});  // a new shape is seen at once
    // At 1 m tall the crate reaches y 0.5 and the ray at 0.8 passes over it. At 2 m tall it
    // reaches 1.0 and is hit.
    EXPECT_FALSE(Physics::Raycast({0, 0.8f, 0}, {0, 0, 1}));
    crate.setSize({1, 2, 1});
    EXPECT_TRUE(Physics::Raycast({0, 0.8f, 0}, {0, 0, 1}));
}

TEST_F(QueryTest, UnusableArgumentsAreRefusedWithAnError) {
    Box("Crate", {0, 0, 5});
    const float nan = std::nanf("");
    const float inf = std::numeric_limits<float>::infinity();
    RaycastHit hit;
    // Each query is written to return false when the library behaves, so the two that end in a
    // negation are turned round. The last is a control: a cast of radius 0 must hit the crate. The
    // logs flag separates bad input, which is reported, from input that merely finds nothing, such
    // as a negative distance or a line of no length.
    struct Case {
        const char* what;
        std::function<bool()> query;
        bool logs;
    };
    const Case cases[] = {
        {"zero direction ray",
         [&] {
             return Physics::Raycast({0, 0, 0}, {0, 0, 0}, hit);
         },
         true},
        {"NaN origin ray",
         [&] {
             return Physics::Raycast({nan, 0, 0}, {0, 0, 1}, hit);
         },
         true},
        {"infinite direction",
         [&] {
             return Physics::Raycast({0, 0, 0}, {0, 0, inf}, hit);
         },
         true},
        {"NaN distance",
         [&] {
             return Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, nan);
         },
         true},
        {"negative distance",
         [&] {
             return Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, -1.0f);
         },
         false},
        {"zero direction cast",
         [&] {
             return Physics::SphereCast({0, 0, 0}, 0.5f, {0, 0, 0}, hit);
         },
         true},
        {"negative radius cast",
         [&] {
             return Physics::SphereCast({0, 0, 0}, -1.0f, {0, 0, 1}, hit);
         },
         true},
        {"NaN radius overlap",
         [&] {
             return !Physics::OverlapSphere({0, 0, 5}, nan).empty();
         },
         true},
        {"line of no length",
         [&] {
             return Physics::Linecast({0, 0, 5}, {0, 0, 5}, hit);
         },
         false},
        {"NaN line",
         [&] {
             return Physics::Linecast({0, 0, 0}, {0, nan, 5}, hit);
         },
         true},
        {"zero radius cast is a ray",
         [&] {
             return !Physics::SphereCast({0, 0, 0}, 0.0f, {0, 0, 1}, hit);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(c.query());
        // Taking the errors also clears them, so each count belongs to its own case.
        EXPECT_EQ(TakeErrors().size(), c.logs ? 1u : 0u);
    }
    EXPECT_EQ(Physics::setGravity({0, nan, 0}), PhysicsStatus::InvalidValue);
    EXPECT_EQ(TakeErrors().size(), 1u);
    // The refused value must not have been stored: gravity still reads as a finite number.
    EXPECT_TRUE(std::isfinite(Physics::gravity().y));
}

TEST_F(QueryTest, BrokenShapesStayOutOfTheWorldWithAnError) {
    const float nan = std::nanf("");
    BoxCollider& flat = Box("Plate", {0, 0, 5}, {2, 2, 0});  // one flat axis is a plate
    EXPECT_TRUE(flat.inWorld());
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    EXPECT_TRUE(TakeErrors().empty());

    // The six broken shapes all stand at z 3, in front of the plate at z 5. Had one got into the
    // world, the ray below would meet it first.
    Box("Nothing", {0, 0, 3}, {0, 0, 0});
    Box("Negative", {0, 0, 3}, {-1, 1, 1});
    Box("NaN", {0, 0, 3}, {nan, 1, 1});
    Sphere("NoRadius", {0, 0, 3}, 0.0f);
    auto* capsule = Make("BadAxis", {0, 0, 3}).AddComponent<CapsuleCollider>();
    // Directions are axis numbers, 0 being x; 5 names no axis.
    capsule->setDirection(5);
    auto* mesh = Make("NoTriangles", {0, 0, 3}).AddComponent<MeshCollider>();
    mesh->setMesh({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {0, 1, 2, 0, 0, 1});  // a line and a repeat
    // At least one error per shape. The exact number is left open.
    EXPECT_GE(TakeErrors().size(), 6u);
    for (const char* name : {"Nothing", "Negative", "NaN", "NoRadius", "BadAxis", "NoTriangles"}) {
        EXPECT_FALSE(scene().FindAny(name)->GetComponent<Collider>()->inWorld()) << name;
    }
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject->name(), "Plate");
    // Mended data brings it in.
    scene().FindAny("Nothing")->GetComponent<BoxCollider>()->setSize({1, 1, 1});
    // Resizing alone is enough, with no step or re-adding. The box now begins at z 2.5 and hides
    // the plate.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject->name(), "Nothing");
    Steps(3);
    EXPECT_TRUE(TakeErrors().empty()) << "a refused shape is reported once, not every step";
}

}  // namespace
}  // namespace engine::test

namespace engine::test {
namespace {

TEST_F(QueryTest, CollidersFollowTheirObjectsParentsAndScale) {
    GameObject& truck = Make("Truck", {0, 0, 10});
    // The cargo is a child of the truck with no body yet, and its near face is at 10 − 0.5 = 9.5.
    // Only the truck's transform is changed from here on.
    BoxCollider& cargo = Box("Cargo", {0, 1, 10}, {1, 1, 1}, "Untagged", &truck);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);

    truck.transform().setPosition({0, 0, 20});  // the parent moves, the child follows
    // Carries the parent's move over to the colliders without running a frame. The later changes
    // in this test use Steps(1) instead.
    Physics::SyncTransforms();
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 19.5f, 1e-3f);

    truck.transform().setLocalScale({0, 0, 0});  // popped out: silently out of the world
    Steps(1);
    EXPECT_FALSE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, 100.0f));
    EXPECT_FALSE(cargo.inWorld());
    truck.transform().setLocalScale({1, 1, 4});  // a scale change rebuilds the shape
    Steps(1);
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, hit));
    // Scaled by 4 along z, the 1 m cargo is 4 m deep around z 20 and spans 18 to 22. Its offset
    // from the truck is along y only, so the scale leaves its centre in place.
    EXPECT_NEAR(hit.distance, 18.0f, 1e-3f);
    EXPECT_EQ(hit.collider, &cargo);

    // A kinematic body's parts go where its object goes.
    Body(truck, 1000.0f, false).setIsKinematic(true);
    // The body was added to the parent after the child's collider already existed, and the
    // collider must still attach to it.
    EXPECT_EQ(cargo.attachedRigidbody(), truck.GetComponent<Rigidbody>());
    truck.transform().setPosition({5, 0, 20});
    Steps(1);
    EXPECT_FALSE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, 100.0f));
    ASSERT_TRUE(Physics::Raycast({5, 1, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 18.0f, 1e-3f);
    Vec3 lo, hi;
    ASSERT_TRUE(cargo.GetWorldBounds(lo, hi));
    EXPECT_NEAR(lo.z, 18.0f, 0.05f);
    EXPECT_NEAR(hi.z, 22.0f, 0.05f);
}

TEST_F(QueryTest, ASceneChangeKeepsOnlyWhatWasKept) {
    GameObject& keeper = Make("Keeper", {0, 0, 5});
    keeper.AddComponent<BoxCollider>();
    // Without gravity the keeper stays level with the ray and with the new wall until it is given
    // a velocity.
    Body(keeper, 1.0f, false);
    keeper.DontDestroyOnLoad();
    Box("OldWall", {3, 0, 5});
    EXPECT_TRUE(Physics::Raycast({3, 0, 0}, {0, 0, 1}));

    auto next = std::make_unique<Scene>("Next", 1);
    GameObject& newWall = next->CreateObject("NewWall");
    newWall.transform().setPosition({-3, 0, 5});
    newWall.AddComponent<BoxCollider>();
    // The new wall was built while its scene was still dormant; its collider joins the world with
    // this swap. The old scene's objects go, except those marked to be kept.
    World::Get().ReplaceActiveScene(std::move(next));

    EXPECT_FALSE(Physics::Raycast({3, 0, 0}, {0, 0, 1})) << "the old scene's wall is gone";
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({-3, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject->name(), "NewWall");
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject->name(), "Keeper");
    // The kept body still simulates and meets the new scene's colliders.
    auto* probe = keeper.AddComponent<ContactProbe>();
    ASSERT_EQ(keeper.GetComponent<Rigidbody>()->setVelocity({-5, 0, 0}), PhysicsStatus::Ok);
    Steps(50);
    EXPECT_EQ(probe->Count("contact"), 1);
    // The wall's near face is at −3 + 0.5 = −2.5, so the keeper, half a metre wide each way, comes
    // to rest with its centre near −2. The bound leaves 5 cm for overlap.
    EXPECT_GT(keeper.transform().position().x, -2.05f) << "stopped by the new wall";
}

// Rays against boxes, spheres and capsules are worked out from the shapes themselves: where a
// turned shape's surface is, its normal there, a ray that starts inside, one that passes a hair
// beside, and the nearest of several along one line.
TEST_F(QueryTest, RaysMeetTurnedBoxesSpheresAndCapsulesOnTheirSurfaces) {
    constexpr float kSqrt2 = 1.41421356f;
    struct Case {
        const char* name;
        // Directions must have unit length, because the expected point is worked out below as
        // origin + direction × distance. Distance and normal are not read when hits is false.
        Vec3 origin, direction;
        bool hits;
        float distance;
        Vec3 normal;
    } cases[] = {
        // A 2 m box at z = 10 turned 45° about y: an edge points back along z.
        {"box face beside the edge", {0.5f, 0, 0}, {0, 0, 1}, true, 10.0f - kSqrt2 + 0.5f,
         {kSqrt2 / 2, 0, -kSqrt2 / 2}},
        {"beside the box", {1.45f, 0, 0}, {0, 0, 1}, false, 0, {}},
        // A sphere of radius 1 at x = 10.
        {"sphere centre", {0, 0, 0}, {1, 0, 0}, true, 9.0f, {-1, 0, 0}},
        {"sphere off centre", {0, 0.6f, 0}, {1, 0, 0}, true, 9.2f, {-0.8f, 0.6f, 0}},
        {"past the sphere, on to the wall", {0, 1.01f, 0}, {1, 0, 0}, true, 20.0f, {-1, 0, 0}},
        // A capsule (radius 0.5, 3 m tall) lying along x at z = -10: side and rounded end.
        {"capsule side", {0, 0, 0}, {0, 0, -1}, true, 9.5f, {0, 0, 1}},
        {"capsule end", {-5, 0, -10}, {1, 0, 0}, true, 3.5f, {-1, 0, 0}},
        {"over the capsule", {0, 0.51f, 0}, {0, 0, -1}, false, 0, {}},
        // Inside the sphere: it is not hit, the wall behind it is.
        {"from inside the sphere", {10, 0, 0}, {1, 0, 0}, true, 10.0f, {-1, 0, 0}},
    };
    // Turned 45°, the half-width of 1 becomes √2: the front edge is at 10 − 1.414 = 8.586, and at
    // x 0.5 the face has receded to 9.086. A ray at x 1.45 passes 0.036 beside the side edge.
    BoxCollider& box = Box("Box", {0, 0, 10}, {2, 2, 2});
    box.transform().setRotation(math::Euler(Vec3(0, 45, 0)));
    // At a height of 0.6 the surface is √(1 − 0.36) = 0.8 before the centre, so the ray travels 10
    // − 0.8 = 9.2 and the normal is (−0.8, 0.6, 0).
    Sphere("Ball", {10, 0, 0}, 1.0f);
    auto* pipe = Make("Pipe", {0, 0, -10}).AddComponent<CapsuleCollider>();
    pipe->setRadius(0.5f);
    // The height includes the rounded ends: 3 m puts the tips at x −1.5 and 1.5, so a ray from x
    // −5 travels 3.5.
    pipe->setHeight(3.0f);
    pipe->setDirection(0);
    Box("Wall", {20.5f, 0, 0}, {1, 4, 4});
    Steps(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        // A wrong outcome ends the test here, since the checks below need a filled hit. The 30 m
        // limit leaves room for the wall at 20.
        ASSERT_EQ(Physics::Raycast(c.origin, c.direction, hit, 30.0f), c.hits);
        if (!c.hits) continue;
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        EXPECT_NEAR(glm::distance(hit.normal, c.normal), 0.0f, 1e-3f);
        EXPECT_NEAR(glm::distance(hit.point, c.origin + c.direction * c.distance), 0.0f, 1e-3f);
    }
    // Along one line the nearest of the three is the hit, whichever the tree holds first.
    Box("Near", {0, 0, 4}, {1, 1, 1});
    Box("Far", {0, 0, 7}, {1, 1, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 30.0f));
    EXPECT_EQ(hit.gameObject->name(), "Near");
    // Near, Far and the turned box behind them, once each.
    EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 30.0f).size(), 3u);
}

}  // namespace
}  // namespace engine::test
