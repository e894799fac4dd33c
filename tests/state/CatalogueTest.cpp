// The mission catalogue as the menus and the mission scenes see it: names, scenes, layout
// positions, gameplay kinds and themes, checked mission by mission against the design table.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <type_traits>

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

// One row per mission, written from the level design sheet rather than from the lists, so a
// mission dropped from or misplaced in a list shows up here.
struct MissionRow {
    // Mission numbers count from 1, so the entry in the zero-based name array is at level - 1.
    int level;
    const char* name;
    // The kind GetLevelGunState must return, which can differ from the list that holds the
    // mission: a mission in the train list still carries Assault here.
    K menuKind;
    const char* scene;
    // Zero-based place of the mission among those that share its scene, counted separately for
    // each scene. Mission 6 has position 3 in the slum because missions 1, 2 and 3 take 0 to 2
    // there, while 4 and 5 belong to the warehouse and start its own count.
    int position;
};

// These strings are compared letter for letter, so the uneven spacing and the mix of "_Baking" and
// "_baking" are part of the expected value and must not be tidied up.
constexpr const char* kSlum = "Slum city_Baking";
constexpr const char* kWarehouse = "SlumCityWarehouse_baking";
constexpr const char* kSlumSniper = "Slum city Sniper_Baking";
constexpr const char* kTrain = "TrainDesert";
constexpr const char* kArabic = "ArabicCity";
constexpr const char* kDock = "DockTheme_Baking";

// Train, stealth and boss missions are shown as assault missions by the menus.
const std::array<MissionRow, 55> kMissions = {{
    {1, "Assault Journey", K::Assault, kSlum, 0},
    {2, "The Hit-Man", K::Sniper, kSlum, 1},
    {3, "Shanty Streets", K::Assault, kSlum, 2},
    {4, "Bomb Stopper", K::Assault, kWarehouse, 0},
    {5, "Tit For Tat", K::Assault, kWarehouse, 1},
    {6, "Real Savior", K::Sniper, kSlum, 3},
    {7, "The Heavy Hands", K::RPG, kSlum, 4},
    {8, "The Chase Starts", K::Assault, kTrain, 0},
    {9, "Restless Guns", K::Assault, kSlum, 5},
    {10, "Data For Sure", K::Assault, kSlum, 6},
    {11, "Bodies Everywhere", K::Assault, kWarehouse, 2},
    {12, "Towards The Pain", K::Assault, kTrain, 1},
    {13, "The Height Attack", K::Sniper, kSlumSniper, 0},
    {14, "Stop Them All", K::RPG, kSlumSniper, 1},
    {15, "Iron Mammoth", K::Assault, kWarehouse, 3},
    {16, "Towards Sand Storm", K::Assault, kTrain, 2},
    {17, "Welcome to Arab", K::Assault, kArabic, 0},
    {18, "Height Of Trust", K::Sniper, kArabic, 1},
    {19, "Sweat Along Blood", K::Assault, kArabic, 2},
    {20, "Boom Boom", K::RPG, kArabic, 3},
    {21, "Noise For Peace", K::Assault, kArabic, 4},
    {22, "So Far To Go", K::Assault, kArabic, 5},
    {23, "Unity Helps Always", K::RPG, kArabic, 6},
    {24, "Killing For Living", K::Sniper, kArabic, 7},
    {25, "Blood Alert", K::Assault, kArabic, 8},
    {26, "Calm After Storm", K::Assault, kArabic, 9},
    {27, "Big Bang", K::RPG, kArabic, 10},
    {28, "Being Undetected", K::Assault, kArabic, 11},
    {29, "More Targets", K::Sniper, kArabic, 12},
    {30, "Say No To Die", K::Assault, kArabic, 13},
    {31, "The Red Sand", K::Assault, kArabic, 14},
    {32, "Mammoth Vs You", K::Assault, kArabic, 15},
    {33, "Choose To Live", K::Sniper, kArabic, 16},
    {34, "Goliath Calls", K::Assault, kTrain, 3},
    {35, "Prepare Yourself", K::Assault, kArabic, 17},
    {36, "Towards the Dock", K::Assault, kTrain, 4},
    {37, "King's Strategy", K::Sniper, kDock, 0},
    {38, "Believe In Guns", K::Assault, kDock, 1},
    {39, "Take It Away", K::Assault, kDock, 2},
    {40, "No Mercy", K::Assault, kDock, 3},
    {41, "Ready To Rage", K::Assault, kDock, 4},
    {42, "Keep Triggering", K::Assault, kDock, 5},
    {43, "No Way Out", K::RPG, kDock, 6},
    {44, "Hard To Loose", K::Assault, kDock, 7},
    {45, "Oh! Sniper Boy", K::Sniper, kDock, 8},
    {46, "Hide and Stealth", K::Assault, kDock, 9},
    {47, "RPG Is The Answer", K::RPG, kDock, 10},
    {48, "High Five With Bullets", K::Assault, kDock, 11},
    {49, "Last Move", K::Assault, kDock, 12},
    {50, "The Prototypes", K::Assault, kDock, 13},
    {51, "For The Nation", K::Assault, kDock, 14},
    {52, "End Begins", K::Sniper, kDock, 15},
    {53, "Here Comes Pain", K::Assault, kDock, 16},
    {54, "Final Chase", K::Assault, kTrain, 5},
    {55, "Journey Continues", K::Assault, kTrain, 6},
}};

// Walks the table and asks each lookup about the same mission, so a failure names the mission
// through the trace. The table has a fixed size of 55: a surplus row does not compile, but an
// omitted one is silently filled with level 0 and null pointers, so the size, the rows and
// i_TotalLevels have to change together.
TEST(Catalogue, EveryMissionHasItsNameSceneLayoutAndMenuKind) {
    ASSERT_EQ(SV::i_TotalLevels, 55);
    for (const MissionRow& m : kMissions) {
        SCOPED_TRACE("mission " + std::to_string(m.level));
        EXPECT_EQ(SV::GetLevelName(m.level), m.name);
        // The array is also read directly, which pins both its order and the shift by one: mission
        // 1 must be at index 0 and mission 55 at index 54.
        EXPECT_EQ(SV::_StrLevelNames[static_cast<std::size_t>(m.level - 1)], m.name);
        EXPECT_EQ(SV::GetLevelSceneName(m.level), m.scene);
        EXPECT_EQ(SV::GetLevelIndexInScene(m.level), m.position);
        // The kind is decided by the lists whatever the menu held before.
        EXPECT_EQ(SV::GetLevelGunState(m.level, K::Stealth), m.menuKind);
        // No row expects Stealth, so an answer that merely echoes the current kind already fails
        // at the call above. Asking again with another current kind shows that the result does not
        // vary with it.
        EXPECT_EQ(SV::GetLevelGunState(m.level, K::Sniper), m.menuKind);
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
