// The game's global state: screen state, scene hand-over, mission counters, the mission
// catalogue, the persisted progress (read and written through the preference store) and economy.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "state/StoredNumbers.h"

// Screen state: the one gate between screens and gameplay. Components compare and assign
// these numbers, so they are fixed.
enum class ePOPUP_STATE : std::int32_t {
    None = 0,
    Menu = 1,
    Store = 2,
    Shop = 3,
    Settings = 4,
    LevelSelection = 5,
    GunSelection = 6,
    InGame = 7,
    Tutorial = 8,
    Pause = 9,
    LevelComplete = 10,
    LevelFail = 11,
    Credits = 12,
    FirstTimePopUp = 13,
    GunDisabledInstruction = 14,
    HealthPurchase = 15,
    CameraMode = 16,
    CamIntro = 17,
    CamFinish = 18,
    Instructions = 19,
    DailyBonus = 20,
    RetriveGame = 21,
    FreeCash = 22,
    Missions = 23,
};

// Gameplay kind of a mission and of the gun the player carries. The global selection only
// ever holds Stealth to RPG; a mission layout may also declare TrainAssault.
enum class eLEVEL_GUN_STATE : std::int32_t {
    Stealth = 0,
    Assault = 1,
    Sniper = 2,
    RPG = 3,
    Sniper_Stratagic = 4,
    Sniper_ParticularTarget = 5,
    TrainAssault = 6,
};

// Whether the player may aim and fire now.
enum class ePLAYER_STATE : std::int32_t {
    None = 0,         // before any rig has started
    Input_Ready = 1,  // may aim and fire
    Input_Stop = 2,   // moving, reloading or otherwise not ready
};

// Names as written in the code, for the event log. A value outside the enumeration (a bad
// cast or corrupt data) gives "Unknown".
std::string_view ToString(ePOPUP_STATE state);
std::string_view ToString(eLEVEL_GUN_STATE state);
std::string_view ToString(ePLAYER_STATE state);

// The screen state's storage: reads and compares like the enumeration itself, and tells a
// watcher of every change (old, new) the moment it is assigned, so the event log sees each
// change even when several happen in one frame. Assigning the value it already has is no change.
class PopUpStateField {
public:
    using Watcher = void (*)(ePOPUP_STATE oldState, ePOPUP_STATE newState);
    constexpr PopUpStateField(ePOPUP_STATE v) : value_(v) {}   // NOLINT: stands in for the enum
    constexpr operator ePOPUP_STATE() const { return value_; }  // NOLINT
    PopUpStateField(const PopUpStateField&) = default;
    PopUpStateField& operator=(ePOPUP_STATE v) {
        const ePOPUP_STATE old = value_;
        value_ = v;
        if (old != v && watcher_) watcher_(old, v);
        return *this;
    }
    PopUpStateField& operator=(const PopUpStateField& other) { return *this = other.value_; }
    static void SetWatcher(Watcher w) { watcher_ = w; }

private:
    ePOPUP_STATE value_;
    static inline Watcher watcher_ = nullptr;
};

// One of the six mission scenes with the missions it holds; a mission's index in `levels`
// is the index of its layout inside the scene.
struct LevelSceneList {
    std::string_view sceneName;
    std::span<const int> levels;
};

// Never instantiated: every field is static, initialised once per process run, and outlives
// every scene change. Persisted properties are function pairs named after the property:
// `iHealth()` reads the store, `iHealth(v)` writes it at once; nothing is cached.
struct StaticVariables {
    StaticVariables() = delete;

    // ---- Screen and flow state ------------------------------------------------------------
    static inline PopUpStateField mPopUpState = ePOPUP_STATE::None;
    // Whether a mission is being played: no page or pop-up stands over it.
    static bool InGame() { return mPopUpState == ePOPUP_STATE::InGame; }
    static inline eLEVEL_GUN_STATE mGunSelectedState = eLEVEL_GUN_STATE::Assault;
    static inline ePLAYER_STATE enum_playerState = ePLAYER_STATE::None;
    static inline std::string sSceneToBeLoaded = "MenuScene";
    static inline bool IsLoadLevelSelection = false;
    static inline bool IsLoadGunSelection = false;
    // Lives the last mission start took (0 when it took none): a mission that then turns out
    // unable to start gives them back.
    static inline int iLivesTakenByStart = 0;

