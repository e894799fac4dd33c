// The gun page's buttons, purchases and animations. Every purchase is written to the store
// the moment it is made; the page then redraws itself from the store (the refresh facet is
// GunSelectionHandler_Refresh.cpp), so what is shown is always what is stored.
#include "selection/GunSelectionHandler.h"

#include <algorithm>
#include <array>

#include "audio/SoundsHandler.h"
#include "engine/prefs/Prefs.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Transform.h"
#include "engine/runtime/Tween.h"
#include "meta/MenuSeams.h"
#include "meta/AchievmentsHandler.h"
#include "mission/InLevelAds.h"
#include "mission/ScreenSteps.h"

using SV = StaticVariables;
using GSH = GunSelectionHandler;

// The quoted names are the keys the type registry files these members under, so a string has to go
// on matching whatever looks it up, even when the C++ member beside it is renamed.
HC_DEFINE_COMPONENT(GunSelectionHandler) {
    t.field("AssaultGunDetails", &GSH::AssaultGunDetails);
    t.field("SniperGunDetails", &GSH::SniperGunDetails);
    t.field("RPGGunDetails", &GSH::RPGGunDetails);
    t.field("str_GunDataFile", &GSH::str_GunDataFile);
    t.field("AssaultGuns", &GSH::AssaultGuns);
    t.field("SniperGuns", &GSH::SniperGuns);
    t.field("RPGGuns", &GSH::RPGGuns);
    t.field("AssaultGunParent", &GSH::AssaultGunParent);
    t.field("SniperGunParent", &GSH::SniperGunParent);
    t.field("RPGGunParent", &GSH::RPGGunParent);
    t.field("AssaultGunButtons", &GSH::AssaultGunButtons);
    t.field("SniperGunButtons", &GSH::SniperGunButtons);
    t.field("RPGGunButtons", &GSH::RPGGunButtons);
    t.field("obj_AssaultGunsUI", &GSH::obj_AssaultGunsUI);
    t.field("obj_SniperGunsUI", &GSH::obj_SniperGunsUI);
    t.field("obj_RPGGunsUI", &GSH::obj_RPGGunsUI);
    t.field("obj_Locked", &GSH::obj_Locked);
    t.field("obj_UnLocked", &GSH::obj_UnLocked);
    t.field("obj_UnLocked_Assault", &GSH::obj_UnLocked_Assault);
    t.field("obj_UnLocked_Sniper", &GSH::obj_UnLocked_Sniper);
    t.field("obj_UnLocked_RPG", &GSH::obj_UnLocked_RPG);
    t.field("txt_GunName", &GSH::txt_GunName);
    t.field("txt_ClipSize", &GSH::txt_ClipSize);
    t.field("txt_Accuracy", &GSH::txt_Accuracy);
    t.field("txt_BulletDamage", &GSH::txt_BulletDamage);
    t.field("txt_ReloadTime", &GSH::txt_ReloadTime);
    t.field("txt_ClipSize_Details", &GSH::txt_ClipSize_Details);
    t.field("txt_Accuracy_Details", &GSH::txt_Accuracy_Details);
    t.field("txt_BulletDamage_Details", &GSH::txt_BulletDamage_Details);
    t.field("txt_ReloadTime_Details", &GSH::txt_ReloadTime_Details);
    t.field("txt_ClipSizeUpgradeVal", &GSH::txt_ClipSizeUpgradeVal);
    t.field("txt_AccuracyUpgradeVal", &GSH::txt_AccuracyUpgradeVal);
    t.field("txt_BulletDamageUpgradeVal", &GSH::txt_BulletDamageUpgradeVal);
    t.field("txt_ReloadTimeUpgradeVal", &GSH::txt_ReloadTimeUpgradeVal);
    t.field("txt_ClipSizeUpgradeCost", &GSH::txt_ClipSizeUpgradeCost);
    t.field("txt_AccuracyUpgradeCost", &GSH::txt_AccuracyUpgradeCost);
    t.field("txt_BulletDamageUpgradeCost", &GSH::txt_BulletDamageUpgradeCost);
    t.field("txt_ReloadTimeUpgradeCost", &GSH::txt_ReloadTimeUpgradeCost);
    t.field("txt_ClipSizeUpgradeComplete", &GSH::txt_ClipSizeUpgradeComplete);
    t.field("txt_AccuracyUpgradeComplete", &GSH::txt_AccuracyUpgradeComplete);
    t.field("txt_BulletDamageUpgradeComplete", &GSH::txt_BulletDamageUpgradeComplete);
    t.field("txt_ReloadTimeUpgradeComplete", &GSH::txt_ReloadTimeUpgradeComplete);
    t.field("txt_ClipSizeUpgradeVal_Sniper", &GSH::txt_ClipSizeUpgradeVal_Sniper);
    t.field("txt_AccuracyUpgradeVal_Sniper", &GSH::txt_AccuracyUpgradeVal_Sniper);
    t.field("txt_SilencerUpgradeVal_Sniper", &GSH::txt_SilencerUpgradeVal_Sniper);
    t.field("txt_ReloadTimeUpgradeVal_Sniper", &GSH::txt_ReloadTimeUpgradeVal_Sniper);
    t.field("txt_ClipSizeUpgradeCost_Sniper", &GSH::txt_ClipSizeUpgradeCost_Sniper);
    t.field("txt_AccuracyUpgradeCost_Sniper", &GSH::txt_AccuracyUpgradeCost_Sniper);
    t.field("txt_SilencerUpgradeCost_Sniper", &GSH::txt_SilencerUpgradeCost_Sniper);
    t.field("txt_ReloadTimeUpgradeCost_Sniper", &GSH::txt_ReloadTimeUpgradeCost_Sniper);
    t.field("txt_ClipSizeUpgradeComplete_Sniper", &GSH::txt_ClipSizeUpgradeComplete_Sniper);
    t.field("txt_AccuracyUpgradeComplete_Sniper", &GSH::txt_AccuracyUpgradeComplete_Sniper);
    t.field("txt_SilencerUpgradeComplete_Sniper", &GSH::txt_SilencerUpgradeComplete_Sniper);
    t.field("txt_ReloadTimeUpgradeComplete_Sniper", &GSH::txt_ReloadTimeUpgradeComplete_Sniper);
    t.field("txt_ReloadTimeUpgradeVal_RPG", &GSH::txt_ReloadTimeUpgradeVal_RPG);
    t.field("txt_ReloadTimeUpgradeCost_RPG", &GSH::txt_ReloadTimeUpgradeCost_RPG);
    t.field("txt_ReloadTimeUpgradeComplete_RPG", &GSH::txt_ReloadTimeUpgradeComplete_RPG);
    t.field("txt_GunCost", &GSH::txt_GunCost);
    t.field("txt_WatchVideoCount", &GSH::txt_WatchVideoCount);
    // These five hold the prices on offer, and BuyUpgrade and BuyGun charge exactly what they
    // contain. They must therefore be up to date for the selected gun before a tap is handled.
    t.field("iCostClip", &GSH::iCostClip);
    t.field("iCostAccuracy", &GSH::iCostAccuracy);
    t.field("iCostDamage", &GSH::iCostDamage);
    t.field("iCostReloadTime", &GSH::iCostReloadTime);
    t.field("iCostOfGun", &GSH::iCostOfGun);
    t.field("enabledAssaultGun", &GSH::enabledAssaultGun);
    t.field("enabledSniperGun", &GSH::enabledSniperGun);
    t.field("enabledRPGGun", &GSH::enabledRPGGun);
    t.field("obj_BottomBar", &GSH::obj_BottomBar);
    // Awake overwrites this value whenever the bar object is present, so a registered value
    // matters only without one.
    t.field("_bottomBarPosY", &GSH::_bottomBarPosY);
    t.field("obj_GunIns", &GSH::obj_GunIns);
    t.field("Text_GunIns", &GSH::Text_GunIns);
    t.op("OnButtonClick", &GSH::OnButtonClick);
    t.op("OnWatchVideoSuccess", &GSH::OnWatchVideoSuccess);
    t.op("OnBuySuccess", &GSH::OnBuySuccess);
    t.op("SetSelectedGunDetails", &GSH::SetSelectedGunDetails);
    t.op("LoadGunRecords", &GSH::LoadGunRecords);
    t.op("OnEntryAnimation", &GSH::OnEntryAnimation);
    t.op("OnExitAnimation", &GSH::OnExitAnimation);
}

