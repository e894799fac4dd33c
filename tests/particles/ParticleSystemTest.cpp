// Particle effects through the world's frame: play/stop lifecycle, bursts, the particle cap,
// children, stop actions, simulation space, and no allocation once an effect runs steadily.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "AllocCounter.h"
#include "StubLoadContext.h"
#include "WorldFixture.h"
#include "engine/particles/ParticleSimulation.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"

using namespace engine;

namespace {

// Drives particle systems frame by frame through the world and checks particle counts, play state
// and particle values against numbers worked out by hand. The fixture makes quiet, seeded systems
// that emit nothing until a test sets a rate or bursts, so a count comes from what that test
// configured. Tests set fields, start the system, run frames of a known length and then read the
// state back; most of the arithmetic relies on the 0.1 s default frame. The last tests load fields
// from JSON to cover presets and error messages.
class ParticleTest : public hc_test::WorldFixture {
protected:
    // A system configured before it wakes, as a scene file would.
    ParticleSystem& Make(const char* name = "Effect", GameObject* parent = nullptr) {
        GameObject& go = World::Get().ActiveScene().CreateObject(name, parent);
        // The object stays inactive while the component is added and set up, so activation below
        // sees the final values. With playOnAwake off, the test decides when emission starts.
        go.SetActive(false);
        ParticleSystem* ps = go.AddComponent<ParticleSystem>();
        ps->playOnAwake = false;
        ps->rateOverTime = 0.0f;
        // Equal ends of the range make the lifetime exactly one second, which the frame counts in
        // these tests depend on.
        ps->startLifetime = {1.0f, 1.0f};
        ps->startSpeed = {0.0f, 0.0f};
        ps->randomSeed = 7;
        go.SetActive(true);
        return *ps;
    }
    void Frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) World::Get().RunFrame(dt);
    }
};

TEST_F(ParticleTest, StoppedSystemFinishesItsParticlesThenStopsPlaying) {
    ParticleSystem& ps = Make();
    ps.rateOverTime = 20.0f;
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_TRUE(ps.isStopped());

    ps.Play();
    EXPECT_TRUE(ps.isPlaying());
    EXPECT_TRUE(ps.isEmitting());
    Frames(5);  // 0.5 s at 20/s
    EXPECT_EQ(ps.particleCount(), 10);

    ps.Stop();
    EXPECT_FALSE(ps.isEmitting());
    EXPECT_TRUE(ps.isPlaying());  // the emitted ones still live
    // Now at 0.8 s, when even the oldest particles are younger than their one-second life. The
    // last were emitted by 0.5 s and so are gone by 1.5 s; eight more frames reach 1.6 s.
    Frames(3);
    EXPECT_TRUE(ps.isPlaying());
    EXPECT_GT(ps.particleCount(), 0);
    Frames(8);  // everyone's one-second life is over
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_TRUE(ps.isStopped());
    EXPECT_FALSE(ps.IsAlive());

    ps.Play();  // and it can go again
    Frames(1);
    EXPECT_TRUE(ps.isEmitting());
    // One frame at 20/s gives two, so nothing is carried over from the first run.
    EXPECT_EQ(ps.particleCount(), 2);
}

TEST_F(ParticleTest, NonLoopingSystemEndsAfterItsDurationAndLastParticle) {
    ParticleSystem& ps = Make();
    ps.looping = false;
    ps.duration = 0.5f;
    ps.rateOverTime = 10.0f;
    ps.Play();
    // Five frames use up the 0.5 s duration and emit 10 * 0.5 = 5 particles. Emission has ended,
    // but the system counts as playing until they die, which ten more frames cover.
    Frames(5);
    EXPECT_FALSE(ps.isEmitting());
    EXPECT_TRUE(ps.isPlaying());
    EXPECT_EQ(ps.particleCount(), 5);
    Frames(10);
    EXPECT_FALSE(ps.isPlaying());
}

