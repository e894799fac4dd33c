// The rig fixture: a player built in code in an empty headless world.
#include "RigTestSupport.h"

#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Scene.h"
#include "engine/runtime/World.h"
#include "mission/GamePlayManager.h"
#include "mission/InGameUIManager.h"
#include "state/StaticVariables.h"

namespace rigtest {

// Messages are looked up by these strings, so the odd spellings are part of the protocol and must
// match what the weapon sends. Each handler only appends its own name, which lets a test compare
// the whole list.
HC_DEFINE_COMPONENT(HitProbe) {
    t.op("OnUpdateHealthCount", &HitProbe::OnUpdateHealthCount);
    t.op("HeadShotFunction", &HitProbe::HeadShotFunction);
    t.op("DeathAnimation", &HitProbe::DeathAnimation);
    t.op("RobortLifeReduce", &HitProbe::RobortLifeReduce);
    t.op("RedusingGunLife", &HitProbe::RedusingGunLife);
    t.op("ChopperBossGunDIstroying", &HitProbe::ChopperBossGunDIstroying);
}

HC_DEFINE_COMPONENT(HudProbe) {}

// Counts the call and then runs the real slide, unlike the other overrides of this probe, which
// only record.
void HudProbe::SlideTopCinematicIn() {
    ++slideIns;
    InGameUIManager::SlideTopCinematicIn();
}

void RigTest::SetUp() {
    GameFixture::SetUp();
    // A fixed seed makes runs repeatable wherever random numbers are drawn.
    engine::Random::InitState(11);
    engine::Input::Reset();
    engine::PhysicsSystem::Install();
    // These values outlive a single test, so they are set each time to the one combination the
    // tests start from: in play, ready for input, assault rifle. A test for another weapon changes
    // the gun after this call.
    StaticVariables::mPopUpState = ePOPUP_STATE::InGame;
    StaticVariables::enum_playerState = ePLAYER_STATE::Input_Ready;
    StaticVariables::mGunSelectedState = eLEVEL_GUN_STATE::Assault;
}

void RigTest::TearDown() {
    // The base teardown runs while physics is still installed, so whatever it takes down can still
    // use it.
    GameFixture::TearDown();
    engine::PhysicsSystem::Uninstall();
    // Input is global, and a finger or key left down would otherwise carry over into the next
    // test.
    engine::Input::Reset();
}

// Sets up the whole tree first and adds components afterwards. The settings written here land
// before the first frame, so a test can still change them until it calls Frames.
void RigTest::BuildPlayer(int reserve) {
    engine::Scene& scene = engine::World::Get().ActiveScene();
    engine::GameObject& root = scene.CreateObject("Player");
    root.setTag("Player");
    root.setLayer(8);
    engine::GameObject& yaw = scene.CreateObject("CamYaw", &root);
    yaw.transform().setLocalPosition({0, 1.5f, 0});
    engine::GameObject& pitch = scene.CreateObject("CamPitch", &yaw);
    engine::GameObject& cam = scene.CreateObject("Camera", &pitch);

    engine::GameObject& gun = scene.CreateObject("Rifle", &root);
    gun.setLayer(8);
    gun.transform().setLocalPosition({0.2f, 1.4f, 0.3f});
    scene.CreateObject("Mesh", &gun);
    engine::GameObject& muzzle = scene.CreateObject("BarrelRayCast", &gun);
    // Adds up to 0.2, 1.4, 0.8 in the player's space: inside the height and width of a box made by
    // Target, which spans 1 to 2 in height and half a metre to either side.
    muzzle.transform().setLocalPosition({0, 0, 0.5f});

    // Components after the tree, so first-frame finds see every child.
    rifle_ = gun.AddComponent<WeaponBase>();
    rifle_->reloadBullets = reserve;
    rifle_->fireRate = 0.1f;
    rifle_->reloadTime = 2.0f;
    rifle_->recoil = 0.0f;  // straight shots: the tests aim at one box

    pb_ = root.AddComponent<PlayerBehaviour>();
    pb_->cam = &cam;
    pb_->camPivot = {&yaw, &pitch};
    pb_->transformToRotate = &root;
    pb_->WeaponInInventory = {rifle_};
    input_ = root.AddComponent<Controller>();
    pb_->controller = input_;
    player_ = &root;
}

// hud_ is null until this has run, so tests that read its counters must call it.
void RigTest::BuildManagers() {
    engine::Scene& scene = engine::World::Get().ActiveScene();
    engine::GameObject& hud = scene.CreateObject("HUD");
    hud_ = hud.AddComponent<HudProbe>();
    scene.CreateObject("Outcome").AddComponent<GamePlayManager>();
}

engine::GameObject& RigTest::Target(const std::string& tag, float z, engine::GameObject* root) {
    engine::Scene& scene = engine::World::Get().ActiveScene();
    engine::GameObject& box = scene.CreateObject("Target_" + tag, root);
    box.setTag(tag);
    box.setLayer(9);
    // Sets the world position, so the distance holds whatever parent the box was given. The
    // default of 10 puts the near face at 9.5.
    box.transform().setPosition({0, 1.5f, z});
    box.AddComponent<engine::BoxCollider>()->setSize({1, 1, 1});
    return box;
}

HitEffectHandler& RigTest::Pool(const std::string& tag, int children) {
    engine::Scene& scene = engine::World::Get().ActiveScene();
    engine::GameObject& pool = scene.CreateObject(tag + "Pool");
    pool.setTag(tag);
    for (int i = 0; i < children; ++i) {
        engine::GameObject& fx = scene.CreateObject(tag + std::to_string(i), &pool);
        fx.AddComponent<engine::ParticleSystem>()->playOnAwake = false;
        // Effects start switched off and do not play on waking, so one that plays was started by a
        // hit. The handler is added last, when its children already exist.
        fx.SetActive(false);
    }
    return *pool.AddComponent<HitEffectHandler>();
}

void RigTest::Frames(int n, float dt) {
    for (int i = 0; i < n; ++i) {
        engine::Input::BeginFrame();  // the window's input phase, as the game's frontend runs it
        engine::World::Get().RunFrame(dt);
    }
}

void RigTest::Seconds(float s, float dt) {
    // Rounds to the nearest frame. Without the added half, a quotient a hair below 43 would be cut
    // to 42 and a timing test would end a frame early.
    Frames(static_cast<int>(s / dt + 0.5f), dt);
}

// Calls the controller directly with no finger involved. The button stays down over later frames
// until this is called with false, and BuildPlayer must have set input_.
void RigTest::HoldFire(bool held) {
    input_->shoot(held);
}

}  // namespace rigtest
