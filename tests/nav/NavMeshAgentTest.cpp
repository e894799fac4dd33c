// NavMeshAgent walked through the world's frame the way the game drives it: arriving,
// stopping, going round walls, unreachable and off-mesh targets, and leaving the crowd.
#include <gtest/gtest.h>

#include <cmath>

#include "NavTestLevel.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/runtime/GameObject.h"

using namespace engine;
using namespace navtest;

namespace {

class NavMeshAgentTest : public NavWorldTest {
protected:
    // The position is set before the component is added, because the agent takes its place on the
    // mesh as it is added; tests check isOnNavMesh() with no frame in between. The reference is
    // valid only as long as the object lives.
    NavMeshAgent& Spawn(const Vec3& at, const char* name = "Soldier") {
        GameObject& go = World::Get().ActiveScene().CreateObject(name);
        go.transform().setPosition(at);
        return *go.AddComponent<NavMeshAgent>();
    }
    // Runs frames until `done` or `maxFrames`; checks every frame that nothing went NaN
    // and that the agent stands on the mesh. Returns the frames run.
    template <class F>
    int RunUntil(NavMeshAgent& a, F done, int maxFrames = 1200) {
        // `done` is asked after each frame, so at least one frame runs.
        for (int i = 0; i < maxFrames; ++i) {
            Frames(1);
            const Vec3 p = a.transform().position();
            EXPECT_TRUE(Finite(p) && Finite(a.velocity()) && std::isfinite(a.remainingDistance()))
                << "frame " << i;
            Vec3 on;
            // The search radius of 0.3 allows for the small height difference between the mesh and
            // the floor it was built from.
            EXPECT_TRUE(mesh->SamplePosition(p, 0.3f, on))
                << "off the mesh at " << p.x << "," << p.z;
            // Counts from 1. A `done` on the very last frame returns maxFrames, the same as giving
            // up, so a caller testing for less than maxFrames treats both as too late.
            if (done()) return i + 1;
        }
        return maxFrames;
    }
};

// Sends its agent off in Update and notes where the object stands in Update and LateUpdate.
class Courier : public Component {
    HC_COMPONENT(Courier, Component)
public:
    Vec3 goal{0.0f};
    // One-shot: the test sets it, and the next Update sends the agent off and clears it.
    bool send = false;
    Vec3 inUpdate{0.0f}, inLateUpdate{0.0f};
    void Update() override {
        // Noted before the destination is set, so it shows where the object stood before this
        // frame's walking.
        inUpdate = transform().position();
        if (send) gameObject().GetComponent<NavMeshAgent>()->SetDestination(goal);
        send = false;
    }
    void LateUpdate() override { inLateUpdate = transform().position(); }
};
HC_DEFINE_COMPONENT(Courier) {}

}  // namespace

// Courier records the position on both sides of the agent's step, so comparing its two values
// shows whether the walking happens between Update and LateUpdate of the same frame.
TEST_F(NavMeshAgentTest, ADestinationSetInUpdateIsWalkedBeforeLateUpdateOfThatFrame) {
    Install(WallLevel());
    NavMeshAgent& a = Spawn(Vec3(-5, 0, -5));
    auto* c = a.gameObject().AddComponent<Courier>();
    Frames(2);
    // With no destination yet, nothing may move the object between the two calls.
    EXPECT_EQ(c->inLateUpdate, c->inUpdate);
    c->goal = Vec3(-5, 0, 5);
    c->send = true;
    Frames(1);
    EXPECT_GT(c->inLateUpdate.z, c->inUpdate.z)
        << "cameras following in LateUpdate would lag a frame";
    const float before = c->inLateUpdate.z;
    Frames(1);
    // Exact equality: Update finds the object just where the last LateUpdate left it, so nothing
    // moved it between the frames.
    EXPECT_EQ(c->inUpdate.z, before);
    EXPECT_GT(c->inLateUpdate.z, before);
}

