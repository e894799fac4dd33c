// The mission catalogue as the menus and the mission scenes see it: names, scenes, layout
// positions, gameplay kinds and themes, checked against the mission table of the content.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "state/StaticVariables.h"

namespace {

using K = eLEVEL_GUN_STATE;
using SV = StaticVariables;

// A fixed 32-bit underlying type makes a cast from any std::int32_t to the enum well defined, even
// when no enumerator has that number. The last test of the catalogue relies on it when it casts 24
// and -1 and expects a printable answer.
static_assert(std::is_same_v<std::underlying_type_t<ePOPUP_STATE>, std::int32_t>);
static_assert(std::is_same_v<std::underlying_type_t<eLEVEL_GUN_STATE>, std::int32_t>);
static_assert(std::is_same_v<std::underlying_type_t<ePLAYER_STATE>, std::int32_t>);

// The catalogue in the code must be the mission table's (content/data/missions.json): the
// table is what the generators, the bot and the star records are made from, so a mission the
// code places differently would load another mission's layout.
nlohmann::json ReadMissionTable() {
    const char* dir = std::getenv("HC_TEST_CONTENT");
    const std::filesystem::path file =
        std::filesystem::path(dir && *dir ? dir : "content") / "data" / "missions.json";
    std::ifstream in(file);
    if (!in) {
        ADD_FAILURE() << "cannot read " << file;
        return {};
    }
    return nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
}

template <class List>
bool Holds(const List& list, int level) {
    return std::find(list.begin(), list.end(), level) != list.end();
}

TEST(Catalogue, EveryMissionIsWhereTheMissionTableSaysWithItsNameAndKinds) {
    const nlohmann::json table = ReadMissionTable();
    ASSERT_TRUE(table.is_object() && table.contains("missions"));
    const nlohmann::json& rows = table["missions"];
    ASSERT_EQ(rows.size(), static_cast<size_t>(SV::i_TotalLevels));
    const std::map<std::string, const std::span<const int>> kindLists = {
        {"assault", SV::_iAssualtLevels}, {"sniper", SV::_iSniperLevels},
        {"boss", SV::_iBossLevels},       {"rpg", SV::_iRPGLevels},
        {"stealth", SV::_iStealthLevels}, {"train", SV::_iTrainLevels}};
    for (size_t i = 0; i < rows.size(); ++i) {
        const nlohmann::json& row = rows[i];
        const int level = row.value("mission", 0);
        SCOPED_TRACE("mission " + std::to_string(level));
        ASSERT_EQ(level, static_cast<int>(i) + 1) << "rows in mission order";
        EXPECT_EQ(SV::GetLevelName(level), row.value("name", ""));
        EXPECT_EQ(SV::GetLevelSceneName(level), row.value("scene", ""));
        EXPECT_EQ(SV::GetLevelIndexInScene(level), row.value("position", -1));
        EXPECT_EQ(SV::GetLevelTheme(level), row.value("theme", 0));
        for (const auto& [kind, list] : kindLists) {
            const bool inTable = std::find(row["kinds"].begin(), row["kinds"].end(), kind) !=
                                 row["kinds"].end();
            EXPECT_EQ(Holds(list, level), inTable) << kind;
        }
    }
    // The table's scene lists are the code's, in the same lookup order.
    const nlohmann::json& scenes = table["scenes"];
    ASSERT_EQ(scenes.size(), SV::_SceneLists.size());
    for (size_t i = 0; i < scenes.size(); ++i) {
        EXPECT_EQ(scenes[i].value("name", ""), SV::_SceneLists[i].sceneName);
        const std::vector<int> levels = scenes[i].value("missions", std::vector<int>{});
        EXPECT_TRUE(std::equal(levels.begin(), levels.end(), SV::_SceneLists[i].levels.begin(),
                               SV::_SceneLists[i].levels.end()))
            << SV::_SceneLists[i].sceneName;
    }
}

// What the menus call a mission follows from its kinds: assault, train and stealth first,
// then sniper, then rocket, then boss.
TEST(Catalogue, TheMenusKindOfAMissionFollowsItsKindLists) {
    for (int level = 1; level <= SV::i_TotalLevels; ++level) {
        SCOPED_TRACE("mission " + std::to_string(level));
        K expected = K::Assault;
        if (Holds(SV::_iAssualtLevels, level) || Holds(SV::_iTrainLevels, level) ||
            Holds(SV::_iStealthLevels, level))
            expected = K::Assault;
        else if (Holds(SV::_iSniperLevels, level))
            expected = K::Sniper;
        else if (Holds(SV::_iRPGLevels, level))
            expected = K::RPG;
        else
            ASSERT_TRUE(Holds(SV::_iBossLevels, level));
        // The kind is decided by the lists whatever the menu held before.
        EXPECT_EQ(SV::GetLevelGunState(level, K::Stealth), expected);
        EXPECT_EQ(SV::GetLevelGunState(level, K::Sniper), expected);
    }
}

// Pins the order in which the kind lists are consulted: for a mission found in both, the assault
// list wins over the rocket list.
TEST(Catalogue, MissionFortyIsAssaultForTheMenusThoughAlsoInTheRocketList) {
    // The parameter is generic because the lists need not share one type; an array's length, for
    // example, is part of its type.
    const auto inList = [](const auto& list, int level) {
        return std::find(list.begin(), list.end(), level) != list.end();
    };
    // Both memberships are preconditions. If 40 left the rocket list, the last check would still
    // pass but would no longer say anything about precedence, so the test stops here instead.
    ASSERT_TRUE(inList(SV::_iAssualtLevels, 40));
    ASSERT_TRUE(inList(SV::_iRPGLevels, 40));
    // RPG is passed as the current kind so that Assault can only come from the lists.
    EXPECT_EQ(SV::GetLevelGunState(40, K::RPG), K::Assault);
}

TEST(Catalogue, MissionOutsideEveryListPlaysTheFirstLayoutOfTheSlumAndKeepsTheMenuKind) {
    // 0 and 56 are the nearest numbers outside the range 1 to 55; -3 and 999 lie further out on
    // either side.
    for (int level : {0, -3, 56, 999}) {
        SCOPED_TRACE("mission " + std::to_string(level));
        // This fallback is the same pair that mission 1 gets, scene and position 0 alike, so a
        // caller cannot tell an unknown mission from these two results.
        EXPECT_EQ(SV::GetLevelSceneName(level), "Slum city_Baking");
        EXPECT_EQ(SV::GetLevelIndexInScene(level), 0);
        // An unknown mission hands the current kind back unchanged, so several kinds are tried to
        // rule out a constant answer.
        for (K current : {K::Stealth, K::Assault, K::Sniper, K::RPG, K::TrainAssault}) {
            EXPECT_EQ(SV::GetLevelGunState(level, current), current);
        }
        EXPECT_EQ(SV::GetLevelName(level), "");
        // Theme and number 0 do mark an unknown mission, since both start at 1 for the real
        // missions checked in the theme test.
        EXPECT_EQ(SV::GetLevelTheme(level), 0);
        EXPECT_EQ(SV::GetLevelNumberInTheme(level), 0);
    }
}

// With lists that overlap, the scene comes from the first list that holds the mission but
// the layout position from the last.
TEST(Catalogue, SceneIsFirstMatchAndPositionIsLastMatch) {
    // Mission 9 is the overlap: index 1 in the first list and index 2 in the second. Missions 5
    // and 7 each occur once, and 4 occurs nowhere.
    constexpr std::array kFirst = {5, 9};
    constexpr std::array kSecond = {1, 2, 9};
    constexpr std::array kThird = {7};
    const std::array<LevelSceneList, 3> lists = {{
        {"First", kFirst},
        {"Second", kSecond},
        {"Third", kThird},
    }};
    EXPECT_EQ(SV::GetLevelSceneName(9, lists), "First");
    // The scene search stops at "First", while the position search goes on and overwrites index 1
    // with index 2 from the second list. With lists that do not overlap, both searches end at the
    // same entry, which is why the real lists are checked for overlap in the next test.
    EXPECT_EQ(SV::GetLevelIndexInScene(9, lists), 2);
    EXPECT_EQ(SV::GetLevelSceneName(5, lists), "First");
    EXPECT_EQ(SV::GetLevelIndexInScene(5, lists), 0);
    EXPECT_EQ(SV::GetLevelSceneName(7, lists), "Third");
    EXPECT_EQ(SV::GetLevelIndexInScene(7, lists), 0);
    // The fallback scene is a fixed name, not the first entry of the lists passed in: none of
    // these three lists mentions it.
    EXPECT_EQ(SV::GetLevelSceneName(4, lists), "Slum city_Baking");
    EXPECT_EQ(SV::GetLevelIndexInScene(4, lists), 0);
}

TEST(Catalogue, EveryMissionIsInExactlyOneSceneListAndOneKindListExceptForty) {
    // Counts how often each mission occurs. The first ++ on a new key starts from 0, so a key
    // exists only for missions that were really listed.
    std::map<int, int> sceneHits, kindHits;
    for (const LevelSceneList& scene : SV::_SceneLists) {
        for (int level : scene.levels) ++sceneHits[level];
    }
    const auto countKinds = [&](const auto& list) {
        for (int level : list) ++kindHits[level];
    };
    countKinds(SV::_iAssualtLevels);
    countKinds(SV::_iSniperLevels);
    countKinds(SV::_iBossLevels);
    countKinds(SV::_iRPGLevels);
    countKinds(SV::_iStealthLevels);
    countKinds(SV::_iTrainLevels);
    // The sizes must be read before the loop below, because operator[] inserts a zero entry for an
    // absent mission and would inflate them. Size 55 together with a hit for each number from 1 to
    // 55 also proves that no number outside that range is listed.
    EXPECT_EQ(sceneHits.size(), 55u);
    EXPECT_EQ(kindHits.size(), 55u);
    for (int level = 1; level <= 55; ++level) {
        SCOPED_TRACE("mission " + std::to_string(level));
        EXPECT_EQ(sceneHits[level], 1);
        // Mission 40 is counted once from the assault list and once from the rocket list.
        EXPECT_EQ(kindHits[level], level == 40 ? 2 : 1);
    }
    // The train scene holds exactly the train missions.
    EXPECT_TRUE(std::equal(SV::_iTrain.begin(), SV::_iTrain.end(), SV::_iTrainLevels.begin(),
                           SV::_iTrainLevels.end()));
}

// Checks both ends of each theme: 1 to 15, 16 to 35 and 36 to 55. The number inside a theme is the
// mission minus the last mission of the theme before, so 35 gives 35 - 15 = 20 and 40 gives 40 -
// 35 = 5.
TEST(Catalogue, ThemesAndNumbersInsideThemes) {
    struct Case {
        int level, theme, numberInTheme;
    };
    for (const Case& c : {Case{1, 1, 1}, Case{15, 1, 15}, Case{16, 2, 1}, Case{35, 2, 20},
                          Case{36, 3, 1}, Case{40, 3, 5}, Case{55, 3, 20}}) {
        SCOPED_TRACE("mission " + std::to_string(c.level));
        EXPECT_EQ(SV::GetLevelTheme(c.level), c.theme);
        EXPECT_EQ(SV::GetLevelNumberInTheme(c.level), c.numberInTheme);
    }
    EXPECT_EQ(SV::i_StarsToUnlockTheme2, 28);
    EXPECT_EQ(SV::i_StarsToUnlockTheme3, 75);
}

// The event log prints these names, and saved logs are compared across versions, so the
// numbers and names must not drift.
TEST(Catalogue, EnumerationNumbersAndNames) {
    // The index is the enum's number, so a new enumerator in the middle would shift each later
    // name and fail here; a new one at the end needs a longer array and new bounds below.
    const std::array<const char*, 24> popUps = {
        "None",           "Menu",         "Store",    "Shop",           "Settings",
        "LevelSelection", "GunSelection", "InGame",   "Tutorial",       "Pause",
        "LevelComplete",  "LevelFail",    "Credits",  "FirstTimePopUp", "GunDisabledInstruction",
        "HealthPurchase", "CameraMode",   "CamIntro", "CamFinish",      "Instructions",
        "DailyBonus",     "RetriveGame",  "FreeCash", "Missions"};
    for (std::int32_t i = 0; i < 24; ++i) {
        EXPECT_EQ(ToString(static_cast<ePOPUP_STATE>(i)), popUps[static_cast<std::size_t>(i)]);
    }
    // The loop above goes from numbers to printed names only. These two checks tie the enumerators
    // used in code to their numbers as well.
    EXPECT_EQ(static_cast<std::int32_t>(ePOPUP_STATE::InGame), 7);
    EXPECT_EQ(static_cast<std::int32_t>(ePOPUP_STATE::Missions), 23);

    const std::array<const char*, 7> kinds = {
        "Stealth",     "Assault", "Sniper", "RPG", "Sniper_Stratagic", "Sniper_ParticularTarget",
        "TrainAssault"};
    for (std::int32_t i = 0; i < 7; ++i) {
        EXPECT_EQ(ToString(static_cast<eLEVEL_GUN_STATE>(i)), kinds[static_cast<std::size_t>(i)]);
    }
    EXPECT_EQ(ToString(ePLAYER_STATE::None), "None");
    EXPECT_EQ(ToString(static_cast<ePLAYER_STATE>(1)), "Input_Ready");
    EXPECT_EQ(ToString(static_cast<ePLAYER_STATE>(2)), "Input_Stop");

    // A value that came from a bad cast or damaged data still prints.
    EXPECT_EQ(ToString(static_cast<ePOPUP_STATE>(24)), "Unknown");
    // The underlying type is signed, so the lookup has to guard the lower end as well as the first
    // number past the last name.
    EXPECT_EQ(ToString(static_cast<ePOPUP_STATE>(-1)), "Unknown");
    EXPECT_EQ(ToString(static_cast<eLEVEL_GUN_STATE>(7)), "Unknown");
    EXPECT_EQ(ToString(static_cast<ePLAYER_STATE>(3)), "Unknown");
}

}  // namespace