    // ---- Counters and flags of the mission being played -----------------------------------
    static inline int _iHeadShotsCount = 0;
    static inline int _iRewardsInLevel = 0;
    static inline int _iAccuracyInLevel = 0;   // whole percent
    static inline int _iHealthForStars = 100;  // whole percent
    static inline bool isLFCalled = false;
    static inline bool isCiviliansKilled = false;
    static inline bool isPlayerDetected = false;
    static inline std::string str_LevelFailedReason;
    static inline bool isRetriveLevel = false;
    static inline bool sv_levelProtect = false;

    // ---- Daily-bonus effects (not persisted) -----------------------------------------------
    static inline bool isHalfPriceUpgrade = false;
    static inline bool isHalfPricePurchase = false;
    static inline bool isUnlimitedLife = false;

    // ---- Player-rig flags --------------------------------------------------------------------
    static inline bool sv_AimAtTarget = false;
    static inline bool sv_bAimShoot = false;
    static inline bool sv_breloadingGun = false;
    static inline bool sv_bsniperScope = false;
    static inline bool sv_CoverToFireAnimComplete = false;
    static inline int sv_iplayerType = 0;

    // ---- Stats of the selected guns: the gun selection page recomputes them ----------------
    static inline int i_Assault_ClipSize = 35;
    static inline int i_Assault_BulletDamage = 10;
    static inline int i_Sniper_ClipSize = 8;

    // Puts every field above back to its initial value. Tests only: the game never resets the
    // holder, it lives for the whole process run.
    static void ResetToDefaults();

    // ---- Scene names used by the flow ------------------------------------------------------
    static constexpr std::string_view str_MenuSceneName = "MenuScene";
    static constexpr std::string_view str_LoadingSceneName = "LoadingScene";

    // ---- Mission catalogue -------------------------------------------------------------------
    static constexpr int i_TotalLevels = 55;
    static constexpr int i_StarsToUnlockTheme2 = 28;
    static constexpr int i_StarsToUnlockTheme3 = 75;
    static constexpr int i_MaxStarsPerLevel = 3;
    // First mission of themes 2 and 3; theme 1 starts at mission 1.
    static constexpr int _iTheme2FirstLevel = 16;
    static constexpr int _iTheme3FirstLevel = 36;

    // Index = mission number - 1.
    static constexpr std::array<std::string_view, 55> _StrLevelNames = {
        "Assault Journey",         // 1
        "The Hit-Man",             // 2
        "Shanty Streets",          // 3
        "Bomb Stopper",            // 4
        "Tit For Tat",             // 5
        "Real Savior",             // 6
        "The Heavy Hands",         // 7
        "The Chase Starts",        // 8
        "Restless Guns",           // 9
        "Data For Sure",           // 10
        "Bodies Everywhere",       // 11
        "Towards The Pain",        // 12
        "The Height Attack",       // 13
        "Stop Them All",           // 14
        "Iron Mammoth",            // 15
        "Towards Sand Storm",      // 16
        "Welcome to Arab",         // 17
        "Height Of Trust",         // 18
        "Sweat Along Blood",       // 19
        "Boom Boom",               // 20
        "Noise For Peace",         // 21
        "So Far To Go",            // 22
        "Unity Helps Always",      // 23
        "Killing For Living",      // 24
        "Blood Alert",             // 25
        "Calm After Storm",        // 26
        "Big Bang",                // 27
        "Being Undetected",        // 28
        "More Targets",            // 29
        "Say No To Die",           // 30
        "The Red Sand",            // 31
        "Mammoth Vs You",          // 32
        "Choose To Live",          // 33
        "Goliath Calls",           // 34
        "Prepare Yourself",        // 35
        "Towards the Dock",        // 36
        "King's Strategy",         // 37
        "Believe In Guns",         // 38
        "Take It Away",            // 39
        "No Mercy",                // 40
        "Ready To Rage",           // 41
        "Keep Triggering",         // 42
        "No Way Out",              // 43
        "Hard To Loose",           // 44
        "Oh! Sniper Boy",          // 45
        "Hide and Stealth",        // 46
        "RPG Is The Answer",       // 47
        "High Five With Bullets",  // 48
        "Last Move",               // 49
        "The Prototypes",          // 50
        "For The Nation",          // 51
        "End Begins",              // 52
        "Here Comes Pain",         // 53
        "Final Chase",             // 54
        "Journey Continues",       // 55
    };

