// Achievements: counters that reach them, the list's rows and Claim buttons (paid once, also
// after a restart), the top bar with its highlight, the coin counter, and the designer file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "MetaTestSupport.h"
#include "RefusingPrefStore.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/ContentDir.h"
#include "meta/AchievementData.h"
#include "meta/AchievementUIHandler.h"
#include "meta/AchievmentsHandler.h"
#include "meta/TopBarScript.h"
#include "meta/UpdateCoinCount.h"
#include "state/StaticVariables.h"

namespace metatest {
namespace {

using SV = StaticVariables;
using AH = AchievmentsHandler;

// Asks HasKey first, so an absent key stays distinct from a stored 0. In the tests below -1 means
// not reached, 1 reached and waiting for a claim, and 0 claimed.
int State(int n) {
    const std::string key = SV::MakeKey(SV::str_AchievementStatus, n);
    return engine::Prefs::HasKey(key) ? engine::Prefs::GetInt(key) : -1;  // -1: absent
}

// The helpers build the scene by object name and the tests look objects up by the same names, so
// renaming one here means renaming it in the lookups too.
class AchievementsTest : public MetaTest {
protected:
    // The top bar with its texts and highlight.
    TopBarScript& MakeTopBar() {
        engine::GameObject& bar = Object("TopBar");
        // The bar stays inactive until its fields are set, so the script first wakes with texts to
        // write into. Tests read those texts right after this call without running a frame, so the
        // final activation has to fill them.
        bar.SetActive(false);
        auto* t = bar.AddComponent<TopBarScript>();
        t->txt_StarCount = &AddText("txt_Stars", &bar);
        t->txt_MissionCount = &AddText("txt_Missions", &bar);
        t->text_AvaliableHealth = &AddText("txt_Lives", &bar);
        t->obj_HighlightMission = &Object("TopBarHighlight", &bar);
        bar.SetActive(true);
        return *t;
    }
    // Needs MakeTopBar to have run first, since the found object is used without a null check.
    static bool Highlighted() { return engine::World::Get().ActiveScene().FindAny("TopBarHighlight")->activeSelf(); }

