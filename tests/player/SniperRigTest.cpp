// The sniper rig on the player: settling into the stance, scope and zoom, sway, a shot through
// the scope, and the reload at the rifle's speed; then the shipped rifleman (the SniperPlayer
// template with its animator) through the same steps.
#include "RigTestSupport.h"

#include "engine/anim/AnimatorController.h"
#include "engine/prefs/Prefs.h"
#include "engine/runtime/Instantiate.h"
#include "engine/runtime/Tween.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Image.h"
#include "engine/view/Camera.h"
#include "player/CameraBehaviour.h"
#include "player/HUDBehaviour.h"
#include "player/HeavyRig.h"
#include "player/SniperIKHandler.h"
#include "player/WeaponManager.h"
#include "state/StaticVariables.h"

namespace rigtest {
namespace {

const char* kRigController = R"({
  "parameters": [{"name": "Crouch", "type": "bool"}, {"name": "ReloadSpeed", "type": "float"},
                 {"name": "Reload", "type": "trigger"}],
  "layers": [{"name": "Base", "states": [{"name": "Idle", "length": 1.0, "loop": true}]}]})";

TEST(HeavyRigReloadSpeed, LaterGunsAndUpgradesReloadFaster) {
    struct Case {
        int gun, level;
        float speed;
    };
    for (const Case& c : {Case{1, 0, 1.0f}, Case{3, 2, 1.7f}, Case{5, 4, 2.4f}, Case{2, 0, 1.2f}})
        EXPECT_NEAR(heavy_rig::ReloadSpeed(c.gun, c.level), c.speed, 1e-5f)
            << "gun " << c.gun << " level " << c.level;
}

class SniperRigTest : public RigTest {
protected:
    void SetUp() override {
        RigTest::SetUp();
        StaticVariables::mGunSelectedState = eLEVEL_GUN_STATE::Sniper;
        StaticVariables::i_Sniper_ClipSize = 2;
    }

    // The rifleman: the player with a character object carrying the animator and the rig,
    // its rifle model tweened by the rig, and the weapon reaching the rig by name.
    void BuildSniper(eSTANCE_STATE stance, bool withController = true) {
        BuildPlayer(10);
        BuildManagers();
        engine::Scene& scene = engine::World::Get().ActiveScene();
        engine::GameObject& character = scene.CreateObject("Character", player_);
        character.SetActive(false);
        model_ = &scene.CreateObject("RifleModel", &character);
        left_ = &scene.CreateObject("LeftAnchor", model_);
        left_->transform().setLocalPosition({0, 0, 0.4f});
        right_ = &scene.CreateObject("RightAnchor", model_);
        look_ = &scene.CreateObject("LookPoint");
        look_->transform().setPosition({0, 1.5f, 20});
        anim_ = character.AddComponent<engine::Animator>();
        if (withController) {
            std::vector<std::string> problems;
            auto controller = engine::AnimatorController::FromText(kRigController, "rig", problems);
            ASSERT_TRUE(controller);
            anim_->SetController(controller);
        }
        rig_ = character.AddComponent<SniperIKHandler>();
        rig_->enum_stance = stance;
        rig_->mt_gun = model_;
        rig_->lookPointIK = look_;
        rifle_->script_sniperIK = &character;
        character_ = &character;
    }

    void Enable() {
        StaticVariables::enum_playerState = ePLAYER_STATE::Input_Ready;
        character_->SetActive(true);
    }

    engine::GameObject* character_ = nullptr;
    engine::GameObject* model_ = nullptr;
    engine::GameObject* left_ = nullptr;
    engine::GameObject* right_ = nullptr;
    engine::GameObject* look_ = nullptr;
    engine::Animator* anim_ = nullptr;
    SniperIKHandler* rig_ = nullptr;
};