    // Missions by scene, in layout order.
    static constexpr std::array _iTheme1Scene1 = {1, 2, 3, 6, 7, 9, 10};
    static constexpr std::array _iTheme1Scene2 = {4, 5, 11, 15};
    static constexpr std::array _iTheme1Scene3 = {13, 14};
    static constexpr std::array _iTrain = {8, 12, 16, 34, 36, 54, 55};
    static constexpr std::array _iTheme2Scene1 = {17, 18, 19, 20, 21, 22, 23, 24, 25,
                                                  26, 27, 28, 29, 30, 31, 32, 33, 35};
    static constexpr std::array _iTheme3Scene1 = {37, 38, 39, 40, 41, 42, 43, 44, 45,
                                                  46, 47, 48, 49, 50, 51, 52, 53};

    // The scene lists in lookup order; a mission in none of them plays in the first scene.
    static constexpr std::array<LevelSceneList, 6> _SceneLists = {{
        {"Slum city_Baking", _iTheme1Scene1},
        {"SlumCityWarehouse_baking", _iTheme1Scene2},
        {"Slum city Sniper_Baking", _iTheme1Scene3},
        {"TrainDesert", _iTrain},
        {"ArabicCity", _iTheme2Scene1},
        {"DockTheme_Baking", _iTheme3Scene1},
    }};
    static constexpr std::string_view str_DefaultLevelScene = "Slum city_Baking";

    // Missions by gameplay kind. 40 is in both the assault and the RPG list.
    static constexpr std::array _iAssualtLevels = {1,  3,  5,  9,  11, 19, 21, 22, 25, 26,
                                                   30, 31, 38, 40, 41, 44, 48, 49, 51, 53};
    static constexpr std::array _iSniperLevels = {2, 6, 13, 18, 24, 29, 33, 37, 45, 52};
    static constexpr std::array _iBossLevels = {15, 32, 35, 42, 50};
    static constexpr std::array _iRPGLevels = {7, 14, 20, 23, 27, 40, 43, 47};
    static constexpr std::array _iStealthLevels = {4, 10, 17, 28, 39, 46};
    static constexpr std::array _iTrainLevels = {8, 12, 16, 34, 36, 54, 55};

    // Name of a mission; empty outside 1..i_TotalLevels.
    static std::string_view GetLevelName(int level);
    // The scene that holds a mission: the first scene list containing it, else
    // str_DefaultLevelScene. `lists` is there for tests; the game uses the catalogue's.
    static std::string_view GetLevelSceneName(int level,
                                              std::span<const LevelSceneList> lists = _SceneLists);
    // Index of the mission's layout inside its scene. Every scene list is tested and the last
    // one containing the mission wins; a mission in no list gives 0.
    static int GetLevelIndexInScene(int level, std::span<const LevelSceneList> lists = _SceneLists);
    // The kind the menus give a mission: assault, train and stealth missions and bosses are
    // Assault, then Sniper, then RPG. A mission in no list keeps `current`.
    static eLEVEL_GUN_STATE GetLevelGunState(int level, eLEVEL_GUN_STATE current);
    // Theme 1 (missions 1-15), 2 (16-35) or 3 (36-55); 0 outside 1..i_TotalLevels.
    static int GetLevelTheme(int level);
    // Number of the mission inside its theme as the selection page shows it (1-15, 1-20,
    // 1-20); 0 outside 1..i_TotalLevels.
    static int GetLevelNumberInTheme(int level);