namespace {

// The gun buttons of each kind by name, gun n at index n - 1.
struct GunButtonName {
    // Compared with the tapped button's name by exact match, case included.
    std::string_view name;
    eLEVEL_GUN_STATE kind;
    int gun;
};
// OnButtonClick looks a tapped name up here: "SGun2" gives sniper gun 2. A new gun button needs a
// row, or its tap merely redraws the page. Its number must also lie within GetGunCount for the
// kind, or SelectedGun puts the selection back to gun 1.
constexpr std::array<GunButtonName, 10> kGunButtons = {{
    {"Gun1", eLEVEL_GUN_STATE::Assault, 1},
    {"Gun2", eLEVEL_GUN_STATE::Assault, 2},
    {"Gun3", eLEVEL_GUN_STATE::Assault, 3},
    {"Gun4", eLEVEL_GUN_STATE::Assault, 4},
    {"Gun5", eLEVEL_GUN_STATE::Assault, 5},
    {"SGun1", eLEVEL_GUN_STATE::Sniper, 1},
    {"SGun2", eLEVEL_GUN_STATE::Sniper, 2},
    {"SGun3", eLEVEL_GUN_STATE::Sniper, 3},
    {"RGun1", eLEVEL_GUN_STATE::RPG, 1},
    {"RGun2", eLEVEL_GUN_STATE::RPG, 2},
}};

}  // namespace

