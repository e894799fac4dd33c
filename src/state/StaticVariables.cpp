// The global state's catalogue lookups, persisted properties and progress helpers.
// Every property goes to the preference store on each access so that no screen sees stale data.
#include "state/StaticVariables.h"

#include <algorithm>

#include "engine/prefs/Prefs.h"
#include "engine/runtime/Log.h"

// Answers mission and gun questions from the fixed catalogue tables and keeps the player's
// progress in the preference store. Numeric reads pass through the `stored` helpers, with a
// default and a range, while the plain setters write what they are given. The add, raise, reach
// and mark operations read the current state, work out the new one and write it back, and a figure
// derived from another entry is written after that entry. Gun ownership is one string per kind,
// with one character per gun. The assertions here tie the tables, counts and ranges together,
// because the lookups check a number against the count and then index the table.
static_assert(sizeof(int) == 4, "stored integers and the global counters are 32-bit");
// GetLevelName checks the mission against i_TotalLevels alone and then reads entry mission - 1, so
// a shorter table would be read past its end. Adding a mission means changing the name table, the
// count and the ranges together.
static_assert(StaticVariables::_StrLevelNames.size() == StaticVariables::i_TotalLevels);
// GetVideosToUnlock relies on this in the same way: the gun number is checked against the count,
// not against the size of the table.
static_assert(StaticVariables::_iAssaultVideosToUnlock.size() ==
              StaticVariables::i_AssaultGunCount);
static_assert(StaticVariables::_iSniperVideosToUnlock.size() == StaticVariables::i_SniperGunCount);
static_assert(StaticVariables::_iRPGVideosToUnlock.size() == StaticVariables::i_RPGGunCount);
// The ranges in the header are literal numbers, so a raised count would not move them. With 56
// missions and r_Level still ending at 55, a stored mission 56 would read back as 55.
static_assert(StaticVariables::r_Level.max == StaticVariables::i_TotalLevels);
static_assert(StaticVariables::r_AssaultGun.max == StaticVariables::i_AssaultGunCount);
static_assert(StaticVariables::r_SniperGun.max == StaticVariables::i_SniperGunCount);
static_assert(StaticVariables::r_RPGGun.max == StaticVariables::i_RPGGunCount);
static_assert(StaticVariables::r_Achievements.max == StaticVariables::i_TotalAchievements);
static_assert(StaticVariables::r_LevelStars.max == StaticVariables::i_MaxStarsPerLevel);
// 55 missions at 3 stars each give 165, the largest sum RaiseLevelStars can write.
static_assert(StaticVariables::r_TotalStars.max ==
              StaticVariables::i_TotalLevels * StaticVariables::i_MaxStarsPerLevel);

namespace {

// A template because it searches both the catalogue's arrays, each with its own size, and the span
// inside a LevelSceneList.
template <class List>
bool Contains(const List& list, int level) {
    return std::find(list.begin(), list.end(), level) != list.end();
}

// Missions count from 1, so 0 and 56 both fail. This must pass before a mission number is turned
// into a table index.
bool IsValidLevel(int level) {
    return level >= 1 && level <= StaticVariables::i_TotalLevels;
}

// What the ownership functions need to know about one kind of gun. Character n - 1 of the
// ownership string stands for gun n, so the default must be exactly `count` characters long.
struct GunKind {
    std::string_view ownershipKey;
    std::string_view defaultOwnership;
    int count = 0;
};

// The first gun of every kind is owned on a fresh install.
constexpr GunKind kAssaultGuns{StaticVariables::str_AssualtGunUnlocked, "10000",
                               StaticVariables::i_AssaultGunCount};
// "100" means gun 1 is owned and guns 2 and 3 are not.
constexpr GunKind kSniperGuns{StaticVariables::str_SniperGunUnlocked, "100",
                              StaticVariables::i_SniperGunCount};
constexpr GunKind kRPGGuns{StaticVariables::str_RPGGunUnlocked, "10",
                           StaticVariables::i_RPGGunCount};

// The result points to a constant that lives for the whole run, so it may be kept. Stealth,
// TrainAssault and the two longer Sniper kinds give null, which callers must test before use.
const GunKind* FindGunKind(eLEVEL_GUN_STATE kind) {
    switch (kind) {
        case eLEVEL_GUN_STATE::Assault:
            return &kAssaultGuns;
        case eLEVEL_GUN_STATE::Sniper:
            return &kSniperGuns;
        case eLEVEL_GUN_STATE::RPG:
            return &kRPGGuns;
        default:
            return nullptr;
    }
}

}  // namespace