TEST_F(SniperRigTest, EachStanceSettlesTheRifleAndThenReleasesInput) {
    struct Case {
        eSTANCE_STATE stance;
        float notYet, ready;  // seconds after enabling
        engine::Vec3 pose;
        bool crouchParam;
    };
    const Case cases[] = {
        {eSTANCE_STATE::Crouch, 1.4f, 1.6f, {0.213f, 0.05f, 0.226f}, true},
        {eSTANCE_STATE::None, 1.4f, 1.6f, {0.213f, 0.05f, 0.226f}, true},
        {eSTANCE_STATE::Prone, 0.9f, 1.1f, {-0.033f, 0.26f, -0.113f}, false},
    };
    for (const Case& c : cases) {
        engine::World::Get().Reset();
        BuildSniper(c.stance);
        Enable();
        EXPECT_EQ(StaticVariables::enum_playerState, ePLAYER_STATE::Input_Stop);
        EXPECT_EQ(rig_->rightHandIKweight, 1.0f);
        EXPECT_EQ(anim_->GetBool("Crouch"), c.crouchParam);
        EXPECT_EQ(rig_->enum_stance,
                  c.stance == eSTANCE_STATE::Prone ? eSTANCE_STATE::Prone : eSTANCE_STATE::Crouch);
        Seconds(c.notYet);
        EXPECT_EQ(StaticVariables::enum_playerState, ePLAYER_STATE::Input_Stop)
            << "stance " << static_cast<int>(c.stance);
        Seconds(c.ready - c.notYet);
        EXPECT_EQ(StaticVariables::enum_playerState, ePLAYER_STATE::Input_Ready)
            << "stance " << static_cast<int>(c.stance);
        const engine::Vec3 at = model_->transform().localPosition();
        EXPECT_NEAR(glm::distance(at, c.pose), 0.0f, 1e-3f);
        Seconds(0.6f);
        EXPECT_NEAR(rig_->leftHandIKweight, 1.0f, 1e-4f) << "the left hand is on the rifle";
    }
}

TEST_F(SniperRigTest, AStanceGivenAfterEnablingSettlesOnItsOwnTimingAndPose) {
    // A layout's stance reaches the rig after the copy was enabled with the template's: the
    // first stance must not finish beside the new one (an early release of input, or the rifle
    // dragged back into the first pose), even when its hand is already on the way up.
    struct Case {
        eSTANCE_STATE from, to;
        float after;          // seconds after enabling that the stance is given
        float notYet, ready;  // seconds after that
        engine::Vec3 pose;
        bool crouchParam;
    };
    const engine::Vec3 crouch{0.213f, 0.05f, 0.226f}, prone{-0.033f, 0.26f, -0.113f};
    const Case cases[] = {
        {eSTANCE_STATE::Prone, eSTANCE_STATE::Crouch, 0.0f, 1.4f, 1.6f, crouch, true},
        {eSTANCE_STATE::Crouch, eSTANCE_STATE::Prone, 0.0f, 0.9f, 1.1f, prone, false},
        {eSTANCE_STATE::Prone, eSTANCE_STATE::Crouch, 1.2f, 1.4f, 1.6f, crouch, true},
        {eSTANCE_STATE::Prone, eSTANCE_STATE::Prone, 0.0f, 0.9f, 1.1f, prone, false},
        {eSTANCE_STATE::Prone, eSTANCE_STATE::None, 0.0f, 0.9f, 1.1f, prone, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << ToString(c.from) << " then " << ToString(c.to) << " after "
                                        << c.after << " s");
        engine::World::Get().Reset();
        BuildSniper(c.from);
        Enable();
        Seconds(c.after);
        rig_->TakeStance(c.to);
        EXPECT_EQ(rig_->enum_stance, c.to == eSTANCE_STATE::None ? c.from : c.to);
        EXPECT_EQ(anim_->GetBool("Crouch"), c.crouchParam);
        EXPECT_EQ(StaticVariables::enum_playerState, ePLAYER_STATE::Input_Stop);
        Seconds(c.notYet);
        EXPECT_EQ(StaticVariables::enum_playerState, ePLAYER_STATE::Input_Stop);
        Seconds(c.ready - c.notYet);
        EXPECT_EQ(StaticVariables::enum_playerState, ePLAYER_STATE::Input_Ready);
        Seconds(1.0f);  // past the end of every tween either stance starts
        EXPECT_NEAR(glm::distance(model_->transform().localPosition(), c.pose), 0.0f, 1e-3f);
        EXPECT_NEAR(rig_->leftHandIKweight, 1.0f, 1e-4f);
    }
}

