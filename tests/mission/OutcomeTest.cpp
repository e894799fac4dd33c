// One outcome per mission and one second chance: the timer's countdown and display, the
// time-out as a source of the second chance, any other source through the same flow, and
// the events a run records.
#include <gtest/gtest.h>

#include "MissionTestSupport.h"
#include "mission/StarRewardsManager.h"
#include "state/StaticVariables.h"

namespace missiontest {
namespace {

using engine::GameObject;
using SV = StaticVariables;

// Another source of a loss (the player's death, the friend's, a guard's eyes): asks for the
// second chance the way every source does and restores play when it is granted.
class TestLossSource : public engine::Component {
    HC_COMPONENT(TestLossSource, engine::Component)
public:
    int restored = 0;
    // Runs up to twice for one loss. The first call finds the chance open and asks. If the answer
    // is no, OnRetriveCallback calls it again, the chance is spent by then, and it falls through
    // to the failure.
    void CheckForRetriveLevel() {
        GamePlayManager* outcome = GamePlayManager::Instance.Get();
        if (outcome && outcome->isShowRetriveLevel) {
            SV::mPopUpState = ePOPUP_STATE::None;
            // The answer comes later, when this component may already be destroyed. The handle
            // lets the callback notice that, where a plain pointer could not.
            const engine::Handle<TestLossSource> self(this);
            outcome->ShowRetriveLevel(
                [self](bool isRetrive) {
                    if (self) self->OnRetriveCallback(isRetrive);
                },
                eRetriveSource::Player);
            return;
        }
        // The reason is set before the failure is reported, because the recorded event carries it.
        SV::str_LevelFailedReason = "Player died due to low health!!";
        if (outcome) outcome->OnLevelFailed();
    }
    void OnRetriveCallback(bool isRetrive) {
        if (!isRetrive) return CheckForRetriveLevel();
        ++restored;
        SV::mPopUpState = ePOPUP_STATE::InGame;
    }
};
HC_DEFINE_COMPONENT(TestLossSource) {}

class OutcomeTest : public MissionTest {
protected:
    // Builds the outcome, the HUD and the timer by hand on one object, with no scene file. The
    // base SetUp must come first, as it resets the world these objects are created in.
    void SetUp() override {
        MissionTest::SetUp();
        GameObject& root = engine::World::Get().ActiveScene().CreateObject("Mission");
        root.AddComponent<GamePlayManager>();
        root.AddComponent<StarRewardsManager>();
        hud_ = root.AddComponent<InGameUIManager>();
        hud_->obj_HUD = &engine::World::Get().ActiveScene().CreateObject("HUDRoot", &root);
        GameObject& popUp = engine::World::Get().ActiveScene().CreateObject("ResumeLevel", &root);
        // The pop-up starts hidden, so finding it active later proves that an offer was shown.
        popUp.SetActive(false);
        hud_->obj_ResumeLevel = &popUp;
        timer_ = root.AddComponent<GameTimerHandler>();
        display_ = engine::World::Get()
                       .ActiveScene()
                       .CreateObject("TimerText", &root)
                       .AddComponent<engine::ui::Text>();
        // The text is attached before the first frame, which already writes 00:00 to it.
        timer_->txt_TimerText = display_;
        source_ = root.AddComponent<TestLossSource>();
        // The outcome events must report this number as their mission.
        SV::iSelectedLevel(5);
        Frames(1);
    }
    // The layout's first frame: the mission's limit, running; then play starts.
    void StartTimer(int seconds) {
        timer_->UpdateTime(seconds);
        timer_->SetTimerUpdateValues(true);
        SV::mPopUpState = ePOPUP_STATE::InGame;
    }
    // Runs out the clock: frames of 0.5 s until the timer asks or stops.
    void RunOut() {
        // The limit of 10000 frames, 5000 s of play, keeps a timer that never stops from hanging
        // the test.
        for (int i = 0; i < 10000 && timer_->isTimerUpdate; ++i) Frames(1, 0.5f);
    }
    std::vector<std::string> SecondChanceSteps() const {
        std::vector<std::string> steps;
        for (const auto& e : Events("second_chance")) {
            // Each step reads as step:source, with the answer added once there is one, for example
            // offered:timer and then answered:timer:yes.
            std::string s = e["step"].get<std::string>() + ":" + e["source"].get<std::string>();
            if (e.contains("answer")) s += ":" + e["answer"].get<std::string>();
            steps.push_back(s);
        }
        return steps;
    }
    const std::string& Shown() const { return display_->text; }
    InGameUIManager* hud_ = nullptr;
    engine::ui::Text* display_ = nullptr;
    GameTimerHandler* timer_ = nullptr;
    TestLossSource* source_ = nullptr;
};

TEST_F(OutcomeTest, TheDisplayShowsMinutesAndSecondsRoundedUp) {
    EXPECT_EQ(Shown(), "00:00") << "first frame, before any time is set";
    struct Case {
        float remaining;
        const char* shown;
    };
    // Rounding up comes before the split into minutes: 306.2 becomes 307, which is 5 times 60 plus
    // 7, and 59.5 becomes 60 and carries into 01:00. Anything below zero shows as zero, and
    // minutes may grow to three digits.
    const Case cases[] = {{307.0f, "05:07"}, {306.2f, "05:07"}, {30.0f, "00:30"},
                          {59.5f, "01:00"},  {0.01f, "00:01"},  {0.0f, "00:00"},
                          {-0.01f, "00:00"}, {-7.5f, "00:00"},  {6000.0f, "100:00"}};
    for (const Case& c : cases)
        EXPECT_EQ(GameTimerHandler::FormatTime(c.remaining), c.shown) << c.remaining;

    // The display follows UpdateTime at once, with no frame in between.
    timer_->UpdateTime(307);
    EXPECT_EQ(Shown(), "05:07");
    EXPECT_EQ(timer_->min, 5);
    EXPECT_EQ(timer_->sec, 7);
}

TEST_F(OutcomeTest, TheTimerCountsOnlyWhileRunningInPlay) {
    timer_->UpdateTime(10);
    // 5 s of frames pass and leave the limit untouched, since setting a time does not start the
    // clock.
    Frames(10, 0.5f);
    EXPECT_FLOAT_EQ(timer_->mf_LevelCompleteTimer, 10.0f) << "not started yet";
    StartTimer(10);
    // Four frames of 0.5 s take 2 s from the limit and add the same 2 s to iLevelTime.
    Frames(4, 0.5f);
    EXPECT_FLOAT_EQ(timer_->mf_LevelCompleteTimer, 8.0f);
    EXPECT_EQ(Shown(), "00:08");
    SV::mPopUpState = ePOPUP_STATE::Pause;
    Frames(10, 0.5f);
    EXPECT_FLOAT_EQ(timer_->mf_LevelCompleteTimer, 8.0f);
    EXPECT_FLOAT_EQ(timer_->iLevelTime, 2.0f);
    // Now the other condition is tested alone: play is on but the timer is stopped, and the time
    // played must not grow.
    SV::mPopUpState = ePOPUP_STATE::InGame;
    timer_->SetTimerUpdateValues(false);
    Frames(4, 0.5f);
    EXPECT_FLOAT_EQ(timer_->iLevelTime, 2.0f);
}

TEST_F(OutcomeTest, TimeOutDeclinedFailsWithTheTimeReason) {
    StartTimer(2);
    // The remaining time goes from 2 to 1.3, then 0.6, then -0.1. Rounded up and held at zero,
    // that shows as 00:02, 00:01 and 00:00.
    Frames(1, 0.7f);
    EXPECT_EQ(Shown(), "00:02");
    Frames(1, 0.7f);
    EXPECT_EQ(Shown(), "00:01");
    EXPECT_TRUE(timer_->isTimerUpdate);
    Frames(1, 0.7f);  // 2 - 2.1: crossed
    EXPECT_EQ(Shown(), "00:00");
    EXPECT_FALSE(timer_->isTimerUpdate);
    EXPECT_EQ(SV::mPopUpState, ePOPUP_STATE::RetriveGame) << "the second-chance pop-up is up";
    EXPECT_TRUE(hud_->obj_ResumeLevel->activeSelf());
    EXPECT_TRUE(SV::isPlayerDetected);
    // The chance is spent when it is offered, not when it is answered. That is what turns a
    // refusal into a failure instead of another offer.
    EXPECT_FALSE(Outcome().isShowRetriveLevel);
    EXPECT_TRUE(Events("outcome").empty());

    Outcome().OnRetriveState(false);
    EXPECT_EQ(SV::str_LevelFailedReason, "Keep eye on time!!");
    EXPECT_EQ(SV::mPopUpState, ePOPUP_STATE::None);
    ASSERT_EQ(Events("outcome").size(), 1u);
    const nlohmann::json e = Events("outcome")[0];
    EXPECT_EQ(e["result"], "failed");
    EXPECT_EQ(e["mission"], 5);
    EXPECT_EQ(e["reason"], "Keep eye on time!!");
    EXPECT_EQ(SecondChanceSteps(),
              (std::vector<std::string>{"offered:timer", "answered:timer:no"}));
}

TEST_F(OutcomeTest, TimeOutGrantedGivesThirtySecondsAndKeepsTheTimePlayed) {
    StartTimer(3);
    RunOut();
    const float played = timer_->iLevelTime;
    // Exactly zero is not yet a time-out. Six frames bring 3 s down to 0, and the seventh crosses
    // it, so 3.5 s have been played.
    EXPECT_FLOAT_EQ(played, 3.5f);
    // The grace flag is raised by hand, so that the test can watch the timer drop it.
    SV::isRetriveLevel = true;

    hud_->GiveRewardRetriveGame();  // the video was watched to the end
    EXPECT_FALSE(hud_->obj_ResumeLevel->activeSelf());
    EXPECT_EQ(SV::mPopUpState, ePOPUP_STATE::InGame);
    EXPECT_TRUE(timer_->isTimerUpdate);
    EXPECT_EQ(Shown(), "00:30");
    EXPECT_EQ(SecondChanceSteps(),
              (std::vector<std::string>{"offered:timer", "answered:timer:yes"}));

    Frames(2, 0.5f);
    EXPECT_FLOAT_EQ(timer_->iLevelTime, played + 1.0f)
        << "the time played counts on from the time-out";
    EXPECT_TRUE(SV::isRetriveLevel) << "the grace period lasts two seconds after the answer";
    // With these three frames 2.5 s have passed since the answer, beyond the two seconds of grace.
    // After the first two frames it was only 1 s.
    Frames(3, 0.5f);
    EXPECT_FALSE(SV::isRetriveLevel);

    // The chance is spent: the next time-out fails at once.
    RunOut();
    // Still the two steps of the first offer, so no second one was made.
    EXPECT_EQ(SecondChanceSteps().size(), 2u);
    ASSERT_EQ(Events("outcome").size(), 1u);
    EXPECT_EQ(Events("outcome")[0]["reason"], "Keep eye on time!!");
}

TEST_F(OutcomeTest, OnlyTheFirstLossOfAMissionCanBeUndoneWhateverItsSource) {
    // First the time runs out and the chance is taken; then the player dies.
    StartTimer(1);
    RunOut();
    Outcome().OnRetriveState(true);
    source_->CheckForRetriveLevel();
    // The callback was never called, because the spent chance sent the player's death straight to
    // the failure.
    EXPECT_EQ(source_->restored, 0);
    EXPECT_EQ(SecondChanceSteps(),
              (std::vector<std::string>{"offered:timer", "answered:timer:yes"}));
    ASSERT_EQ(Events("outcome").size(), 1u);
    EXPECT_EQ(Events("outcome")[0]["reason"], "Player died due to low health!!");
    EXPECT_FALSE(timer_->isTimerUpdate) << "every outcome stops the timer";
}

TEST_F(OutcomeTest, ASecondChanceForAnotherSourceRestoresItThenTheTimeOutFailsAtOnce) {
    StartTimer(5);
    source_->CheckForRetriveLevel();
    EXPECT_EQ(SV::mPopUpState, ePOPUP_STATE::RetriveGame);
    // These frames add up to the full 5 s limit, so a clock that kept running would be down to
    // zero.
    Frames(10, 0.5f);
    EXPECT_FLOAT_EQ(timer_->mf_LevelCompleteTimer, 5.0f) << "the clock waits for the answer";
    Outcome().OnRetriveState(true);
    EXPECT_EQ(source_->restored, 1);
    EXPECT_EQ(SV::mPopUpState, ePOPUP_STATE::InGame);

    // A second answer to the same offer (a late reward report) changes nothing.
    Outcome().OnRetriveState(false);
    EXPECT_TRUE(Events("outcome").empty());

    RunOut();
    // The time-out adds no step of its own: the player's offer used up the one chance both sources
    // share.
    EXPECT_EQ(SecondChanceSteps(),
              (std::vector<std::string>{"offered:player", "answered:player:yes"}));
    ASSERT_EQ(Events("outcome").size(), 1u);
    EXPECT_EQ(Events("outcome")[0]["reason"], "Keep eye on time!!");
}

TEST_F(OutcomeTest, AnOfferAskedForAfterTheChanceIsSpentIsDeclinedAtOnce) {
    StartTimer(100);
    // Marks the chance as spent without going through an offer, so the steps recorded below can
    // only come from the call under test.
    Outcome().isShowRetriveLevel = false;
    int answers = 0;
    // Starts as true, so that reading false afterwards proves the callback delivered a refusal.
    bool answer = true;
    // The answer must arrive before ShowRetriveLevel returns, since the checks follow directly
    // without a frame.
    Outcome().ShowRetriveLevel([&](bool isRetrive) { ++answers, answer = isRetrive; },
                               eRetriveSource::PatrolGuard);
    EXPECT_EQ(answers, 1);
    EXPECT_FALSE(answer);
    EXPECT_FALSE(hud_->obj_ResumeLevel->activeSelf()) << "no second pop-up";
    EXPECT_TRUE(Events("second_chance").empty());
}

TEST_F(OutcomeTest, OutcomeCallsWhilePausedOrAfterAnOutcomeAreIgnored) {
    const ePOPUP_STATE refusing[] = {ePOPUP_STATE::None, ePOPUP_STATE::Pause,
                                     ePOPUP_STATE::LevelComplete, ePOPUP_STATE::LevelFail};
    StartTimer(100);
    // Both outcome calls are made in each state, and the state must stay as it was. The checks
    // after the loop show that they also left no event, kept the timer running and gave no stars.
    for (ePOPUP_STATE s : refusing) {
        SV::mPopUpState = s;
        Outcome().OnLevelComplete();
        Outcome().OnLevelFailed();
        EXPECT_EQ(SV::mPopUpState, s) << ToString(s);
    }
    EXPECT_TRUE(Events("outcome").empty());
    EXPECT_TRUE(timer_->isTimerUpdate);
    EXPECT_FALSE(StarRewardsManager::Instance->isLevelCompleteDone);

    // Two sources in the same moment: the first decides.
    SV::mPopUpState = ePOPUP_STATE::InGame;
    // Completing moves the state on, and that is what makes the failure two lines down be refused.
    // The reason set in between must not reach the recorded outcome.
    Outcome().OnLevelComplete();
    SV::str_LevelFailedReason = "Player got Detected..!!";
    Outcome().OnLevelFailed();
    ASSERT_EQ(Events("outcome").size(), 1u);
    EXPECT_EQ(Events("outcome")[0]["result"], "complete");
    EXPECT_TRUE(StarRewardsManager::Instance->isLevelCompleteDone);
    EXPECT_FALSE(hud_->obj_HUD->activeSelf());
}

}  // namespace
}  // namespace missiontest