// ---- lookups --------------------------------------------------------------------------------

std::string_view GSH::InstructionFor(int level) {
    // The catalogue's kind lookup tests the lists in the same order (assault, train, stealth,
    // sniper, RPG, boss) and never answers Stealth for a listed mission: Stealth here means
    // the mission is in no list.
    switch (SV::GetLevelGunState(level, eLEVEL_GUN_STATE::Stealth)) {
        case eLEVEL_GUN_STATE::Assault: return kAssaultInstruction;
        case eLEVEL_GUN_STATE::Sniper: return kSniperInstruction;
        case eLEVEL_GUN_STATE::RPG: return kRPGInstruction;
        // Remaining kinds, and a mission in no list, give an empty text, which ShowGunInstruction
        // then writes into the pop-up as it is.
        default: return {};
    }
}

// Integer division drops the fraction, so an odd price is halved downwards: 150 becomes 75 and 25
// becomes 12.
std::int32_t GSH::OfferedPrice(std::int32_t price, bool halfPrice) {
    return halfPrice ? price / 2 : price;
}

// Reduces the global gun state to the three kinds that have records and models on this page.
// Stealth shares the assault rows, records and selection. In any other state there is no kind, and
// the purchase methods return before they touch the store.
std::optional<eLEVEL_GUN_STATE> GSH::PageKind() {
    switch (SV::mGunSelectedState) {
        case eLEVEL_GUN_STATE::Stealth:
        case eLEVEL_GUN_STATE::Assault:
            return eLEVEL_GUN_STATE::Assault;
        case eLEVEL_GUN_STATE::Sniper:
            return eLEVEL_GUN_STATE::Sniper;
        case eLEVEL_GUN_STATE::RPG:
            return eLEVEL_GUN_STATE::RPG;
        default:
            return std::nullopt;
    }
}