TEST_F(SniperRigTest, FirstFrameTakesTheStoredRifleSpeedTheKindAndTheShownModelsAnchors) {
    engine::Prefs::SetInt("SniperGun_ReloadTime_3", 2);
    StaticVariables::iSelectedSniperGun(3);
    StaticVariables::mGunSelectedState = eLEVEL_GUN_STATE::Assault;
    BuildSniper(eSTANCE_STATE::Crouch);
    auto* manager = character_->AddComponent<WeaponManager>();
    manager->enum_weaponType = eWeaponType::Sniper;
    // The manager wakes with the kind still Assault, so it shows gun 1.
    engine::GameObject& otherLeft = engine::World::Get().ActiveScene().CreateObject("L1");
    manager->mt_leftHandIK = {&otherLeft};
    Enable();
    Frames(1);
    EXPECT_NEAR(rig_->reloadTime, 1.7f, 1e-5f);
    EXPECT_EQ(StaticVariables::mGunSelectedState, eLEVEL_GUN_STATE::Sniper);
    EXPECT_EQ(rig_->legftHandIK.Get(), &otherLeft);
    EXPECT_EQ(rig_->rightHandIK.Get(), nullptr) << "a list the manager lacks keeps its anchor";
    EXPECT_TRUE(TakeError("no gun model 1 in mg_weaponArray"))
        << "the manager has no models to show";
}

TEST_F(SniperRigTest, TheIkPassPutsTheHandsOnTheRifleAndTheHeadTowardTheLookPoint) {
    BuildSniper(eSTANCE_STATE::Prone);
    rig_->rightHandIK = right_;
    rig_->legftHandIK = left_;
    Enable();
    Seconds(2.0f);
    rig_->OnAnimatorIK(0);
    using G = engine::AvatarIKGoal;
    EXPECT_EQ(anim_->GetIKPositionWeight(G::RightHand), 1.0f);
    EXPECT_NEAR(anim_->GetIKPositionWeight(G::LeftHand), 1.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(anim_->GetIKPosition(G::LeftHand), left_->transform().position()),
                0.0f, 1e-5f);
    EXPECT_EQ(anim_->GetIKRotationWeight(G::LeftHand), 0.0f) << "the sniper sets positions only";
    EXPECT_NEAR(glm::distance(anim_->GetLookAt().position, look_->transform().position()), 0.0f,
                1e-5f);
}

TEST_F(SniperRigTest, ScopeZoomSwayShotAndReloadThroughTheWholeRig) {
    BuildSniper(eSTANCE_STATE::Prone);
    engine::Scene& scene = engine::World::Get().ActiveScene();
    auto* camera = player_->AddComponent<CameraBehaviour>();
    camera->pB = pb_;
    pb_->cameraBehaviour = camera;
    engine::GameObject& sway = scene.CreateObject("SwayPivot", player_);
    camera->_clampTransformY = &sway;
    engine::GameObject& hudObject = scene.CreateObject("HudImages");
    auto* scope = hudObject.AddComponent<engine::ui::Image>();
    scope->color.a = 0.0f;
    auto* hud = player_->AddComponent<HUDBehaviour>();
    hud->mImg_sniperScope = scope;
    input_->script_hudBehaviour = hud;
    engine::GameObject& soldier = scene.CreateObject("Soldier");
    soldier.AddComponent<HitProbe>();
    // Wide: the zoomed camera sits on the shoulder, 0.6 to the side.
    Target("AI", 30.0f, &soldier).GetComponent<engine::BoxCollider>()->setSize({4, 4, 1});
    Enable();
    Seconds(1.2f);
    ASSERT_EQ(StaticVariables::enum_playerState, ePLAYER_STATE::Input_Ready);

    // First press: the scope comes up, nothing is fired.
    HoldFire(true);
    Frames(1);
    HoldFire(false);
    EXPECT_TRUE(StaticVariables::sv_bsniperScope);
    EXPECT_EQ(rifle_->currentAmmo, 2);
    Seconds(1.0f);
    EXPECT_NEAR(scope->color.a, 1.0f, 1e-4f);
    EXPECT_EQ(input_->sensitivityX, Controller::kSniperScopeSensitivity);
    EXPECT_GT(pb_->cam->transform().localPosition().z, 8.0f) << "zoomed in through the scope";
    EXPECT_GT(glm::length(sway.transform().localPosition()), 0.0f) << "the hands sway";

    // Second press: one round, a kill through the hit protocol.
    HoldFire(true);
    Frames(1);
    HoldFire(false);
    Seconds(0.5f);
    EXPECT_EQ(rifle_->currentAmmo, 1);
    EXPECT_EQ(soldier.GetComponent<HitProbe>()->heard, std::vector<std::string>{"DeathAnimation"});

    // Last round: the reload at the rifle's speed, input held, the scope image hidden.
    HoldFire(true);
    Frames(1);
    HoldFire(false);
    Seconds(0.3f);
    EXPECT_TRUE(StaticVariables::sv_breloadingGun);
    EXPECT_EQ(StaticVariables::enum_playerState, ePLAYER_STATE::Input_Stop);
    EXPECT_EQ(hud_->reloadStarts, 1);
    EXPECT_NEAR(anim_->GetFloat("ReloadSpeed"), rig_->reloadTime, 1e-6f);
    EXPECT_EQ(scope->color.a, 0.0f) << "no scope image during a reload";
    EXPECT_NEAR(rig_->leftHandIKweight, 0.0f, 1e-6f);
    HoldFire(true);
    Frames(3);
    HoldFire(false);
    EXPECT_EQ(rifle_->currentAmmo, 0) << "fire is ignored while reloading";

    Seconds(2.0f);                              // the weapon's own refill
    character_->SendMessage("ReloadComplete");  // the clip's end event
    EXPECT_FALSE(StaticVariables::sv_breloadingGun);
    EXPECT_EQ(hud_->reloadEnds, 1);
    Seconds(0.3f);
    EXPECT_EQ(StaticVariables::enum_playerState, ePLAYER_STATE::Input_Ready);
    EXPECT_EQ(scope->color.a, 1.0f) << "the scope image is back";
    EXPECT_EQ(rifle_->currentAmmo, 2);
    EXPECT_NEAR(glm::distance(model_->transform().localPosition(), rig_->mv_gunProneVector), 0.0f,
                1e-3f);
}