// ---- Enumeration names ------------------------------------------------------------------------

std::string_view ToString(ePOPUP_STATE state) {
    // There is no default label, so a compiler that checks enum switches can report an enumerator
    // added without a name. Values outside the enumeration fall through to the return at the end.
    switch (state) {
        case ePOPUP_STATE::None:
            return "None";
        case ePOPUP_STATE::Menu:
            return "Menu";
        case ePOPUP_STATE::Store:
            return "Store";
        case ePOPUP_STATE::Shop:
            return "Shop";
        case ePOPUP_STATE::Settings:
            return "Settings";
        case ePOPUP_STATE::LevelSelection:
            return "LevelSelection";
        case ePOPUP_STATE::GunSelection:
            return "GunSelection";
        case ePOPUP_STATE::InGame:
            return "InGame";
        case ePOPUP_STATE::Tutorial:
            return "Tutorial";
        case ePOPUP_STATE::Pause:
            return "Pause";
        case ePOPUP_STATE::LevelComplete:
            return "LevelComplete";
        case ePOPUP_STATE::LevelFail:
            return "LevelFail";
        case ePOPUP_STATE::Credits:
            return "Credits";
        case ePOPUP_STATE::FirstTimePopUp:
            return "FirstTimePopUp";
        case ePOPUP_STATE::GunDisabledInstruction:
            return "GunDisabledInstruction";
        case ePOPUP_STATE::HealthPurchase:
            return "HealthPurchase";
        case ePOPUP_STATE::CameraMode:
            return "CameraMode";
        case ePOPUP_STATE::CamIntro:
            return "CamIntro";
        case ePOPUP_STATE::CamFinish:
            return "CamFinish";
        case ePOPUP_STATE::Instructions:
            return "Instructions";
        case ePOPUP_STATE::DailyBonus:
            return "DailyBonus";
        case ePOPUP_STATE::RetriveGame:
            return "RetriveGame";
        case ePOPUP_STATE::FreeCash:
            return "FreeCash";
        case ePOPUP_STATE::Missions:
            return "Missions";
    }
    return "Unknown";
}

std::string_view ToString(eLEVEL_GUN_STATE state) {
    switch (state) {
        case eLEVEL_GUN_STATE::Stealth:
            return "Stealth";
        case eLEVEL_GUN_STATE::Assault:
            return "Assault";
        case eLEVEL_GUN_STATE::Sniper:
            return "Sniper";
        case eLEVEL_GUN_STATE::RPG:
            return "RPG";
        case eLEVEL_GUN_STATE::Sniper_Stratagic:
            return "Sniper_Stratagic";
        case eLEVEL_GUN_STATE::Sniper_ParticularTarget:
            return "Sniper_ParticularTarget";
        case eLEVEL_GUN_STATE::TrainAssault:
            return "TrainAssault";
    }
    return "Unknown";
}

std::string_view ToString(ePLAYER_STATE state) {
    switch (state) {
        case ePLAYER_STATE::None:
            return "None";
        case ePLAYER_STATE::Input_Ready:
            return "Input_Ready";
        case ePLAYER_STATE::Input_Stop:
            return "Input_Stop";
    }
    return "Unknown";
}

// ---- Global state -----------------------------------------------------------------------------