// Reads the stored selection and repairs it on the way, so this getter can write to the store.
// With 5 guns, a stored 7 is logged, replaced by 1 in the store and returned as 1. Callers can
// rely on a result of at least 1, which keeps the gun - 1 index in RecordOf from going below zero.
int GSH::SelectedGun(eLEVEL_GUN_STATE kind) {
    int gun = 1;
    switch (kind) {
        case eLEVEL_GUN_STATE::Assault:
            gun = SV::iSelectedAssaultGun();
            break;
        case eLEVEL_GUN_STATE::Sniper:
            gun = SV::iSelectedSniperGun();
            break;
        case eLEVEL_GUN_STATE::RPG:
            gun = SV::iSelectedRPGGun();
            break;
        default:
            // A kind without a stored selection answers gun 1, with no range check and no write.
            return 1;
    }
    const int count = SV::GetGunCount(kind);
    if (gun >= 1 && gun <= count) return gun;
    engine::LogWarning("stored {} gun {} does not exist (1 to {}); gun 1 is selected instead",
                       ToString(kind), gun, count);
    StoreSelectedGun(kind, 1);
    return 1;
}

// Writes the number as given, with no range check; a bad one is caught at the next SelectedGun.
// Kinds without a selection of their own are ignored.
void GSH::StoreSelectedGun(eLEVEL_GUN_STATE kind, int gun) {
    switch (kind) {
        case eLEVEL_GUN_STATE::Assault:
            SV::iSelectedAssaultGun(gun);
            break;
        case eLEVEL_GUN_STATE::Sniper:
            SV::iSelectedSniperGun(gun);
            break;
        case eLEVEL_GUN_STATE::RPG:
            SV::iSelectedRPGGun(gun);
            break;
        default:
            break;
    }
}

// Returns a reference so that ChangeGunRoutine can assign through it. A kind other than sniper or
// RPG lands on the assault field, whereas Models and ModelParent answer null for an unknown kind.
std::int32_t& GSH::ShownGun(eLEVEL_GUN_STATE kind) {
    switch (kind) {
        case eLEVEL_GUN_STATE::Sniper:
            return enabledSniperGun;
        case eLEVEL_GUN_STATE::RPG:
            return enabledRPGGun;
        default:
            return enabledAssaultGun;
    }
}

// Points at the page's own list, not a copy. Callers must allow for null when the kind is not one
// of the three.
std::vector<GSH::ObjectRef>* GSH::Models(eLEVEL_GUN_STATE kind) {
    switch (kind) {
        case eLEVEL_GUN_STATE::Assault:
            return &AssaultGuns;
        case eLEVEL_GUN_STATE::Sniper:
            return &SniperGuns;
        case eLEVEL_GUN_STATE::RPG:
            return &RPGGuns;
        default:
            return nullptr;
    }
}

GSH::ObjectRef* GSH::ModelParent(eLEVEL_GUN_STATE kind) {
    switch (kind) {
        case eLEVEL_GUN_STATE::Assault:
            return &AssaultGunParent;
        case eLEVEL_GUN_STATE::Sniper:
            return &SniperGunParent;
        case eLEVEL_GUN_STATE::RPG:
            return &RPGGunParent;
        default:
            return nullptr;
    }
}

// ---- lifecycle -------------------------------------------------------------------------------

void GSH::Awake() {
    // Awake takes the instance over unconditionally, while OnEnable claims it only when it is
    // empty.
    Instance = this;
    LoadGunRecords();
    // Remembers the bar's resting height. Entry and exit both move to positions measured from this
    // one value, so repeated visits do not make the bar drift.
    if (engine::GameObject* bar = obj_BottomBar.Get())
        _bottomBarPosY = bar->transform().localPosition().y;
}