TEST_F(SniperRigTest, AReloadWithoutItsClipEndsByItselfWithALoggedError) {
    BuildSniper(eSTANCE_STATE::Crouch, /*withController=*/false);
    Enable();
    Seconds(2.0f);
    rig_->reloadTime = 2.0f;
    rig_->ReloadGun();
    EXPECT_TRUE(StaticVariables::sv_breloadingGun);
    const hc_test::Lines errors = TakeErrors();
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.back().find("Reload"), std::string::npos);
    Seconds(0.45f);
    EXPECT_TRUE(StaticVariables::sv_breloadingGun);
    Seconds(0.1f);
    EXPECT_FALSE(StaticVariables::sv_breloadingGun) << "half a second at speed 2";
    Seconds(0.3f);
    EXPECT_EQ(StaticVariables::enum_playerState, ePLAYER_STATE::Input_Ready);
}

TEST_F(SniperRigTest, ARigWithoutARifleLogsAndStillReleasesInput) {
    BuildSniper(eSTANCE_STATE::Prone);
    rig_->mt_gun.Reset();
    Enable();
    const hc_test::Lines errors = TakeErrors();
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.back().find("mt_gun"), std::string::npos);
    Seconds(0.6f);
    EXPECT_EQ(StaticVariables::enum_playerState, ePLAYER_STATE::Input_Ready);
}

// The shipped rifleman: the SniperPlayer template as the level manager copies it, with its own
// animator controller, scope image, zoom control and camera rig.
class ShippedSniperTest : public RigTest {
protected:
    void SetUp() override {
        RigTest::SetUp();
        UseShippedContent();
        StaticVariables::mGunSelectedState = eLEVEL_GUN_STATE::Sniper;
        StaticVariables::enum_playerState = ePLAYER_STATE::Input_Stop;
    }