void StaticVariables::ResetToDefaults() {
    // This assignment goes through PopUpStateField, so a registered watcher hears of the change if
    // the state was not None already. It runs before the fields below are reset, and it stays
    // registered afterwards.
    mPopUpState = ePOPUP_STATE::None;
    mGunSelectedState = eLEVEL_GUN_STATE::Assault;
    enum_playerState = ePLAYER_STATE::None;
    sSceneToBeLoaded = str_MenuSceneName;
    IsLoadLevelSelection = false;
    IsLoadGunSelection = false;
    iLivesTakenByStart = 0;

    _iHeadShotsCount = 0;
    _iRewardsInLevel = 0;
    _iAccuracyInLevel = 0;
    _iHealthForStars = 100;
    isLFCalled = false;
    isCiviliansKilled = false;
    isPlayerDetected = false;
    str_LevelFailedReason.clear();
    isRetriveLevel = false;
    sv_levelProtect = false;

    isHalfPriceUpgrade = false;
    isHalfPricePurchase = false;
    isUnlimitedLife = false;

    sv_AimAtTarget = false;
    sv_bAimShoot = false;
    sv_breloadingGun = false;
    sv_bsniperScope = false;
    sv_CoverToFireAnimComplete = false;
    sv_iplayerType = 0;

    // These values, like the others in this function, repeat the initialisers in the header, so a
    // changed default must be changed in both places. The preference store is not touched.
    i_Assault_ClipSize = 35;
    i_Assault_BulletDamage = 10;
    i_Sniper_ClipSize = 8;
}

// ---- Catalogue --------------------------------------------------------------------------------

std::string_view StaticVariables::GetLevelName(int level) {
    // The empty view marks an unknown mission. A real name views a string literal, so it stays
    // valid for the whole run.
    if (!IsValidLevel(level)) return {};
    return _StrLevelNames[static_cast<std::size_t>(level - 1)];
}

std::string_view StaticVariables::GetLevelSceneName(int level,
                                                    std::span<const LevelSceneList> lists) {
    // The first list wins here, unlike in GetLevelIndexInScene. Mission 12 is missing from the
    // first three lists and found in the fourth, which gives "TrainDesert".
    for (const LevelSceneList& scene : lists) {
        if (Contains(scene.levels, level)) return scene.sceneName;
    }
    return str_DefaultLevelScene;
}

int StaticVariables::GetLevelIndexInScene(int level, std::span<const LevelSceneList> lists) {
    // No mission sits in two scene lists today, but the rule the layouts were numbered by is
    // "last list wins", so keep scanning rather than stop at the first hit.
    int index = 0;
    for (const LevelSceneList& scene : lists) {
        // The position in the list is the layout index, so reordering a list changes which layout
        // a mission gets. Mission 35 has index 17 in its scene, not 18, because mission 34 is in
        // the train list instead.
        const auto it = std::find(scene.levels.begin(), scene.levels.end(), level);
        if (it != scene.levels.end()) index = static_cast<int>(it - scene.levels.begin());
    }
    return index;
}

eLEVEL_GUN_STATE StaticVariables::GetLevelGunState(int level, eLEVEL_GUN_STATE current) {
    // Assault first: mission 40 is in the RPG list too and the menus must show it as assault.
    if (Contains(_iAssualtLevels, level) || Contains(_iTrainLevels, level) ||
        Contains(_iStealthLevels, level)) {
        return eLEVEL_GUN_STATE::Assault;
    }
    if (Contains(_iSniperLevels, level)) return eLEVEL_GUN_STATE::Sniper;
    if (Contains(_iRPGLevels, level)) return eLEVEL_GUN_STATE::RPG;
    if (Contains(_iBossLevels, level)) return eLEVEL_GUN_STATE::Assault;
    // The kind lists together cover missions 1 to 55, so with the present catalogue only a number
    // outside it gets here.
    return current;
}

int StaticVariables::GetLevelTheme(int level) {
    if (!IsValidLevel(level)) return 0;
    // The limits are tested in rising order, each being the first mission of the next theme: 15
    // gives theme 1, 16 fails this test and passes the next, and 36 fails both.
    if (level < _iTheme2FirstLevel) return 1;
    if (level < _iTheme3FirstLevel) return 2;
    return 3;
}