void GSH::OnEnable() {
    // Fills the instance again if it has become empty since Awake, and leaves a live one alone.
    if (!Instance.Get()) Instance = this;
    // All three kinds are read, not just the one on show, so a stored number out of range is
    // repaired for each of them before the page is drawn.
    enabledAssaultGun = SelectedGun(eLEVEL_GUN_STATE::Assault);
    enabledSniperGun = SelectedGun(eLEVEL_GUN_STATE::Sniper);
    enabledRPGGun = SelectedGun(eLEVEL_GUN_STATE::RPG);
    // Guns bought since the last visit may complete an achievement.
    if (AchievmentsHandler* achievements = AchievmentsHandler::Instance.Get())
        achievements->CheckForAchievements();
    else
        AchievmentsHandler::Check();
    // Rows are chosen again on each enable because the global gun state may have changed while the
    // page was hidden.
    ShowKindRows();
    SetSelectedGunDetails();
}

// Hides all six objects first and then shows the pair of the current kind, so nothing from a
// previous kind stays visible. Without a page kind all six remain hidden.
void GSH::ShowKindRows() {
    for (const ObjectRef* h : {&obj_AssaultGunsUI, &obj_SniperGunsUI, &obj_RPGGunsUI,
                               &obj_UnLocked_Assault, &obj_UnLocked_Sniper, &obj_UnLocked_RPG})
        screen_steps::SetActive(h->Get(), false);
    const std::optional<eLEVEL_GUN_STATE> kind = PageKind();
    if (!kind) return;
    switch (*kind) {
        case eLEVEL_GUN_STATE::Assault:
            screen_steps::SetActive(obj_AssaultGunsUI.Get(), true);
            screen_steps::SetActive(obj_UnLocked_Assault.Get(), true);
            break;
        case eLEVEL_GUN_STATE::Sniper:
            screen_steps::SetActive(obj_SniperGunsUI.Get(), true);
            screen_steps::SetActive(obj_UnLocked_Sniper.Get(), true);
            break;
        case eLEVEL_GUN_STATE::RPG:
            screen_steps::SetActive(obj_RPGGunsUI.Get(), true);
            screen_steps::SetActive(obj_UnLocked_RPG.Get(), true);
            break;
        // Not reached: PageKind returns no kind besides the three above.
        default:
            break;
    }
}

// ---- buttons ---------------------------------------------------------------------------------

void GSH::OnButtonClick(std::string name) {
    // The click sound comes before the state test, so a tap is heard even when the page ignores
    // it, as it does while the state is None during a gun change.
    if (SoundsHandler* sounds = SoundsHandler::Instance.Get())
        sounds->OnPlayEffect(eEffectSoundSource::Button);
    // The pop-up state is the input lock. Gun, purchase and video buttons work only in
    // GunSelection, and the explanation pop-up accepts nothing but Close.
    if (SV::mPopUpState == ePOPUP_STATE::GunSelection) {
        const auto gunButton =
            std::find_if(kGunButtons.begin(), kGunButtons.end(),
                         [&name](const GunButtonName& b) { return b.name == name; });
        if (gunButton != kGunButtons.end()) {
            SelectGun(gunButton->kind, gunButton->gun);
        } else if (name == "Clip" || name == "Accuracy" || name == "Damage" ||
                   name == "ReloadTime") {
            // BuyUpgrade treats a stat it does not recognise as reload time for rifles, so the
            // list of names tested here is what keeps an unrelated button from buying that
            // upgrade.
            BuyUpgrade(name);
        } else if (name == "Buy") {
            BuyGun();
        } else if (name == "WatchVideo") {
            WatchVideo();
        } else if (name == "DisabledGun") {
            ShowGunInstruction();
        }
        // Runs after each tap in this state, also for an unknown name or a refused purchase, so
        // the texts and the prices on offer follow whatever the handler stored.
        SetSelectedGunDetails();
    } else if (SV::mPopUpState == ePOPUP_STATE::GunDisabledInstruction && name == "Close") {
        CloseGunInstruction();
    }
}