    // Copies the template (the rifle chosen and upgraded before), lets it settle.
    void Spawn() {
        BuildManagers();
        const engine::LoadResult loaded = engine::Templates::Load("SniperPlayer");
        ASSERT_TRUE(loaded.ok()) << loaded.message();
        const engine::GameObject* pattern = engine::Templates::Get("SniperPlayer");
        ASSERT_NE(pattern, nullptr);
        root_ = engine::Instantiate(*pattern, {0, 0, 0}, engine::Quat(1, 0, 0, 0));
        ASSERT_NE(root_, nullptr);
        pb_ = root_->GetComponent<PlayerBehaviour>();
        input_ = root_->GetComponent<Controller>();
        camera_ = root_->GetComponent<CameraBehaviour>();
        hudRig_ = root_->GetComponent<HUDBehaviour>();
        rig_ = root_->GetComponentInChildren<SniperIKHandler>();
        weapon_ = root_->GetComponentInChildren<WeaponBase>();
        ASSERT_TRUE(pb_ && input_ && camera_ && hudRig_ && rig_ && weapon_);
        lens_ = pb_->cam->GetComponent<engine::Camera>();
        scope_ = hudRig_->mImg_sniperScope.Get();
        zoom_ = hudRig_->obj_ScopeZoom.Get();
        ASSERT_TRUE(lens_ && scope_ && zoom_);
        Seconds(1.2f);  // prone: the rifle settles in a second, then the hand releases input
        ASSERT_EQ(StaticVariables::enum_playerState, ePLAYER_STATE::Input_Ready);
    }
    // One press of the fire button, as the button's pointer down and up send it.
    void Press() {
        input_->shoot(true);
        Frames(1);
        input_->shoot(false);
        Frames(1);
    }
    // Empties the clip and starts the reload the last round would start.
    void StartReload() {
        weapon_->currentAmmo = 0;
        weapon_->Reload();
        Frames(1);
        ASSERT_TRUE(StaticVariables::sv_breloadingGun);
    }

    engine::GameObject* root_ = nullptr;
    CameraBehaviour* camera_ = nullptr;
    HUDBehaviour* hudRig_ = nullptr;
    SniperIKHandler* rig_ = nullptr;
    WeaponBase* weapon_ = nullptr;
    engine::Camera* lens_ = nullptr;
    engine::ui::Image* scope_ = nullptr;
    engine::GameObject* zoom_ = nullptr;
};

TEST_F(ShippedSniperTest, TheReloadTakesAsLongAsTheRifleAndItsUpgradeAllow) {
    // The clip is two seconds long at speed 1; each later rifle is 0.2 faster and each upgrade
    // level 0.15. The player may act again once the clip's end has put the rifle back (a
    // quarter of a second) and the hand is up.
    // Kneeling has its own clip of the same length.
    struct Case {
        int rifle, level;
        eSTANCE_STATE stance;
        float speed, seconds;
    };
    const Case cases[] = {{1, 0, eSTANCE_STATE::Prone, 1.0f, 2.0f},
                          {2, 0, eSTANCE_STATE::Prone, 1.2f, 2.0f / 1.2f},
                          {3, 2, eSTANCE_STATE::Prone, 1.7f, 2.0f / 1.7f},
                          {3, 3, eSTANCE_STATE::Prone, 1.85f, 2.0f / 1.85f},
                          // A level past the last upgrade (a damaged store) reads as the last.
                          {1, 4, eSTANCE_STATE::Prone, 1.45f, 2.0f / 1.45f},
                          {3, 2, eSTANCE_STATE::Crouch, 1.7f, 2.0f / 1.7f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "rifle " << c.rifle << " level " << c.level << " stance "
                                        << static_cast<int>(c.stance));
        engine::World::Get().Reset();
        engine::Prefs::Install(engine::MakeMemoryPrefStore());
        StaticVariables::iSelectedSniperGun(c.rifle);
        engine::Prefs::SetInt(StaticVariables::MakeKey("SniperGun_ReloadTime_", c.rifle), c.level);
        StaticVariables::enum_playerState = ePLAYER_STATE::Input_Stop;
        Spawn();
        if (c.stance != rig_->enum_stance) {
            // The stance is taken when the rig is enabled.
            rig_->gameObject().SetActive(false);
            rig_->enum_stance = c.stance;
            rig_->gameObject().SetActive(true);
            Seconds(1.7f);
            ASSERT_EQ(StaticVariables::enum_playerState, ePLAYER_STATE::Input_Ready);
            ASSERT_TRUE(rig_->anim_Character->GetBool("Crouch"));
        }
        EXPECT_NEAR(rig_->reloadTime, c.speed, 1e-5f);
        StartReload();
        const double started = engine::Time::time();
        EXPECT_NEAR(rig_->anim_Character->GetFloat("ReloadSpeed"), c.speed, 1e-5f);
        while (StaticVariables::sv_breloadingGun && engine::Time::time() - started < 5.0) Frames(1);
        EXPECT_NEAR(engine::Time::time() - started, c.seconds, 0.03) << "the clip's end event";
        EXPECT_EQ(hud_->reloadEnds, 1);
        EXPECT_EQ(weapon_->currentAmmo, weapon_->maxInClipBullets) << "the rounds came in before";
        Seconds(0.3f);
        EXPECT_EQ(StaticVariables::enum_playerState, ePLAYER_STATE::Input_Ready);
    }
}

