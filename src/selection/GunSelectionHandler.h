// The gun selection and upgrade page shown before every mission: the guns of the mission's
// kind, the chosen gun's name and stats, its price (coins or videos) when not owned, or one
// upgrade row per stat when owned. It also writes the selected guns' clip sizes and bullet
// damage into the global state, where the weapon reads them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/Component.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "selection/GunDetails_UI.h"
#include "state/StaticVariables.h"

class GunSelectionHandler : public engine::Component {
    HC_COMPONENT(GunSelectionHandler, engine::Component)
public:
    using TextRef = engine::Handle<engine::ui::Text>;
    using ObjectRef = engine::Handle<engine::GameObject>;

    // Set when the first page wakes (or is enabled); never cleared.
    static inline engine::Handle<GunSelectionHandler> Instance;

    // ---- designer data: the guns ---------------------------------------------------------------
    // Lists the scene leaves empty are read from str_GunDataFile when the page first wakes (or
    // when a GunDataLoader asks); a list the scene fills is kept as it is.
    std::vector<GunDetails_UI> AssaultGunDetails;
    std::vector<Sniper_GunDetails_UI> SniperGunDetails;
    std::vector<RPG_GunDetails_UI> RPGGunDetails;
    // The gun table, under the content folder: a relative name that stays inside it.
    std::string str_GunDataFile = "data/guns.json";

    // ---- scene references ------------------------------------------------------------------
    // The 3D models on the page, one per gun, and the parents that move when the gun changes.
    std::vector<ObjectRef> AssaultGuns, SniperGuns, RPGGuns;
    ObjectRef AssaultGunParent, SniperGunParent, RPGGunParent;
    // The images of the gun buttons ("Gun1".., "SGun1".., "RGun1"..), one per gun.
    std::vector<engine::Handle<engine::ui::Image>> AssaultGunButtons, SniperGunButtons,
        RPGGunButtons;
    // The button rows of each kind.
    ObjectRef obj_AssaultGunsUI, obj_SniperGunsUI, obj_RPGGunsUI;
    // The panel of an unowned gun (price, videos) and of an owned one (upgrade rows).
    ObjectRef obj_Locked, obj_UnLocked;
    ObjectRef obj_UnLocked_Assault, obj_UnLocked_Sniper, obj_UnLocked_RPG;

    TextRef txt_GunName;
    TextRef txt_ClipSize, txt_Accuracy, txt_BulletDamage, txt_ReloadTime;
    TextRef txt_ClipSize_Details, txt_Accuracy_Details, txt_BulletDamage_Details,
        txt_ReloadTime_Details;

    // The upgrade rows: the next level's gain, its price and the "complete" mark. The parent of
    // each "complete" text is the row's upgrade button.
    TextRef txt_ClipSizeUpgradeVal, txt_AccuracyUpgradeVal, txt_BulletDamageUpgradeVal,
        txt_ReloadTimeUpgradeVal;
    TextRef txt_ClipSizeUpgradeCost, txt_AccuracyUpgradeCost, txt_BulletDamageUpgradeCost,
        txt_ReloadTimeUpgradeCost;
    TextRef txt_ClipSizeUpgradeComplete, txt_AccuracyUpgradeComplete,
        txt_BulletDamageUpgradeComplete, txt_ReloadTimeUpgradeComplete;
    TextRef txt_ClipSizeUpgradeVal_Sniper, txt_AccuracyUpgradeVal_Sniper,
        txt_SilencerUpgradeVal_Sniper, txt_ReloadTimeUpgradeVal_Sniper;
    TextRef txt_ClipSizeUpgradeCost_Sniper, txt_AccuracyUpgradeCost_Sniper,
        txt_SilencerUpgradeCost_Sniper, txt_ReloadTimeUpgradeCost_Sniper;
    TextRef txt_ClipSizeUpgradeComplete_Sniper, txt_AccuracyUpgradeComplete_Sniper,
        txt_SilencerUpgradeComplete_Sniper, txt_ReloadTimeUpgradeComplete_Sniper;
    TextRef txt_ReloadTimeUpgradeVal_RPG, txt_ReloadTimeUpgradeCost_RPG,
        txt_ReloadTimeUpgradeComplete_RPG;

    TextRef txt_GunCost;          // price of an unowned gun
    TextRef txt_WatchVideoCount;  // videos still needed for it

    ObjectRef obj_BottomBar;
    float _bottomBarPosY = 0.0f;  // [Units: reference units] the bar's rest y, taken on wake

    // The pop-up that explains why guns of other kinds cannot be chosen, and its text.
    ObjectRef obj_GunIns;
    TextRef Text_GunIns;

    // ---- state ---------------------------------------------------------------------------
    // The prices on offer now, in coins; 0 when nothing is offered.
    std::int32_t iCostClip = 0, iCostAccuracy = 0, iCostDamage = 0, iCostReloadTime = 0,
                 iCostOfGun = 0;
    // The model shown per kind (1-based).
    std::int32_t enabledAssaultGun = 1, enabledSniperGun = 1, enabledRPGGun = 1;

    // ---- the feel of the page ---------------------------------------------------------------
    static constexpr float kBarRise = 100.0f;
    static constexpr float kGunDropY = -50.0f;
    // The gun-change routine's name (one runs at a time).
    static constexpr std::string_view kChangeGunRoutineName = "ChangeGun";