    // ---- Preference keys -------------------------------------------------------------------
    static constexpr std::string_view str_HealthData = "Health_VoskGame";
    static constexpr std::string_view str_LevelData = "CurrentLevel_VoskGame";
    static constexpr std::string_view str_UnlockedLevelData = "UnlockedLevel_VoskGame";
    static constexpr std::string_view str_TotalCoinsData = "TotalCoins_VoskGame";
    static constexpr std::string_view str_AssualtGunSelected = "SelectedAssault_Vosk";
    static constexpr std::string_view str_SniperGunSelected = "SelectedSniper_Vosk";
    static constexpr std::string_view str_RPGGunSelected = "SelectedRPG_Vosk";
    static constexpr std::string_view str_AssualtGunUnlocked = "UnlockedGun_Assault_Vosk";
    static constexpr std::string_view str_SniperGunUnlocked = "UnlockedGun_Sniper_Vosk";
    static constexpr std::string_view str_RPGGunUnlocked = "UnlockedGun_RPG_Vosk";
    static constexpr std::string_view str_CompletedAchievements = "CompletedAchievements";
    static constexpr std::string_view str_SoundStatus = "SoundStatus_VoskGame";
    // Prefixes: append the decimal mission, gun or achievement number (see MakeKey).
    static constexpr std::string_view str_LevelStarsData = "LevelStars_VoskGame_";
    static constexpr std::string_view str_TotalStarsData = "TotalStars_VoskGame";
    static constexpr std::string_view str_WatchVideoToUnlock = "UnlockGunWithVideo_";
    static constexpr std::string_view assault_Upgrade_Clip = "AssalutGun_Clip_";
    static constexpr std::string_view assault_Upgrade_Accuracy = "AssalutGun_Accuracy_";
    static constexpr std::string_view assault_Upgrade_Reloadtime = "AssalutGun_ReloadTime_";
    static constexpr std::string_view assault_Upgrade_DamageVal = "AssalutGun_DamageVal_";
    static constexpr std::string_view sniper_Upgrade_Clip = "SniperGun_Clip_";
    static constexpr std::string_view sniper_Upgrade_Accuracy = "SniperGun_Accuracy_";
    static constexpr std::string_view sniper_Upgrade_Reloadtime = "SniperGun_ReloadTime_";
    static constexpr std::string_view sniper_Upgrade_Silencer = "SniperGun_Silencer_";
    static constexpr std::string_view RPG_Upgrade_Reloadtime = "RPGGun_ReloadTime_";
    static constexpr std::string_view FreeCash_Follow = "FreeCash_Follow";
    static constexpr std::string_view FreeCash_Like = "FreeCash_Like";
    static constexpr std::string_view FreeCash_Insta = "FreeCash_Insta";
    static constexpr std::string_view FreeCash_Subscribe = "FreeCash_Subscribe";
    static constexpr std::string_view str_AchievementStatus = "VK_Achievements_";

    // A per-mission, per-gun or per-achievement key: the prefix followed by the number in
    // plain decimal ("LevelStars_VoskGame_" and 12 give "LevelStars_VoskGame_12").
    static std::string MakeKey(std::string_view prefix, int number);

    // ---- Persisted properties: get reads the store, set writes it at once -------------------
    // A get goes through stored::ReadInt with the property's range below: a value the game
    // never writes (a damaged store) reads as the nearest one it does, warned about once.
    // A set returns false when the store could not commit the write (already logged).
    static int iHealth();
    static bool iHealth(int value);
    static int iSelectedLevel();
    static bool iSelectedLevel(int value);
    static int iUnlockedLevel();
    static bool iUnlockedLevel(int value);
    static int iTotalCoins();
    static bool iTotalCoins(int value);
    static int iSelectedAssaultGun();
    static bool iSelectedAssaultGun(int value);
    static int iSelectedSniperGun();
    static bool iSelectedSniperGun(int value);
    static int iSelectedRPGGun();
    static bool iSelectedRPGGun(int value);
    static std::string strUnlockedAssaultGun();
    static bool strUnlockedAssaultGun(std::string_view value);
    static std::string strUnlockedSniperGun();
    static bool strUnlockedSniperGun(std::string_view value);
    static std::string strUnlockedRPGGun();
    static bool strUnlockedRPGGun(std::string_view value);
    static int iCompletedAchievements();
    static bool iCompletedAchievements(int value);
    static int iSoundStatus();  // 1 on, 0 off; any other stored number reads as off
    static bool iSoundStatus(int value);