int StaticVariables::GetLevelNumberInTheme(int level) {
    switch (GetLevelTheme(level)) {
        case 1:
            return level;
        case 2:
            // The + 1 makes the first mission of a theme number 1 rather than 0: 16 gives 1 and 35
            // gives 20.
            return level - _iTheme2FirstLevel + 1;
        case 3:
            return level - _iTheme3FirstLevel + 1;
        default:
            return 0;
    }
}

// ---- Keys and persisted properties ----------------------------------------------------------

std::string StaticVariables::MakeKey(std::string_view prefix, int number) {
    // The result is the name under which progress is saved. Any change to the format, such as zero
    // padding, would leave existing entries unread.
    std::string key(prefix);
    key += std::to_string(number);
    return key;
}

// Defaults are what a fresh install reads: 10 lives, mission 1 unlocked and selected, the
// first gun of each kind owned and selected, sound on.
int StaticVariables::iHealth() {
    return stored::ReadInt(str_HealthData, 10, r_Lives);
}
bool StaticVariables::iHealth(int value) {
    // Like the other setters, this writes the value unchecked. The range is applied when reading
    // and in stored::Add, so callers that compute a total should go through AddLives or AddCoins.
    return engine::Prefs::SetInt(str_HealthData, value);
}
int StaticVariables::iSelectedLevel() {
    return stored::ReadInt(str_LevelData, 1, r_Level);
}
bool StaticVariables::iSelectedLevel(int value) {
    return engine::Prefs::SetInt(str_LevelData, value);
}
int StaticVariables::iUnlockedLevel() {
    return stored::ReadInt(str_UnlockedLevelData, 1, r_Level);
}
bool StaticVariables::iUnlockedLevel(int value) {
    return engine::Prefs::SetInt(str_UnlockedLevelData, value);
}
int StaticVariables::iTotalCoins() {
    return stored::ReadInt(str_TotalCoinsData, 0, r_Coins);
}
bool StaticVariables::iTotalCoins(int value) {
    return engine::Prefs::SetInt(str_TotalCoinsData, value);
}
int StaticVariables::iSelectedAssaultGun() {
    return stored::ReadInt(str_AssualtGunSelected, 1, r_AssaultGun);
}
bool StaticVariables::iSelectedAssaultGun(int value) {
    return engine::Prefs::SetInt(str_AssualtGunSelected, value);
}
int StaticVariables::iSelectedSniperGun() {
    return stored::ReadInt(str_SniperGunSelected, 1, r_SniperGun);
}
bool StaticVariables::iSelectedSniperGun(int value) {
    return engine::Prefs::SetInt(str_SniperGunSelected, value);
}
int StaticVariables::iSelectedRPGGun() {
    return stored::ReadInt(str_RPGGunSelected, 1, r_RPGGun);
}
bool StaticVariables::iSelectedRPGGun(int value) {
    return engine::Prefs::SetInt(str_RPGGunSelected, value);
}
std::string StaticVariables::strUnlockedAssaultGun() {
    // Returned as stored, without a check on length or characters. IsGunOwned and WithGunOwned
    // both cope with a string that is too short.
    return engine::Prefs::GetString(kAssaultGuns.ownershipKey, kAssaultGuns.defaultOwnership);
}
bool StaticVariables::strUnlockedAssaultGun(std::string_view value) {
    return engine::Prefs::SetString(kAssaultGuns.ownershipKey, value);
}
std::string StaticVariables::strUnlockedSniperGun() {
    return engine::Prefs::GetString(kSniperGuns.ownershipKey, kSniperGuns.defaultOwnership);
}
bool StaticVariables::strUnlockedSniperGun(std::string_view value) {
    return engine::Prefs::SetString(kSniperGuns.ownershipKey, value);
}
std::string StaticVariables::strUnlockedRPGGun() {
    return engine::Prefs::GetString(kRPGGuns.ownershipKey, kRPGGuns.defaultOwnership);
}
bool StaticVariables::strUnlockedRPGGun(std::string_view value) {
    return engine::Prefs::SetString(kRPGGuns.ownershipKey, value);
}
int StaticVariables::iCompletedAchievements() {
    return stored::ReadInt(str_CompletedAchievements, 0, r_Achievements);
}
bool StaticVariables::iCompletedAchievements(int value) {
    return engine::Prefs::SetInt(str_CompletedAchievements, value);
}
int StaticVariables::iSoundStatus() {
    return stored::ReadSwitch(str_SoundStatus, 1);
}
bool StaticVariables::iSoundStatus(int value) {
    return engine::Prefs::SetInt(str_SoundStatus, value);
}

