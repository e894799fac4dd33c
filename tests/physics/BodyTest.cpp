// Rigid bodies: force modes, gravity, drag, kinematic switching, explosions,
// torque, and values that must never reach the simulation.
#include <cmath>

#include "PhysicsTest.h"

namespace engine::test {
namespace {

using BodyTest = PhysicsTest;

// These tests check how a rigid body answers its setters and force calls, by building objects with
// the fixture, running whole fixed steps and reading back velocity and position. A push shows only
// after the next step, so the asserts on motion follow a call to Steps. The status codes tell a
// call that was taken (Ok) from one passed over because the body is kinematic (Ignored), one
// refused for its value (InvalidValue) and one made while the body is out of the world
// (NotInWorld). A refusal for a bad value also logs an error, which the test must collect with
// TakeErrors or TearDown fails it.
TEST_F(BodyTest, ForceModesScaleByMassAndTime) {
    const float dt = Time::fixedDeltaTime();
    struct Case {
        ForceMode mode;
        float expected;  // speed after one step of a 2 kg body pushed with 2 along x
    };
    // Impulse and Force are divided by the mass, the other two are not; Force and Acceleration are
    // also multiplied by the step. With 2 kg, a push of 2 and a 0.02 s step the speeds are 2/2 =
    // 1, 2, 2/2 × 0.02 = 0.02 and 2 × 0.02 = 0.04.
    const Case cases[] = {
        {ForceMode::Impulse, 1.0f},
        {ForceMode::VelocityChange, 2.0f},
        {ForceMode::Force, 1.0f * dt},
        {ForceMode::Acceleration, 2.0f * dt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        GameObject& g = Make("Crate");
        g.AddComponent<BoxCollider>();
        Rigidbody& rb = Body(g, 2.0f, false);
        ASSERT_EQ(rb.AddForce({2, 0, 0}, c.mode), PhysicsStatus::Ok);
        Steps(1);
        EXPECT_NEAR(rb.velocity().x, c.expected, 1e-4f);
        Steps(1);
        EXPECT_NEAR(rb.velocity().x, c.expected, 1e-4f) << "a force lasts one step";
        EXPECT_GT(g.transform().position().x, 0.0f) << "the body moves its object";
        // The next case builds its crate at the same origin, so this one has to go or the two
        // would overlap and push each other.
        Destroy(&g);
    }
}

TEST_F(BodyTest, GravityDragAndVelocity) {
    GameObject& falling = Make("Falling", {0, 10, 0});
    falling.AddComponent<SphereCollider>();
    Rigidbody& fall = Body(falling);
    GameObject& floating = Make("Floating", {5, 10, 0});
    floating.AddComponent<SphereCollider>();
    Rigidbody& flt = Body(floating, 1.0f, false);
    GameObject& dragged = Make("Dragged", {10, 10, 0});
    dragged.AddComponent<SphereCollider>();
    Rigidbody& drg = Body(dragged, 1.0f, false);
    ASSERT_EQ(drg.setDrag(5.0f), PhysicsStatus::Ok);
    ASSERT_EQ(drg.setVelocity({0, 0, 10}), PhysicsStatus::Ok);
    ASSERT_EQ(flt.setVelocity({0, 0, 10}), PhysicsStatus::Ok);

    // An integrator that updates speed before position falls 9.81 × 0.02² × (1 + … + 50) = 5.003 m
    // here, against 4.905 m by the formula below. The 0.15 m tolerance has to cover that gap.
    Steps(50);  // one second
    EXPECT_NEAR(fall.velocity().y, -9.81f, 0.05f);
    EXPECT_NEAR(falling.transform().position().y, 10.0f - 0.5f * 9.81f, 0.15f);
    EXPECT_NEAR(floating.transform().position().y, 10.0f, 1e-4f);
    EXPECT_NEAR(flt.velocity().z, 10.0f, 1e-3f);
    EXPECT_LT(drg.velocity().z, 0.1f) << "drag 5 takes nearly all speed in a second";
    // Drag may only slow the body: ideal decay leaves 10 × e⁻⁵ ≈ 0.07 m/s, so a result of zero or
    // below would mean it was stopped dead or turned back.
    EXPECT_GT(drg.velocity().z, 0.0f);

    // Switching gravity off leaves the 9.81 m/s already gained, so the velocity has to be cleared
    // as well. With that speed kept, the ten steps below would carry the body nearly 2 m.
    fall.setUseGravity(false);
    ASSERT_EQ(fall.setVelocity({0, 0, 0}), PhysicsStatus::Ok);
    const float y = falling.transform().position().y;
    Steps(10);
    EXPECT_NEAR(falling.transform().position().y, y, 1e-4f);
}

TEST_F(BodyTest, KinematicSwitchAtRunTime) {
    GameObject& drone = Make("Drone", {0, 5, 0});
    drone.AddComponent<BoxCollider>();
    Rigidbody& rb = Body(drone);
    rb.setIsKinematic(true);
    EXPECT_TRUE(rb.isKinematic());
    Steps(20);
    EXPECT_NEAR(drone.transform().position().y, 5.0f, 1e-5f) << "no gravity while kinematic";
    // Ignored is an answer and not an error: nothing here collects errors, so a logged one would
    // fail the test in TearDown.
    EXPECT_EQ(rb.AddForce({0, 100, 0}, ForceMode::Impulse), PhysicsStatus::Ignored);
    EXPECT_EQ(rb.setVelocity({1, 0, 0}), PhysicsStatus::Ignored);

    // Flown by its transform, it pushes a crate standing in its way.
    GameObject& crate = Make("Crate", {3, 5, 0});
    crate.AddComponent<BoxCollider>();
    Body(crate, 1.0f, false);
    // The drone covers 0.2 m per step, which is 10 m/s, less than its own 1 m width, so it cannot
    // jump over the crate. Its front face reaches the crate's near face at x 2.5 when i is 10.
    for (int i = 1; i <= 25; ++i) {
        drone.transform().setPosition({i * 0.2f, 5, 0});
        Steps(1);
    }
    EXPECT_NEAR(drone.transform().position().x, 5.0f, 1e-5f) << "the transform leads";
    EXPECT_GT(crate.transform().position().x, 5.4f) << "pushed ahead of the drone";

    // Released at death, it falls from rest.
    rb.setIsKinematic(false);
    // The drone was just moved at 10 m/s by its transform, and none of that may be handed over as
    // velocity on release.
    EXPECT_NEAR(glm::length(rb.velocity()), 0.0f, 1e-5f);
    // Half a second of free fall drops it about 1.23 m, from 5 to roughly 3.77, at about 4.9 m/s,
    // which is what the two bounds below leave room for.
    Steps(25);
    EXPECT_LT(drone.transform().position().y, 4.0f);
    EXPECT_LT(rb.velocity().y, -4.0f);

    // And caught again: it stops where it is.
    rb.setIsKinematic(true);
    const Vec3 at = drone.transform().position();
    Steps(10);
    // The comparison is exact: the position read after the switch must come through ten steps
    // without the slightest change.
    EXPECT_EQ(drone.transform().position(), at);
    EXPECT_NEAR(glm::length(rb.velocity()), 0.0f, 1e-3f);
}

TEST_F(BodyTest, ExplosionForcePushesAwayAndUpWithFalloff) {
    Rigidbody* bodies[4];
    const Vec3 at[4] = {{2, 0, 0}, {-1, 0, 0}, {0, 0, 4}, {0, 0, 12}};
    for (int i = 0; i < 4; ++i) {
        GameObject& g = Make("Piece" + std::to_string(i), at[i]);
        g.AddComponent<BoxCollider>()->setSize({0.2f, 0.2f, 0.2f});
        // With 1 kg and no gravity, the impulse in N·s equals the speed in m/s, so the velocities
        // below can be read as the strength of the push.
        bodies[i] = &Body(g, 1.0f, false);
    }
    // The fourth piece lies beyond the radius and still gets Ok, since being out of range is no
    // error.
    for (Rigidbody* rb : bodies)
        EXPECT_EQ(rb->AddExplosionForce(10.0f, {0, 0, 0}, 5.0f, 1.0f, ForceMode::Impulse),
                  PhysicsStatus::Ok);
    Steps(1);
    const Vec3 v0 = bodies[0]->velocity(), v1 = bodies[1]->velocity(), v2 = bodies[2]->velocity();
    EXPECT_GT(v0.x, 0.0f);
    EXPECT_LT(v1.x, 0.0f);
    EXPECT_GT(v2.z, 0.0f);
    for (const Vec3& v : {v0, v1, v2}) EXPECT_GT(v.y, 0.0f) << "the upward modifier lifts";
    // The push fades linearly with the distance to the nearest face: 0.9 m gives 10 × (1 − 0.18) =
    // 8.2, 1.9 m gives 6.2 and 3.9 m gives 2.2.
    EXPECT_GT(glm::length(v1), glm::length(v0)) << "nearer is pushed harder";
    EXPECT_GT(glm::length(v0), glm::length(v2));
    // 1.9 m from the blast to the nearest face: 10 × (1 − 1.9 / 5) along (2, 1, 0).
    EXPECT_NEAR(glm::length(v0), 10.0f * (1.0f - 1.9f / 5.0f), 0.01f);
    // The upward modifier of 1 aims the push as if the blast came from 1 m lower, so a piece 2 m
    // away is pushed along (2, 1, 0) and rises half as fast as it moves sideways.
    EXPECT_NEAR(v0.y / v0.x, 0.5f, 0.01f);
    EXPECT_EQ(bodies[3]->velocity(), Vec3(0.0f)) << "beyond the radius";

    // Radius 0: the full force at any distance.
    ASSERT_EQ(bodies[3]->AddExplosionForce(3.0f, {0, 0, 0}, 0.0f, 0.0f, ForceMode::Impulse),
              PhysicsStatus::Ok);
    Steps(1);
    // The first blast left this piece at rest, so its whole speed comes from the second: 3 / 1 kg,
    // straight along z because the upward modifier is 0.
    EXPECT_NEAR(bodies[3]->velocity().z, 3.0f, 1e-3f);
}

TEST_F(BodyTest, TorqueImpulseSpinsAndConstraintsFreeze) {
    GameObject& g = Make("Piece");
    g.AddComponent<BoxCollider>();
    Rigidbody& rb = Body(g, 1.0f, false);
    // The spin is the angular impulse divided by the inertia, 3 ÷ 1/6 = 18 rad/s, so a limit on
    // angular speed below that would fail this test.
    ASSERT_EQ(rb.AddTorque({0, 3, 0}, ForceMode::Impulse), PhysicsStatus::Ok);
    Steps(1);
    // A 1 kg unit cube: I = 1/6 about each axis.
    EXPECT_NEAR(rb.angularVelocity().y, 18.0f, 0.2f);
    EXPECT_NEAR(rb.angularVelocity().x, 0.0f, 1e-4f);

    GameObject& h = Make("Frozen", {5, 0, 0});
    h.AddComponent<BoxCollider>();
    // Gravity stays on for this body, otherwise the frozen y axis would have nothing to resist;
    // free, it would fall about 0.8 m in the 20 steps.
    Rigidbody& frozen = Body(h);
    frozen.setConstraints(RigidbodyConstraints::FreezePositionY |
                          RigidbodyConstraints::FreezeRotation);
    ASSERT_EQ(frozen.AddForce({1, 0, 0}, ForceMode::VelocityChange), PhysicsStatus::Ok);
    // A torque that the constraints cancel completely still returns Ok: freezing an axis limits
    // the motion, it does not refuse the call.
    ASSERT_EQ(frozen.AddTorque({5, 5, 5}, ForceMode::Impulse), PhysicsStatus::Ok);
    Steps(20);
    EXPECT_NEAR(h.transform().position().y, 0.0f, 1e-4f) << "gravity cannot move a frozen axis";
    EXPECT_GT(h.transform().position().x, 5.3f);
    EXPECT_NEAR(glm::length(frozen.angularVelocity()), 0.0f, 1e-4f);
}

TEST_F(BodyTest, NonFiniteValuesNeverReachTheSimulation) {
    GameObject& g = Make("Crate", {0, 0.5f, 0});
    g.AddComponent<BoxCollider>();
    Rigidbody& rb = Body(g);
    // The neighbour stands face to face with the crate, both resting on the floor. Contact is the
    // way a bad number in one body would spread to the other.
    GameObject& other = Make("Neighbour", {1.0f, 0.5f, 0});
    other.AddComponent<BoxCollider>();
    Rigidbody& neighbour = Body(other);
    Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    const float nan = std::nanf("");
    const float inf = std::numeric_limits<float>::infinity();
    const PhysicsStatus refused[] = {
        rb.setVelocity({nan, 0, 0}),
        rb.setAngularVelocity({0, inf, 0}),
        rb.AddForce({0, nan, 0}),
        rb.AddForce({inf, 0, 0}, ForceMode::Impulse),
        rb.AddForceAtPosition({1, 0, 0}, {nan, 0, 0}),
        rb.AddTorque({0, 0, nan}, ForceMode::Impulse),
        rb.AddExplosionForce(nan, {0, 0, 0}, 5),
        rb.AddExplosionForce(10, {0, 0, 0}, -1),
        rb.setMass(0.0f),
        rb.setMass(nan),
        rb.setDrag(-1.0f),
        rb.MovePosition({0, inf, 0}),
    };
    for (PhysicsStatus s : refused) EXPECT_EQ(s, PhysicsStatus::InvalidValue);
    // Each refusal logs exactly one error. Taking them here also empties the list, so the check
    // after the teleport sees only new ones.
    EXPECT_EQ(TakeErrors().size(), std::size(refused));
    // A teleport of the object itself to NaN is reported and the body stays put.
    other.transform().setPosition({nan, 0, 0});
    Steps(30);
    // Setting a transform returns no status, so the bad position can only come to light through
    // the log once a step has read it. The number of reports is left open.
    EXPECT_FALSE(TakeErrors().empty());
    // After a good position is given back, the bodies must simulate again without further errors,
    // since any logged from here on fails the test in TearDown.
    other.transform().setPosition({1.0f, 0.5f, 0});
    Steps(30);
    EXPECT_TRUE(std::isfinite(g.transform().position().x));
    EXPECT_TRUE(std::isfinite(rb.velocity().x));
    EXPECT_TRUE(std::isfinite(neighbour.velocity().x));
    EXPECT_NEAR(g.transform().position().y, 0.5f, 0.05f) << "resting on the floor";
    EXPECT_FLOAT_EQ(rb.mass(), 1.0f);
}

TEST_F(BodyTest, BodiesOutOfTheWorldAnswerNotInWorld) {
    GameObject& g = Make("Crate");
    g.AddComponent<BoxCollider>();
    Rigidbody& rb = Body(g);
    g.SetActive(false);
    EXPECT_FALSE(rb.inWorld());
    // No step runs between deactivating the object and this call, so the body must have left the
    // world at once.
    EXPECT_EQ(rb.AddForce({1, 0, 0}), PhysicsStatus::NotInWorld);
    EXPECT_EQ(rb.velocity(), Vec3(0.0f));
    g.SetActive(true);
    EXPECT_TRUE(rb.inWorld());
    // The collider was part of the body before and is again.
    EXPECT_EQ(g.GetComponent<Collider>()->attachedRigidbody(), &rb);
    // Disabling only the body differs from deactivating the object: the collider stays in the
    // world and merely loses its link to the body.
    rb.setEnabled(false);
    EXPECT_EQ(g.GetComponent<Collider>()->attachedRigidbody(), nullptr)
        << "a static collider without its body";
    EXPECT_TRUE(g.GetComponent<Collider>()->inWorld());
}

}  // namespace
}  // namespace engine::test