void GSH::SelectGun(eLEVEL_GUN_STATE kind, int gun) {
    // Stored whether owned or not: the page then offers it for coins or videos.
    StoreSelectedGun(kind, gun);
}

// Where a purchase ends when the coins do not suffice. Without a menu controller the tap has no
// further effect.
void GSH::OpenShop() {
    if (IMenuController* menu = IMenuController::Instance()) menu->OnButtonClick("Shop");
}

// Works in three steps: pick the stat's key, level limit and price for the page's kind; refuse
// guns not owned and stats at their limit; then take the coins and raise the level by one. Each
// early return before the commit leaves coins and level as they were.
void GSH::BuyUpgrade(std::string_view stat) {
    const std::optional<eLEVEL_GUN_STATE> kind = PageKind();
    if (!kind) return;
    const int gun = SelectedGun(*kind);

    // Which stored level the stat is, how far it goes, and its price on offer.
    std::string_view key;
    int levels = 0;
    std::int32_t price = 0;
    // The values parameter is generic because reload times are floats and the other stats
    // integers; only the array's length is used. With the default arrays of four values and four
    // prices the limit is 3, so a gun at level 2 can still buy level 3 and a gun at level 3 cannot
    // buy more.
    const auto pick = [&](std::string_view k, const auto& values,
                          const std::vector<std::int32_t>& costs, std::int32_t offered) {
        key = k;
        levels = gun_stats::UpgradeLevels(values.size(), costs.size());
        price = offered;
    };
    if (*kind == eLEVEL_GUN_STATE::Assault) {
        // The reference is to the gun's own record, or to the shared defaults when the gun number
        // goes past the end of the list. Gun 1 reads element 0.
        const GunDetails_UI& d = gun_stats::RecordOf(AssaultGunDetails, gun);
        if (stat == "Clip")
            pick(SV::assault_Upgrade_Clip, d.i_ClipSize, d.i_ClipSize_UpgradeCost, iCostClip);
        else if (stat == "Accuracy")
            pick(SV::assault_Upgrade_Accuracy, d.i_Accuracy, d.i_Accuracy_UpgradeCost,
                 iCostAccuracy);
        else if (stat == "Damage")
            pick(SV::assault_Upgrade_DamageVal, d.i_BulletDamage, d.i_BulletDamage_UpgradeCost,
                 iCostDamage);
        else
            pick(SV::assault_Upgrade_Reloadtime, d.i_Reloadtime, d.i_Reloadtime_UpgradeCost,
                 iCostReloadTime);
    } else if (*kind == eLEVEL_GUN_STATE::Sniper) {
        const Sniper_GunDetails_UI& d = gun_stats::RecordOf(SniperGunDetails, gun);
        if (stat == "Clip")
            pick(SV::sniper_Upgrade_Clip, d.i_ClipSize, d.i_ClipSize_UpgradeCost, iCostClip);
        else if (stat == "Accuracy")
            pick(SV::sniper_Upgrade_Accuracy, d.i_Accuracy, d.i_Accuracy_UpgradeCost,
                 iCostAccuracy);
        else if (stat == "Damage")  // a rifle's fourth row is its silencer
            pick(SV::sniper_Upgrade_Silencer, d.i_Silencer, d.i_Silencer_UpgradeCost, iCostDamage);
        else
            pick(SV::sniper_Upgrade_Reloadtime, d.i_Reloadtime, d.i_Reloadtime_UpgradeCost,
                 iCostReloadTime);
    } else {
        // Leaves before pick has run, so the key is still empty here and must not be used.
        if (stat != "ReloadTime") return;  // a launcher has no other upgrade
        const RPG_GunDetails_UI& d = gun_stats::RecordOf(RPGGunDetails, gun);
        pick(SV::RPG_Upgrade_Reloadtime, d.i_Reloadtime, d.i_Reloadtime_UpgradeCost,
             iCostReloadTime);
    }

    // Only guns the player owns have upgrade rows; and a stat at its last level has nothing
    // left to sell, whatever taps reach the page.
    if (!SV::IsGunOwned(*kind, gun)) return;
    // Levels are kept per gun. The new level is written under this key but the current one is read
    // through GetUpgradeLevel, so both have to name the same entry.
    const std::string levelKey = SV::MakeKey(key, gun);
    const int level = SV::GetUpgradeLevel(key, gun);
    if (level >= levels) return;

    // Read once, so the test and the new balance use the same number: 500 coins and a price of 150
    // store 350. An exact match is enough and leaves 0. In the commit below, a failed coin write
    // skips the level write and makes the whole step return false.
    const int coins = SV::iTotalCoins();
    if (coins < price) {
        OpenShop();
        return;
    }
    // The price and the level are one commit: either both are kept or neither.
    engine::Prefs::Transact(
        [&] { return SV::iTotalCoins(coins - price) && engine::Prefs::SetInt(levelKey, level + 1); });
}

