// The fixture every physics test starts from: an empty world with the physics
// service installed, builders for colliders and bodies, and a probe component
// that records the contact and trigger events it hears.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "WorldFixture.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Scene.h"

namespace engine::test {

// Records what the physics service tells its object.
class ContactProbe : public Component {
    HC_COMPONENT(ContactProbe, Component)
public:
    // Only a "contact" entry carries a filled collision. Both trigger handlers push a default one,
    // so its fields tell a test nothing there.
    struct Entry {
        std::string kind;   // "enter", "exit", "contact"
        std::string other;  // the other collider's object
        Collision collision;
    };
    std::vector<Entry> heard;
    // Optional hooks, run after the entry is pushed, so a hook already finds the event at the back
    // of heard. They are tested before the call because an empty std::function throws when called.
    std::function<void(ContactProbe&, Collider&)> onTrigger;
    std::function<void(ContactProbe&, const Collision&)> onContact;

    int Count(std::string_view kind) const {
        int n = 0;
        for (const Entry& e : heard) n += e.kind == kind;
        return n;
    }
    void OnTriggerEnter(Collider& other) override {
        heard.push_back({"enter", other.name(), {}});
        if (onTrigger) onTrigger(*this, other);
    }
    void OnTriggerExit(Collider& other) override { heard.push_back({"exit", other.name(), {}}); }
    void OnCollisionEnter(const Collision& c) override {
        heard.push_back({"contact", c.gameObject ? c.gameObject->name() : "?", c});
        if (onContact) onContact(*this, c);
    }
};

class PhysicsTest : public hc_test::WorldFixture {
protected:
    // The base fixture comes first, since the rest works on the world it prepares. Layer names and
    // gravity are set again for each test because tests change them: one names layer 20 "Decoy",
    // another hands setGravity a NaN.
    void SetUp() override {
        WorldFixture::SetUp();
        LayerMask::ResetNames();
        Physics::setGravity({0.0f, -9.81f, 0.0f});
        PhysicsSystem::Install();
    }

    Scene& scene() { return World::Get().ActiveScene(); }
    // The position is in world space even under a parent: a child made at (0, 1, 10) under a truck
    // at (0, 0, 10) sits at z 10, not 20.
    GameObject& Make(std::string name, const Vec3& position = Vec3(0.0f),
                     GameObject* parent = nullptr) {
        GameObject& g = scene().CreateObject(std::move(name), parent);
        g.transform().setPosition(position);
        return g;
    }
    // Size is the full edge length, so a unit box at z 5 has its near face at 4.5. No Rigidbody is
    // added; call Body for that.
    BoxCollider& Box(std::string name, const Vec3& position, const Vec3& size = Vec3(1.0f),
                     std::string tag = "Untagged", GameObject* parent = nullptr) {
        GameObject& g = Make(std::move(name), position, parent);
        g.setTag(std::move(tag));
        auto* box = g.AddComponent<BoxCollider>();
        box->setSize(size);
        return *box;
    }
    SphereCollider& Sphere(std::string name, const Vec3& position, float radius,
                           GameObject* parent = nullptr) {
        auto* s = Make(std::move(name), position, parent).AddComponent<SphereCollider>();
        s->setRadius(radius);
        return *s;
    }
    // A refused mass fails the test without ending it, so the body is still returned.
    static Rigidbody& Body(GameObject& g, float mass = 1.0f, bool gravity = true) {
        auto* rb = g.AddComponent<Rigidbody>();
        EXPECT_EQ(rb->setMass(mass), PhysicsStatus::Ok);
        rb->setUseGravity(gravity);
        return *rb;
    }
    // Frames of exactly one fixed step each.
    static void Steps(int n) {
        for (int i = 0; i < n; ++i) World::Get().RunFrame(Time::fixedDeltaTime());
    }
};

}  // namespace engine::test
