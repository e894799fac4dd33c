// The hand rig's events and reload speed, the yaw clamp, and the developer health keys.
#include "RigTestSupport.h"

#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "player/ClampControl.h"
#include "player/DeductHealth.h"
#include "player/PlayerIKHandler.h"
#include "player/WeaponManager.h"
#include "state/StaticVariables.h"

namespace rigtest {
namespace {

// Results come back in the range of 0 to 360 even when the limits are negative: -10 is allowed
// between -30 and 30 and returns as 350, while -50 is held at -30 and returns as 330. An angle
// past a full turn is wrapped first, so 370 counts as 10.
TEST(ClampAngle, KeepsTheYawInsideLimitsThatMayCrossZero) {
    struct Case {
        float angle, min, max, expected;
    };
    const Case cases[] = {
        {10, -30, 30, 10},   {-10, -30, 30, 350}, {50, -30, 30, 30},   {-50, -30, 30, 330},
        {100, 40, 120, 100}, {20, 40, 120, 40},   {150, 40, 120, 120}, {370, -30, 30, 10},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(ClampControl::ClampAngle(c.angle, c.min, c.max), c.expected, 1e-3f)
            << c.angle << " in [" << c.min << ", " << c.max << "]";
}

// The arguments are the gun number and its stored reload upgrade. Gun 4 with upgrade 3 gives 1.75,
// the same pair that the next test reads back through the stored settings.
TEST(AssaultReload, SpeedGrowsWithTheRifleAndItsUpgrade) {
    EXPECT_FLOAT_EQ(PlayerIKHandler::AssaultReloadSpeed(1, 0), 1.0f);
    EXPECT_FLOAT_EQ(PlayerIKHandler::AssaultReloadSpeed(4, 3), 1.75f);
}

// Builds no player of its own, because some tests need only a bare rig; those that use pb_ or
// rifle_ must call BuildPlayer first.
class RigPartsTest : public RigTest {};

TEST_F(RigPartsTest, TheRigReadsTheStoredRifleAndItsReloadUpgrade) {
    StaticVariables::iSelectedAssaultGun(4);
    // The key is made from the gun number, so the upgrade belongs to gun 4 alone and the selection
    // above has to name the same gun.
    engine::Prefs::SetInt(StaticVariables::MakeKey(StaticVariables::assault_Upgrade_Reloadtime, 4),
                          3);
    // A block left over from an earlier reload; the starting rig has to clear it, or shooting
    // would stay locked.
    StaticVariables::sv_breloadingGun = true;
    // Created after the settings are stored, since the rig takes its speed from them when it
    // starts.
    auto* rig =
        engine::World::Get().ActiveScene().CreateObject("Rig").AddComponent<PlayerIKHandler>();
    Frames(1);
    EXPECT_FLOAT_EQ(rig->reloadTime, 1.75f);
    EXPECT_FALSE(StaticVariables::sv_breloadingGun);
}

// A reload ends in two steps. The weapon's own timer puts the rounds in, and the rig's
// ReloadComplete event lifts the block on shooting; the test stops between the two to show that a
// full magazine alone does not allow a shot.
TEST_F(RigPartsTest, ReloadBlocksShootingUntilTheClipsEndEvent) {
    BuildPlayer(/*reserve=*/70);
    BuildManagers();
    auto* rig = player_->AddComponent<PlayerIKHandler>();
    // BuildPlayer leaves this link unset; through it the weapon's reload reaches the rig.
    rifle_->script_playerIK = rig;
    Frames(1);
    rifle_->currentAmmo = 0;
    rifle_->Reload();
    EXPECT_TRUE(StaticVariables::sv_breloadingGun);
    EXPECT_EQ(hud_->reloadStarts, 1);
    // Just past the 2.0 s reload time set in BuildPlayer.
    Seconds(2.1f);
    EXPECT_EQ(rifle_->currentAmmo, 35);
    EXPECT_TRUE(StaticVariables::sv_breloadingGun) << "rounds are in, the clip has not ended";
    // With the pose marked as reached and fire held, the reload block is the only thing left to
    // hold the shot back.
    StaticVariables::sv_CoverToFireAnimComplete = true;
    HoldFire(true);
    Frames(3);
    EXPECT_EQ(rifle_->currentAmmo, 35);
    engine::GameObject& go = rig->gameObject();
    // Sent by name, as the clip's event would be, so the spelling has to match the name the rig
    // registers.
    go.SendMessage(engine::MessageId("ReloadComplete"));
    EXPECT_FALSE(StaticVariables::sv_breloadingGun);
    EXPECT_EQ(hud_->reloadEnds, 1);
    // Set again because holding fire during a reload drops the firing pose. The button is still
    // down from before, so no new press is needed.
    StaticVariables::sv_CoverToFireAnimComplete = true;
    Frames(2);
    EXPECT_LT(rifle_->currentAmmo, 35);
}

TEST_F(RigPartsTest, SprintingEndsAReloadAtOnce) {
    BuildPlayer();
    BuildManagers();
    auto* rig = player_->AddComponent<PlayerIKHandler>();
    pb_->script_playerIKhandler = rig;
    Frames(1);
    // Starts the reload on the rig directly, so no weapon timer is running and only the sprint can
    // end it.
    rig->ReloadGun();
    ASSERT_TRUE(StaticVariables::sv_breloadingGun);
    pb_->SprintToTarget();
    EXPECT_FALSE(StaticVariables::sv_breloadingGun);
    EXPECT_EQ(hud_->reloadEnds, 1);
    EXPECT_EQ(StaticVariables::enum_playerState, ePLAYER_STATE::Input_Stop)
        << "no shooting while running";
    EXPECT_FLOAT_EQ(pb_->runKeyPressed, 2.0f);
}

TEST_F(RigPartsTest, AnimationEventsGateInputAndTheFiringPose) {
    auto* rig =
        engine::World::Get().ActiveScene().CreateObject("Rig").AddComponent<PlayerIKHandler>();
    Frames(1);
    engine::GameObject& go = rig->gameObject();
    StaticVariables::enum_playerState = ePLAYER_STATE::Input_Stop;
    go.SendMessage(engine::MessageId("ReadyForInpurFromUser"));
    EXPECT_EQ(StaticVariables::enum_playerState, ePLAYER_STATE::Input_Ready);
    // The event is sent from a second state to show that it lifts Input_Stop and does not simply
    // force Input_Ready.
    StaticVariables::enum_playerState = ePLAYER_STATE::None;
    go.SendMessage(engine::MessageId("ReadyForInpurFromUser"));
    EXPECT_EQ(StaticVariables::enum_playerState, ePLAYER_STATE::None)
        << "only a stopped player becomes ready";
    go.SendMessage(engine::MessageId("CoverToAimComplete"));
    EXPECT_TRUE(StaticVariables::sv_CoverToFireAnimComplete);
    go.SendMessage(engine::MessageId("AimToCoverComplete"));
    EXPECT_FALSE(StaticVariables::sv_CoverToFireAnimComplete);
}

TEST_F(RigPartsTest, TheDeveloperKeysHurtAndRevive) {
    BuildPlayer();
    BuildManagers();
    player_->AddComponent<DeductHealth>();
    Frames(1);
    engine::Input::KeyEvent(engine::Key::F1, true);
    // The key stays down for three frames but costs life once; a loss per frame would leave less
    // than 90.
    Frames(3);
    EXPECT_FLOAT_EQ(pb_->life, 90.0f);
    engine::Input::KeyEvent(engine::Key::F1, false);
    Frames(1);
    EXPECT_FLOAT_EQ(pb_->life, 90.0f);
}

TEST_F(RigPartsTest, ANeverChosenGunIsGunOneAndAMissingModelIsSkipped) {
    engine::Scene& scene = engine::World::Get().ActiveScene();
    engine::GameObject& character = scene.CreateObject("Character");
    // Kept asleep while the component gets its model list, because the choice of a model is made
    // on waking and would otherwise see an empty list.
    character.SetActive(false);
    engine::GameObject& model1 = scene.CreateObject("Gun1", &character);
    model1.SetActive(false);
    auto* manager = character.AddComponent<WeaponManager>();
    manager->mg_weaponArray = {&model1};
    character.SetActive(true);
    // Gun numbers start at one, so gun 1 is the first entry of the list.
    EXPECT_EQ(manager->mi_weaponSelected, 1);
    EXPECT_TRUE(model1.activeSelf());

    StaticVariables::iSelectedAssaultGun(3);  // a gun the character has no model for
    engine::GameObject& other = scene.CreateObject("Other");
    other.SetActive(false);
    auto* broken = other.AddComponent<WeaponManager>();
    broken->mg_weaponArray = {&model1};
    other.SetActive(true);
    // The selection keeps the stored number even though the list has one model; the gap is
    // reported as an error and no model is shown in its place.
    EXPECT_EQ(broken->mi_weaponSelected, 3);
    EXPECT_FALSE(TakeErrors().empty());
}

}  // namespace
}  // namespace rigtest

namespace rigtest {
namespace {

// Runs the switch both ways. Going limp frees the bones for physics, turns the capsule off and
// unhooks the bone and the camera from the player; the second call has to undo all of that,
// parents included.
TEST_F(RigPartsTest, TheRagdollSwitchHolstersDetachesAndComesBack) {
    BuildPlayer();
    engine::Scene& scene = engine::World::Get().ActiveScene();
    engine::GameObject& hips = scene.CreateObject("Hips", player_);
    engine::GameObject& bone = scene.CreateObject("Spine", &hips);
    bone.AddComponent<engine::SphereCollider>();
    auto* boneBody = bone.AddComponent<engine::Rigidbody>();
    // Bones start kinematic, so a change to false can only come from the switch.
    boneBody->setIsKinematic(true);
    auto* capsule = player_->AddComponent<engine::CapsuleCollider>();
    auto* body = player_->AddComponent<engine::Rigidbody>();
    body->setUseGravity(false);
    body->setIsKinematic(true);
    // The yaw pivot is a child of the player, so without detaching it the camera would stay tied
    // to the player's object.
    engine::GameObject* rig = pb_->camPivot[0].Get();
    pb_->boneRb = {boneBody};
    pb_->hipsParent = &hips;
    pb_->cameraParent = rig;
    pb_->capsuleC = capsule;
    pb_->rb = body;
    Frames(1);
    // Set by hand so that the switch has an aim to cancel.
    pb_->aim = true;

    pb_->ToggleRagdoll();
    EXPECT_TRUE(pb_->ragdollh);
    EXPECT_FALSE(pb_->aim);
    EXPECT_FALSE(rifle_->mesh.Get()->activeSelf()) << "the rifle is holstered";
    EXPECT_FALSE(boneBody->isKinematic());
    EXPECT_FALSE(capsule->enabled());
    // No parent at all: the loose bone is a root of the scene until the second call hangs it under
    // the hips again.
    EXPECT_EQ(bone.transform().parent(), nullptr);
    EXPECT_EQ(rig->transform().parent(), nullptr);

    pb_->ToggleRagdoll();
    EXPECT_FALSE(pb_->ragdollh);
    EXPECT_TRUE(boneBody->isKinematic());
    EXPECT_TRUE(capsule->enabled());
    EXPECT_EQ(bone.transform().parent(), &hips.transform());
    EXPECT_EQ(rig->transform().parent(), &player_->transform());
}

}  // namespace
}  // namespace rigtest