// Takes no gun argument because a tap on a gun button has already stored the selection, owned or
// not. The price is the one held in iCostOfGun, not one looked up again here.
void GSH::BuyGun() {
    const std::optional<eLEVEL_GUN_STATE> kind = PageKind();
    if (!kind) return;
    const int gun = SelectedGun(*kind);
    if (SV::IsGunOwned(*kind, gun)) return;  // an owned gun is never sold twice
    const int coins = SV::iTotalCoins();
    // Having exactly the price is enough. Falling short opens the shop and changes nothing in the
    // store.
    if (coins < iCostOfGun) {
        OpenShop();
        return;
    }
    // The price and the gun are one commit: either both are kept or neither.
    engine::Prefs::Transact([&] { return SV::iTotalCoins(coins - iCostOfGun) && SV::MarkGunOwned(*kind, gun); });
}

void GSH::WatchVideo() {
    // The ad manager pays the video back through OnWatchVideoSuccess, and only once it was
    // watched to the end.
    if (InLevelAds* ads = InLevelAds::Get()) {
        // The ad type is set before the ad is shown, and the fallback below passes the same tag,
        // so both routes announce the same kind of reward. With neither service present the tap
        // does nothing more.
        ads->SetAdType("watchvideoupgrade");
        ads->ShowRewarded();
    } else if (IRewardedAds* rewarded = IRewardedAds::Instance()) {
        rewarded->ShowRewardedVideo(0, "watchvideoupgrade");
    }
}

// Credits one video to the gun that is selected when the callback arrives, then unlocks it once
// enough have been watched. Without a page kind nothing is counted and the page is merely redrawn.
void GSH::OnWatchVideoSuccess() {
    const std::optional<eLEVEL_GUN_STATE> kind = PageKind();
    if (kind) {
        const int gun = SelectedGun(*kind);
        const std::string key = SV::MakeKey(SV::str_WatchVideoToUnlock, gun);
        const int watched = stored::Add(stored::ReadInt(key, 0, stored::kCount), 1);
        // The unlock is considered only after the new count has been stored. If 3 videos are
        // needed, the third makes the count 3 and marks the gun owned; later ones raise the count
        // but do not mark it again.
        if (engine::Prefs::SetInt(key, watched)) {
            const int needed = SV::GetVideosToUnlock(*kind, gun).value_or(0);
            if (watched >= needed && !SV::IsGunOwned(*kind, gun)) SV::MarkGunOwned(*kind, gun);
        }
    }
    SetSelectedGunDetails();
}

// Marks the selected gun owned without touching the coins, unlike BuyGun, and redraws the page
// even when there is no kind to credit.
void GSH::OnBuySuccess() {
    if (const std::optional<eLEVEL_GUN_STATE> kind = PageKind())
        SV::MarkGunOwned(*kind, SelectedGun(*kind));
    SetSelectedGunDetails();
}

// ---- the gun-kind explanation pop-up ----------------------------------------------------------