    static constexpr std::string_view kAssaultInstruction =
        "Selected Mission is based on Assault Gun, \nso user cannot able to select other guns.";
    static constexpr std::string_view kSniperInstruction =
        "Selected Mission is based on Sniper Gun, \nso user cannot able to select other guns.";
    static constexpr std::string_view kRPGInstruction =
        "Selected Mission is based on RPG Gun, \nso user cannot able to select other guns.";
    // The explanation for mission `level`: assault, train, stealth and boss missions give the
    // assault text, then sniper, then RPG; a mission in no list gives an empty text.
    static std::string_view InstructionFor(int level);
    // A price as offered: halved (rounding down) while the daily bonus's half-price flag is on.
    static std::int32_t OfferedPrice(std::int32_t price, bool halfPrice);

    // The gun table's records of every kind (content/data/guns.json).
    struct GunRecords {
        std::vector<GunDetails_UI> assault;
        std::vector<Sniper_GunDetails_UI> sniper;
        std::vector<RPG_GunDetails_UI> rpg;
    };
    // Reads a gun table `name` under the content folder: {"AssaultGunDetails": [5 records],
    // "SniperGunDetails": [3], "RPGGunDetails": [2]} in the field form of the records (a
    // "comment" and "format": 1 may stand beside them). A name that could leave the folder
    // (absolute, "..", "\\", ":") is refused before any file is touched. On any problem returns
    // nullopt and puts a message naming the file and the JSON path in `error`.
    static std::optional<GunRecords> ReadGunRecords(std::string_view name, std::string* error);
    // The same from a text (tests); `fileName` only names it in messages.
    static std::optional<GunRecords> ParseGunRecords(std::string_view text,
                                                     std::string_view fileName,
                                                     std::string* error);

    void Awake() override;
    void OnEnable() override;

    // ---- operations callable by name -------------------------------------------------------
    // The page's buttons ("Gun1".."Gun5", "SGun1".."SGun3", "RGun1", "RGun2", "Clip",
    // "Accuracy", "Damage", "ReloadTime", "Buy", "WatchVideo", "DisabledGun", and "Close" of
    // the explanation pop-up).
    void OnButtonClick(std::string name);
    // A rewarded video shown for the selected gun was watched to the end (the ad manager).
    void OnWatchVideoSuccess();
    // Marks the selected gun of the current kind owned and refreshes.
    void OnBuySuccess();
    // Refreshes the whole page from the stored progress and writes the global gun stats.
    void SetSelectedGunDetails();
    // Fills the record lists the scene left empty from str_GunDataFile, once. A table that
    // cannot be read is logged once and taken whole or not at all: the lists stay empty, and
    // the page shows the record defaults, as for any gun without a record.
    void LoadGunRecords();
    // Started by the menu controller; the entry ends in `GunSelection`. The exit ignores its
    // delay and ends with the page deactivated.
    engine::Routine OnEntryAnimation(float delay);
    engine::Routine OnExitAnimation(float delay);

private:
    bool gunRecordsAsked_ = false;  // LoadGunRecords ran

    // The gun kind whose page is shown: Stealth shows the assault guns; kinds without guns of
    // their own show nothing.
    static std::optional<eLEVEL_GUN_STATE> PageKind();
    // The stored selection of the kind, 1..count (a damaged store's number is put back to 1).
    static int SelectedGun(eLEVEL_GUN_STATE kind);
    static void StoreSelectedGun(eLEVEL_GUN_STATE kind, int gun);
    std::int32_t& ShownGun(eLEVEL_GUN_STATE kind);

    void ShowKindRows();
    void SelectGun(eLEVEL_GUN_STATE kind, int gun);
    void BuyUpgrade(std::string_view stat);
    void BuyGun();
    void WatchVideo();
    void ShowGunInstruction();
    void CloseGunInstruction();
    // Presses "Shop" on the menu controller: the player is short of coins.
    static void OpenShop();

    // Refresh facets (GunSelectionHandler_Refresh.cpp).
    void ShowStatLabels(eLEVEL_GUN_STATE kind);
    void ShowModel(eLEVEL_GUN_STATE kind, int gun);
    void ShowOnlyModel(eLEVEL_GUN_STATE kind, int gun);
    void HighlightButton(eLEVEL_GUN_STATE kind, int gun);
    void ShowAssaultStats(const GunDetails_UI& d, int gun);
    void ShowSniperStats(const Sniper_GunDetails_UI& d, int gun);
    void ShowRPGStats(const RPG_GunDetails_UI& d, int gun);
    // Returns false when the gun is not owned (the price panel is shown).
    bool ShowOwnership(eLEVEL_GUN_STATE kind, int gun, std::int32_t price);
    struct Row {
        const TextRef& val;
        const TextRef& cost;
        const TextRef& complete;
    };
    static void ShowLevel(const Row& row, int level, int levels);
    // Shows a stat's upgrade row at `level`; returns the price on offer (0 at the last level).
    // `gainText` turns the next level's gain into its text.
    template <class V, class F>
    std::int32_t ShowRow(const Row& row, const std::vector<V>& values,
                         const std::vector<std::int32_t>& costs, int level, F gainText);
    std::vector<ObjectRef>* Models(eLEVEL_GUN_STATE kind);
    ObjectRef* ModelParent(eLEVEL_GUN_STATE kind);

    engine::Routine ChangeGunRoutine(eLEVEL_GUN_STATE kind, int gun);
};