bool StaticVariables::AddCoins(int amount) {
    // The inner call without an argument reads the store and the outer one writes it. True means
    // only that the write was committed: a charge larger than the balance is held at the bottom of
    // the range, so callers must check that the player can afford it first.
    return iTotalCoins(stored::Add(iTotalCoins(), amount, r_Coins));
}
bool StaticVariables::AddLives(int amount) {
    return iHealth(stored::Add(iHealth(), amount, r_Lives));
}
int StaticVariables::GetUpgradeLevel(std::string_view prefix, int gun) {
    // Prefix "AssalutGun_Clip_" and gun 2 read "AssalutGun_Clip_2". A stat that was never upgraded
    // has no entry and gives 0.
    return stored::ReadInt(MakeKey(prefix, gun), 0, r_UpgradeLevel);
}

// ---- Stars ------------------------------------------------------------------------------------

int StaticVariables::GetLevelStars(int level) {
    // The mission is not checked. RaiseLevelStars refuses numbers outside the catalogue, so it
    // never creates an entry for one, and such a number reads as the default 0.
    return stored::ReadInt(MakeKey(str_LevelStarsData, level), 0, r_LevelStars);
}

int StaticVariables::GetTotalStars() {
    return stored::ReadInt(str_TotalStarsData, 0, r_TotalStars);
}

bool StaticVariables::RaiseLevelStars(int level, int stars) {
    // Zero stars pass this check but can never beat a stored count, so they return false below
    // without an error in the log.
    if (!IsValidLevel(level) || stars < 0 || stars > i_MaxStarsPerLevel) {
        engine::LogError(
            "RaiseLevelStars: mission {} with {} stars is out of range; nothing stored", level,
            stars);
        return false;
    }
    // A best count never falls. With 2 stored, 3 goes on to be written, while 2 or 1 leaves the
    // store untouched.
    if (stars <= GetLevelStars(level)) return false;
    // The count must be written before the sum below, which reads it back from the store. If this
    // write fails, the old total still matches the old counts.
    if (!engine::Prefs::SetInt(MakeKey(str_LevelStarsData, level), stars)) return false;
    // Summed afresh rather than adjusted by the difference, so a total that was ever wrong
    // heals itself at the next new best.
    int total = 0;
    for (int l = 1; l <= i_TotalLevels; ++l) total += GetLevelStars(l);
    // The result is not passed on, because the mission's own count has risen and been stored by
    // now, and that is what the caller is told.
    engine::Prefs::SetInt(str_TotalStarsData, total);
    return true;
}

// ---- Achievements -----------------------------------------------------------------------------

bool StaticVariables::ReachAchievement(int number) {
    if (number < 1 || number > i_TotalAchievements) {
        engine::LogError("ReachAchievement: there is no achievement {}", number);
        return false;
    }
    const std::string key = MakeKey(str_AchievementStatus, number);
    // The entry has three states: absent is not reached, 1 is reached, 0 is claimed. Testing for
    // the key rather than its value keeps a claimed achievement from being counted a second time.
    if (engine::Prefs::HasKey(key)) return false;
    if (!engine::Prefs::SetInt(key, 1)) return false;
    // Counted only after the state is stored, so a failed write above leaves the counter alone and
    // a later call can try again. Claiming does not lower this count.
    iCompletedAchievements(stored::Add(iCompletedAchievements(), 1, r_Achievements));
    return true;
}