    // What the game can write under each numeric property: lives and coins from none up
    // (bonuses may take lives past 10), missions 1 to 55, guns 1 to their count.
    static constexpr StoredRange r_Lives = stored::kCount;
    static constexpr StoredRange r_Coins = stored::kCount;
    static constexpr StoredRange r_Level{1, 55};
    // A selected gun out of range reads as gun 1, the one always owned.
    static constexpr StoredRange r_AssaultGun{1, 5, true};
    static constexpr StoredRange r_SniperGun{1, 3, true};
    static constexpr StoredRange r_RPGGun{1, 2, true};
    static constexpr StoredRange r_Achievements{0, 25};
    static constexpr StoredRange r_LevelStars{0, 3};
    static constexpr StoredRange r_TotalStars{0, 165};
    // Upgrade levels of a gun's stat: the gun tables sell at most three per stat.
    static constexpr int i_MaxUpgradeLevel = 3;
    static constexpr StoredRange r_UpgradeLevel{0, i_MaxUpgradeLevel};

    // Pays (or, negative, takes) coins or lives: the stored total plus `amount`, held to the
    // range above, so a reward on a large total never wraps it round to a negative one.
    // False when the store could not commit the write.
    static bool AddCoins(int amount);
    static bool AddLives(int amount);
    // The stored upgrade level of gun `gun` for the stat whose key starts with `prefix`
    // ("AssalutGun_ReloadTime_"), 0 to i_MaxUpgradeLevel.
    static int GetUpgradeLevel(std::string_view prefix, int gun);

    // ---- Stars -------------------------------------------------------------------------------
    // Best star count of a mission (0 to 3) and the stored total.
    static int GetLevelStars(int level);
    static int GetTotalStars();
    // Raises a mission's best count: writes only when `stars` is greater than the stored
    // count, then rewrites the total as the sum over missions 1..i_TotalLevels. Returns true
    // when the count rose. A mission outside 1..i_TotalLevels or stars outside 0..3 is a
    // caller's mistake: logged, nothing written.
    static bool RaiseLevelStars(int level, int stars);

    // ---- Achievements --------------------------------------------------------------------
    static constexpr int i_TotalAchievements = 25;
    // Marks achievement 1..25 reached (state 1) and counts it in "CompletedAchievements", but
    // only the first time: returns false when it was already reached or claimed.
    static bool ReachAchievement(int number);
    // Marks a reached achievement claimed (state 0). Returns false, writing nothing, unless
    // it is reached and not yet claimed, so a reward is never paid twice or unearned.
    static bool ClaimAchievement(int number);

    // ---- Guns ------------------------------------------------------------------------------
    static constexpr int i_AssaultGunCount = 5;
    static constexpr int i_SniperGunCount = 3;
    static constexpr int i_RPGGunCount = 2;
    // Videos to watch to unlock gun n (index n - 1); the first gun of each kind is owned from
    // the start. "UnlockGunWithVideo_" + n is one counter per gun number for all kinds.
    static constexpr std::array _iAssaultVideosToUnlock = {0, 3, 5, 7, 10};
    static constexpr std::array _iSniperVideosToUnlock = {0, 4, 8};
    static constexpr std::array _iRPGVideosToUnlock = {0, 5};

    // Guns of a kind: 5 Assault, 3 Sniper, 2 RPG; 0 for kinds that carry no gun of their own.
    static int GetGunCount(eLEVEL_GUN_STATE kind);
    // Videos needed for gun `gunNumber` (1-based) of `kind`; nullopt when there is no such gun.
    static std::optional<int> GetVideosToUnlock(eLEVEL_GUN_STATE kind, int gunNumber);
    // The ownership string with gun `gunNumber` marked "1". A string shorter than `gunCount`
    // (a damaged store) is first padded with "0" to `gunCount` characters. Returns nullopt
    // for a gun number outside 1..gunCount.
    static std::optional<std::string> WithGunOwned(std::string_view ownership, int gunNumber,
                                                   int gunCount);
    // Whether position gunNumber - 1 of the kind's stored ownership string is "1".
    static bool IsGunOwned(eLEVEL_GUN_STATE kind, int gunNumber);
    // Marks gun `gunNumber` of `kind` owned and writes the kind's whole string back. Returns
    // false, writing nothing, for a kind without guns or a gun number outside its range.
    static bool MarkGunOwned(eLEVEL_GUN_STATE kind, int gunNumber);

    // ---- Economy -------------------------------------------------------------------------------
    static constexpr int _iBuy1LivesCost = 5500;
    static constexpr int _iBuy5LivesCost = 25000;
    static constexpr int _iBuy10LivesCost = 45000;
    static constexpr int _iWatchVideoCoin = 1000;
};