TEST_F(ParticleTest, StopAndClearEndsAtOnce) {
    ParticleSystem& ps = Make();
    ps.rateOverTime = 50.0f;
    ps.Play();
    Frames(2);
    // A plain Stop would leave the particles of the last two frames to live out their second; here
    // the count is checked without running another frame.
    ps.Stop(true, ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_FALSE(ps.isPlaying());
}

TEST_F(ParticleTest, BurstsFireAtTheirTimesEachPass) {
    ParticleSystem& ps = Make();
    ps.duration = 1.0f;
    // Lives far longer than the test mean nothing dies, so each count is the running total of all
    // bursts so far.
    ps.startLifetime = {10.0f, 10.0f};
    // The values are time, count, cycles and interval: the second burst fires 5 particles at 0.25,
    // 0.35 and 0.45 s, 15 in a pass.
    ps.bursts = {ParticleBurst{0.0f, 30, 1, 0.0f}, ParticleBurst{0.25f, 5, 3, 0.1f}};
    ps.Play();
    Frames(1);  // 0.1: the opening burst
    EXPECT_EQ(ps.particleCount(), 30);
    Frames(2);  // 0.3: first of three at 0.25
    EXPECT_EQ(ps.particleCount(), 35);
    Frames(2);  // 0.5: 0.35 and 0.45
    EXPECT_EQ(ps.particleCount(), 45);
    Frames(5);  // 1.0: the second pass starts
    // Ten steps of 0.1 land on the loop boundary, where rounding could fall either way; one more
    // frame is clearly inside the second pass. The total is 45 + 30 = 75, as the other burst is
    // not due again until 1.25 s.
    Frames(1);
    EXPECT_EQ(ps.particleCount(), 75);
}

TEST_F(ParticleTest, LongFrameStillFiresEveryBurstItCrossed) {
    ParticleSystem& ps = Make();
    ps.startLifetime = {10.0f, 10.0f};
    ps.bursts = {ParticleBurst{0.2f, 4, 3, 0.2f}};
    ps.Play();
    // A single one-second step crosses 0.2, 0.4 and 0.6 s, so all three cycles of 4 must fire: 12.
    Frames(1, 1.0f);
    EXPECT_EQ(ps.particleCount(), 12);
}

TEST_F(ParticleTest, MaxParticlesBoundsRateAndBursts) {
    ParticleSystem& ps = Make();
    ps.maxParticles = 50;
    // At 0.05 s a frame this asks for 500 particles, on top of the burst's 500, so both sources
    // press against the cap of 50.
    ps.rateOverTime = 10000.0f;
    ps.bursts = {ParticleBurst{0.0f, 500, 1, 0.0f}};
    ps.Play();
    for (int i = 0; i < 20; ++i) {
        Frames(1, 0.05f);
        ASSERT_LE(ps.particleCount(), 50);
    }
    EXPECT_EQ(ps.particleCount(), 50);
    // Emitting by hand is held to the same cap as rate and bursts.
    ps.Emit(100);
    EXPECT_EQ(ps.particleCount(), 50);

    ps.maxParticles = 10;  // lowering the cap drops the surplus at once
    Frames(1);
    EXPECT_EQ(ps.particleCount(), 10);
}

TEST_F(ParticleTest, ChildrenFollowUnlessToldOtherwise) {
    ParticleSystem& parent = Make("Explosion");
    ParticleSystem& child = Make("Sparks", &parent.gameObject());
    parent.rateOverTime = child.rateOverTime = 10.0f;

    parent.Play(false);
    EXPECT_TRUE(parent.isPlaying());
    EXPECT_FALSE(child.isPlaying());
    // The parent is already playing, yet the call must still reach the child that the first one
    // left out.
    parent.Play();
    EXPECT_TRUE(child.isPlaying());
    Frames(2);
    parent.Stop();
    EXPECT_FALSE(child.isEmitting());
    EXPECT_TRUE(parent.IsAlive());
    // Stop left the particles of two frames alive; Clear reaches the child's as well as the
    // parent's own.
    parent.Clear();
    EXPECT_EQ(child.particleCount(), 0);
}

TEST_F(ParticleTest, PlayOnAwakeRestartsEachTimeTheObjectIsActivated) {
    // A pooled hit effect: deactivated after use, activated for the next hit.
    GameObject& go = World::Get().ActiveScene().CreateObject("HitEffect");
    go.SetActive(false);
    // Built by hand because Make turns playOnAwake off, and this test needs its default.
    auto* ps = go.AddComponent<ParticleSystem>();
    ps->rateOverTime = 0.0f;
    ps->startLifetime = {5.0f, 5.0f};
    ps->bursts = {ParticleBurst{0.0f, 8, 1, 0.0f}};
    go.SetActive(true);
    EXPECT_TRUE(ps->isPlaying());
    Frames(1);
    EXPECT_EQ(ps->particleCount(), 8);
    ps->Stop();
    go.SetActive(false);
    Frames(2);  // an inactive effect is not stepped
    go.SetActive(true);
    // The eight old particles had a life of 5 s and were stopped without a clear, so a zero here
    // shows that activation discards them. The next count is then 8 and not 16.
    EXPECT_EQ(ps->particleCount(), 0);
    Frames(1);
    EXPECT_EQ(ps->particleCount(), 8);
}

TEST_F(ParticleTest, StopActionDestroysTheFinishedEffect) {
    ParticleSystem& ps = Make("Blast");
    ps.looping = false;
    ps.duration = 0.1f;
    ps.startLifetime = {0.2f, 0.2f};
    ps.bursts = {ParticleBurst{0.0f, 3, 1, 0.0f}};
    ps.stopAction = ParticleStopAction::Destroy;
    // The handle turns false once the object is destroyed. The reference ps dangles from then on,
    // so nothing after the frames may use it.
    Handle<GameObject> go(&ps.gameObject());
    ps.Play();
    Frames(5);
    EXPECT_FALSE(go);
}

TEST_F(ParticleTest, PauseFreezesParticlesAndPlayResumes) {
    ParticleSystem& ps = Make();
    ps.rateOverTime = 10.0f;
    ps.startSpeed = {1.0f, 1.0f};
    ps.Play();
    Frames(3);
    ps.Pause();
    const int n = ps.particleCount();
    // Particles move at speed 1, so an unchanged position shows that motion has stopped as well as
    // emission and ageing.
    const Vec3 at = ps.particles()[0].position;
    Frames(5);
    EXPECT_TRUE(ps.isPaused());
    EXPECT_EQ(ps.particleCount(), n);
    EXPECT_EQ(ps.particles()[0].position, at);
    ps.Play();
    EXPECT_TRUE(ps.isEmitting());
    Frames(1);
    EXPECT_GT(ps.particleCount(), n);
}

TEST_F(ParticleTest, EmitWorksWhileStoppedAndLeavesItStopped) {
    ParticleSystem& ps = Make();
    ps.Emit(5);
    EXPECT_EQ(ps.particleCount(), 5);
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_TRUE(ps.IsAlive());
    // 1.1 s outlasts the one-second life, which shows that particles of a stopped system are still
    // stepped.
    Frames(11);
    EXPECT_EQ(ps.particleCount(), 0);
}

TEST_F(ParticleTest, WorldSpaceParticlesStayBehindLocalOnesFollow) {
    ParticleSystem& world = Make("World");
    ParticleSystem& local = Make("Local");
    world.simulationSpace = ParticleSimulationSpace::World;
    for (ParticleSystem* ps : {&world, &local}) {
        // A point shape and the zero start speed from Make put the particle exactly on the object,
        // so positions can be compared without a tolerance.
        ps->shape = ParticleShape::Point;
        ps->startLifetime = {10.0f, 10.0f};
        ps->bursts = {ParticleBurst{0.0f, 1, 1, 0.0f}};
        ps->transform().setPosition({1, 0, 0});
        ps->Play();
    }
    Frames(1);
    // Moved only after the particles were born at x = 1: the world-space one must stay there,
    // while the local one is reported at x = 5.
    for (ParticleSystem* ps : {&world, &local}) ps->transform().setPosition({5, 0, 0});
    Vec3 w{0.0f}, l{0.0f};
    world.ForEachParticle([&](const Vec3& p, float, const Color&, float) { w = p; });
    local.ForEachParticle([&](const Vec3& p, float, const Color&, float) { l = p; });
    EXPECT_EQ(w, Vec3(1, 0, 0));
    EXPECT_EQ(l, Vec3(5, 0, 0));

    size_t visible = 0;
    ParticleSimulation::Get().ForEachVisible([&](const ParticleSystem&) { ++visible; });
    EXPECT_EQ(visible, 2u);
}

TEST_F(ParticleTest, GravityPullsAndConeAimsAlongTheObjectsForward) {
    ParticleSystem& ps = Make();
    ps.simulationSpace = ParticleSimulationSpace::World;
    ps.shape = ParticleShape::Cone;
    // No spread and no radius: all four particles leave from the centre straight along forward, so
    // one set of expected values fits them all.
    ps.shapeAngle = 0.0f;
    ps.shapeRadius = 0.0f;
    ps.startSpeed = {2.0f, 2.0f};
    ps.startLifetime = {10.0f, 10.0f};
    ps.gravityModifier = 1.0f;
    ps.bursts = {ParticleBurst{0.0f, 4, 1, 0.0f}};
    ps.transform().setEulerAngles({0, 90, 0});  // forward is now +X
    ps.Play();
    Frames(10);  // one second of flight
    for (const Particle& p : ps.particles()) {
        EXPECT_NEAR(p.velocity.x, 2.0f, 1e-3f);
        EXPECT_NEAR(p.velocity.y, -9.81f, 1e-2f);
        EXPECT_NEAR(p.position.x, 2.0f, 0.05f);
        // With 0.1 s steps the fall over one second can differ from the exact 4.905 by about 9.81
        // * 0.1 / 2 = 0.49, hence the wide tolerance.
        EXPECT_NEAR(p.position.y, -0.5f * 9.81f, 0.6f);  // stepped, not exact
    }
}

TEST_F(ParticleTest, OverLifetimeScalesSizeAndFadesColour) {
    ParticleSystem& ps = Make();
    ps.startSize = {2.0f, 2.0f};
    ps.sizeOverLifetime = 0.0f;
    ps.colorOverLifetime = Color(1, 1, 1, 0);
    ps.startLifetime = {1.0f, 1.0f};
    ps.bursts = {ParticleBurst{0.0f, 1, 1, 0.0f}};
    ps.Play();
    // Half of the one-second life. Size runs from 2 towards 2 * 0, giving 1, and alpha from 1
    // towards 0, giving 0.5.
    Frames(1, 0.5f);
    ASSERT_EQ(ps.particleCount(), 1);
    EXPECT_NEAR(ps.particles()[0].size, 1.0f, 1e-4f);
    EXPECT_NEAR(ps.particles()[0].color.a, 0.5f, 1e-4f);
}

TEST_F(ParticleTest, SteadyRunningEffectAllocatesNothing) {
    ParticleSystem& ps = Make();
    ps.rateOverTime = 500.0f;
    ps.maxParticles = 200;
    ps.startSpeed = {1.0f, 3.0f};
    ps.shape = ParticleShape::Sphere;
    ps.bursts = {ParticleBurst{0.1f, 20, 2, 0.2f}};
    ps.Play();
    // Half a second at 500/s would make 250 particles, so the cap of 200 is reached before
    // counting starts.
    Frames(30, 1.0f / 60.0f);  // warm up: full and recycling
    const long long before = AllocationCount();
    // Simulate is called directly so that the rest of the world's frame stays out of the count.
    // The 2 s of steps are twice the particle life, so deaths and new emissions are covered too.
    for (int i = 0; i < 120; ++i) ps.Simulate(1.0f / 60.0f);
    EXPECT_EQ(AllocationCount() - before, 0);
    EXPECT_GT(ps.particleCount(), 0);
}

using hc_test::StubLoadContext;

TEST_F(ParticleTest, PresetFillsTheFieldsASceneLeftAtTheirDefaults) {
    // Make is not used here: it changes fields from their defaults, and the preset would take
    // those for values set by the scene.
    GameObject& go = World::Get().ActiveScene().CreateObject("Sparks");
    go.SetActive(false);
    auto* ps = go.AddComponent<ParticleSystem>();
    StubLoadContext loader;
    ASSERT_TRUE(loader.LoadFields(*ps, Json::parse(R"({"preset": "Sparks", "maxParticles": 7,
                                                 "simulationSpace": "Local", "shape": "Sphere"})")))
        << loader.errors.front();
    go.SetActive(true);  // wakes: the preset fills in what the file did not set

    // A system filled by the preset alone serves as the reference, so the test need not repeat the
    // preset's numbers.
    ParticleSystem sparks;
    ParticleSystem::ConfigurePreset(sparks, ParticlePreset::Sparks);
    EXPECT_EQ(ps->maxParticles, 7);
    EXPECT_EQ(ps->shape, ParticleShape::Sphere);
    // "Local" is also the default: written or not, it cannot be told apart, so the preset wins.
    EXPECT_EQ(ps->simulationSpace, ParticleSimulationSpace::World);
    EXPECT_FLOAT_EQ(ps->gravityModifier, sparks.gravityModifier);
    EXPECT_EQ(ps->startSpeed, sparks.startSpeed);
    ASSERT_EQ(ps->bursts.size(), 1u);
    EXPECT_FALSE(ps->looping);

    ps->Play();
    Frames(1);
    EXPECT_EQ(ps->particleCount(), 7);  // the burst of 16, capped by the scene's override
    Frames(12);                         // one-shot: ends when its last spark dies
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(ParticleTest, EveryPresetIsAPlayableOneShotOrLoop) {
    // A hand-kept list of the presets other than None; a new preset has to be added here to be
    // covered.
    for (ParticlePreset p : {ParticlePreset::MuzzleFlash, ParticlePreset::Sparks,
                             ParticlePreset::Dust, ParticlePreset::Blood, ParticlePreset::Explosion,
                             ParticlePreset::Fire, ParticlePreset::Smoke}) {
        ParticleSystem& ps = Make("Effect");
        ps.ApplyPreset(p);
        ps.Play();
        // Looping presets get 0.2 s to build up particles; a one-shot is checked after its first
        // frame, before short-lived particles can expire.
        Frames(ps.looping ? 10 : 1,
               0.02f);  // one-shots burst at once; 20 ms is shorter than a flash lives
        EXPECT_GT(ps.particleCount(), 0) << static_cast<int>(p);
        ps.Stop();
        Frames(80, 0.05f);  // 4 s: every preset's longest life is shorter
        EXPECT_FALSE(ps.isPlaying()) << static_cast<int>(p);
        EXPECT_EQ(ps.particleCount(), 0) << static_cast<int>(p);
    }
}

TEST_F(ParticleTest, UnknownEnumNamesAreRefusedWithTheFieldPath) {
    ParticleSystem& ps = Make();
    StubLoadContext loader;
    // One load with two kinds of mistake, an unknown name and a number where a name belongs. Both
    // must be reported, so loading may not give up at the first.
    EXPECT_FALSE(loader.LoadFields(ps, Json::parse(R"({"preset": "Confetti", "shape": 9})")));
    ASSERT_EQ(loader.errors.size(), 2u);
    // Sorted so that the checks below do not depend on the order in which fields are visited.
    std::sort(loader.errors.begin(), loader.errors.end());
    EXPECT_EQ(loader.errors[0],
              "/fields/preset: 'Confetti' is not one of None, MuzzleFlash, Sparks, Dust, Blood, "
              "Explosion, Fire, Smoke");
    EXPECT_EQ(loader.errors[1], "/fields/shape: expected one of Sphere, Cone, Point");
    // A refused value leaves the field as it was.
    EXPECT_EQ(ps.preset, ParticlePreset::None);
}

}  // namespace