bool StaticVariables::ClaimAchievement(int number) {
    if (number < 1 || number > i_TotalAchievements) {
        engine::LogError("ClaimAchievement: there is no achievement {}", number);
        return false;
    }
    const std::string key = MakeKey(str_AchievementStatus, number);
    if (!engine::Prefs::HasKey(key) || engine::Prefs::GetInt(key, 0) != 1) return false;
    // Writes 0 instead of removing the key, since a missing key would let ReachAchievement count
    // it again and open a second claim. Pay the reward only after this returns true.
    return engine::Prefs::SetInt(key, 0);
}

// ---- Guns -------------------------------------------------------------------------------------

int StaticVariables::GetGunCount(eLEVEL_GUN_STATE kind) {
    const GunKind* guns = FindGunKind(kind);
    return guns ? guns->count : 0;
}

std::optional<int> StaticVariables::GetVideosToUnlock(eLEVEL_GUN_STATE kind, int gunNumber) {
    // Kinds without guns have a count of 0, so every gun number is refused here before the table
    // is indexed.
    if (gunNumber < 1 || gunNumber > GetGunCount(kind)) return std::nullopt;
    const auto index = static_cast<std::size_t>(gunNumber - 1);
    switch (kind) {
        case eLEVEL_GUN_STATE::Assault:
            return _iAssaultVideosToUnlock[index];
        case eLEVEL_GUN_STATE::Sniper:
            return _iSniperVideosToUnlock[index];
        case eLEVEL_GUN_STATE::RPG:
            return _iRPGVideosToUnlock[index];
        default:
            return std::nullopt;
    }
}

std::optional<std::string> StaticVariables::WithGunOwned(std::string_view ownership, int gunNumber,
                                                         int gunCount) {
    // This comes before the subtraction below, where gun 0 would turn into a huge unsigned index.
    if (gunNumber < 1 || gunNumber > gunCount) return std::nullopt;
    std::string result(ownership);
    // Only a damaged store is this short; treating the missing guns as not owned loses
    // nothing the player had.
    if (result.size() < static_cast<std::size_t>(gunCount)) {
        result.resize(static_cast<std::size_t>(gunCount), '0');
    }
    result[static_cast<std::size_t>(gunNumber - 1)] = '1';
    return result;
}

bool StaticVariables::IsGunOwned(eLEVEL_GUN_STATE kind, int gunNumber) {
    const GunKind* guns = FindGunKind(kind);
    if (!guns || gunNumber < 1 || gunNumber > guns->count) return false;
    const std::string ownership =
        engine::Prefs::GetString(guns->ownershipKey, guns->defaultOwnership);
    const auto index = static_cast<std::size_t>(gunNumber - 1);
    // A string too short to reach this gun means not owned, and nothing is repaired in the store.
    // Any character other than '1' also counts as not owned.
    return index < ownership.size() && ownership[index] == '1';
}

bool StaticVariables::MarkGunOwned(eLEVEL_GUN_STATE kind, int gunNumber) {
    const GunKind* guns = FindGunKind(kind);
    if (!guns) {
        engine::LogError("MarkGunOwned: {} missions carry no gun of their own", ToString(kind));
        return false;
    }
    // The default matters on the first purchase, when no entry exists yet: sniper gun 3 turns
    // "100" into "101", so gun 1 stays owned.
    const std::string current =
        engine::Prefs::GetString(guns->ownershipKey, guns->defaultOwnership);
    const std::optional<std::string> updated = WithGunOwned(current, gunNumber, guns->count);
    if (!updated) {
        engine::LogError("MarkGunOwned: {} gun {} does not exist (1 to {})", ToString(kind),
                         gunNumber, guns->count);
        return false;
    }
    // Marking a gun that is already owned writes the same string again and still returns the
    // result of the write, so true does not mean the gun is new.
    return engine::Prefs::SetString(guns->ownershipKey, *updated);
}
