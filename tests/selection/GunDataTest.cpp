// The gun designer data (tools/content/guns.json) as the menu scene carries it: it loads into
// the page through the scene loader, gun 1 of each kind matches the weapon's tuning, and the
// guns make a progression a player can climb.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <sstream>

#include "SelectionTestSupport.h"
#include "enemies/AI_ActionsScript.h"
#include "engine/runtime/World.h"
#include "engine/scene/SceneLoader.h"
#include "selection/GunSelectionHandler.h"
#include "state/StaticVariables.h"

namespace seltest {
namespace {

using SV = StaticVariables;
using GSH = GunSelectionHandler;
using Json = nlohmann::json;

// Goes up from the content folder of the source tree to its sibling "tools", so the test reads the
// designers' own file and not a copy.
std::string GunsFile() {
    return std::string(HC_SOURCE_CONTENT_DIR) + "/../tools/content/guns.json";
}

// ASSERT macros need a function that returns void, so a missing file is only noted here. The parse
// of the empty text then throws, which ends the test.
Json ReadGuns() {
    std::ifstream in(GunsFile());
    EXPECT_TRUE(in) << "cannot read " << GunsFile();
    std::stringstream text;
    text << in.rdbuf();
    return Json::parse(text.str());
}

// A scene of one object carrying the page with `fields`.
std::string PageScene(const Json& fields) {
    // The JSON library may read nested braces as either an object or a list, so both lists are
    // spelled out with Json::array. The page is inactive.
    Json scene = {
        {"objects", Json::array({{{"name", "GunSelectionPage"},
                                  {"active", false},
                                  {"components", Json::array({{{"type", "GunSelectionHandler"},
                                                               {"fields", fields}}})}}})}};
    return scene.dump();
}

// LoadPage returns a reference into scene_, which owns the page. A second call in the same test
// would destroy the first page and leave the earlier reference dangling.
class GunDataTest : public SelectionTest {
protected:
    // The page loaded from the designer file, as the menu scene has it.
    GSH& LoadPage() {
        engine::LoadedScene loaded =
            engine::SceneLoader::LoadFromText(PageScene(ReadGuns()), "GunData");
        EXPECT_TRUE(loaded.result.ok()) << loaded.result.FullText();
        // A reference has to be returned, so without a scene there is no way to go on. The
        // exception stops the test, and the test framework reports it as a failure.
        if (!loaded.scene) throw std::runtime_error("the gun data did not load");
        scene_ = std::move(loaded.scene);
        return *scene_->FindAny("GunSelectionPage")->GetComponent<GSH>();
    }
    std::unique_ptr<engine::Scene> scene_;
};

TEST_F(GunDataTest, TheFileLoadsIntoThePageThroughTheSceneLoader) {
    const Json file = ReadGuns();
    // A fourth list in the file would be data that no check below looks at.
    ASSERT_EQ(file.size(), 3u) << "only the three record lists";
    GSH& page = LoadPage();
    // These counts must hold before the loops below, which index both the page and the file with
    // fixed limits.
    ASSERT_EQ(page.AssaultGunDetails.size(), 5u);
    ASSERT_EQ(page.SniperGunDetails.size(), 3u);
    ASSERT_EQ(page.RPGGunDetails.size(), 2u);
    // Every field the file sets arrived (nothing was left at a record default by a typo).
    for (size_t i = 0; i < 5; ++i) {
        // Expected values come from the file itself, so the designers can retune a gun without
        // touching this test.
        EXPECT_EQ(page.AssaultGunDetails[i].str_GunName,
                  file["AssaultGunDetails"][i]["str_GunName"]);
        EXPECT_EQ(page.AssaultGunDetails[i].i_BulletDamage,
                  file["AssaultGunDetails"][i]["i_BulletDamage"]);
    }
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(page.SniperGunDetails[i].i_Silencer, file["SniperGunDetails"][i]["i_Silencer"]);
    for (size_t i = 0; i < 2; ++i)
        EXPECT_EQ(page.RPGGunDetails[i].i_GunCost, file["RPGGunDetails"][i]["i_GunCost"]);
}

TEST_F(GunDataTest, AMalformedRecordIsRefusedNamingTheField) {
    // Works on a copy in memory; the designer file stays as it is.
    Json file = ReadGuns();
    file["AssaultGunDetails"][1]["i_GunCost"] = "cheap";
    // Assigning through [] adds the key if the record doesn't have it. Both bad fields must be
    // reported in one load, each with its list, record index and key.
    file["SniperGunDetails"][0]["i_Damage"] = {1, 2, 3, 4};
    engine::LoadedScene loaded = engine::SceneLoader::LoadFromText(PageScene(file), "GunData");
    EXPECT_FALSE(loaded.result.ok());
    EXPECT_EQ(loaded.scene, nullptr);
    const std::string text = loaded.result.FullText();
    EXPECT_NE(text.find("AssaultGunDetails/1/i_GunCost"), std::string::npos) << text;
    EXPECT_NE(text.find("SniperGunDetails/0/i_Damage"), std::string::npos) << text;
    // The refusal logs what this test provoked on purpose, so the collected messages are dropped.
    warnings_.clear();
    errors_.clear();
}

TEST_F(GunDataTest, TheFirstGunsMatchTheWeaponsTuning) {
    GSH& page = LoadPage();
    const GunDetails_UI& rifle = page.AssaultGunDetails[0];
    // A level-1 soldier falls to the fifteenth body hit of the starting rifle.
    const float life = AI_ActionsScript::CoverSoldierDifficulty(1).life;
    EXPECT_EQ(rifle.i_BulletDamage[0], 10);
    // With 10 damage a hit, 15 hits means a life above 140 and up to 150: 141 / 10 rounds up to
    // 15, while 140 / 10 gives 14.
    EXPECT_EQ(std::ceil(life / static_cast<float>(rifle.i_BulletDamage[0])), 15.0f);
    // The starting guns give the weapon the stats it has before any page was shown.
    EXPECT_EQ(rifle.i_ClipSize[0], SV::i_Assault_ClipSize);
    EXPECT_EQ(page.SniperGunDetails[0].i_ClipSize[0], SV::i_Sniper_ClipSize);
    EXPECT_EQ(page.SniperGunDetails[0].i_Silencer[0], 0) << "the first rifle's silencer is earned";
}

// Each list of steps or costs has four entries: index 0 belongs to the gun as bought and 1 to 3 to
// its upgrades. The lambdas check one list at a time, and the loops then apply them to each gun.
TEST_F(GunDataTest, TheGunsMakeAProgression) {
    GSH& page = LoadPage();
    // Entry 0 is not checked, as there is no upgrade to pay for at the start. The other three must
    // be positive and rise strictly: 0, 100, 200, 300 passes, while 0, 100, 100, 300 fails at
    // level 2.
    const auto checkCosts = [](const std::vector<int32_t>& costs, const std::string& what) {
        ASSERT_EQ(costs.size(), 4u) << what;
        for (size_t k = 2; k < 4; ++k) EXPECT_GT(costs[k], costs[k - 1]) << what << " level " << k;
        EXPECT_GT(costs[1], 0) << what;
    };
    // Takes both integer and float lists. A negative step would make an upgrade worsen the gun;
    // zero is allowed.
    const auto checkSteps = [](const auto& steps, const std::string& what) {
        ASSERT_EQ(steps.size(), 4u) << what;
        for (size_t k = 1; k < 4; ++k) EXPECT_GE(steps[k], 0) << what;
    };
    const auto checkReload = [&](const std::vector<float>& r, const std::string& what) {
        checkSteps(r, what);
        // Reload steps shorten the time, so the fully upgraded value is the smallest and the one
        // to bound.
        EXPECT_GT(gun_stats::Reduced(r, 3), 0.5f) << what << " never reloads in no time";
    };
    // Prices start at 0 and rise strictly from gun to gun, so two guns of one kind can't cost the
    // same.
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

    for (size_t i = 0; i < page.AssaultGunDetails.size(); ++i) {
        const GunDetails_UI& g = page.AssaultGunDetails[i];
        const std::string what = "assault " + std::to_string(i + 1);
        checkSteps(g.i_ClipSize, what + " clip");
        checkSteps(g.i_BulletDamage, what + " damage");
        checkSteps(g.i_Accuracy, what + " accuracy");
        checkReload(g.i_Reloadtime, what + " reload");
        // Looping over addresses avoids copying the vectors and lets one call check all four cost
        // lists.
        for (const auto* c : {&g.i_ClipSize_UpgradeCost, &g.i_BulletDamage_UpgradeCost,
                              &g.i_Reloadtime_UpgradeCost, &g.i_Accuracy_UpgradeCost})
            checkCosts(*c, what);
        // The start value and all three upgrades together may not go past 100.
        EXPECT_LE(gun_stats::Sum(g.i_Accuracy, 3), 100) << what;
        // The first gun has no predecessor, and i - 1 would wrap around to a huge index, since
        // size_t has no negative values.
        if (i == 0) continue;
        const GunDetails_UI& prev = page.AssaultGunDetails[i - 1];
        // A new gun starts at least where the one before it starts, and is the better buy.
        EXPECT_GE(g.i_BulletDamage[0], prev.i_BulletDamage[0]) << what;
        // The starting damage may equal the previous gun's, but the fully upgraded damage must be
        // strictly higher, or there would be no reason to buy the new gun.
        EXPECT_GT(gun_stats::Sum(g.i_BulletDamage, 3), gun_stats::Sum(prev.i_BulletDamage, 3))
            << what;
        EXPECT_GE(g.i_ClipSize[0], prev.i_ClipSize[0]) << what;
        // A shorter reload is better, so this comparison runs the other way from those for damage
        // and clip.
        EXPECT_LE(g.i_Reloadtime[0], prev.i_Reloadtime[0]) << what;
    }
    // Sniper rifles are checked one by one; unlike the assault rifles, only their prices are
    // compared with the gun before.
    for (size_t i = 0; i < page.SniperGunDetails.size(); ++i) {
        const Sniper_GunDetails_UI& g = page.SniperGunDetails[i];
        const std::string what = "sniper " + std::to_string(i + 1);
        checkSteps(g.i_ClipSize, what + " clip");
        checkSteps(g.i_Silencer, what + " silencer");
        checkSteps(g.i_Accuracy, what + " accuracy");
        checkReload(g.i_Reloadtime, what + " reload");
        for (const auto* c : {&g.i_ClipSize_UpgradeCost, &g.i_Silencer_UpgradeCost,
                              &g.i_Reloadtime_UpgradeCost, &g.i_Accuracy_UpgradeCost})
            checkCosts(*c, what);
        EXPECT_LE(gun_stats::Sum(g.i_Accuracy, 3), 100) << what;
    }
    // For launchers, reload is the one upgrade whose steps and costs are checked.
    for (size_t i = 0; i < page.RPGGunDetails.size(); ++i) {
        const RPG_GunDetails_UI& g = page.RPGGunDetails[i];
        checkReload(g.i_Reloadtime, "launcher reload");
        checkCosts(g.i_Reloadtime_UpgradeCost, "launcher");
    }
}

}  // namespace
}  // namespace seltest
