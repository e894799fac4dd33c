// The scene effects: the turntable, the wavering lamp, the scrolling texture, the menu
// parallax, the showcase camera, the billboard, the draw distances, the blast, the object
// kept across scenes; and every type reachable by its name.
#include <algorithm>
#include <set>

#include "EffectsTest.h"
#include "effects/BackButtonScript.h"
#include "effects/CameraLookAtUI.h"
#include "effects/CameraOrbit.h"
#include "effects/CameraRenderingScript.h"
#include "effects/EffectMath.h"
#include "effects/Lightflicker.h"
#include "effects/MaterialOffsetChange.h"
#include "effects/ParallaxMenu.h"
#include "effects/RotateObject.h"
#include "effects/explosionForce.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Math.h"
#include "engine/runtime/TypeRegistry.h"
#include "engine/view/Camera.h"
#include "engine/view/Light.h"
#include "engine/view/MeshRenderer.h"

namespace effects::test {
namespace {

using engine::Vec3;

// Records the "Damage" messages its object receives.
class DamageProbe : public engine::Component {
    // Registers the type with the engine, so messages sent by name can find their way to it.
    HC_COMPONENT(DamageProbe, engine::Component)
public:
    std::vector<float> hits;
    // Keeps one entry per call rather than a sum, so a test can tell a single hit of 150 from two
    // hits of 75.
    void Damage(float amount) { hits.push_back(amount); }
};
// Binds the message name to the method; without this entry a "Damage" sent by name would have
// nothing to call and hits would stay empty.
HC_DEFINE_COMPONENT(DamageProbe) { t.op("Damage", &DamageProbe::Damage); }

class SceneEffectsTest : public EffectsTest {
protected:
    // Built with the fixture, so it is there before SetUp runs and outlives TearDown.
    InputPump pump;
};

// The prop hangs under a parent pitched by 30 degrees, which makes the axis of the spin visible in
// its yaw: about world up one second gives -25, while about the parent's tilted up it would read
// about -28.3, far outside the 0.3 tolerance.
TEST_F(SceneEffectsTest, TurntableTurnsTwentyFiveDegreesASecondAboutWorldUp) {
    auto& parent = Make("Tilted");
    parent.transform().setEulerAngles({30.0f, 0.0f, 0.0f});
    auto& prop = Make("Prop", &parent);
    prop.AddComponent<RotateObject>();
    const Vec3 upBefore = prop.transform().up();
    Frames(100);  // 1 s
    const Vec3 e = prop.transform().eulerAngles();
    // DeltaAngle gives the signed way round from 0, so a yaw stored as 335 still compares as -25.
    EXPECT_NEAR(engine::math::DeltaAngle(0.0f, e.y), -25.0f, 0.3f);
    // World up, not the tilted parent's: the prop's own up turns about the world axis.
    EXPECT_NEAR(prop.transform().up().y, upBefore.y, 1e-4f);
    // Disabling must stop the turn at once; 50 more frames would otherwise add another 12.5
    // degrees.
    prop.GetComponent<RotateObject>()->setEnabled(false);
    const Vec3 held = prop.transform().eulerAngles();
    Frames(50);
    EXPECT_NEAR(prop.transform().eulerAngles().y, held.y, 1e-4f);
}

TEST_F(SceneEffectsTest, LampWaversSmoothlyWithinItsBounds) {
    auto& lamp = Make("Lamp");
    auto* light = lamp.AddComponent<engine::Light>();
    lamp.AddComponent<Lightflicker>();
    // The bounds start outside the possible range so the first sample replaces both. A negative
    // last means there is no earlier sample yet, which keeps the change from the light's starting
    // intensity out of biggestStep.
    float lo = 100.0f, hi = -100.0f, biggestStep = 0.0f, last = -1.0f;
    // Samples after each single frame for 6 s of game time, because a jump between two frames
    // would be lost if several ran at once.
    for (int i = 0; i < 600; ++i) {
        Frames(1);
        lo = std::min(lo, light->intensity);
        hi = std::max(hi, light->intensity);
        if (last >= 0.0f) biggestStep = std::max(biggestStep, std::fabs(light->intensity - last));
        last = light->intensity;
    }
    EXPECT_GE(lo, 0.5f);
    EXPECT_LE(hi, 2.5f);
    EXPECT_GT(hi - lo, 0.3f) << "it wavers";
    EXPECT_LT(biggestStep, 0.2f) << "it does not jump";

    // No light on the object: nothing to do, nothing logged.
    Make("Bare").AddComponent<Lightflicker>();
    Frames(5);
}

TEST_F(SceneEffectsTest, NoiseIsDeterministicBoundedAndContinuous) {
    // The steps of 0.37 and 1.3 land mostly between whole numbers, and the ranges begin below zero
    // so that negative coordinates are covered too.
    for (float x = -3.0f; x < 3.0f; x += 0.37f) {
        for (float y = -2.0f; y < 50.0f; y += 1.3f) {
            const float n = effects::PerlinNoise(x, y);
            ASSERT_GE(n, 0.0f);
            ASSERT_LE(n, 1.0f);
            EXPECT_EQ(n, effects::PerlinNoise(x, y));
            // Moving y by 0.001 may change the value by less than 0.01, so a seam at a cell border
            // would show up as a jump.
            EXPECT_LT(std::fabs(effects::PerlinNoise(x, y + 0.001f) - n), 0.01f);
        }
    }
    // At whole coordinates the gradients of Perlin noise contribute nothing, which leaves the
    // middle of the 0 to 1 range. The next line asks for the same middle value when a coordinate
    // is not a number, so a bad input cannot spread into a light's intensity.
    EXPECT_FLOAT_EQ(effects::PerlinNoise(2.0f, 5.0f), 0.5f);
    EXPECT_FLOAT_EQ(effects::PerlinNoise(NAN, 1.0f), 0.5f);
}

TEST_F(SceneEffectsTest, TextureScrollsWithTimeOnTheChosenAxis) {
    // The three switches as set on the component, and the offset they should give for each second
    // of game time.
    struct Case {
        bool x, y, downToTop;
        engine::Vec2 perSecond;
    };
    const Case cases[] = {
        {true, false, false, {0.5f, 0.0f}},
        {false, true, false, {0.0f, 0.5f}},
        {false, true, true, {0.0f, -0.5f}},
        {true, true, true, {0.5f, 0.0f}},  // horizontal wins
        {false, false, false, {0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << c.y << c.downToTop);
        // Each case needs an empty world and a clock at zero. RunTo compares with total game time,
        // so with the clock left at 2.0 by the case before it would not run a single frame.
        engine::World::Get().Reset();
        engine::Time::Reset();
        auto& water = Make("Water");
        auto* mesh = water.AddComponent<engine::MeshRenderer>();
        auto* scroll = water.AddComponent<MaterialOffsetChange>();
        scroll->Xaxis = c.x;
        scroll->Yaxis = c.y;
        scroll->DownToTop = c.downToTop;
        RunTo(2.0);
        const engine::Vec2 off = mesh->GetTextureOffset("_MainTex");
        // Expects the offset for the time really reached, since the last frame may end slightly
        // off 2.0. At t = 2 a rate of 0.5 gives 1.0, so the offset is expected to grow past one
        // texture width without wrapping.
        const float t = static_cast<float>(engine::Time::time());
        EXPECT_NEAR(off.x, c.perSecond.x * t, 1e-4f);
        EXPECT_NEAR(off.y, c.perSecond.y * t, 1e-4f);
    }
}

TEST_F(SceneEffectsTest, ScrollSpinsItsPartnerPerFrameAndSkipsAMissingRenderer) {
    auto& wheel = Make("Wheel");
    auto& belt = Make("Belt");
    // The belt gets no MeshRenderer, so there is no texture to scroll, and the partner has to turn
    // all the same.
    auto* scroll = belt.AddComponent<MaterialOffsetChange>();
    scroll->Xaxis = true;
    scroll->_goRot = &wheel;
    // Uses 0.02 s frames, twice the usual length, to separate the two readings: 50 frames at 0.8
    // degrees each give 40, while 0.8 degrees a second would give only 0.8.
    Frames(50, 0.02f);
    EXPECT_NEAR(wheel.transform().eulerAngles().y, 50 * 0.8f, 1e-2f) << "0.8 degrees a frame, whatever the frame time";
}

TEST_F(SceneEffectsTest, ParallaxDriftsAgainstThePointerWithinItsRange) {
    engine::Input::MouseMove({500.0f, 300.0f});  // the pointer rests before the menu opens
    // This frame uses up the pointer's jump to its resting place; otherwise the menu would see it
    // as movement.
    Frames(1);
    auto& root = Make("Menu");
    auto& layer = Make("Layer", &root);
    auto* parallax = root.AddComponent<ParallaxMenu>();
    parallax->canvas = &layer;
    parallax->minMaxXAxis = {-5.0f, 5.0f};
    parallax->minMaxYAxis = {-3.0f, 3.0f};
    Frames(10);
    EXPECT_NEAR(layer.transform().localPosition().x, 0.0f, 1e-4f) << "a still pointer moves nothing";

    // Ten pixels make one axis unit, so 20 to the right is 2 and 10 down is 1. The layer should
    // settle at the opposite, x = -2 and y = +1.
    engine::Input::MouseMove({520.0f, 290.0f});  // 2 right, 1 down in axis units
    Frames(1);
    Frames(2);
    // Read after only three frames, while the smoothing is still on its way to -2; the long run
    // below then lets it settle.
    const float early = layer.transform().localPosition().x;
    EXPECT_LT(early, 0.0f) << "against the pointer";
    EXPECT_GT(early, -2.0f) << "with a lag";
    Frames(300);
    EXPECT_NEAR(layer.transform().localPosition().x, -2.0f, 0.01f);
    EXPECT_NEAR(layer.transform().localPosition().y, 1.0f, 0.01f);
    // The tilt is a seventh of the offset with the axes crossed: y = 1 gives a pitch of 1/7 and x
    // = -2 a yaw of -2/7. Wrapping is needed because a small negative angle may be stored as
    // something near 359.7.
    EXPECT_NEAR(engine::math::WrapAngle180(layer.transform().localEulerAngles().x), 1.0f / 7.0f, 0.01f);
    EXPECT_NEAR(engine::math::WrapAngle180(layer.transform().localEulerAngles().y), -2.0f / 7.0f, 0.01f);

    // Another 980 pixels are 98 axis units, which would carry the layer far beyond the -5 that
    // minMaxXAxis allows.
    engine::Input::MouseMove({1500.0f, 290.0f});  // far past the range
    Frames(1);
    Frames(300);
    EXPECT_NEAR(layer.transform().localPosition().x, -5.0f, 0.01f) << "clamped";

    // Without a layer it follows the pointer but moves nothing.
    Make("Bare").AddComponent<ParallaxMenu>();
    Frames(3);
}

TEST_F(SceneEffectsTest, OrbitCameraKeepsItsDistanceDragsAndZoomsWithinLimits) {
    engine::Input::MouseMove({400.0f, 300.0f});
    Frames(1);
    auto& hero = Make("Hero");
    hero.transform().setPosition({3.0f, 0.0f, 4.0f});
    auto& cam = Make("Camera");
    cam.transform().setEulerAngles({20.0f, 30.0f, 0.0f});
    auto* orbit = cam.AddComponent<CameraOrbit>();
    orbit->target = &hero;
    // On its first frame the orbit takes its yaw and pitch from the camera's own angles, so the
    // view placed in the scene is kept as the starting point.
    Frames(1);
    EXPECT_NEAR(orbit->yaw(), 30.0f, 1e-3f);
    EXPECT_NEAR(orbit->pitch(), 20.0f, 1e-3f);
    // The camera circles a point 1.7 above the hero's origin, not the origin itself; both the
    // distance of 10 and the view direction are measured to it.
    const Vec3 look = hero.transform().position() + Vec3(0.0f, 1.7f, 0.0f);
    EXPECT_NEAR(glm::length(cam.transform().position() - look), 10.0f, 1e-3f);
    EXPECT_NEAR(glm::dot(cam.transform().forward(), glm::normalize(look - cam.transform().position())), 1.0f, 1e-4f);

    // Dragging turns it; the pitch stops at its limit.
    engine::Input::MouseButton(0, true, {400.0f, 300.0f});
    Frames(1);
    engine::Input::MouseMove({410.0f, 300.0f});  // 1 axis unit right
    Frames(1);
    // One axis unit times 200 times 0.02 is 4 degrees, taking the yaw from 30 to 34.
    EXPECT_NEAR(orbit->yaw(), 30.0f + 1.0f * 200.0f * 0.02f, 1e-3f);
    engine::Input::MouseMove({410.0f, 0.0f});  // far down: pitch climbs to the limit
    Frames(1);
    EXPECT_FLOAT_EQ(orbit->pitch(), 80.0f);
    engine::Input::MouseButton(0, false, {410.0f, 0.0f});
    Frames(1);

    // Scrolling in zooms to the closest distance, smoothly.
    for (int i = 0; i < 40; ++i) {
        // Scroll is fed anew before each frame, as one notch belongs to one frame.
        engine::Input::Scroll({0.0f, 1.0f});
        Frames(1);
    }
    // With no more scrolling, 3 s are left for the smoothed distance to catch up with its limit;
    // checked right away it could still be on its way.
    Frames(300);
    EXPECT_NEAR(orbit->currentDistance(), 0.6f, 1e-3f);
    for (int i = 0; i < 400; ++i) {
        engine::Input::Scroll({0.0f, -3.0f});
        Frames(1);
    }
    Frames(300);
    EXPECT_NEAR(orbit->currentDistance(), 20.0f, 1e-2f);

    // Lost target: the camera stays where it is.
    const Vec3 at = cam.transform().position();
    engine::Destroy(&hero);
    Frames(3);
    EXPECT_EQ(cam.transform().position(), at);
}

TEST_F(SceneEffectsTest, OrbitSwingsBackBehindTheTargetWhileMoving) {
    auto& hero = Make("Hero");
    hero.transform().setEulerAngles({0.0f, 90.0f, 0.0f});
    auto& cam = Make("Camera");
    cam.transform().setEulerAngles({10.0f, 0.0f, 0.0f});
    auto* orbit = cam.AddComponent<CameraOrbit>();
    orbit->target = &hero;
    Frames(1);
    // The key is never released here, so the hero counts as moving up to the end of the test; the
    // next SetUp resets the input.
    engine::Input::KeyEvent(engine::Key::W, true);
    Frames(1);
    Frames(1);
    EXPECT_GT(orbit->yaw(), 0.0f);
    // The bound is 8.1 degrees: 90 degrees to cover at a rate of 3 a second over 0.03 s, a frame
    // more than the two that ran. A camera that snapped straight behind the hero would break it.
    EXPECT_LT(orbit->yaw(), 90.0f * 3.0f * 0.03f);
    Frames(400);
    EXPECT_NEAR(orbit->yaw(), 90.0f, 0.5f);
}

TEST_F(SceneEffectsTest, BillboardFacesTheMainCamera) {
    auto& cam = Make("Main Camera");
    // The object carries the tag but no Camera component, so the billboard has to manage with its
    // transform alone.
    cam.setTag("MainCamera");
    cam.transform().setPosition({0.0f, 5.0f, -10.0f});
    auto& sign = Make("Sign");
    sign.transform().setPosition({4.0f, 1.0f, 3.0f});
    sign.AddComponent<CameraLookAtUI>();
    Frames(1);
    const Vec3 toCam = glm::normalize(cam.transform().position() - sign.transform().position());
    EXPECT_NEAR(glm::dot(sign.transform().forward(), toCam), 1.0f, 1e-4f);
    // Same height and depth as the sign, so the direction to the camera is exactly minus x.
    cam.transform().setPosition({-8.0f, 1.0f, 3.0f});
    Frames(1);
    EXPECT_NEAR(glm::dot(sign.transform().forward(), Vec3(-1.0f, 0.0f, 0.0f)), 1.0f, 1e-4f);

    // No camera in the scene: left alone.
    engine::World::Get().Reset();
    auto& lone = Make("Lone");
    lone.AddComponent<CameraLookAtUI>();
    Frames(2);
    EXPECT_NEAR(lone.transform().forward().z, 1.0f, 1e-5f);
}

TEST_F(SceneEffectsTest, DrawDistancesGoBySceneryLayer) {
    auto& camObj = Make("Main Camera");
    auto* cam = camObj.AddComponent<engine::Camera>();
    cam->farClipPlane = 400.0f;
    // Every entry starts at 7, a value found nowhere in the expected results, so a layer the
    // script failed to write would stand out.
    cam->layerCullDistances.assign(32, 7.0f);
    camObj.AddComponent<CameraRenderingScript>();
    Frames(1);
    ASSERT_EQ(cam->layerCullDistances.size(), 32u);
    // Distances for layers 25 to 31 in order: layer 25 gets 1, layer 28 gets 30 and layer 31 gets
    // 100. The layers below 25 fall back to the camera's far clip plane, 400 here.
    const float sized[] = {1, 15, 20, 30, 50, 75, 100};
    for (int layer = 0; layer < 32; ++layer)
        EXPECT_FLOAT_EQ(cam->layerCullDistances[layer], layer >= 25 ? sized[layer - 25] : 400.0f) << layer;
    Make("NoCamera").AddComponent<CameraRenderingScript>();
    Frames(1);
}

TEST_F(SceneEffectsTest, BlastPushesBodiesDamagesEverythingInReachAndClearsItself) {
    auto body = [&](const char* name, Vec3 at) -> engine::GameObject& {
        auto& g = Make(name);
        g.transform().setPosition(at);
        g.AddComponent<engine::BoxCollider>();
        auto* rb = g.AddComponent<engine::Rigidbody>();
        // Without gravity the blast is the only thing that can move a body, so the far one can be
        // checked for a velocity of exactly zero.
        rb->setUseGravity(false);
        return g;
    };
    auto& crate = body("Crate", {2.0f, 0.0f, 0.0f});
    auto* crateProbe = crate.AddComponent<DamageProbe>();
    auto& far = body("Far", {20.0f, 0.0f, 0.0f});
    auto* farProbe = far.AddComponent<DamageProbe>();
    // A soldier without a body of its own: its hit box is a child collider.
    auto& soldier = Make("Soldier");
    auto* soldierProbe = soldier.AddComponent<DamageProbe>();
    auto& hitBox = Make("HitBox", &soldier);
    hitBox.transform().setPosition({-2.0f, 0.0f, 1.0f});
    hitBox.AddComponent<engine::BoxCollider>();
    // A wall with nobody listening: no error.
    auto& wall = Make("Wall");
    wall.transform().setPosition({0.0f, 0.0f, -3.0f});
    wall.AddComponent<engine::BoxCollider>();

    // The blast goes off once its object wakes, so its rotation, delay and sounds must be set
    // while it is still inactive.
    auto& blastObj = Dormant("Blast");
    auto* blast = blastObj.AddComponent<explosionForce>();
    blast->myrotation = {0.0f, 90.0f, 0.0f};
    blast->waitTime = 2.0f;
    blast->explodeSounds = {engine::AudioClip::Load("sounds/blast_a.wav"), engine::AudioClip::Load("sounds/blast_b.wav"),
                            engine::AudioClip::Load("sounds/blast_c.wav")};
    blastObj.SetActive(true);
    // Frames as long as a physics step, so the push has been through the simulation before
    // velocities are read.
    Frames(3, engine::Time::fixedDeltaTime());

    EXPECT_NEAR(blastObj.transform().eulerAngles().y, 90.0f, 1e-3f);
    EXPECT_GT(crate.GetComponent<engine::Rigidbody>()->velocity().x, 0.1f) << "thrown away from the blast";
    EXPECT_GT(crate.GetComponent<engine::Rigidbody>()->velocity().y, 0.0f) << "and upwards";
    EXPECT_EQ(far.GetComponent<engine::Rigidbody>()->velocity(), Vec3(0.0f));
    // The list must hold exactly one entry: three frames have passed and the blast may not strike
    // the same object again.
    EXPECT_EQ(crateProbe->hits, std::vector<float>{150.0f});
    EXPECT_EQ(soldierProbe->hits, std::vector<float>{150.0f}) << "through the parent, no body needed";
    EXPECT_TRUE(farProbe->hits.empty());

    // One sound, never the first slot's, then swapped into it; pitch 0.9 to 1.0.
    ASSERT_EQ(audio->plays().size(), 1u);
    const auto& play = audio->plays().front();
    EXPECT_NE(play.clip, "sounds/blast_a.wav");
    // The clip just played now sits in slot 0, the slot the pick leaves out, so the next pick
    // could not repeat it.
    EXPECT_EQ(blast->explodeSounds[0]->path(), play.clip);
    EXPECT_GE(play.pitch, 0.9f);
    EXPECT_LE(play.pitch, 1.0f);

    // The handle empties when the object is destroyed, whereas the plain reference would dangle.
    // The blast woke before the first frame, so game time is also its age, and 1.9 and 2.1 bracket
    // the waitTime of 2.
    engine::Handle<engine::GameObject> gone(&blastObj);
    RunTo(1.9, engine::Time::fixedDeltaTime());
    EXPECT_TRUE(gone.Get());
    RunTo(2.1, engine::Time::fixedDeltaTime());
    EXPECT_FALSE(gone.Get());
}

TEST_F(SceneEffectsTest, BlastWithTooFewSoundsStaysSilent) {
    // Slot 0 is left out of the pick, so a choice needs at least two clips; none and one are the
    // two sizes with nothing to pick from.
    for (size_t n : {0u, 1u}) {
        auto& blastObj = Dormant("Blast" + std::to_string(n));
        auto* blast = blastObj.AddComponent<explosionForce>();
        for (size_t k = 0; k < n; ++k) blast->explodeSounds.push_back(engine::AudioClip::Load("sounds/only.wav"));
        blastObj.SetActive(true);
    }
    Frames(2);
    EXPECT_TRUE(audio->plays().empty());
}

TEST_F(SceneEffectsTest, BackButtonListenerSurvivesSceneChanges) {
    auto& listener = Make("BackButton");
    listener.AddComponent<BackButtonScript>();
    Make("Other");
    // No frame has run, so the move to the persistent scene must happen as the component is added.
    EXPECT_EQ(listener.scene(), &engine::World::Get().PersistentScene());
}

TEST_F(SceneEffectsTest, EveryEffectTypeIsFoundByItsSceneName) {
    for (const char* name : {"BlinkEffect", "ButtonClickAnimation", "ButtonHighLightScript", "BGFadeScripts",
                             "UIGlowScripts", "ArrowAnimation", "RotateObject", "Lightflicker",
                             "MaterialOffsetChange", "ParallaxMenu", "CameraOrbit", "CameraLookAtUI",
                             "CameraRenderingScript", "explosionForce", "BackButtonScript", "csAnimationPlay",
                             "TestInputBehaviour"}) {
        // Scenes name their components as text, so a type missing from the registry could not be
        // created from one. The assert ends the test at the first missing name.
        const engine::TypeInfo* t = engine::TypeRegistry::Find(name);
        ASSERT_NE(t, nullptr) << name;
        auto& go = Make(std::string("Host_") + name);
        EXPECT_NE(go.AddComponent(*t), nullptr) << name;
    }
    // Runs the components together with their fields still unset, as a scene that fills in nothing
    // would leave them.
    Frames(2);
}

}  // namespace
}  // namespace effects::test
