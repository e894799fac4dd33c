// The global holder's initial values, as the game sees them when the process starts, and the
// test-only reset that must put back exactly those values.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "state/StaticVariables.h"

namespace {

using SV = StaticVariables;

// Every mutable field of the holder.
struct Snapshot {
    // Take and kDesigned fill this struct by position, so the member order must match in all three
    // places. Neighbouring members of the same type can be swapped without a compile error.
    ePOPUP_STATE mPopUpState;
    eLEVEL_GUN_STATE mGunSelectedState;
    ePLAYER_STATE enum_playerState;
    std::string sSceneToBeLoaded;
    bool IsLoadLevelSelection, IsLoadGunSelection;
    // _iHealthForStars is the one counter in this group that starts at 100 instead of 0.
    int _iHeadShotsCount, _iRewardsInLevel, _iAccuracyInLevel, _iHealthForStars;
    bool isLFCalled, isCiviliansKilled, isPlayerDetected;
    std::string str_LevelFailedReason;
    bool isRetriveLevel, sv_levelProtect;
    bool isHalfPriceUpgrade, isHalfPricePurchase, isUnlimitedLife;
    bool sv_AimAtTarget, sv_bAimShoot, sv_breloadingGun, sv_bsniperScope,
        sv_CoverToFireAnimComplete;
    int sv_iplayerType;
    int i_Assault_ClipSize, i_Assault_BulletDamage, i_Sniper_ClipSize;

    // The defaulted comparison covers each member, so a field added here is compared without
    // further code, but only if Take and kDesigned supply it too.
    bool operator==(const Snapshot&) const = default;

    // Copies the current values, strings included, so later writes to the holder do not alter a
    // snapshot already taken.
    static Snapshot Take() {
        return {SV::mPopUpState,
                SV::mGunSelectedState,
                SV::enum_playerState,
                SV::sSceneToBeLoaded,
                SV::IsLoadLevelSelection,
                SV::IsLoadGunSelection,
                SV::_iHeadShotsCount,
                SV::_iRewardsInLevel,
                SV::_iAccuracyInLevel,
                SV::_iHealthForStars,
                SV::isLFCalled,
                SV::isCiviliansKilled,
                SV::isPlayerDetected,
                SV::str_LevelFailedReason,
                SV::isRetriveLevel,
                SV::sv_levelProtect,
                SV::isHalfPriceUpgrade,
                SV::isHalfPricePurchase,
                SV::isUnlimitedLife,
                SV::sv_AimAtTarget,
                SV::sv_bAimShoot,
                SV::sv_breloadingGun,
                SV::sv_bsniperScope,
                SV::sv_CoverToFireAnimComplete,
                SV::sv_iplayerType,
                SV::i_Assault_ClipSize,
                SV::i_Assault_BulletDamage,
                SV::i_Sniper_ClipSize};
    }
};

// Taken during static initialisation, before any test has touched the holder.
const Snapshot kAtStart = Snapshot::Take();

// Values follow the member order of Snapshot. Trailing entries left out would silently become
// zero, so a new field needs its own entry here even when its start value is zero. The final four
// are the player type 0, then 35, 10 and 8 for clip sizes and damage.
const Snapshot kDesigned = {ePOPUP_STATE::None,
                            eLEVEL_GUN_STATE::Assault,
                            ePLAYER_STATE::None,
                            "MenuScene",
                            false,
                            false,
                            0,
                            0,
                            0,
                            100,
                            false,
                            false,
                            false,
                            "",
                            false,
                            false,
                            false,
                            false,
                            false,
                            false,
                            false,
                            false,
                            false,
                            false,
                            0,
                            35,
                            10,
                            8};

// Compares the copy made before main ran, so the result does not depend on which tests ran earlier
// or what they left in the holder.
TEST(GlobalState, StartsWithTheDesignedValues) {
    EXPECT_EQ(kAtStart, kDesigned);
}

// Moves each field away from its start value, then resets. A field added to Snapshot also has to
// be changed here; otherwise a reset that forgets it would go unnoticed.
TEST(GlobalState, ResetPutsBackEveryStartValue) {
    SV::mPopUpState = ePOPUP_STATE::Pause;
    SV::mGunSelectedState = eLEVEL_GUN_STATE::RPG;
    SV::enum_playerState = ePLAYER_STATE::Input_Stop;
    SV::sSceneToBeLoaded = "DockTheme_Baking";
    SV::IsLoadLevelSelection = SV::IsLoadGunSelection = true;
    SV::_iHeadShotsCount = 4;
    SV::_iRewardsInLevel = 1200;
    SV::_iAccuracyInLevel = 77;
    // The fields whose start value is not zero need a different number rather than just any
    // number: 12 against 100 here, and 50, 30 and 12 against 35, 10 and 8 below.
    SV::_iHealthForStars = 12;
    SV::isLFCalled = SV::isCiviliansKilled = SV::isPlayerDetected = true;
    SV::str_LevelFailedReason = "You were spotted";
    SV::isRetriveLevel = SV::sv_levelProtect = true;
    SV::isHalfPriceUpgrade = SV::isHalfPricePurchase = SV::isUnlimitedLife = true;
    SV::sv_AimAtTarget = SV::sv_bAimShoot = SV::sv_breloadingGun = SV::sv_bsniperScope = true;
    SV::sv_CoverToFireAnimComplete = true;
    SV::sv_iplayerType = 2;
    SV::i_Assault_ClipSize = 50;
    SV::i_Assault_BulletDamage = 30;
    SV::i_Sniper_ClipSize = 12;
    // Shows that the snapshot really sees the changes, so the final comparison cannot pass just
    // because nothing was altered. It proves only that at least one field differs, not each of
    // them.
    ASSERT_NE(Snapshot::Take(), kDesigned);

    SV::ResetToDefaults();
    EXPECT_EQ(Snapshot::Take(), kDesigned);
}

// The event log hangs off this: every real change is seen at once, in order, even two in one
// frame, and writing the value already there is not a change.
TEST(GlobalState, EveryScreenStateChangeReachesTheWatcherOnce) {
    // Static storage lets the watcher below use the list without capturing it. The list outlives
    // the test, so it is cleared in case the test runs more than once in a process.
    static std::vector<std::pair<ePOPUP_STATE, ePOPUP_STATE>> seen;
    seen.clear();
    // Gives a known starting state whatever ran before, and does so before the watcher is set, so
    // that this write is not recorded.
    SV::mPopUpState = ePOPUP_STATE::None;
    PopUpStateField::SetWatcher([](ePOPUP_STATE o, ePOPUP_STATE n) { seen.emplace_back(o, n); });
    SV::mPopUpState = ePOPUP_STATE::InGame;
    // Writes the value already held. It must add nothing, so the four states None, InGame, InGame,
    // Pause yield just two pairs.
    SV::mPopUpState = ePOPUP_STATE::InGame;
    SV::mPopUpState = ePOPUP_STATE::Pause;
    // The watcher is removed before the state goes back to None; otherwise that write would add a
    // third pair, from Pause to None, and later tests would keep feeding the list.
    PopUpStateField::SetWatcher(nullptr);
    SV::mPopUpState = ePOPUP_STATE::None;
    const std::vector<std::pair<ePOPUP_STATE, ePOPUP_STATE>> expected{
        {ePOPUP_STATE::None, ePOPUP_STATE::InGame}, {ePOPUP_STATE::InGame, ePOPUP_STATE::Pause}};
    // Each pair holds the old state first and the new one second, so this checks the order of the
    // arguments as well as the order of the changes.
    EXPECT_EQ(seen, expected);
}

}  // namespace
