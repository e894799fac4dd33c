// The gun table (content/data/guns.json) as the gun page reads it when it wakes: it arrives
// whole, a scene's own records win, a broken table or a name outside the content folder is
// refused with a message naming the file and the place, gun 1 of each kind matches the
// weapon's tuning, and the guns make a progression a player can climb.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "SelectionTestSupport.h"
#include "enemies/AI_ActionsScript.h"
#include "engine/scene/ContentDir.h"
#include "selection/GunSelectionHandler.h"
#include "state/StaticVariables.h"

namespace seltest {
namespace {

using SV = StaticVariables;
using GSH = GunSelectionHandler;
using Json = nlohmann::json;
namespace fs = std::filesystem;

fs::path GunsFile() {
    return fs::path(HC_SOURCE_CONTENT_DIR) / "data" / "guns.json";
}

std::string ReadText(const fs::path& file) {
    std::ifstream in(file);
    EXPECT_TRUE(in) << "cannot read " << file;
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

Json ReadGuns() {
    return Json::parse(ReadText(GunsFile()));
}

class GunDataTest : public SelectionTest {
protected:
    void TearDown() override {
        engine::ResetContentDir();
        if (!scratch_.empty()) fs::remove_all(scratch_);
        SelectionTest::TearDown();
    }
    // A page that wakes with no records of its own, as the menu scene lays it out.
    GSH& WakePage(const std::string& file = "data/guns.json") {
        engine::GameObject& go = Object("GunSelectionPage");
        go.SetActive(false);
        GSH* page = go.AddComponent<GSH>();
        page->str_GunDataFile = file;
        go.SetActive(true);
        return *page;
    }
    // A content folder of its own with `text` as data/guns.json, and a file beside the folder.
    void UseContentWithTable(const std::string& text) {
        scratch_ = fs::temp_directory_path() /
                   ("hc_gundata_" +
                    std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        fs::create_directories(scratch_ / "content" / "data");
        std::ofstream(scratch_ / "content" / "data" / "guns.json") << text;
        std::ofstream(scratch_ / "outside.json") << ReadText(GunsFile());
        engine::SetContentDir(scratch_ / "content");
    }
    fs::path scratch_;
};

TEST_F(GunDataTest, ThePageReadsTheWholeTableWhenItWakes) {
    const Json file = ReadGuns();
    GSH& page = WakePage();
    ASSERT_EQ(page.AssaultGunDetails.size(), 5u);
    ASSERT_EQ(page.SniperGunDetails.size(), 3u);
    ASSERT_EQ(page.RPGGunDetails.size(), 2u);
    // Every field the file sets arrived (nothing was left at a record default by a typo).
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(page.AssaultGunDetails[i].str_GunName,
                  file["AssaultGunDetails"][i]["str_GunName"]);
        EXPECT_EQ(page.AssaultGunDetails[i].i_BulletDamage,
                  file["AssaultGunDetails"][i]["i_BulletDamage"]);
        EXPECT_EQ(page.AssaultGunDetails[i].i_Accuracy_UpgradeCost,
                  file["AssaultGunDetails"][i]["i_Accuracy_UpgradeCost"]);
    }
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(page.SniperGunDetails[i].i_Silencer, file["SniperGunDetails"][i]["i_Silencer"]);
    for (size_t i = 0; i < 2; ++i)
        EXPECT_EQ(page.RPGGunDetails[i].i_GunCost, file["RPGGunDetails"][i]["i_GunCost"]);
    // The page shows what it read.
    ASSERT_NE(page.AssaultGunDetails[0].str_GunName, "");
}

TEST_F(GunDataTest, AScenesOwnRecordsAreKeptAndOnlyTheEmptyListsComeFromTheTable) {
    engine::GameObject& go = Object("GunSelectionPage");
    go.SetActive(false);
    GSH* page = go.AddComponent<GSH>();
    page->AssaultGunDetails.assign(5, GunDetails_UI{});
    page->AssaultGunDetails[0].str_GunName = "Trial Rifle";
    go.SetActive(true);
    EXPECT_EQ(page->AssaultGunDetails[0].str_GunName, "Trial Rifle");
    EXPECT_EQ(page->SniperGunDetails.size(), 3u);
    EXPECT_EQ(page->RPGGunDetails.size(), 2u);
}

TEST_F(GunDataTest, ABrokenTableIsRefusedWholeNamingTheFileAndThePlace) {
    const Json good = ReadGuns();
    struct Case {
        const char* what;
        std::function<void(Json&)> spoil;
        const char* place;
    };
    const Case cases[] = {
        {"a price as a word", [](Json& j) { j["AssaultGunDetails"][1]["i_GunCost"] = "cheap"; },
         "/AssaultGunDetails/1/i_GunCost"},
        {"a misspelt field",
         [](Json& j) {
             j["SniperGunDetails"][0]["i_Damage"] = {1, 2, 3, 4};
         },
         "/SniperGunDetails/0/i_Damage"},
        {"a stat list of words", [](Json& j) { j["SniperGunDetails"][2]["i_ClipSize"] = {"a"}; },
         "/SniperGunDetails/2/i_ClipSize/0"},
        {"a negative upgrade price",
         [](Json& j) { j["RPGGunDetails"][1]["i_Reloadtime_UpgradeCost"][2] = -500; },
         "/RPGGunDetails/1/i_Reloadtime_UpgradeCost/2"},
        {"a gun too few", [](Json& j) { j["AssaultGunDetails"].erase(4); },
         "/AssaultGunDetails: expected 5 gun records"},
        {"a kind missing", [](Json& j) { j.erase("RPGGunDetails"); }, "/RPGGunDetails"},
        {"a record that is no object", [](Json& j) { j["RPGGunDetails"][0] = 7; },
         "/RPGGunDetails/0"},
        {"an unknown list", [](Json& j) { j["ShotgunDetails"] = Json::array(); },
         "/ShotgunDetails: unknown key"},
        {"another format", [](Json& j) { j["format"] = 2; }, "/format"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Json spoiled = good;
        c.spoil(spoiled);
        std::string error;
        EXPECT_FALSE(GSH::ParseGunRecords(spoiled.dump(), "content/data/guns.json", &error));
        EXPECT_NE(error.find("content/data/guns.json: "), std::string::npos) << error;
        EXPECT_NE(error.find(c.place), std::string::npos) << error;
    }
    std::string error;
    EXPECT_FALSE(GSH::ParseGunRecords(R"({"AssaultGunDetails": [)", "guns.json", &error));
    EXPECT_NE(error.find("not valid JSON"), std::string::npos) << error;
    EXPECT_TRUE(GSH::ParseGunRecords(good.dump(), "guns.json", &error)) << error;
}

TEST_F(GunDataTest, APageWithABrokenTableSaysSoOnceAndStillWorks) {
    Json spoiled = ReadGuns();
    spoiled["SniperGunDetails"][1]["i_GunCost"] = -1;
    UseContentWithTable(spoiled.dump(1));
    SV::mGunSelectedState = eLEVEL_GUN_STATE::Assault;
    GSH& page = WakePage();
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find("guns.json: /SniperGunDetails/1/i_GunCost"), std::string::npos)
        << errors_[0];
    // Nothing of the table was taken, not even its good kinds.
    EXPECT_TRUE(page.AssaultGunDetails.empty());
    EXPECT_TRUE(page.RPGGunDetails.empty());
    // Shown again, the page neither reads nor complains again.
    page.gameObject().SetActive(false);
    page.gameObject().SetActive(true);
    page.LoadGunRecords();
    EXPECT_EQ(errors_.size(), 1u);
    errors_.clear();
    warnings_.clear();
}

TEST_F(GunDataTest, ANameThatLeavesTheContentFolderIsRefusedBeforeAnyFileIsRead) {
    UseContentWithTable(ReadText(GunsFile()));
    std::string error;
    ASSERT_TRUE(GSH::ReadGunRecords("data/guns.json", &error)) << error;
    // ../outside.json is a good table: only its name is wrong.
    for (const char* name : {"../outside.json", "data/../../outside.json", "/etc/passwd",
                             "data\\guns.json", "C:guns.json", ""}) {
        SCOPED_TRACE(name);
        error.clear();
        EXPECT_FALSE(GSH::ReadGunRecords(name, &error));
        EXPECT_NE(error.find("is refused"), std::string::npos) << error;
    }
    error.clear();
    EXPECT_FALSE(GSH::ReadGunRecords("data/missing.json", &error));
    EXPECT_NE(error.find("missing.json: file not found"), std::string::npos) << error;
    // A page named so logs it and carries on without records.
    GSH& page = WakePage("../outside.json");
    EXPECT_TRUE(page.AssaultGunDetails.empty());
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find("'../outside.json' is refused"), std::string::npos) << errors_[0];
    errors_.clear();
}

TEST_F(GunDataTest, TheFirstGunsMatchTheWeaponsTuning) {
    GSH& page = WakePage();
    const GunDetails_UI& rifle = page.AssaultGunDetails.at(0);
    // A level-1 soldier falls to the fifteenth body hit of the starting rifle.
    const float life = AI_ActionsScript::CoverSoldierDifficulty(1).life;
    EXPECT_EQ(rifle.i_BulletDamage[0], 10);
    EXPECT_EQ(std::ceil(life / static_cast<float>(rifle.i_BulletDamage[0])), 15.0f);
    // The starting guns give the weapon the stats it has before any page was shown.
    EXPECT_EQ(rifle.i_ClipSize[0], SV::i_Assault_ClipSize);
    EXPECT_EQ(page.SniperGunDetails.at(0).i_ClipSize[0], SV::i_Sniper_ClipSize);
    EXPECT_EQ(page.SniperGunDetails.at(0).i_Silencer[0], 0)
        << "the first rifle's silencer is earned";
}

// One rifle's upgradeable lists, whatever its kind: a sniper's second stat is its silencer.
struct Rifle {
    std::string what;
    const std::vector<int32_t>& clip;
    const std::vector<int32_t>& second;
    const std::vector<int32_t>& accuracy;
    const std::vector<float>& reload;
    std::vector<const std::vector<int32_t>*> costs;
};

TEST_F(GunDataTest, TheGunsMakeAProgression) {
    GSH& page = WakePage();
    const auto checkCosts = [](const std::vector<int32_t>& costs, const std::string& what) {
        ASSERT_EQ(costs.size(), 4u) << what;
        for (size_t k = 2; k < 4; ++k) EXPECT_GT(costs[k], costs[k - 1]) << what << " level " << k;
        EXPECT_GT(costs[1], 0) << what;
    };
    const auto checkSteps = [](const auto& steps, const std::string& what) {
        ASSERT_EQ(steps.size(), 4u) << what;
        for (size_t k = 1; k < 4; ++k) EXPECT_GE(steps[k], 0) << what;
    };
    const auto checkReload = [&](const std::vector<float>& r, const std::string& what) {
        checkSteps(r, what);
        EXPECT_GT(gun_stats::Reduced(r, 3), 0.5f) << what << " never reloads in no time";
    };
    const auto checkPrices = [](const auto& records, const std::string& kind) {
        EXPECT_EQ(records[0].i_GunCost, 0) << kind << ": gun 1 is owned from the start";
        for (size_t i = 1; i < records.size(); ++i) {
            EXPECT_GT(records[i].i_GunCost, records[i - 1].i_GunCost) << kind << " gun " << i + 1;
            // Within reach of a player who saves a few missions' and bonuses' coins.
            EXPECT_LE(records[i].i_GunCost, 100000) << kind;
        }
        for (const auto& r : records) EXPECT_FALSE(r.str_GunName.empty()) << kind;
    };
    checkPrices(page.AssaultGunDetails, "assault");
    checkPrices(page.SniperGunDetails, "sniper");
    checkPrices(page.RPGGunDetails, "launcher");

    std::vector<Rifle> rifles;
    for (size_t i = 0; i < page.AssaultGunDetails.size(); ++i) {
        const GunDetails_UI& g = page.AssaultGunDetails[i];
        rifles.push_back({"assault " + std::to_string(i + 1),
                          g.i_ClipSize,
                          g.i_BulletDamage,
                          g.i_Accuracy,
                          g.i_Reloadtime,
                          {&g.i_ClipSize_UpgradeCost, &g.i_BulletDamage_UpgradeCost,
                           &g.i_Reloadtime_UpgradeCost, &g.i_Accuracy_UpgradeCost}});
    }
    for (size_t i = 0; i < page.SniperGunDetails.size(); ++i) {
        const Sniper_GunDetails_UI& g = page.SniperGunDetails[i];
        rifles.push_back({"sniper " + std::to_string(i + 1),
                          g.i_ClipSize,
                          g.i_Silencer,
                          g.i_Accuracy,
                          g.i_Reloadtime,
                          {&g.i_ClipSize_UpgradeCost, &g.i_Silencer_UpgradeCost,
                           &g.i_Reloadtime_UpgradeCost, &g.i_Accuracy_UpgradeCost}});
    }
    for (const Rifle& r : rifles) {
        checkSteps(r.clip, r.what + " clip");
        checkSteps(r.second, r.what + " damage or silencer");
        checkSteps(r.accuracy, r.what + " accuracy");
        checkReload(r.reload, r.what + " reload");
        for (const auto* c : r.costs) checkCosts(*c, r.what);
        EXPECT_LE(gun_stats::Sum(r.accuracy, 3), 100) << r.what;
    }
    // A new assault rifle starts at least where the one before it starts, and is the better buy.
    for (size_t i = 1; i < page.AssaultGunDetails.size(); ++i) {
        const GunDetails_UI& g = page.AssaultGunDetails[i];
        const GunDetails_UI& prev = page.AssaultGunDetails[i - 1];
        const std::string what = "assault " + std::to_string(i + 1);
        EXPECT_GE(g.i_BulletDamage[0], prev.i_BulletDamage[0]) << what;
        EXPECT_GT(gun_stats::Sum(g.i_BulletDamage, 3), gun_stats::Sum(prev.i_BulletDamage, 3))
            << what;
        EXPECT_GE(g.i_ClipSize[0], prev.i_ClipSize[0]) << what;
        EXPECT_LE(g.i_Reloadtime[0], prev.i_Reloadtime[0]) << what;
    }
    for (const RPG_GunDetails_UI& g : page.RPGGunDetails) {
        checkReload(g.i_Reloadtime, "launcher reload");
        checkCosts(g.i_Reloadtime_UpgradeCost, "launcher");
    }
}

}  // namespace
}  // namespace seltest
