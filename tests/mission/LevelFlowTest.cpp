// A mission's layout from its first frame to its end: waves in create order, points in turn,
// the player sent on after the last wave, and wave reports that arrive while play is held.
#include <gtest/gtest.h>

#include "MissionTestSupport.h"
#include "enemies/AI_CivilianScript.h"
#include "engine/runtime/Math.h"
#include "player/CoverScript.h"
#include "player/SniperIKHandler.h"
#include "state/StaticVariables.h"

namespace missiontest {
namespace {

using engine::GameObject;
using engine::Vec3;
using Names = std::vector<std::string>;

class LevelFlowTest : public MissionTest {
protected:
    static TestNav& Nav() { return *Layout().obj_player->GetComponent<TestNav>(); }
    static void ExpectLimits(int xMax, int xMin, int yMax, int yMin) {
        EXPECT_EQ(Level().i_xMaximum, xMax);
        EXPECT_EQ(Level().i_xMinimum, xMin);
        EXPECT_EQ(Level().i_yMaximum, yMax);
        EXPECT_EQ(Level().i_yMinimum, yMin);
    }
    // The player takes his first cover: the HUD starts play.
    static void TakeFirstCover() { InGameUIManager::Instance->SlideTopCinematicOut(); }
};

TEST_F(LevelFlowTest, StartEnablesTheSelectedLayoutAndPlacesThePlayerAtTheFirstPoint) {
    StaticVariables::isCiviliansKilled = true;
    StaticVariables::_iRewardsInLevel = 900;
    Play(Arena::Waves);

    EXPECT_TRUE(Find("Layout_Waves")->activeSelf());
    EXPECT_FALSE(Find("Layout_AllKinds")->activeSelf())
        << "the other layouts of the scene stay off";
    EXPECT_EQ(Level().i_DUMMYLEVELNO, 0);
    EXPECT_EQ(Level().mLevelState, eLEVEL_GUN_STATE::Assault);
    EXPECT_FALSE(StaticVariables::isCiviliansKilled);
    EXPECT_EQ(StaticVariables::_iRewardsInLevel, 0);

    GameObject* player = Layout().obj_player.Get();
    ASSERT_NE(player, nullptr);
    const GameObject* create = At("Create");
    EXPECT_EQ(player->transform().position(), create->transform().position());
    EXPECT_NEAR(player->transform().eulerAngles().y, 30.0f, 1e-3f);
    EXPECT_TRUE(Nav()._isFirstPosition)
        << "point 0: the run from the create point to the first cover";
    EXPECT_EQ(Nav()._targetPosi.Get(), Find("P0_Shoot"));
    EXPECT_EQ(Nav().changeCalls, 0);
    ExpectLimits(40, -10, 30, -30);

    ASSERT_TRUE(Timer().txt_TimerText);
    EXPECT_EQ(Timer().txt_TimerText->text, "05:07");
    EXPECT_TRUE(Timer().isTimerUpdate);
    EXPECT_NE(StaticVariables::mPopUpState, ePOPUP_STATE::InGame)
        << "an assault mission starts play when the player takes cover";

    // Wave 1 of point 0 fires at once; the civilians walk beside it but are not part of it.
    EXPECT_EQ(Listed(), (Names{"AI_Soldier0", "AI_Soldier1"}));
    GameObject* civilians = Find("CIVILIANS");
    ASSERT_NE(civilians, nullptr);
    EXPECT_EQ(civilians->GetComponent<AI_CivilianScript>()->_Civilianpoint.size(), 3u);

    Level().OnEnableCoverHealth();
    EXPECT_TRUE(Find("P0_Shoot")->GetComponent<CoverScript>()->isEnabledUI);
}

TEST_F(LevelFlowTest, WavesFireInCreateOrderAndThePlayerIsSentOnOnlyAfterTheLastWave) {
    Play(Arena::Waves);
    TakeFirstCover();

    // One of two soldiers down: the wave stays open.
    Find("AI_Soldier0")->SendMessage("Die");
    Frames(3);
    EXPECT_EQ(Layout().mi_AIToCreateBasedOnOrder, 1);
    EXPECT_EQ(Listed(), (Names{"AI_Soldier1"}));

    // The last one's object is removed: the next frame fires wave 2, numbered afresh.
    Find("AI_Soldier1")->SendMessage("Die");
    EXPECT_EQ(Layout().mi_AIToCreateBasedOnOrder, 1)
        << "no report before a frame has seen the list empty";
    Frames(2);
    EXPECT_EQ(Layout().mi_AIToCreateBasedOnOrder, 2);
    EXPECT_EQ(Listed(), (Names{"AI_Soldier0"}));
    EXPECT_EQ(Layout().mi_CharacterPoint, 0);
    EXPECT_EQ(Nav().changeCalls, 0) << "the player stays until the point's last wave is gone";
    ASSERT_NE(Find("CIVILIANS"), nullptr)
        << "civilians never hold a wave and are never cleared with one";

    // Last wave of point 0 gone: the player is sent to point 1 and its wave 1 fires at once.
    ClearWave();
    EXPECT_EQ(Layout().mi_CharacterPoint, 1);
    EXPECT_EQ(Nav().changeCalls, 1);
    EXPECT_EQ(Nav().moveDelays, (std::vector<float>{0.0f}));
    EXPECT_EQ(Nav()._targetPosi.Get(), Find("P1_Shoot"));
    ExpectLimits(35, -15, 60, -60);
    EXPECT_EQ(Layout().mi_AIToCreateBasedOnOrder, 1);

    // Point 1 has three waves of 1, 2 and 1 soldiers; its entries of create order 0 and 4
    // never spawn, and asking for wave 4 ends the point.
    std::vector<size_t> sizes;
    for (int wave = 1; wave <= 3; ++wave) {
        EXPECT_EQ(Layout().mi_CharacterPoint, 1);
        EXPECT_EQ(Layout().mi_AIToCreateBasedOnOrder, wave);
        sizes.push_back(Listed().size());
        ClearWave();
    }
    EXPECT_EQ(sizes, (std::vector<size_t>{1, 2, 1}));
    EXPECT_EQ(Layout().mi_CharacterPoint, 2);
    EXPECT_EQ(Nav().changeCalls, 2);
    ExpectLimits(20, -5, 10, -10);
    ASSERT_EQ(Listed().size(), 1u) << "point 2 fires only its wave 1 entry, the second in its list";

    ClearWave();
    EXPECT_EQ(Layout().mi_AIToCreateBasedOnOrder, 2);
    EXPECT_TRUE(Events("outcome").empty());

    // The last wave of the last point: the mission is won, once.
    ClearWave();
    EXPECT_EQ(StaticVariables::mPopUpState, ePOPUP_STATE::None);
    EXPECT_FALSE(Timer().isTimerUpdate);
    EXPECT_TRUE(StarRewardsManager::Instance->isLevelCompleteDone);
    ASSERT_EQ(Events("outcome").size(), 1u);
    EXPECT_EQ(Events("outcome")[0]["result"], "complete");
    EXPECT_EQ(Events("outcome")[0]["mission"], 1);
    Frames(10);
    EXPECT_EQ(Events("outcome").size(), 1u);
}

// A wave clear reported while play is held (the pause page, the second-chance pop-up, a
// camera sequence) waits and fires the next wave in the first frame play is back.
class HeldPlayTest : public LevelFlowTest, public ::testing::WithParamInterface<ePOPUP_STATE> {};

TEST_P(HeldPlayTest, AWaveClearWhilePlayIsHeldIsKeptAndTheMissionStillEnds) {
    Play(Arena::Waves);
    TakeFirstCover();
    StaticVariables::mPopUpState = GetParam();
    ClearWave();
    EXPECT_FALSE(Factory().isCallLevelManager) << "the factory has made its one report";
    EXPECT_TRUE(Level().IsWaveClearPending());
    Frames(20);
    EXPECT_EQ(Layout().mi_AIToCreateBasedOnOrder, 1);
    EXPECT_TRUE(Listed().empty());

    StaticVariables::mPopUpState = ePOPUP_STATE::InGame;
    Frames(1);
    EXPECT_FALSE(Level().IsWaveClearPending());
    EXPECT_EQ(Layout().mi_AIToCreateBasedOnOrder, 2);
    EXPECT_EQ(Listed(), (Names{"AI_Soldier0"}));

    for (int i = 0; i < 7 && Events("outcome").empty(); ++i) ClearWave();
    ASSERT_EQ(Events("outcome").size(), 1u);
    EXPECT_EQ(Events("outcome")[0]["result"], "complete");
}

INSTANTIATE_TEST_SUITE_P(States, HeldPlayTest,
                         ::testing::Values(ePOPUP_STATE::Pause, ePOPUP_STATE::RetriveGame,
                                           ePOPUP_STATE::CameraMode, ePOPUP_STATE::None));

TEST_F(LevelFlowTest, AKeptWaveClearIsNotDeliveredOnceTheMissionHasEnded) {
    Play(Arena::Waves);
    TakeFirstCover();
    StaticVariables::mPopUpState = ePOPUP_STATE::Pause;
    ClearWave();
    StaticVariables::mPopUpState = ePOPUP_STATE::LevelFail;
    Frames(10);
    EXPECT_EQ(Layout().mi_AIToCreateBasedOnOrder, 1);
    EXPECT_TRUE(Listed().empty());
}

TEST_F(LevelFlowTest, ASniperPlayerNeverMovesAndEachPointOnlyChangesTheLimitsAndFiresItsWaves) {
    Play(Arena::Sniper);
    EXPECT_EQ(StaticVariables::mPopUpState, ePOPUP_STATE::InGame)
        << "the cinematic slides out at once";
    EXPECT_EQ(InGameUIManager::Instance->i_PortraitShown, 1);
    GameObject* player = Layout().obj_player.Get();
    ASSERT_NE(player, nullptr);
    // The rig's template lies prone; this layout's spot has him kneel.
    const auto* rifleman = player->GetComponentInChildren<SniperIKHandler>();
    ASSERT_NE(rifleman, nullptr);
    EXPECT_EQ(rifleman->enum_stance, eSTANCE_STATE::Crouch);
    const Vec3 start = player->transform().position();
    ExpectLimits(10, -10, 20, -20);
    EXPECT_EQ(Listed(), (Names{"AI_Soldier0"}));

    ClearWave();
    EXPECT_EQ(Layout().mi_CharacterPoint, 1);
    ExpectLimits(15, -25, 70, -70);
    EXPECT_EQ(Listed(), (Names{"Drone0"}));
    EXPECT_EQ(player->transform().position(), start);

    ClearWave();
    ASSERT_EQ(Events("outcome").size(), 1u);
    EXPECT_EQ(Events("outcome")[0]["result"], "complete");
    EXPECT_EQ(Events("outcome")[0]["mission"], 7);
}

TEST_F(LevelFlowTest, ATrainLayoutLetsTheTrainCarryThePlayerAndItsJeepsComeOffTheTrain) {
    Play(Arena::Train);
    EXPECT_EQ(StaticVariables::mPopUpState, ePOPUP_STATE::InGame);
    EXPECT_EQ(Level().mLevelState, eLEVEL_GUN_STATE::TrainAssault);
    GameObject* train = Find("Train");
    GameObject* rider = nullptr;
    for (GameObject* child : train->transform().children())
        if (child->GetComponent<TestNav>()) rider = child;
    ASSERT_NE(rider, nullptr) << "the train made its own player";
    EXPECT_EQ(Layout().obj_player.Get(), rider) << "no rig is copied: the layout keeps the train's";
    EXPECT_EQ(Layout().transform().parent(), &train->transform())
        << "the layout rides on the train";
    EXPECT_EQ(rider->transform().position(), Find("Seat")->transform().position());

    EXPECT_EQ(Listed(), (Names{"AIJeep_0"}));
    EXPECT_EQ(Find("AIJeep_0")->transform().position(), Find("TrainSpawn")->transform().position());
    ClearWave();
    ASSERT_EQ(Events("outcome").size(), 1u);
    EXPECT_EQ(Events("outcome")[0]["mission"], 9);
}

}  // namespace
}  // namespace missiontest
