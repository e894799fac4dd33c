// A scene file with colliders and bodies of every kind, loaded by the scene
// loader and run headless: falls, triggers, a fast bullet and queries.
#include <fstream>
#include <sstream>

#include "PhysicsTest.h"
#include "engine/scene/SceneLoader.h"

namespace engine::test {
namespace {

using SceneFileTest = PhysicsTest;

// Reads a scene fixture as text, loads it through SceneLoader, makes the result the active scene
// and checks it before and after stepping. The first ray queries use the poses as loaded; then the
// bullet gets one push, and a single run of steps settles both the barrel's fall and the bullet's
// flight. ContactProbe components keep the messages that the later checks read.
std::string ReadFixture(const char* name) {
    std::ifstream in(std::string(HC_PHYSICS_FIXTURES) + "/" + name);
    std::stringstream text;
    // A file that could not be opened adds no characters, so the result is an empty string, which
    // the test rejects before parsing.
    text << in.rdbuf();
    return text.str();
}

TEST_F(SceneFileTest, AYardLoadsAndRunsHeadless) {
    const std::string text = ReadFixture("PhysicsYard.json");
    ASSERT_FALSE(text.empty());
    LoadedScene loaded = SceneLoader::LoadFromText(text, "PhysicsYard", -1, "PhysicsYard.json");
    // The result is checked before the scene is moved out, so a failed load stops here with the
    // loader's full text.
    ASSERT_TRUE(loaded.result.ok()) << loaded.result.FullText();
    World::Get().ReplaceActiveScene(std::move(loaded.scene));

    GameObject* soldier = scene().FindAny("Soldier");
    ASSERT_NE(soldier, nullptr);
    RaycastHit hit;
    ASSERT_TRUE(
        Physics::Raycast({0, 1.95f, 0}, {0, 0, 1}, hit, 20.0f, LayerMask::GetMask("Enemy")));
    // The tag comes from the collider struck, while the body reported is the soldier's own, so a
    // head hit can still be traced to its owner.
    EXPECT_EQ(hit.collider->tag(), "HeadShot");
    EXPECT_EQ(hit.rigidbody, soldier->GetComponent<Rigidbody>());
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, hit, 20.0f, LayerMask::GetMask("Cover")));
    EXPECT_EQ(hit.gameObject->name(), "Wall");

    GameObject* bullet = scene().FindAny("Bullet");
    // The push moves 0.2 sideways for each 1 forward, whatever the mass, so over 8 units of z the
    // bullet drifts about 1.6 towards negative x.
    ASSERT_EQ(bullet->GetComponent<Rigidbody>()->AddForce({-0.2f, 0, 1.0f}, ForceMode::Impulse),
              PhysicsStatus::Ok);
    Steps(150);

    GameObject* barrel = scene().FindAny("Barrel");
    EXPECT_NEAR(barrel->transform().position().y, 0.0f, 0.05f) << "the barrel stands on the ground";
    EXPECT_EQ(barrel->GetComponent<ContactProbe>()->Count("contact"), 1);
    auto* detection = scene().FindAny("Detection")->GetComponent<ContactProbe>();
    EXPECT_EQ(detection->Count("enter"), 1);
    EXPECT_EQ(detection->heard.front().other, "Barrel");
    // The bullet flies over the soldier's shoulder and stops at the wall.
    auto* bulletProbe = bullet->GetComponent<ContactProbe>();
    // Asserted rather than expected, because front() on an empty list would be undefined.
    ASSERT_EQ(bulletProbe->Count("contact"), 1);
    EXPECT_EQ(bulletProbe->heard.front().other, "Wall");
    EXPECT_EQ(scene().FindAny("Wall")->GetComponent<ContactProbe>()->Count("contact"), 1);
    // A bullet that had tunnelled through the wall would have kept going in z, so this bound backs
    // up the contact count.
    EXPECT_LT(bullet->transform().position().z, 8.0f);
    ASSERT_TRUE(Physics::Raycast({-6, 5, 1}, {0, -1, 0}, hit, 10.0f, LayerMask::GetMask("Level")));
    EXPECT_EQ(hit.gameObject->name(), "Ramp");
}

}  // namespace
}  // namespace engine::test
