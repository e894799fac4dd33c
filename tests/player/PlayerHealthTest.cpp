// Health by mission, damage only in play, death with the one second chance, and the failure.
#include "RigTestSupport.h"

#include "mission/GamePlayManager.h"
#include "state/StaticVariables.h"

namespace rigtest {
namespace {

// Follows the player's health from its starting value for the mission to damage, the second chance
// and death. Start builds the player and managers for a chosen mission; the tests then hurt the
// player and watch life, the dead flag, the popup state and the reports sent to the HUD. The popup
// state links the parts: it decides whether damage counts, and a lethal hit moves it to
// RetriveGame for the offer or to CameraMode for death. The GamePlayManager flag
// isShowRetriveLevel tells whether the offer is still open.
class PlayerHealthTest : public RigTest {
protected:
    // The mission is stored before the player is built because starting health depends on it. A
    // test that needs another gun kind from the beginning sets it before calling Start.
    void Start(int mission) {
        StaticVariables::iSelectedLevel(mission);
        BuildPlayer();
        BuildManagers();
        Frames(1);
    }
    // A function-local static, so the id is built once and reused by all the messages in the loop.
    static const engine::MessageId& DamageMsg() {
        static const engine::MessageId m{"Damage"};
        return m;
    }
};

// Most of the listed missions have their own value, while 1 and 55 share 120.
TEST(PlayerLife, StartingHealthByMission) {
    const std::pair<int, float> table[] = {{1, 120},  {9, 500},  {14, 400}, {15, 400}, {22, 400},
                                           {19, 300}, {20, 300}, {7, 250},  {11, 250}, {55, 120}};
    for (auto [mission, life] : table)
        EXPECT_FLOAT_EQ(PlayerBehaviour::StartingLife(mission), life) << mission;
}

TEST_F(PlayerHealthTest, OneHundredAndTwentyBulletsOfOneKillTheMissionOnePlayer) {
    Start(1);
    EXPECT_FLOAT_EQ(pb_->life, 120.0f);
    // 119 hits of 1 take 120 down to 1 with play still on; the next one reaches 0 and brings the
    // offer. The hits go through SendMessage, so the message name is tested as well.
    for (int i = 0; i < 119; ++i) player_->SendMessage(DamageMsg(), 1);
    EXPECT_FLOAT_EQ(pb_->life, 1.0f);
    EXPECT_EQ(StaticVariables::mPopUpState, ePOPUP_STATE::InGame);
    player_->SendMessage(DamageMsg(), 1);
    // The one second chance is offered first.
    EXPECT_EQ(StaticVariables::mPopUpState, ePOPUP_STATE::RetriveGame);
    EXPECT_FALSE(pb_->dead);
    // Making the offer already clears the flag, so the chance is used up before the player
    // answers.
    EXPECT_FALSE(GamePlayManager::Instance->isShowRetriveLevel);
}

TEST_F(PlayerHealthTest, HealthReportsGoToTheHudEvenBelowZero) {
    Start(1);
    pb_->life = 3.0f;
    pb_->Damage(5.0f);
    EXPECT_FLOAT_EQ(pb_->life, -2.0f);
    ASSERT_FALSE(hud_->lifeReports.empty());
    // Reports are life divided by 100, not by the mission's 120, and are not clamped: 3 - 5 = -2
    // is sent as -0.02.
    EXPECT_FLOAT_EQ(hud_->lifeReports.back(), -0.02f);
}

TEST_F(PlayerHealthTest, DamageCountsOnlyInPlayAndInCameraMode) {
    Start(1);
    const std::pair<ePOPUP_STATE, bool> states[] = {
        {ePOPUP_STATE::InGame, true},       {ePOPUP_STATE::CameraMode, true},
        {ePOPUP_STATE::None, false},        {ePOPUP_STATE::Pause, false},
        {ePOPUP_STATE::RetriveGame, false}, {ePOPUP_STATE::LevelFail, false},
    };
    for (auto [state, hurts] : states) {
        StaticVariables::mPopUpState = state;
        // Read afresh for each state because the hits add up. Only two of them count, so life ends
        // at 100 and no death can disturb the loop.
        const float before = pb_->life;
        pb_->Damage(10.0f);
        EXPECT_EQ(pb_->life < before, hurts) << static_cast<int>(state);
    }
}

TEST_F(PlayerHealthTest, AcceptingTheSecondChanceResumesAtSeventyFive) {
    Start(1);
    pb_->Damage(200.0f);
    ASSERT_EQ(StaticVariables::mPopUpState, ePOPUP_STATE::RetriveGame);
    GamePlayManager::Instance->OnRetriveState(true);
    EXPECT_FLOAT_EQ(pb_->life, 75.0f);
    EXPECT_EQ(StaticVariables::mPopUpState, ePOPUP_STATE::InGame);
    EXPECT_FLOAT_EQ(hud_->lifeReports.back(), 0.75f);
    EXPECT_FALSE(pb_->dead);

    // The chance is spent: the next death fails the mission.
    pb_->Damage(100.0f);
    EXPECT_TRUE(pb_->dead);
    EXPECT_EQ(StaticVariables::mPopUpState, ePOPUP_STATE::CameraMode);
}

TEST_F(PlayerHealthTest, RefusingTheSecondChanceFailsTheMissionTwoSecondsLater) {
    Start(1);
    pb_->Damage(200.0f);
    // Refusing sets life to 0 and enters CameraMode at once. The failure follows between 1.9 s and
    // 2.1 s later, when the state becomes None.
    GamePlayManager::Instance->OnRetriveState(false);
    EXPECT_TRUE(pb_->dead);
    EXPECT_FLOAT_EQ(pb_->life, 0.0f);
    EXPECT_EQ(StaticVariables::mPopUpState, ePOPUP_STATE::CameraMode);
    EXPECT_EQ(StaticVariables::str_LevelFailedReason, "Player died due to low health!!");
    Seconds(1.9f);
    EXPECT_EQ(StaticVariables::mPopUpState, ePOPUP_STATE::CameraMode)
        << "the death orbit runs first";
    Seconds(0.2f);
    EXPECT_EQ(StaticVariables::mPopUpState, ePOPUP_STATE::None)
        << "the outcome manager failed the mission";

    // Dead: more damage changes nothing but the report.
    StaticVariables::mPopUpState = ePOPUP_STATE::CameraMode;
    // CameraMode is a state in which damage counts, so it is being dead that keeps life at 0 here.
    // The report is still sent, one for the hit.
    const size_t reports = hud_->lifeReports.size();
    pb_->Damage(10.0f);
    EXPECT_FLOAT_EQ(pb_->life, 0.0f);
    EXPECT_EQ(hud_->lifeReports.size(), reports + 1);
}

TEST_F(PlayerHealthTest, StealthDeathIsImmediateAndSniperDeathIsLeftToTheHealthBar) {
    StaticVariables::mGunSelectedState = eLEVEL_GUN_STATE::Stealth;
    Start(4);
    pb_->Damage(25.0f * 5.0f);
    EXPECT_TRUE(pb_->dead);
    EXPECT_FLOAT_EQ(pb_->life, 0.0f);
    EXPECT_TRUE(GamePlayManager::Instance->isShowRetriveLevel)
        << "no offer from the player in stealth";

    StaticVariables::mGunSelectedState = eLEVEL_GUN_STATE::Sniper;
    // Cleared by hand because a dead player loses no more life. The sniper hit then gives 10 - 20
    // = -10, reported as -0.1, and the player is not marked dead.
    pb_->dead = false;
    pb_->life = 10.0f;
    pb_->Damage(20.0f);
    EXPECT_FALSE(pb_->dead);
    EXPECT_FLOAT_EQ(hud_->lifeReports.back(), -0.1f);
}

TEST_F(PlayerHealthTest, ReviveRestoresTheMissionsHealthOnlyWhenDead) {
    Start(9);
    pb_->life = 40.0f;
    // Revive does nothing for a living player: 40 stays 40. Once dead is set, life returns to the
    // 500 of mission 9 and not to the 75 of the second chance.
    pb_->Revive();
    EXPECT_FLOAT_EQ(pb_->life, 40.0f);
    pb_->dead = true;
    pb_->Revive();
    EXPECT_FLOAT_EQ(pb_->life, 500.0f);
    EXPECT_FALSE(pb_->dead);
    EXPECT_EQ(pb_->weapons.size(), 1u) << "the inventory is not carried twice";
}

}  // namespace
}  // namespace rigtest
