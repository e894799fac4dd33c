// A small level made the way the scene loader makes one: objects in a dormant
// scene, components created by type name, designer fields loaded from JSON,
// then the scene goes live and runs headless. Template copies carry the fields.
#include "PhysicsTest.h"
#include "StubLoadContext.h"
#include "engine/runtime/Instantiate.h"

namespace engine::test {
namespace {

using hc_test::StubLoadContext;

// Adds a component by its registered name and loads its fields as a loader would; an error
// names the object, the type and the field.
Component* AddFromData(GameObject& g, const std::string& type, const Json& fields,
                       StubLoadContext& ctx) {
    return ctx.Add(g, type, fields, g.name() + "." + type + ".");
}

using SceneDataTest = PhysicsTest;

TEST_F(SceneDataTest, ALevelBuiltFromDataRunsHeadless) {
    const Json level = Json::parse(R"([
        {"name": "Ground", "position": [0, -0.5, 0], "layer": 11, "components": [
            {"type": "BoxCollider", "fields": {"size": [20, 1, 20]}}]},
        {"name": "Ramp", "position": [6, 0, 0], "layer": 11, "components": [
            {"type": "MeshCollider", "fields": {"vertices": [[-1,0,-1],[1,0,-1],[1,1,1],[-1,1,1]],
                                                "indices": [0,2,1, 0,3,2], "convex": false}}]},
        {"name": "Crate", "position": [0, 4, 0], "tag": "Cover", "components": [
            {"type": "Rigidbody", "fields": {"mass": 2.0, "drag": 0.1, "useGravity": true, "isKinematic": false,
                                             "constraints": 0, "collisionDetectionMode": 1}},
            {"type": "BoxCollider", "fields": {"center": [0, 0, 0], "size": [1, 1, 1], "isTrigger": false}},
            {"type": "ContactProbe", "fields": {}}]},
        {"name": "Alarm", "position": [0, 2, 0], "components": [
            {"type": "SphereCollider", "fields": {"radius": 0.5, "isTrigger": true}},
            {"type": "ContactProbe", "fields": {}}]},
        {"name": "Guard", "position": [3, 0, 0], "tag": "AI", "layer": 9, "components": [
            {"type": "Rigidbody", "fields": {"isKinematic": true}},
            {"type": "CapsuleCollider", "fields": {"center": [0, 0.9, 0], "radius": 0.3, "height": 1.8,
                                                   "direction": 1}}]}
    ])");
    auto next = std::make_unique<Scene>("PhysicsLevel", 3);
    StubLoadContext ctx;
    for (const Json& o : level) {
        GameObject& g = next->CreateObject(o["name"].get<std::string>());
        const Json& p = o["position"];
        g.transform().setPosition({p[0].get<float>(), p[1].get<float>(), p[2].get<float>()});
        if (o.contains("tag")) g.setTag(o["tag"].get<std::string>());
        if (o.contains("layer")) g.setLayer(o["layer"].get<int>());
        for (const Json& c : o["components"]) AddFromData(g, c["type"], c["fields"], ctx);
    }
    EXPECT_TRUE(ctx.errors.empty()) << ctx.errors.front();
    EXPECT_FALSE(next->FindAny("Crate")->GetComponent<Collider>()->inWorld())
        << "a dormant scene stays out";

    World::Get().ReplaceActiveScene(std::move(next));
    GameObject* crate = scene().FindAny("Crate");
    ASSERT_NE(crate, nullptr);
    auto* rb = crate->GetComponent<Rigidbody>();
    EXPECT_FLOAT_EQ(rb->mass(), 2.0f);
    EXPECT_TRUE(rb->inWorld());

    Steps(150);
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.05f) << "landed on the ground";
    auto* alarm = scene().FindAny("Alarm")->GetComponent<ContactProbe>();
    EXPECT_EQ(alarm->Count("enter"), 1) << "the crate fell through the alarm once";
    EXPECT_EQ(alarm->Count("exit"), 1);
    auto* crateProbe = crate->GetComponent<ContactProbe>();
    EXPECT_EQ(crateProbe->Count("contact"), 1);
    EXPECT_EQ(crateProbe->heard.back().other, "Ground");

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({3, 1, -5}, {0, 0, 1}, hit, 10.0f, LayerMask::GetMask("Enemy")));
    EXPECT_EQ(hit.collider->tag(), "AI");
    ASSERT_TRUE(Physics::Raycast({6, 5, 0}, {0, -1, 0}, hit, 10.0f, LayerMask::GetMask("Level")));
    EXPECT_EQ(hit.gameObject->name(), "Ramp");
    EXPECT_NEAR(hit.point.y, 0.5f, 1e-3f);

    // A template copy carries every designer field and simulates on its own.
    GameObject* copy = Instantiate(*crate, Vec3(8, 5, 8), Quat(1, 0, 0, 0));
    ASSERT_NE(copy, nullptr);
    EXPECT_FLOAT_EQ(copy->GetComponent<Rigidbody>()->mass(), 2.0f);
    EXPECT_FLOAT_EQ(copy->GetComponent<Rigidbody>()->drag(), 0.1f);
    EXPECT_EQ(copy->GetComponent<BoxCollider>()->size(), Vec3(1.0f));
    Steps(150);
    EXPECT_NEAR(copy->transform().position().y, 0.5f, 0.05f);

    // A bad value in data is refused by the field with its path.
    StubLoadContext bad;
    AddFromData(Make("Broken"), "BoxCollider", Json::parse(R"({"size": [1, "two", 3]})"), bad);
    ASSERT_EQ(bad.errors.size(), 1u);
    EXPECT_NE(bad.errors[0].find("Broken.BoxCollider.size"), std::string::npos);
}

}  // namespace
}  // namespace engine::test
