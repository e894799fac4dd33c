// Contact and trigger events: each begins once, reaches the right objects with
// the right data, and callbacks may destroy or deactivate what they are told about.
#include "PhysicsTest.h"

namespace engine::test {
namespace {

using EventTest = PhysicsTest;

// These tests check which objects hear about a contact or a trigger overlap, how often, and with
// what data. Each puts ContactProbe components on the objects of interest, runs steps, and then
// reads the probes' lists, whose first entry is the earliest event. Some probes also carry a
// callback that disables, deactivates or destroys objects while events are still being handed out.
// The probe and its callback have to be in place before the step in which the event happens,
// because nothing is reported afterwards for a listener that came late.
TEST_F(EventTest, ATriggerReportsEntryOnceAndExitOnce) {
    BoxCollider& volume = Box("Volume", {0, 0, 5}, {2, 2, 2});
    volume.setIsTrigger(true);
    auto* volumeProbe = volume.gameObject().AddComponent<ContactProbe>();

    // A kinematic walker moved by its transform, the way a guard or a drone moves.
    GameObject& walker = Make("Walker", {0, 0, 0});
    walker.setTag("Player");
    // The walker needs a body, even a kinematic one, because a trigger and a collider that both
    // lack one never report each other.
    Body(walker, 1.0f, false).setIsKinematic(true);
    walker.AddComponent<SphereCollider>()->setRadius(0.5f);
    auto* walkerProbe = walker.AddComponent<ContactProbe>();

    // The volume spans z 4 to 6 and the walker has a radius of 0.5, so they overlap from about z
    // 3.5 to 6.5. That puts the entry near i = 35 and the exit near i = 65, and the checks at 30
    // and 50 lie well clear of both.
    for (int i = 0; i < 100; ++i) {
        walker.transform().setPosition({0, 0, i * 0.1f});
        Steps(1);
        if (i == 30) {
            EXPECT_EQ(volumeProbe->Count("enter"), 0) << "not yet there at z 3";
        }
        if (i == 50) {
            EXPECT_EQ(volumeProbe->Count("enter"), 1) << "inside at z 5";
            EXPECT_EQ(volumeProbe->Count("exit"), 0);
        }
    }
    ASSERT_EQ(volumeProbe->Count("enter"), 1);
    EXPECT_EQ(volumeProbe->heard.front().other, "Walker");
    EXPECT_EQ(volumeProbe->Count("exit"), 1);
    EXPECT_EQ(walkerProbe->Count("enter"), 1) << "both sides hear it";
    EXPECT_EQ(walkerProbe->heard.front().other, "Volume");
    EXPECT_EQ(volumeProbe->Count("contact"), 0) << "a trigger never blocks";

    // Re-enabled (a blast sphere switched on again), it reports what is inside afresh.
    walker.transform().setPosition({0, 0, 5});
    Steps(1);
    EXPECT_EQ(volumeProbe->Count("enter"), 2);
    volume.setEnabled(false);
    // This step runs while the volume is off, so the overlap has ended before it is switched on
    // again.
    Steps(1);
    volume.setEnabled(true);
    Steps(2);
    // The three entries are the walk through, the return to z 5 and the switching on around a
    // walker that had not moved.
    EXPECT_EQ(volumeProbe->Count("enter"), 3);
}

TEST_F(EventTest, ATriggerCarriedByAFlyingBodyFindsWhatIsAroundItWhereItIs) {
    // A rocket with a blast sphere that is switched on where it ends up.
    GameObject& rocket = Make("Rocket", {0, 1, 0});
    Rigidbody& rb = Body(rocket, 1.0f, false);
    SphereCollider& blast = Sphere("Blast", {0, 1, 0}, 2.0f, &rocket);
    blast.setIsTrigger(true);
    // The sphere is switched off before the first step, so it has no chance to report anything
    // from the rocket's starting place.
    blast.setEnabled(false);
    auto* blastProbe = blast.gameObject().AddComponent<ContactProbe>();
    // At z 10 the near crate's closest face is 1 m to the side, inside the radius of 2, while the
    // far crate's is 9.5 m ahead. A blast tested at the starting place would find neither, so a
    // hit shows that the disabled sphere travelled with its body.
    Box("NearCrate", {1.5f, 1, 10}, {1, 1, 1}, "Cover");
    Box("FarCrate", {0, 1, 20}, {1, 1, 1}, "Cover");
    ASSERT_EQ(rb.setVelocity({0, 0, 10}), PhysicsStatus::Ok);
    Steps(50);
    EXPECT_NEAR(rocket.transform().position().z, 10.0f, 0.05f);
    EXPECT_TRUE(blastProbe->heard.empty()) << "switched off while flying";
    // Going kinematic stops the rocket at z 10 before the blast comes on; still flying, it would
    // move another 0.2 m in the step that looks for overlaps.
    rb.setIsKinematic(true);
    blast.setEnabled(true);
    Steps(1);
    ASSERT_EQ(blastProbe->Count("enter"), 1);
    EXPECT_EQ(blastProbe->heard.front().other, "NearCrate");
    EXPECT_EQ(rocket.GetComponent<ContactProbe>(), nullptr);
}

TEST_F(EventTest, StaticCollidersAndStaticTriggersNeverMeet) {
    Box("Volume", {0, 0, 0}, {2, 2, 2}).setIsTrigger(true);
    auto* probe = scene().FindAny("Volume")->AddComponent<ContactProbe>();
    // The wall lies wholly inside the volume, so the silence comes from neither having a body and
    // not from a near miss.
    Box("Wall", {0, 0, 0}, {1, 1, 1});
    Steps(3);
    EXPECT_TRUE(probe->heard.empty());
}

TEST_F(EventTest, AnImpulsePushedBulletReportsOneContactWithTheWall) {
    BoxCollider& wall = Box("Wall", {0, 0, 5}, {4, 4, 0.2f}, "Cover");
    auto* wallProbe = wall.gameObject().AddComponent<ContactProbe>();

    GameObject& bullet = Make("bullet", {0, 0, 0});
    bullet.AddComponent<BoxCollider>()->setSize({0.05f, 0.05f, 0.05f});
    Rigidbody& rb = Body(bullet, 0.01f, false);
    auto* bulletProbe = bullet.AddComponent<ContactProbe>();
    // 3 m/s² of push would be a slow bullet; this one flies 200 m/s, 4 m per step.
    ASSERT_EQ(rb.AddForce({0, 0, 2.0f}, ForceMode::Impulse), PhysicsStatus::Ok);

    // The first two steps would end at z 4 and z 8, on either side of a wall that spans 4.9 to
    // 5.1. A check made only where steps end would never see the hit, so the path between them has
    // to be tested too.
    Steps(30);
    ASSERT_EQ(bulletProbe->Count("contact"), 1);
    EXPECT_EQ(wallProbe->Count("contact"), 1);
    const Collision& c = bulletProbe->heard.front().collision;
    EXPECT_EQ(c.collider, &wall);
    EXPECT_EQ(c.gameObject, &wall.gameObject());
    EXPECT_EQ(c.thisCollider, bullet.GetComponent<Collider>());
    // The wall has no body, so this field is null on the bullet's side, and a listener must check
    // it before use.
    EXPECT_EQ(c.rigidbody, nullptr);
    EXPECT_NEAR(c.point.z, 4.9f, 0.06f);
    EXPECT_NEAR(c.normal.z, -1.0f, 0.05f) << "the wall's face, towards the bullet";
    // The value is the other side's velocity minus one's own, 0 − 200, taken from before the
    // impact changed the bullet's speed.
    EXPECT_NEAR(c.relativeVelocity.z, -200.0f, 1.0f) << "the wall as the bullet saw it";
    // The wall gets its own mirrored copy: the other collider and body are now the bullet's, and
    // the normal and relative velocity change sign.
    const Collision& w = wallProbe->heard.front().collision;
    EXPECT_EQ(w.collider, bullet.GetComponent<Collider>());
    EXPECT_EQ(w.rigidbody, &rb);
    EXPECT_NEAR(w.normal.z, 1.0f, 0.05f);
    EXPECT_NEAR(w.relativeVelocity.z, 200.0f, 1.0f);
    EXPECT_LT(bullet.transform().position().z, 5.0f) << "it did not pass through";
    EXPECT_GT(PhysicsSystem::Get().stats().colliders, 1);
}

TEST_F(EventTest, TwoBulletsThatMeetBothHearItAndBothSwitchOff) {
    GameObject* bullets[2];
    for (int i = 0; i < 2; ++i) {
        GameObject& g = Make("bullet", {0, 1, i == 0 ? -5.0f : 5.0f});
        g.AddComponent<BoxCollider>()->setSize({0.1f, 0.1f, 0.1f});
        Body(g, 0.01f, false);
        auto* probe = g.AddComponent<ContactProbe>();
        // The first contact switches the bullet's own collider off, so it hits at most once.
        probe->onContact = [](ContactProbe& self, const Collision& c) {
            // Each bullet disables only its own collider. The first callback therefore takes half
            // of the pair out of the world before the second bullet has been told, and the second
            // must still hear of the hit.
            c.thisCollider->setEnabled(false);
            (void)self;
        };
        ASSERT_EQ(g.GetComponent<Rigidbody>()->AddForce({0, 0, i == 0 ? 0.5f : -0.5f},
                                                        ForceMode::Impulse),
                  PhysicsStatus::Ok);
        bullets[i] = &g;
    }
    // At 0.5 / 0.01 = 50 m/s each bullet covers 1 m per step, so they meet around z 0 after five
    // steps and the rest would show any repeated contact.
    Steps(20);
    for (GameObject* b : bullets) {
        EXPECT_EQ(b->GetComponent<ContactProbe>()->Count("contact"), 1);
        EXPECT_FALSE(b->GetComponent<Collider>()->inWorld());
    }
}

TEST_F(EventTest, ChildCollidersReportToTheirBodysObjectToo) {
    GameObject& robot = Make("Robot", {0, 3, 0});
    Body(robot, 5.0f, true);
    auto* robotProbe = robot.AddComponent<ContactProbe>();
    BoxCollider& foot = Box("Foot", {0, 2.5f, 0}, {1, 0.2f, 1}, "Untagged", &robot);
    auto* footProbe = foot.gameObject().AddComponent<ContactProbe>();
    Box("Ground", {0, -0.5f, 0}, {20, 1, 20});

    // The sole starts 2.4 m above the ground and lands after about 0.7 s, or 35 steps, which
    // leaves the remaining steps for the robot to settle.
    Steps(100);
    EXPECT_EQ(footProbe->Count("contact"), 1);
    EXPECT_EQ(robotProbe->Count("contact"), 1);
    ASSERT_FALSE(robotProbe->heard.empty());
    // The robot's copy still names the foot's collider as its own side, so a listener on the
    // body's object can tell which part was touched.
    EXPECT_EQ(robotProbe->heard.front().collision.thisCollider, &foot);
    EXPECT_EQ(robotProbe->heard.front().other, "Ground");
    // The foot's sole is 0.6 below the robot's origin.
    EXPECT_NEAR(robot.transform().position().y, 0.6f, 0.05f) << "the foot rests on the ground";
}

TEST_F(EventTest, DestroyingOrDeactivatingDuringEventsIsSafe) {
    // Three bodies fall onto a floor together; the first contact destroys one,
    // deactivates another and destroys the floor's own object mid-delivery.
    BoxCollider& floor = Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    auto* floorProbe = floor.gameObject().AddComponent<ContactProbe>();
    std::vector<GameObject*> crates;
    for (int i = 0; i < 3; ++i) {
        // All three start with their undersides 0.1 m above the floor and 2 m apart, so they land
        // in the same step without touching each other.
        GameObject& g = Make("Crate" + std::to_string(i), {i * 2.0f, 0.6f, 0});
        g.AddComponent<BoxCollider>();
        Body(g);
        g.AddComponent<ContactProbe>();
        crates.push_back(&g);
    }
    // A handle turns empty once its object is destroyed, which lets the checks after the steps ask
    // what survived; a plain pointer could not tell.
    std::vector<Handle<GameObject>> handles(crates.begin(), crates.end());
    Handle<GameObject> destroyed, deactivated;
    int calls = 0;
    floorProbe->onContact = [&](ContactProbe& self, const Collision& c) {
        // The call is counted before the early return, so the later landings still add to the
        // total although only the first one acts.
        ++calls;
        if (calls > 1) return;
        destroyed = c.gameObject;
        Destroy(c.gameObject);
        for (const Handle<GameObject>& h : handles) {
            if (h.Get() != c.gameObject) {
                deactivated = h;
                h->SetActive(false);
                break;
            }
        }
        Destroy(&self.gameObject());
        // The crate is used here after Destroy was called on it, so an object has to stay usable
        // until the callback has returned.
        c.gameObject->GetComponent<Rigidbody>()->setIsKinematic(true);
    };
    // The crates destroy themselves on their first contact too, unless deactivated first.
    handles[2]->GetComponent<ContactProbe>()->onContact = [](ContactProbe& self, const Collision&) {
        Destroy(&self.gameObject());
    };
    Steps(60);
    EXPECT_EQ(calls, 3) << "the floor heard every crate of the step they landed, gone or not";
    // The loop above deactivates the first crate other than the one that landed first, which is
    // crate 0 or 1. Crate 2 is therefore destroyed either by the floor's callback or by its own.
    EXPECT_FALSE(handles[2] && handles[2] != deactivated) << "a crate that destroyed itself";
    EXPECT_FALSE(destroyed);
    EXPECT_FALSE(scene().FindAny("Floor"));
    ASSERT_TRUE(deactivated);
    EXPECT_FALSE(deactivated->activeInHierarchy());
    EXPECT_FALSE(deactivated->GetComponent<Collider>()->inWorld());
    // What is left keeps working: the deactivated crate comes back and falls.
    deactivated->SetActive(true);
    // In 0.6 s it falls about 1.8 m from a height near 0.5, well below where the floor's top used
    // to be.
    Steps(30);
    EXPECT_LT(deactivated->transform().position().y, 0.0f) << "no floor any more";
    EXPECT_TRUE(std::isfinite(deactivated->transform().position().y));
}

TEST_F(EventTest, DestroyingTheTriggerOrTheVisitorInsideTheEnterCallIsSafe) {
    BoxCollider& blast = Box("Blast", {0, 0, 0}, {6, 6, 6});
    blast.setIsTrigger(true);
    blast.setEnabled(false);
    auto* blastProbe = blast.gameObject().AddComponent<ContactProbe>();
    for (int i = 0; i < 4; ++i) {
        // The drones stand at x −1.5, −0.5, 0.5 and 1.5 with a radius of 0.3, all within the
        // blast's ±3 and clear of each other.
        GameObject& g = Make("Drone" + std::to_string(i), {i - 1.5f, 0, 0});
        g.setTag("Drone");
        Body(g, 1.0f, false).setIsKinematic(true);
        g.AddComponent<SphereCollider>()->setRadius(0.3f);
    }
    int entered = 0;
    blastProbe->onTrigger = [&entered](ContactProbe& self, Collider& other) {
        ++entered;
        if (other.name() == "Drone1") Destroy(&other.gameObject());
        if (other.name() == "Drone2") other.gameObject().SetActive(false);
        // The trigger destroys itself on the third call and the fourth drone must still be
        // reported, so events already due in a step are delivered even when one of their objects
        // is on its way out.
        if (entered == 3) Destroy(&self.gameObject());
    };
    blast.setEnabled(true);
    Steps(3);
    EXPECT_EQ(entered, 4) << "every drone was told about once, in one step";
    EXPECT_FALSE(scene().FindAny("Blast"));
    EXPECT_FALSE(scene().FindAny("Drone1"));
    EXPECT_TRUE(scene().FindAny("Drone3"));
}

}  // namespace
}  // namespace engine::test
