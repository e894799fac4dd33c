// The screen tests' mission scene and advertisement manager.
#include "ScreensTestSupport.h"

#include "engine/runtime/Scene.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "state/StaticVariables.h"

namespace missiontest {

// Builds the mission scene for the screen tests in code and drives it. SetUp runs the base fixture
// and then BuildScene, which installs ads_, creates the managers, the HUD and the pages, and
// stores pointers to them in the fixture. Rebuild empties the world and runs the same build again,
// so pointers a test kept from the earlier scene are stale afterwards. Tests then start play, load
// conditions, run frames and press buttons through those stored pointers. FinishVideo closes the
// ad path: the stored key picks which HUD method pays the reward.
void TestAds::FinishVideo() {
    InGameUIManager* hud = InGameUIManager::Instance.Get();
    // Nothing is paid without a HUD or when the ad type last set is not "videoad". A key outside
    // the three cases below pays nothing either.
    if (!hud || adType != "videoad") return;
    switch (storedKey) {
        case InLevelAds::kRewardKeyFiveHundred:
            hud->GiveRewardFiveHundred();
            break;
        case InLevelAds::kRewardKeySecondChance:
            hud->GiveRewardRetriveGame();
            break;
        case InGameUIManager::kRewardKeyDoubleReward:
            hud->On2XRewards();
            break;
        default:
            break;
    }
}

engine::GameObject& ScreensTest::Make(const std::string& name, engine::GameObject* parent) {
    return engine::World::Get().ActiveScene().CreateObject(name, parent);
}

engine::ui::Text* ScreensTest::AddText(engine::GameObject& parent, const std::string& name) {
    return Make(name, &parent).AddComponent<engine::ui::Text>();
}

engine::GameObject& ScreensTest::MakeRow(engine::GameObject& parent, const std::string& name) {
    engine::GameObject& row = Make(name, &parent);
    // RowText and RowTicked find these objects by child index, so the creation order matters:
    // Marks has to be child 0 and Line child 1, with Tick made before Cross.
    engine::GameObject& marks = Make("Marks", &row);
    Make("Tick", &marks).AddComponent<engine::ui::Image>();
    Make("Cross", &marks).AddComponent<engine::ui::Image>();
    AddText(row, "Line");
    return row;
}

std::string ScreensTest::RowText(engine::GameObject* row) {
    return row->transform().GetChild(1)->gameObject().GetComponent<engine::ui::Text>()->text;
}

bool ScreensTest::RowTicked(engine::GameObject* row) {
    engine::Transform* marks = row->transform().GetChild(0);
    // activeSelf reads the object's own switch, so a row can be checked even while its page is
    // hidden.
    const bool tick = marks->GetChild(0)->gameObject().activeSelf();
    // Equal switches fail the test in both directions: tick and cross both on, or both off.
    EXPECT_NE(tick, marks->GetChild(1)->gameObject().activeSelf()) << "tick or cross, never both";
    return tick;
}

void ScreensTest::SetUp() {
    MissionTest::SetUp();
    BuildScene();
}

void ScreensTest::Rebuild() {
    // The world is emptied before BuildScene runs, so the new managers do not share a scene with
    // the old ones. The base SetUp is not repeated here.
    engine::World::Get().Reset();
    engine::SceneManager::Reset();
    StaticVariables::ResetToDefaults();
    // Assigning a fresh TestAds clears the counters, the stored key and the shown keys, while ads_
    // itself keeps its address.
    ads_ = TestAds{};
    BuildScene();
}

void ScreensTest::BuildScene() {
    InLevelAds::Install(&ads_);
    using engine::GameObject;

    GameObject& managers = Make("Managers");
    level_ = managers.AddComponent<LevelManager>();
    managers.AddComponent<GamePlayManager>();
    timer_ = managers.AddComponent<GameTimerHandler>();
    stars_ = Make("StarRewardsManager").AddComponent<StarRewardsManager>();

    GameObject& canvas = Make("Canvas");
    // The HUD component sits on its own object beside HUDRoot, not inside it, so switching HUDRoot
    // off does not switch off the object that receives the button clicks.
    GameObject& hudObject = Make("HUDManager", &canvas);
    hud_ = hudObject.AddComponent<InGameUIManager>();
    GameObject& hudRoot = Make("HUDRoot", &canvas);
    hud_->obj_HUD = &hudRoot;
    hud_->img_MainPlayerLife = Make("MainLife", &hudRoot).AddComponent<engine::ui::Image>();
    GameObject& reload = Make("Reload", &hudRoot);
    reload.AddComponent<engine::ui::CanvasGroup>();
    hud_->obj_Reload = &reload;
    hud_->txt_Reload = AddText(reload, "ReloadText");
    GameObject& headShot = Make("HeadShot", &hudRoot);
    headShot.AddComponent<engine::ui::Image>();
    hud_->obj_HeadShot = &headShot;

    GameObject& resume = Make("ResumeLevel", &canvas);
    resume.SetActive(false);
    hud_->obj_ResumeLevel = &resume;
    GameObject& topBar = Make("TopBar", &canvas);
    topBar.SetActive(false);
    hud_->obj_TopBar = &topBar;

    // Instructions.
    GameObject& ins = Make("Instructions", &canvas);
    ins.AddComponent<engine::ui::CanvasGroup>();
    // The page is switched off before its handler is added, so the handler is not on an active
    // object while its references are still unset. The completion, failure and pause pages below
    // follow the same order.
    ins.SetActive(false);
    instructions_ = ins.AddComponent<InstructionsHandler>();
    instructions_->_Shoot = "Hold the fire button to shoot.";
    instructions_->_NormalAI = "Soldiers hide behind cover.";
    instructions_->spr_NormalAI = "ui/ins_soldier.png";
    instructions_->InsText = AddText(ins, "InsText");
    instructions_->BasicInsTex = AddText(ins, "BasicInsText");
    instructions_->InsImg = Make("InsImg", &ins).AddComponent<engine::ui::Image>();
    instructions_->obj_ShootHand = &Make("ShootHand", &ins);
    instructions_->obj_BasicIns = &Make("BasicPanel", &ins);
    instructions_->obj_PickRepresentation = &Make("PicturePanel", &ins);
    hud_->obj_Instructions = &ins;

    // Completion page.
    GameObject& lc = Make("LevelComplete", &canvas);
    lc.SetActive(false);
    complete_ = lc.AddComponent<LevelCompletedAnimationHandler>();
    complete_->obj_BgParent = &Make("BgParent", &lc);
    complete_->obj_Mission = &Make("Title", &lc);
    complete_->obj_Mission->AddComponent<engine::ui::Image>();
    complete_->obj_Mission1 = &MakeRow(lc, "Row1");
    complete_->obj_Mission2 = &MakeRow(lc, "Row2");
    complete_->obj_Mission3 = &MakeRow(lc, "Row3");
    complete_->obj_Base = &Make("Base", &lc);
    complete_->obj_Base->AddComponent<engine::ui::CanvasGroup>();
    complete_->obj_BaseToMove = &Make("BaseToMove", complete_->obj_Base.Get());
    complete_->obj_TimeRow = &Make("TimeRow", &lc);
    complete_->obj_HeadShotRow = &Make("HeadShotRow", &lc);
    complete_->obj_AccuracyRow = &Make("AccuracyRow", &lc);
    complete_->obj_RewardsRow = &Make("RewardsRow", &lc);
    complete_->txt_Time = AddText(*complete_->obj_TimeRow, "TimeValue");
    complete_->txt_HeadShotLabel = AddText(*complete_->obj_HeadShotRow, "BonusLabel");
    complete_->txt_HeadShot = AddText(*complete_->obj_HeadShotRow, "BonusValue");
    complete_->txt_Accuracy = AddText(*complete_->obj_AccuracyRow, "AccuracyValue");
    complete_->txt_Rewards = AddText(*complete_->obj_RewardsRow, "RewardsValue");
    std::vector<GameObject*> buttons;
    // The order of these names is tied to the indexes below: buttons[0] is Next, buttons[1] is
    // Home and buttons[2] is Retry.
    for (const char* b : {"Next", "Home", "Retry"}) {
        GameObject& button = Make(b, &lc);
        buttons.push_back(&button);
        button.transform().setLocalPosition({0.0f, 40.0f, 0.0f});
        button.AddComponent<engine::ui::Image>();
        engine::ui::Button* press = button.AddComponent<engine::ui::Button>();
        // The click is bound by object and method name, so renaming OnButtonClick in the HUD means
        // changing this string too.
        press->onClick.push_back({&hudObject, "OnButtonClick", ""});
    }
    complete_->btn_Next = buttons[0];
    complete_->btn_Home = buttons[1];
    complete_->btn_Retry = buttons[2];
    GameObject& twice = Make("2X", &lc);
    // The click calls On2XRewardsVideo, while the payout is a separate HUD method, On2XRewards,
    // which FinishVideo calls for the double reward key.
    twice.AddComponent<engine::ui::Button>()->onClick.push_back(
        {&hudObject, "On2XRewardsVideo", ""});
    complete_->btn_2xReward = &twice;
    // The completion page and the HUD both hold this one button, so a change made through either
    // reference shows in the other.
    hud_->btn_2xReward = &twice;
    // Index i holds the object named i + 1, so _Stars[0] is "Star1". Star and Shine are switched
    // off separately: turning a star on leaves its Shine hidden until that is turned on as well.
    for (int i = 0; i < 3; ++i) {
        GameObject& star = Make("Star" + std::to_string(i + 1), &lc);
        Make("Shine", &star).SetActive(false);
        star.SetActive(false);
        complete_->_Stars.push_back(&star);
    }
    hud_->obj_LevelComplete = &lc;

    // Failure page.
    GameObject& lf = Make("LevelFail", &canvas);
    lf.SetActive(false);
    failed_ = lf.AddComponent<LevelFailedAnimationHandler>();
    failed_->obj_Mission = &Make("FailTitle", &lf);
    failed_->txt_FailedReason = AddText(lf, "Reason");
    failed_->txt_HeadShotLabel = AddText(lf, "FailBonusLabel");
    failed_->txt_Rewards = AddText(lf, "FailRewards");
    failed_->btn_Home = &Make("FailHome", &lf);
    failed_->btn_Retry = &Make("FailRetry", &lf);
    failed_->btn_MoreGames = &Make("MoreGames", &lf);
    hud_->obj_LevelFailed = &lf;

    // Pause page.
    GameObject& pp = Make("PausePage", &canvas);
    pp.SetActive(false);
    pause_ = pp.AddComponent<PausePageAnimationHandler>();
    pause_->obj_Mission1 = &MakeRow(pp, "PauseRow1");
    pause_->obj_Mission2 = &MakeRow(pp, "PauseRow2");
    pause_->obj_Mission3 = &MakeRow(pp, "PauseRow3");
    hud_->obj_PausePage = &pp;
}

void ScreensTest::TearDown() {
    // ads_ is a member of the fixture, so it is withdrawn here before the fixture goes away and
    // the installed pointer would dangle.
    InLevelAds::Install(nullptr);
    MissionTest::TearDown();
}

void ScreensTest::StartPlay(int level, eLEVEL_GUN_STATE kind) {
    StaticVariables::iSelectedLevel(level);
    // A stealth mission is played with the assault state selected while the level itself keeps
    // Stealth. For kind Stealth, mGunSelectedState becomes Assault and mLevelState stays Stealth;
    // for other kinds both get the same value.
    StaticVariables::mGunSelectedState =
        kind == eLEVEL_GUN_STATE::Stealth ? eLEVEL_GUN_STATE::Assault : kind;
    level_->mLevelState = kind;
    Frames(1);
    // The scene has no layouts: the level manager says so once; the screens do not care.
    TakeErrors("level manager");
    timer_->UpdateTime(300);
    timer_->SetTimerUpdateValues(true);
    hud_->SlideTopCinematicOut();
}

// Whole frames are run, so the end can overshoot: 0.02 seconds at 1/64 takes two frames and ends
// at 0.03125. The small tolerance in the loop stops rounding in the summed time from adding one
// more frame. dt has to be above zero, or the loop does not end.
void ScreensTest::Run(float seconds, float dt) {
    const double until = engine::Time::time() + seconds;
    while (engine::Time::time() < until - 1e-6) engine::World::Get().RunFrame(dt);
}

void ScreensTest::Press(const std::string& name) {
    // This goes straight to the HUD's handler and past the onClick entries, so a name works
    // without a button object in the scene. "Cancel", for example, has none here.
    hud_->OnButtonClick(name);
}

StarDataForLevels ScreensTest::Record(e_3STAR_CONDITIONS a, e_3STAR_CONDITIONS b,
                                      e_3STAR_CONDITIONS c) {
    StarDataForLevels r;
    r.Star1Condition = a;
    r.Star2Condition = b;
    r.Star3Condition = c;
    r.str_CompleteLevelDescription = "Reach the last cover";
    // The targets are filled in whichever conditions are chosen. Expected lines in the tests quote
    // them, such as "(0/5)" and "(0/8)", so changing a number here breaks those texts.
    r.i_TargetHeadShot = 5;
    r.i_TargetTimeInSec = 60;
    r.i_TargetHealthInPercentage = 50;
    r.i_TargetBulletCount = 30;
    r.i_TargetAccuracyInPercentage = 40;
    r.i_TargetEnemiesToKill = 8;
    return r;
}

void ScreensTest::LoadConditions(int level, const StarDataForLevels& record) {
    // The whole table is replaced, so records from an earlier call do not linger. level counts
    // from 1 and has to lie within i_TotalLevels: mission 4 goes to index 3.
    stars_->StarsData.assign(StaticVariables::i_TotalLevels, StarDataForLevels{});
    stars_->StarsData[static_cast<size_t>(level - 1)] = record;
    // The mission is selected before ResetData, which picks the record by the selected level.
    // SetUIValues then brings the lines and met flags up to date with the cleared counts.
    StaticVariables::iSelectedLevel(level);
    stars_->ResetData();
    stars_->SetUIValues();
}

}  // namespace missiontest