void GSH::ShowGunInstruction() {
    // Tested before the state changes: giving up the GunSelection state with no pop-up to close
    // would leave the page's buttons dead.
    engine::GameObject* popUp = obj_GunIns.Get();
    if (!popUp) return;
    if (engine::ui::Text* text = Text_GunIns.Get())
        text->text = std::string(InstructionFor(SV::iSelectedLevel()));
    // Locks input while the pop-up opens. The state to be reached is handed to the animation, and
    // until it is set neither branch of OnButtonClick accepts a tap.
    SV::mPopUpState = ePOPUP_STATE::None;
    popUp->SetActive(true);
    if (IPopUpAnimation* anim = IPopUpAnimation::On(*popUp))
        anim->PlayEntry(ePOPUP_STATE::GunDisabledInstruction, 0.0f);
    else
        SV::mPopUpState = ePOPUP_STATE::GunDisabledInstruction;  // no animation: open at once
}

// The counterpart of ShowGunInstruction: an animated pop-up plays its exit, and one without an
// animation is switched off directly.
void GSH::CloseGunInstruction() {
    if (engine::GameObject* popUp = obj_GunIns.Get()) {
        if (IPopUpAnimation* anim = IPopUpAnimation::On(*popUp))
            anim->PlayExit();
        else
            popUp->SetActive(false);
    }
    // Set even when the pop-up object is gone, and without waiting for the exit animation, so the
    // gun page takes taps again at once.
    SV::mPopUpState = ePOPUP_STATE::GunSelection;
}

// ---- animations ------------------------------------------------------------------------------

engine::Routine GSH::OnEntryAnimation(float delay) {
    co_await engine::WaitForSeconds(delay);
    // The target is the resting height plus a fixed rise, not an offset from where the bar is now,
    // so playing the entry twice ends at the same place.
    screen_steps::MoveLocalY(obj_BottomBar.Get(), _bottomBarPosY + kBarRise, 0.25f, engine::Ease::EaseOutSine);
    co_await engine::WaitForSeconds(0.2f);
    // Input opens 0.2 s after the slide starts, slightly before its 0.25 s are over.
    SV::mPopUpState = ePOPUP_STATE::GunSelection;
}

engine::Routine GSH::OnExitAnimation(float /*delay: the page leaves at once*/) {
    screen_steps::MoveLocalY(obj_BottomBar.Get(), _bottomBarPosY, 0.2f, engine::Ease::EaseOutSine);
    // Longer than the bar's 0.2 s slide, so the page is switched off only once the bar is back at
    // rest.
    co_await engine::WaitForSeconds(0.5f);
    gameObject().SetActive(false);
}

// Swaps the model out of sight: drop the parent, change the gun, raise it again, about 0.62 s in
// all. The kind must be assault, sniper or RPG, because ModelParent's result is dereferenced
// without a test.
engine::Routine GSH::ChangeGunRoutine(eLEVEL_GUN_STATE kind, int gun) {
    // Blocks taps for the whole change, so no second selection can start from a button while this
    // one is moving.
    SV::mPopUpState = ePOPUP_STATE::None;
    ObjectRef parent = *ModelParent(kind);
    screen_steps::MoveLocalY(parent.Get(), kGunDropY, 0.25f, engine::Ease::EaseOutBounce);
    co_await engine::WaitForSeconds(0.27f);
    // Waits for the 0.25 s drop to finish first, so the exchange of models happens at the low
    // position.
    ShowOnlyModel(kind, gun);
    // Recorded only now, so during the drop the field still names the model that is really on
    // show.
    ShownGun(kind) = gun;
    co_await engine::WaitForSeconds(0.15f);
    screen_steps::MoveLocalY(parent.Get(), 0.0f, 0.15f, engine::Ease::EaseOutBack);
    // Outlasts the 0.15 s rise, so buttons come back once the new gun is in place.
    co_await engine::WaitForSeconds(0.2f);
    SV::mPopUpState = ePOPUP_STATE::GunSelection;
}