TEST_F(ShippedSniperTest, ScopeAndZoomFollowTheScopeTheReloadAndTheZoomControl) {
    // The camera's push-in (forward of its resting place), its field of view, the turn rate,
    // the scope image and the zoom control, for each way the rifleman can be.
    struct Case {
        const char* what;
        bool scopeUp;
        int zoomPresses;  // through the zoom control, after the scope came up (or before)
        bool zoomFirst;   // the presses come before the scope is up
        bool reloading;
        float camZ, fov, sensitivity, scopeAlpha;
        bool zoomShown;
        const char* zoomLabel;
    };
    // Resting: 3.4 m behind the pivot, 1.25 forward of that; through the scope 12 forward.
    const Case cases[] = {
        {"at rest", false, 0, false, false, -2.15f, 55.0f, 8.0f, 0.0f, false, "3x"},
        {"zoom before the scope does nothing", false, 2, true, false, -2.15f, 55.0f, 8.0f, 0.0f,
         false, "3x"},
        {"scope up", true, 0, false, false, 8.6f, 20.0f, 3.0f, 1.0f, true, "3x"},
        {"zoomed once", true, 1, false, false, 8.6f, 10.0f, 3.0f, 1.0f, true, "6x"},
        {"zoomed round to the first lens", true, 2, false, false, 8.6f, 20.0f, 3.0f, 1.0f, true,
         "3x"},
        {"reloading with the scope up", true, 1, false, true, -2.15f, 55.0f, 3.0f, 0.0f, false,
         "6x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::World::Get().Reset();
        StaticVariables::sv_breloadingGun = false;
        StaticVariables::enum_playerState = ePLAYER_STATE::Input_Stop;
        Spawn();
        if (c.zoomFirst)
            for (int i = 0; i < c.zoomPresses; ++i) camera_->ZoomScope();
        if (c.scopeUp) Press();
        EXPECT_EQ(StaticVariables::sv_bsniperScope, c.scopeUp);
        EXPECT_EQ(weapon_->currentAmmo, weapon_->maxInClipBullets)
            << "raising the scope fires nothing";
        if (!c.zoomFirst)
            for (int i = 0; i < c.zoomPresses; ++i) {
                camera_->ZoomScope();
                Frames(2);
            }
        if (c.reloading) StartReload();
        Seconds(0.8f);
        EXPECT_NEAR(pb_->cam->transform().localPosition().z, c.camZ, 0.05f);
        EXPECT_NEAR(lens_->fieldOfView, c.fov, 0.1f);
        EXPECT_EQ(input_->sensitivityX, c.sensitivity);
        EXPECT_NEAR(scope_->color.a, c.scopeAlpha, 1e-4f);
        EXPECT_EQ(zoom_->activeSelf(), c.zoomShown);
        EXPECT_EQ(camera_->txt_ScopeZoom->text, c.zoomLabel);
    }
}

TEST_F(ShippedSniperTest, LyingOnTheRoofHeTurnsWithTheAimButDoesNotTipWithIt) {
    Spawn();
    Press();
    // Drag the aim down and to the right: the camera pitches, the body only turns.
    camera_->camAngleX = 20.0f;
    camera_->camAngleZ = 25.0f;
    Seconds(1.5f);
    const engine::Vec3 look = pb_->cam->transform().forward();
    ASSERT_LT(look.y, -0.3f) << "the camera looks down";
    const engine::Vec3 body = pb_->transformToRotate->transform().forward();
    EXPECT_NEAR(body.y, 0.0f, 1e-3f);
    EXPECT_NEAR(std::atan2(body.x, body.z), std::atan2(look.x, look.z), 0.05f);
}
}  // namespace
}  // namespace rigtest