    // The achievements list with its 25 rows; each row's Claim button calls the list with its number.
    AchievementUIHandler& MakeList(bool active = true) {
        engine::GameObject& list = Object("MissionsPopUp");
        // Held inactive while the rows are wired, because the list loads its records and fills its
        // rows as it becomes active.
        list.SetActive(false);
        auto* h = list.AddComponent<AchievementUIHandler>();
        h->obj_HighlightMission = &Object("ListHighlight", &list);
        for (int n = 1; n <= 25; ++n) {
            const std::string id = std::to_string(n);
            engine::GameObject& rowObject = Object("Row" + id, &list);
            auto* row = rowObject.AddComponent<MissionDetails>();
            row->txt_Title = &AddText("Title" + id, &rowObject);
            row->txt_Des = &AddText("Des" + id, &rowObject);
            row->txt_RewardsCoin = &AddText("Coins" + id, &rowObject);
            row->txt_RewardsLife = &AddText("Lives" + id, &rowObject);
            row->RewardsLife = &Object("LifeGroup" + id, &rowObject);
            row->btn_Claim = &AddButton("Claim" + id, &rowObject);
            row->btn_ClaimDisable = &AddButton("ClaimDisabled" + id, &rowObject);
            row->Btn_Claimed = &AddButton("Claimed" + id, &rowObject);
            // Both h and n are captured by value, so each button keeps its own number after the
            // loop ends. The raw pointer h is good only while the list component lives, so no
            // button may be pressed after the world is reset.
            row->btn_Claim->AddListener([h, n](const std::string&) { h->OnButtonClick(n); });
            // The push order matters: achievement n sits at index n - 1, matching Details, so row
            // 13 goes with Details[12].
            h->MissionDetailsScr.push_back(row);
        }
        // With active false the list is returned fully wired but still closed, which lets a test
        // prepare its state before the opening.
        if (active) list.SetActive(true);
        return *h;
    }
    // Which of the row's three buttons shows.
    static std::string RowButton(int n) {
        auto& scene = engine::World::Get().ActiveScene();
        const std::string id = std::to_string(n);
        std::string shown;
        // Showing buttons are joined with "+", so a row with two at once gives for example
        // "Claim+Claimed", and a row with none gives an empty string. Comparing with a single name
        // therefore also proves that the other two are hidden.
        for (const char* b : {"Claim", "ClaimDisabled", "Claimed"})
            if (scene.FindAny(b + id)->activeSelf()) shown += (shown.empty() ? "" : "+") + std::string(b);
        return shown;
    }
};

TEST_F(AchievementsTest, TheTenthKillReachesTheFirstAchievementOnce) {
    MakeTopBar();
    MakeList();
    // Nine kills stop one short of the threshold of 10, so the next single call is the one that
    // has to reach it.
    for (int i = 0; i < 9; ++i) AH::RaiseCounter(AH::str_Kill);
    EXPECT_EQ(State(1), -1);
    EXPECT_FALSE(Highlighted());
    AH::RaiseCounter(AH::str_Kill);
    EXPECT_EQ(State(1), 1);
    EXPECT_EQ(SV::iCompletedAchievements(), 1);
    EXPECT_TRUE(Highlighted()) << "the check refreshes the top bar";
    EXPECT_EQ(engine::ui::ReadText("txt_Missions"), "1/25");
    // Twenty more kills bring the stored counter to 30. The counter keeps growing past the
    // threshold while the completed count stays at 1.
    for (int i = 0; i < 20; ++i) AH::RaiseCounter(AH::str_Kill);
    EXPECT_EQ(SV::iCompletedAchievements(), 1) << "later kills change nothing for achievement 1";
    EXPECT_EQ(engine::Prefs::GetInt(AH::str_Kill), 30);
}

TEST_F(AchievementsTest, EveryConditionHoldsExactlyFromItsThreshold) {
    for (int n = 1; n <= 25; ++n) {
        SCOPED_TRACE(n);
        // A fresh store for each n: counters and states left from the previous round could already
        // have reached this achievement and break the -1 expected below the threshold.
        engine::Prefs::Install(engine::MakeMemoryPrefStore());
        const AH::Condition& c = AH::kConditions[static_cast<size_t>(n - 1)];
        // Puts the store just below or at the condition. Counters and levels take v itself; the
        // assault guns have no number to count, so 0 stands for one gun of five still locked and 1
        // for all unlocked.
        auto setTo = [&](int v) {
            switch (c.goal) {
                case AH::Goal::Counter: engine::Prefs::SetInt(c.counter, v); break;
                case AH::Goal::UnlockedLevel: SV::iUnlockedLevel(v); break;
                case AH::Goal::AllAssaultGuns: SV::strUnlockedAssaultGun(v ? "11111" : "11110"); break;
            }
        };
        setTo(c.goal == AH::Goal::AllAssaultGuns ? 0 : c.atLeast - 1);
        AH::Check();
        EXPECT_EQ(State(n), -1);
        setTo(c.goal == AH::Goal::AllAssaultGuns ? 1 : c.atLeast);
        AH::Check();
        EXPECT_EQ(State(n), 1);
        // Conditions that share the counter at lower thresholds come along; none above.
        for (int m = 1; m <= 25; ++m) {
            // Skips the achievements that were not reached, so the two checks below apply to n
            // itself and whatever came along with it.
            if (State(m) != 1) continue;
            const AH::Condition& o = AH::kConditions[static_cast<size_t>(m - 1)];
            EXPECT_EQ(o.goal, c.goal) << "achievement " << m;
            EXPECT_LE(o.atLeast, c.atLeast) << "achievement " << m;
        }
    }
}

TEST_F(AchievementsTest, AClaimPaysTheRecordOnceAndTheRowShowsClaimed) {
    MakeTopBar();
    AchievementUIHandler& list = MakeList();
    ASSERT_TRUE(list.HasDetails()) << "the game's own file loads";
    EXPECT_EQ(RowButton(1), "ClaimDisabled");
    EXPECT_EQ(engine::ui::ReadText("Title1"), list.Details[0].Title);
    EXPECT_EQ(engine::ui::ReadText("Coins1"), std::to_string(list.Details[0].CashReward));

    // The list can be called directly even while the row shows its disabled button, so
    // OnButtonClick itself has to check the state before paying.
    list.OnButtonClick(1);
    EXPECT_EQ(SV::iTotalCoins(), 0) << "not reached yet: nothing paid";
    EXPECT_EQ(State(1), -1);

    // Writing the counters straight to the store bypasses RaiseCounter, so Check is called by hand
    // afterwards.
    engine::Prefs::SetInt(AH::str_Kill, 10);
    engine::Prefs::SetInt(AH::str_HeadShot, 5);
    AH::Check();
    // The list was opened before these achievements were reached, so its rows are refilled here
    // before the buttons are read.
    list.SetValuesInScrollView();
    EXPECT_EQ(RowButton(1), "Claim");
    EXPECT_EQ(RowButton(2), "Claim");

    const int coins = list.Details[0].CashReward;
    // Goes through the button's listener, which calls OnButtonClick(1), so the wiring from row to
    // list is covered as well as the payment.
    ASSERT_TRUE(engine::World::Get().ActiveScene().FindAny("Claim1")->GetComponent<engine::ui::Button>()->Press());
    EXPECT_EQ(SV::iTotalCoins(), coins);
    // A new store starts with 10 lives, so the reward is added to 10 and not to 0.
    EXPECT_EQ(SV::iHealth(), 10 + list.Details[0].HealthReward);
    EXPECT_EQ(State(1), 0);
    EXPECT_EQ(RowButton(1), "Claimed");
    EXPECT_TRUE(Highlighted()) << "achievement 2 still waits";

    list.OnButtonClick(1);
    EXPECT_EQ(SV::iTotalCoins(), coins) << "a second claim pays nothing";

    list.OnButtonClick(2);
    EXPECT_EQ(SV::iTotalCoins(), coins + list.Details[1].CashReward);
    EXPECT_FALSE(Highlighted()) << "nothing left to claim";
    // Claiming does not lower the completed count: both states are 0 by now, yet 2 achievements
    // still count as completed.
    EXPECT_EQ(SV::iCompletedAchievements(), 2);
}

TEST_F(AchievementsTest, LifeRewardsMayGoAboveTenAndShowTheirGroup) {
    AchievementUIHandler& list = MakeList();
    ASSERT_TRUE(list.HasDetails());
    auto& scene = engine::World::Get().ActiveScene();
    for (int n = 1; n <= 25; ++n)
        EXPECT_EQ(scene.FindAny("LifeGroup" + std::to_string(n))->activeSelf(), list.Details[n - 1].HealthReward > 0);
    // Changes only the loaded copy, so the result does not depend on the file's own value: 10
    // starting lives plus 4 make 14.
    list.Details[0].HealthReward = 4;
    engine::Prefs::SetInt(AH::str_Kill, 10);
    AH::Check();
    list.OnButtonClick(1);
    EXPECT_EQ(SV::iHealth(), 14);
}

TEST_F(AchievementsTest, AReachedAchievementStaysClaimableAcrossARestart) {
    engine::Prefs::SetInt(AH::str_3Star, 10);
    AH::Check();
    EXPECT_EQ(State(13), 1);
    engine::World::Get().Reset();  // the game closes; the store stays

    MakeTopBar();
    AchievementUIHandler& list = MakeList();
    EXPECT_TRUE(Highlighted());
    EXPECT_EQ(RowButton(13), "Claim");
    list.OnButtonClick(13);
    EXPECT_EQ(SV::iTotalCoins(), list.Details[12].CashReward);
    // The star counter still stands at 10, so the condition holds again. Only the stored 0 keeps
    // Check from setting the state back to 1 and counting the achievement twice.
    AH::Check();
    EXPECT_EQ(SV::iCompletedAchievements(), 1) << "a claimed achievement is never reached again";
    EXPECT_EQ(State(13), 0);
}

TEST_F(AchievementsTest, OpeningTheListHidesItsHighlight) {
    AchievementUIHandler& list = MakeList(false);
    auto* highlight = list.obj_HighlightMission.Get();
    // Switched on while the list is still closed, so that the opening has something to hide.
    highlight->SetActive(true);
    list.gameObject().SetActive(true);
    EXPECT_FALSE(highlight->activeSelf());
}

TEST_F(AchievementsTest, TopBarShowsStarsAchievementsAndLives) {
    // The bar shows the sum over levels: 3 stars on level 1 and 2 on level 2 give "5".
    SV::RaiseLevelStars(1, 3);
    SV::RaiseLevelStars(2, 2);
    SV::iHealth(14);
    MakeTopBar();
    EXPECT_EQ(engine::ui::ReadText("txt_Stars"), "5");
    EXPECT_EQ(engine::ui::ReadText("txt_Missions"), "0/25");
    EXPECT_EQ(engine::ui::ReadText("txt_Lives"), "14/10");
}

TEST_F(AchievementsTest, TheCoinCounterFollowsTheTotal) {
    SV::iTotalCoins(250);
    auto& text = AddText("Coins");
    auto* counter = text.gameObject().AddComponent<UpdateCoinCount>();
    // No frame has run yet, so the component must write the total as it is added; the later change
    // to 1750 is picked up by the next frame.
    EXPECT_EQ(text.text, "250");
    SV::iTotalCoins(1750);
    Frames(1);
    EXPECT_EQ(text.text, "1750");
    EXPECT_EQ(counter->currentCoinVal, 1750);
}

TEST_F(AchievementsTest, TheDesignerFileIsCompleteAndSane) {
    std::string error;
    auto details = AchievementData::Load(AchievementData::kFile, &error);
    ASSERT_TRUE(details) << error;
    ASSERT_EQ(details->size(), 25u);
    for (const AchievementDetails& d : *details) {
        EXPECT_FALSE(d.Title.empty());
        EXPECT_FALSE(d.Description.empty());
        EXPECT_GT(d.CashReward, 0) << d.Title;
        EXPECT_LE(d.HealthReward, 10) << d.Title;
    }
}

TEST_F(AchievementsTest, AMalformedFileIsRefusedWholeWithItsPlace) {
    // Puts the given entry at index 0 and fills up with good ones to the count, so a fault in it
    // is reported at $.achievements[0].
    auto entries = [](const std::string& first, int count) {
        std::string s = R"({"achievements": [)" + first;
        for (int i = 1; i < count; ++i) s += R"(, {"title": "T", "description": "D", "coins": 1, "lives": 0})";
        return s + "]}";
    };
    const std::string good = R"({"title": "T", "description": "D", "coins": 1, "lives": 0})";
    struct Case {
        std::string text;
        std::string where;
    } cases[] = {
        {"{", "not valid JSON: line 1, column 2"},
        {"[]", "$"},
        {R"({"achievements": {}})", "$.achievements"},
        {entries(good, 24), "expected 25 entries, found 24"},
        {entries(R"({"title": "T", "description": "D", "coins": -5, "lives": 0})", 25), "$.achievements[0].coins"},
        {entries(R"({"title": "T", "description": "D", "coins": "100", "lives": 0})", 25), "$.achievements[0].coins"},
        {entries(R"({"title": "T", "description": "D", "coins": 1})", 25), "missing \"lives\""},
        {entries(R"({"title": "", "description": "D", "coins": 1, "lives": 0})", 25), "$.achievements[0].title"},
        {entries(R"({"title": "T", "description": "D", "coins": 1, "lives": 0, "gems": 3})", 25),
         "$.achievements[0].gems"},
        {entries("7", 25), "$.achievements[0]"},
    };
    for (const Case& k : cases) {
        std::string error;
        // One bad entry among 25 refuses the whole text; no partial list is handed back.
        EXPECT_FALSE(AchievementData::Parse(k.text, "achievements.json", &error)) << k.text;
        EXPECT_NE(error.find("achievements.json"), std::string::npos) << error;
        EXPECT_NE(error.find(k.where), std::string::npos) << error;
    }
    std::string error;
    // The counterpart to the refusals: the same builder with 25 good entries parses, so the cases
    // above fail for their own fault and not for the way the text is put together.
    EXPECT_TRUE(AchievementData::Parse(entries(good, 25), "achievements.json", &error)) << error;
}

TEST_F(AchievementsTest, WithABrokenFileClaimsWaitAndNothingIsLost) {
    // The process id in the name keeps test processes running at the same time out of each other's
    // folder.
    const auto dir = std::filesystem::temp_directory_path() / ("hc-meta-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "data");
    {
        std::ofstream(dir / "data" / "achievements.json") << R"({"achievements": [)";
    }
    // Has to come before MakeList, because the list reads its records as it wakes.
    engine::SetContentDir(dir);
    engine::Prefs::SetInt(AH::str_Kill, 10);
    AH::Check();
    AchievementUIHandler& list = MakeList();
    EXPECT_FALSE(list.HasDetails());
    const hc_test::Lines errors = TakeErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("achievements.json"), std::string::npos) << errors[0];
    list.OnButtonClick(1);
    EXPECT_EQ(State(1), 1) << "still claimable once the file is mended";
    EXPECT_EQ(SV::iTotalCoins(), 0);
    // TakeErrors empties what it returns, so this one error comes from the refused claim and not
    // from the failed load.
    EXPECT_EQ(TakeErrors().size(), 1u);
    std::filesystem::remove_all(dir);
}

// The claimed state and the reward are one commit: a disk that fills up between the two
// writes leaves the achievement claimable, never marked paid with nothing paid.
TEST_F(AchievementsTest, AClaimWhoseRewardCannotBeStoredStaysClaimable) {
    auto store = std::make_unique<testsupport::RefusingPrefStore>();
    // The reference outlives the move below, since moving the unique_ptr hands over ownership
    // without relocating the store. It stays usable as long as that store is installed.
    testsupport::RefusingPrefStore& disk = *store;
    engine::Prefs::Install(std::move(store));
    AchievementUIHandler& list = MakeList();
    ASSERT_TRUE(list.HasDetails());
    engine::Prefs::SetInt(AH::str_Kill, 10);
    AH::Check();
    // Only the coin total is refused, so the claimed state alone could still be written. That is
    // the half-finished claim which must be undone.
    disk.Refuse({std::string(SV::str_TotalCoinsData)});
    list.OnButtonClick(1);
    EXPECT_EQ(State(1), 1) << "still claimable";
    EXPECT_EQ(SV::iTotalCoins(), 0);
    EXPECT_EQ(SV::iHealth(), 10);
    disk.Refuse({});
    list.OnButtonClick(1);
    EXPECT_EQ(State(1), 0);
    EXPECT_EQ(SV::iTotalCoins(), list.Details[0].CashReward);
}

// The records file is named relative to the content folder: one outside it (an absolute
// path, or one that climbs out with "..") is never read, so it can never pay a reward.
TEST_F(AchievementsTest, ARecordsFileOutsideTheContentFolderIsRefused) {
    const auto outside = std::filesystem::temp_directory_path() / ("hc-meta-outside-" + std::to_string(::getpid()) + ".json");
    // The content is complete and valid, 25 entries of 500 coins each, so a refusal can only come
    // from the path.
    std::string rich = R"({"achievements": [)";
    for (int n = 0; n < 25; ++n)
        rich += std::string(n ? "," : "") + R"({"title": "T", "description": "D", "coins": 500, "lives": 0})";
    std::ofstream(outside) << rich << "]}";
    // The second path climbs with ".." up to the root and then down to the same file, so it names
    // an existing file while not being absolute.
    for (const std::string& path : {outside.string(), "../../../../../../../.." + outside.string()}) {
        SCOPED_TRACE(path);
        engine::World::Get().Reset();
        engine::GameObject& holder = Object("List");
        holder.SetActive(false);
        auto* h = holder.AddComponent<AchievementUIHandler>();
        // Set while the holder is inactive, because the file is read on activation.
        h->str_DetailsFile = path;
        holder.SetActive(true);
        EXPECT_FALSE(h->HasDetails());
        const auto errors = TakeErrors();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_TRUE(errors[0].find("is absolute") != std::string::npos ||
                    errors[0].find("leaves the content folder") != std::string::npos)
            << errors[0];
    }
    std::filesystem::remove(outside);
}

}  // namespace
}  // namespace metatest