TEST_F(NavMeshAgentTest, ReachesItsDestinationAndComesToRestWithinTheStoppingDistance) {
    Install(WallLevel());
    struct Case {
        float stoppingDistance;
        bool autoBraking;
    } cases[] = {{0.0f, true}, {0.5f, true}, {2.0f, true}, {0.5f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "stopping " << c.stoppingDistance << " braking " << c.autoBraking);
        NavMeshAgent& a = Spawn(Vec3(-5, 0, -5));
        a.stoppingDistance = c.stoppingDistance;
        a.autoBraking = c.autoBraking;
        ASSERT_TRUE(a.isOnNavMesh());
        const Vec3 goal(5, 0, -5);
        ASSERT_TRUE(a.SetDestination(goal));
        // Right after the request the path is not known yet, but the agent is plainly not there.
        EXPECT_TRUE(a.pathPending());
        EXPECT_GT(a.remainingDistance(), a.stoppingDistance);
        Frames(1);
        EXPECT_TRUE(a.hasPath());
        EXPECT_FALSE(a.pathPending());
        EXPECT_GT(a.remainingDistance(), 20.0f);  // round the wall, not through it

        float fastest = 0.0f;
        const int frames = RunUntil(a, [&] {
            fastest = std::max(fastest, glm::length(a.velocity()));
            return a.remainingDistance() <= a.stoppingDistance && a.velocity() == Vec3(0.0f);
        });
        EXPECT_LT(frames, 1200) << "never settled";
        EXPECT_NEAR(fastest, a.speed, 0.3f);
        EXPECT_LE(a.remainingDistance(), a.stoppingDistance);
        EXPECT_TRUE(a.hasArrived());
        EXPECT_FALSE(a.hasPath());
        const float expected = c.autoBraking ? c.stoppingDistance : c.stoppingDistance + 1.0f;
        EXPECT_LE(glm::distance(a.transform().position(), goal), expected + 0.05f);
        // At rest it stays at rest.
        const Vec3 settled = a.transform().position();
        Frames(60);
        EXPECT_EQ(a.velocity(), Vec3(0.0f));
        EXPECT_LT(glm::distance(a.transform().position(), settled), 1e-4f);
        EXPECT_LE(a.remainingDistance(), a.stoppingDistance);
        Destroy(&a.gameObject());
        Frames(1);
    }
    EXPECT_EQ(NavigationSystem::Get().agentsOnMesh(), 0);
    EXPECT_EQ(TakeProblems(), hc_test::Lines{});
}

TEST_F(NavMeshAgentTest, StoppedAgentBrakesAndStaysThenResumes) {
    Install(WallLevel());
    NavMeshAgent& a = Spawn(Vec3(-5, 0, -8));
    ASSERT_TRUE(a.SetDestination(Vec3(-5, 0, 8)));
    Frames(30);
    ASSERT_GT(glm::length(a.velocity()), 1.0f);
    a.Stop();
    EXPECT_TRUE(a.isStopped());
    Frames(60);  // 3.5 m/s at 8 m/s^2 stops within half a second
    EXPECT_EQ(a.velocity(), Vec3(0.0f));
    const Vec3 held = a.transform().position();
    const float remaining = a.remainingDistance();
    Frames(120);
    EXPECT_LT(glm::distance(a.transform().position(), held), 1e-4f);
    // The distance is measured along the path that was kept, so it must neither drop to 0 nor
    // change while the agent stands.
    EXPECT_NEAR(a.remainingDistance(), remaining, 1e-3f);
    EXPECT_TRUE(a.hasPath());  // it kept its way

    // No new SetDestination: the agent has to finish on the path it had before the stop.
    a.Resume();
    RunUntil(a, [&] { return a.hasArrived(); });
    EXPECT_TRUE(a.hasArrived());
    EXPECT_LT(glm::distance(a.transform().position(), Vec3(-5, 0, 8)), 0.05f);
}

TEST_F(NavMeshAgentTest, UnreachableOrOffMeshDestinationLeadsToTheNearestReachablePoint) {
    Install(IslandLevel());
    struct Case {
        const char* what;
        Vec3 destination;
        Vec3 expectedEnd;
    } cases[] = {
        {"the island", {30, 0, 0}, {9.5f, 0, 0}},
        {"beyond the floor's edge", {0, 0, -25}, {0, 0, -9.5f}},
        {"high above the floor", {3, 20, 3}, {3, 0, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NavMeshAgent& a = Spawn(Vec3(0, 0, 0));
        a.stoppingDistance = 0.1f;
        ASSERT_TRUE(a.SetDestination(c.destination));
        EXPECT_EQ(a.destination(), c.destination);
        RunUntil(a, [&] { return a.hasArrived() && a.velocity() == Vec3(0.0f); });
        EXPECT_TRUE(a.hasArrived());
        const Vec3 p = a.transform().position();
        EXPECT_NEAR(p.x, c.expectedEnd.x, 0.4f);
        EXPECT_NEAR(p.z, c.expectedEnd.z, 0.4f);
        EXPECT_NEAR(p.y, 0.0f, 0.2f);
        EXPECT_LE(a.remainingDistance(), a.stoppingDistance);
        if (c.destination.y < 1.0f) {
            EXPECT_EQ(a.pathStatus(), NavMeshPathStatus::Partial);
        }
        Destroy(&a.gameObject());
        Frames(1);
    }
    // Nowhere near any mesh, or not a number: refused, and the agent stays put.
    NavMeshAgent& a = Spawn(Vec3(0, 0, 0));
    EXPECT_FALSE(a.SetDestination(Vec3(500, 0, 500)));
    EXPECT_FALSE(a.SetDestination(Vec3(NAN, 0, 0)));
    EXPECT_FALSE(a.SetDestination(Vec3(0, INFINITY, 0)));
    EXPECT_TRUE(Complained("non-finite destination"));
    EXPECT_TRUE(Complained("no navigation mesh within"));
    Frames(30);
    EXPECT_LT(glm::distance(a.transform().position(), Vec3(0.0f)), 0.03f);
    EXPECT_EQ(a.velocity(), Vec3(0.0f));
    EXPECT_EQ(a.remainingDistance(), 0.0f);
}

TEST_F(NavMeshAgentTest, AgentsWalkRoundWallsAndEachOther) {
    Install(WallLevel());
    // Two agents crossing head-on along z = 8 (past the wall's end), one more round the wall.
    NavMeshAgent& left = Spawn(Vec3(-6, 0, 8), "Left");
    NavMeshAgent& right = Spawn(Vec3(6, 0, 8), "Right");
    NavMeshAgent& round = Spawn(Vec3(-3, 0, -6), "Round");
    ASSERT_TRUE(left.SetDestination(Vec3(6, 0, 8)));
    ASSERT_TRUE(right.SetDestination(Vec3(-6, 0, 8)));
    ASSERT_TRUE(round.SetDestination(Vec3(3, 0, -6)));
    // Starts far above any real distance, so the first frame replaces it.
    float closest = 1e9f;
    for (int i = 0; i < 900; ++i) {
        Frames(1);
        closest = std::min(
            closest, glm::distance(left.transform().position(), right.transform().position()));
        const Vec3 p = round.transform().position();
        // Never inside the wall (x in -0.25..0.25 for z < 6), nor within its radius of it.
        if (p.z < 6.0f) {
            // The centre must stay more than 0.65 from x 0. Since changing sides means passing x
            // 0, this also proves that the agent crossed only at z 6 or beyond.
            EXPECT_GT(std::abs(p.x), 0.25f + 0.4f) << "frame " << i << " z " << p.z;
        }
        // Running out of frames is not an error here; the check after the loop reports who is
        // missing.
        if (left.hasArrived() && right.hasArrived() && round.hasArrived()) break;
    }
    EXPECT_TRUE(left.hasArrived() && right.hasArrived() && round.hasArrived());
    // Distance between the two centres, at its smallest over all frames.
    EXPECT_GT(closest, 0.8f) << "the crossing agents ran into each other";
}

TEST_F(NavMeshAgentTest, AgentOffTheMeshSnapsWhenCloseAndReportsWhenNot) {
    Install(WallLevel());
    NavMeshAgent& near = Spawn(Vec3(2, 1.5f, 2), "Near");  // dropped a little above the floor
    EXPECT_TRUE(near.isOnNavMesh());
    Frames(1);
    EXPECT_NEAR(near.transform().position().y, 0.0f, 0.2f);

    NavMeshAgent& far = Spawn(Vec3(100, 0, 100), "Far");
    EXPECT_FALSE(far.isOnNavMesh());
    EXPECT_TRUE(Complained("'Far'")) << "no clear report of the agent off the mesh";
    EXPECT_FALSE(far.SetDestination(Vec3(0, 0, 0)));
    Frames(10);
    EXPECT_EQ(far.transform().position(), Vec3(100, 0, 100));  // left alone, not dragged
    EXPECT_FALSE(far.Warp(Vec3(200, 0, 0)));
    // Warped onto the mesh it joins and can be sent on its way.
    ASSERT_TRUE(far.Warp(Vec3(-4, 0, 4)));
    EXPECT_TRUE(far.isOnNavMesh());
    EXPECT_NEAR(far.transform().position().x, -4.0f, 0.01f);
    ASSERT_TRUE(far.SetDestination(Vec3(-4, 0, -4)));
    RunUntil(far, [&] { return far.hasArrived(); });
    EXPECT_TRUE(far.hasArrived());
}

TEST_F(NavMeshAgentTest, DisabledOrDestroyedAgentLeavesTheCrowdAndAMovedObjectIsFollowed) {
    Install(WallLevel());
    NavMeshAgent& a = Spawn(Vec3(-5, 0, -5));
    ASSERT_TRUE(a.SetDestination(Vec3(-5, 0, 5)));
    Frames(20);
    EXPECT_EQ(NavigationSystem::Get().agentsOnMesh(), 1);
    a.setEnabled(false);
    // No frame runs between disabling and this check: the agent has to leave the crowd at once.
    EXPECT_EQ(NavigationSystem::Get().agentsOnMesh(), 0);
    const Vec3 held = a.transform().position();
    Frames(20);
    EXPECT_EQ(a.transform().position(), held);
    EXPECT_FALSE(a.hasPath());
    a.setEnabled(true);
    EXPECT_TRUE(a.isOnNavMesh());
    EXPECT_FALSE(a.hasPath());  // re-enabled agents start afresh

    // Game code puts the object somewhere else: the agent carries on from there.
    ASSERT_TRUE(a.SetDestination(Vec3(5, 0, 8)));
    Frames(5);
    // This spot is on the other side of the wall from where the agent was walking. An x above 3.5
    // one frame later shows that the crowd took over the new place and did not pull the object
    // back to the old one.
    a.transform().setPosition(Vec3(4, 0, 0));
    Frames(1);
    EXPECT_GT(a.transform().position().x, 3.5f);
    // No new request is made after the move, so the destination set before it must still hold.
    RunUntil(a, [&] { return a.hasArrived(); });
    EXPECT_LT(glm::distance(a.transform().position(), Vec3(5, 0, 8)), 0.05f);

    Destroy(&a.gameObject());
    Frames(1);
    EXPECT_EQ(NavigationSystem::Get().agentsOnMesh(), 0);
    // Off-mesh agents are counted separately, so a destroyed one must be gone from both counts.
    EXPECT_EQ(NavigationSystem::Get().agentsOffMesh(), 0);
}

TEST_F(NavMeshAgentTest, ManyAgentsLongFramesAndAChangingMeshStayFinite) {
    Install(WallLevel());
    std::vector<NavMeshAgent*> agents;
    // A grid of ten by ten: i = 37 gives column 7 and row 3, so x = -8 + 7 * 0.8 = -2.4 and z =
    // -5. The last column is at x -0.8, which keeps everyone left of the wall.
    for (int i = 0; i < 100; ++i) {  // more than the crowd first makes room for
        NavMeshAgent& a = Spawn(
            Vec3(-8.0f + static_cast<float>(i % 10) * 0.8f, 0, -8.0f + static_cast<float>(i / 10)));
        ASSERT_TRUE(a.isOnNavMesh()) << i;
        // Only ten different goals, z -5 to 4, so ten agents compete for each one and the crowd
        // stays under pressure.
        ASSERT_TRUE(a.SetDestination(Vec3(7, 0, static_cast<float>(i % 10) - 5.0f)));
        agents.push_back(&a);
    }
    // Frames 0, 10, 20 and 30 last half a second, the others 1/60 s.
    for (int f = 0; f < 40; ++f) Frames(1, f % 10 == 0 ? 0.5f : 1.0f / 60.0f);  // hitches
    // A new mesh (the wall gone) re-seats everyone and they carry on.
    NavMeshInput open;
    AddFloor(open);
    Install(open);
    // Checked before any frame runs: replacing the mesh has to re-seat the agents by itself.
    EXPECT_EQ(NavigationSystem::Get().agentsOnMesh(), 100);
    for (int f = 0; f < 60; ++f) Frames(1);
    for (NavMeshAgent* a : agents) {
        EXPECT_TRUE(Finite(a->transform().position()));
        // Either will do, since agents sharing a goal do not all get there in time.
        EXPECT_TRUE(a->hasPath() || a->hasArrived());
        Vec3 on;
        EXPECT_TRUE(mesh->SamplePosition(a->transform().position(), 0.3f, on));
    }
    // The mesh taken away: agents wait, off the mesh, without moving or failing.
    NavigationSystem::Get().SetNavMesh(nullptr);
    // The agents are kept and counted as off the mesh, not dropped.
    EXPECT_EQ(NavigationSystem::Get().agentsOffMesh(), 100);
    const Vec3 p = agents[0]->transform().position();
    Frames(5);
    EXPECT_EQ(agents[0]->transform().position(), p);
}

TEST_F(NavMeshAgentTest, BrokenDesignerValuesNeverGiveANaNPosition) {
    Install(WallLevel());
    struct Case {
        const char* what;
        // A plain function pointer is enough, as the lambdas below capture nothing.
        void (*spoil)(NavMeshAgent&);
    } cases[] = {
        {"NaN speed", [](NavMeshAgent& a) { a.speed = NAN; }},
        {"infinite acceleration", [](NavMeshAgent& a) { a.acceleration = INFINITY; }},
        {"negative radius", [](NavMeshAgent& a) { a.radius = -1.0f; }},
        {"NaN base offset", [](NavMeshAgent& a) { a.baseOffset = NAN; }},
        {"NaN stopping distance", [](NavMeshAgent& a) { a.stoppingDistance = NAN; }},
        {"NaN angular speed", [](NavMeshAgent& a) { a.angularSpeed = NAN; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NavMeshAgent& a = Spawn(Vec3(-5, 0, -5));
        ASSERT_TRUE(a.SetDestination(Vec3(-5, 0, 5)));
        // The agent walks for a while first, so the bad value hits one already moving in the crowd
        // and not one just joining it.
        Frames(10);
        c.spoil(a);
        // The predicate never ends the run, so all 120 frames go through RunUntil's checks on
        // position, velocity and distance. That the agent arrives is not asked of it.
        RunUntil(
            a, [] { return false; }, 120);
        // RunUntil does not look at the rotation, which a bad angular speed would spoil first.
        EXPECT_TRUE(Finite(a.transform().eulerAngles()));
        Destroy(&a.gameObject());
        Frames(1);
    }
}

// Far from its goal the crowd sees only the next few corners; the rest of the way is kept and
// reused while the corridor stands. Whatever is reused, the figure is the length of the shortest
// path from where the agent stands, all the way along.
TEST_F(NavMeshAgentTest, RemainingDistanceFarFromTheGoalIsTheWholePathsLength) {
    NavMeshInput in;
    AddFloor(in, 40.0f);
    // Walls from alternate sides: the way weaves through five gaps.
    for (int i = 0; i < 5; ++i) {
        const float x = -12.0f + 6.0f * static_cast<float>(i);
        const float z = (i % 2 == 0) ? -4.0f : 4.0f;
        in.AddBox(Vec3(x, 1.0f, z), Vec3(0.25f, 1.0f, 16.0f));
    }
    Install(in);
    NavMeshAgent& a = Spawn(Vec3(-17, 0, 0));
    ASSERT_TRUE(a.SetDestination(Vec3(17, 0, 0)));
    Frames(1);
    int checked = 0;
    RunUntil(a, [&] {
        std::vector<Vec3> corners;
        const Vec3 at = a.transform().position();
        if (mesh->CalculatePath(at, Vec3(17, 0, 0), corners) != NavMeshPathStatus::Complete)
            return false;
        float length = 0.0f;
        Vec3 prev = at;
        for (const Vec3& c : corners) {
            length += glm::distance(prev, c);
            prev = c;
        }
        EXPECT_NEAR(a.remainingDistance(), length, 0.1f) << "at " << at.x << "," << at.z;
        ++checked;
        return a.remainingDistance() < 2.0f;
    });
    EXPECT_GT(checked, 300);
}
