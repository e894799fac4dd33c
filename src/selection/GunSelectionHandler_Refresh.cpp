// The gun page's refresh: everything on the page is redrawn from the designer records and the
// stored progress, and the selected guns' clip sizes and bullet damage go into the global
// state for the weapon of the next mission.
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/runtime/Transform.h"
#include "engine/ui/Button.h"
#include "mission/ScreenSteps.h"
#include "selection/GunSelectionHandler.h"

using SV = StaticVariables;
using GSH = GunSelectionHandler;

namespace {
// A handle that resolves to nothing is skipped, so a scene may leave any of the page's texts
// unassigned.
void SetText(const GSH::TextRef& h, std::string_view value) {
    if (engine::ui::Text* t = h.Get()) t->text = std::string(value);
}

// Switches the whole game object that carries the text; the text's content stays as it was.
void SetShown(const GSH::TextRef& h, bool value) {
    if (engine::ui::Text* t = h.Get()) t->gameObject().SetActive(value);
}

// Seconds as the page shows them: at most two decimals, no trailing zeros ("2.5", "1.85", "3").
std::string Seconds(float s) {
    // Rounding comes first so that the formatting below only has to print two settled decimals:
    // 1.846 becomes 184.6, then 185, then 1.85.
    const float rounded = std::round(s * 100.0f) / 100.0f;
    // A tiny negative such as -0.001 rounds to minus zero, which compares equal to 0 and is
    // replaced here; otherwise the page would read "-0".
    std::string text = fmt::format("{:.2f}", rounded == 0.0f ? 0.0f : rounded);
    while (text.back() == '0') text.pop_back();
    // The point stops the loop above, so "10.00" is cut to "10." and then "10", and never down to
    // "1".
    if (text.back() == '.') text.pop_back();
    return text;
}

int StoredLevel(std::string_view prefix, int gun) {
    return SV::GetUpgradeLevel(prefix, gun);
}


// A row's upgrade button is the parent of its "complete" text: live while there is a level to
// buy, and then neither pressed nor hit by touches.
void SetRowButtonLive(const GSH::TextRef& complete, bool live) {
    // An unset text, or one without a parent, has no button to switch, and the row is left alone.
    engine::ui::Text* mark = complete.Get();
    engine::Transform* parent = mark ? mark->transform().parent() : nullptr;
    if (parent) engine::ui::SetButtonLive(parent->gameObject(), live);
}
}  // namespace

// Redraws in a fixed order: the upgrade prices are zeroed before anything can return early, so a
// kind without a page, an unowned gun or a stat without a row cannot keep the price of the gun
// shown before. The stats methods then fill in only what is really on offer.
void GSH::SetSelectedGunDetails() {
    iCostClip = iCostAccuracy = iCostDamage = iCostReloadTime = 0;
    const std::optional<eLEVEL_GUN_STATE> kind = PageKind();
    if (!kind) return;
    const int gun = SelectedGun(*kind);

    ShowStatLabels(*kind);
    ShowModel(*kind, gun);
    HighlightButton(*kind, gun);
    switch (*kind) {
        case eLEVEL_GUN_STATE::Assault:
            ShowAssaultStats(gun_stats::RecordOf(AssaultGunDetails, gun), gun);
            break;
        case eLEVEL_GUN_STATE::Sniper:
            ShowSniperStats(gun_stats::RecordOf(SniperGunDetails, gun), gun);
            break;
        // Every kind other than Assault and Sniper that reaches this switch is drawn from the RPG
        // records, so a new kind with its own page needs its own case.
        default:
            ShowRPGStats(gun_stats::RecordOf(RPGGunDetails, gun), gun);
            break;
    }
}

void GSH::ShowStatLabels(eLEVEL_GUN_STATE kind) {
    // RPG guns have one stat to show, and it borrows the clip size slot; ShowRPGStats writes its
    // value into txt_ClipSize to match. The other slots are shared by all kinds, so they are
    // blanked or they would keep the last gun's texts.
    if (kind == eLEVEL_GUN_STATE::RPG) {
        SetText(txt_ClipSize_Details, "Reload Time :");
        SetText(txt_Accuracy_Details, "");
        SetText(txt_ReloadTime_Details, "");
        SetText(txt_BulletDamage_Details, "");
        SetText(txt_Accuracy, "");
        SetText(txt_ReloadTime, "");
        SetText(txt_BulletDamage, "");
        return;
    }
    SetText(txt_ClipSize_Details, "Clip Size :");
    SetText(txt_Accuracy_Details, "Accuracy :");
    SetText(txt_ReloadTime_Details, "Reload Time :");
    // The fourth slot changes meaning with the kind: ShowSniperStats puts "Yes" or "No" there,
    // ShowAssaultStats a number.
    SetText(txt_BulletDamage_Details,
            kind == eLEVEL_GUN_STATE::Sniper ? "Silencer :" : "Bullet Damage :");
}

// Hides the models of all three kinds first, not just this one's, so a change of kind leaves no
// model of the former kind standing.
void GSH::ShowOnlyModel(eLEVEL_GUN_STATE kind, int gun) {
    for (std::vector<ObjectRef>* models : {&AssaultGuns, &SniperGuns, &RPGGuns})
        for (const ObjectRef& m : *models) screen_steps::SetActive(m.Get(), false);
    // The result is dereferenced unchecked, so callers must pass a kind that has a model list.
    const std::vector<ObjectRef>& models = *Models(kind);
    // Guns count from 1 and the list from 0. A gun number of 0 wraps round to a huge index, fails
    // the size check and shows no model.
    const auto i = static_cast<std::size_t>(gun - 1);
    if (i < models.size()) screen_steps::SetActive(models[i].Get(), true);
}

void GSH::ShowModel(eLEVEL_GUN_STATE kind, int gun) {
    // A refresh that keeps the same gun sets the model directly, so the change animation does not
    // play again.
    if (ShownGun(kind) == gun) {
        ShowOnlyModel(kind, gun);
        return;
    }
    // One change at a time: a newer choice takes over from a change still under way.
    StopCoroutine(kChangeGunRoutineName);
    if (isActiveAndEnabled()) {
        // The routine is started under the same name that the stop above uses; with a different
        // name two changes could move the models at once.
        StartCoroutine(ChangeGunRoutine(kind, gun), std::string(kChangeGunRoutineName));
    } else {
        ShowOnlyModel(kind, gun);  // a hidden page has nothing to animate
        // Recorded so that the next refresh for this gun takes the short path at the top.
        ShownGun(kind) = gun;
    }
}

void GSH::HighlightButton(eLEVEL_GUN_STATE kind, int gun) {
    std::vector<engine::Handle<engine::ui::Image>>* buttons =
        kind == eLEVEL_GUN_STATE::Sniper ? &SniperGunButtons
        : kind == eLEVEL_GUN_STATE::RPG  ? &RPGGunButtons
                                         : &AssaultGunButtons;
    // Gun 2 lights the image at index 1. The others get zero alpha while their objects stay
    // active, and the button lists of the other kinds are not touched.
    for (std::size_t i = 0; i < buttons->size(); ++i)
        if (engine::ui::Image* img = (*buttons)[i].Get())
            img->color = static_cast<int>(i) == gun - 1 ? engine::Color(1.0f)
                                                        : engine::Color(1.0f, 1.0f, 1.0f, 0.0f);
}

// The row's "LV 1/3" beside the gain, found beside the gain's text: rows laid out without one
// show none.
void GSH::ShowLevel(const Row& row, int level, int levels) {
    // The mark is looked up under the gain's parent, not under the gain, so it still shows when
    // ShowRow hides the gain of a finished row. The level is clamped for display: a stored 5 on a
    // stat with 3 levels reads "LV 3/3".
    const engine::ui::Text* gain = row.val.Get();
    const engine::Transform* rowRoot = gain ? gain->transform().parent() : nullptr;
    const engine::Transform* mark = rowRoot ? rowRoot->Find("Level") : nullptr;
    if (auto* text = mark ? mark->gameObject().GetComponent<engine::ui::Text>() : nullptr)
        text->text = "LV " + std::to_string(std::clamp(level, 0, levels)) + "/" + std::to_string(levels);
}

// Entry 0 of the values is the starting value and entry k the gain of level k, with costs[k] as
// its price. At level 0 the row offers entry 1; at level 2 of 3 it offers entry 3; at level 3 it
// shows the "complete" mark and returns 0.
template <class V, class F>
std::int32_t GSH::ShowRow(const Row& row, const std::vector<V>& values,
                          const std::vector<std::int32_t>& costs, int level, F gainText) {
    // The count must stay below the length of both lists, because values[next] and costs[next] are
    // read without a bounds check.
    const int levels = gun_stats::UpgradeLevels(values.size(), costs.size());
    const bool more = level < levels;
    ShowLevel(row, level, levels);
    SetShown(row.cost, more);
    SetShown(row.val, more);
    SetShown(row.complete, !more);
    SetRowButtonLive(row.complete, more);
    if (!more) return 0;
    // A negative stored level is treated as 0, so the first upgrade is offered.
    const auto next = static_cast<std::size_t>(std::max(level, 0) + 1);
    // The same reduced price is shown and returned, so the player sees the very amount the caller
    // keeps as the price on offer: 75 coins at half price are 37 in both places.
    const std::int32_t price = OfferedPrice(costs[next], SV::isHalfPriceUpgrade);
    SetText(row.val, gainText(values[next]));
    SetText(row.cost, std::to_string(price));
    return price;
}

// Shows exactly one of the two panels and sets iCostOfGun for either outcome. On false the caller
// stops, which leaves the upgrade prices at the 0 set by SetSelectedGunDetails.
bool GSH::ShowOwnership(eLEVEL_GUN_STATE kind, int gun, std::int32_t price) {
    if (SV::IsGunOwned(kind, gun)) {
        screen_steps::SetActive(obj_UnLocked.Get(), true);
        screen_steps::SetActive(obj_Locked.Get(), false);
        iCostOfGun = 0;
        return true;
    }
    screen_steps::SetActive(obj_Locked.Get(), true);
    screen_steps::SetActive(obj_UnLocked.Get(), false);
    iCostOfGun = OfferedPrice(price, SV::isHalfPricePurchase);
    SetText(txt_GunCost, std::to_string(iCostOfGun));
    // A gun without a video count is taken as needing 0. With 5 needed and 2 watched, the page
    // shows 3.
    const int needed = SV::GetVideosToUnlock(kind, gun).value_or(0);
    const int watched = stored::ReadInt(SV::MakeKey(SV::str_WatchVideoToUnlock, gun), 0, stored::kCount);
    // The counter is shared by the guns of one number across kinds, so it can run past what
    // this gun needs; the next video then unlocks it.
    SetText(txt_WatchVideoCount, std::to_string(std::max(needed - watched, 0)));
    return false;
}

void GSH::ShowAssaultStats(const GunDetails_UI& d, int gun) {
    SetText(txt_GunName, d.str_GunName);
    // Each level is read once and used for both the total and the upgrade row, so the two always
    // describe the same state.
    const int lClip = StoredLevel(SV::assault_Upgrade_Clip, gun);
    const int lDamage = StoredLevel(SV::assault_Upgrade_DamageVal, gun);
    const int lAccuracy = StoredLevel(SV::assault_Upgrade_Accuracy, gun);
    const int lReload = StoredLevel(SV::assault_Upgrade_Reloadtime, gun);
    const std::int32_t clip = gun_stats::Sum(d.i_ClipSize, lClip);
    const std::int32_t damage = gun_stats::Sum(d.i_BulletDamage, lDamage);
    SetText(txt_ClipSize, std::to_string(clip));
    SetText(txt_BulletDamage, std::to_string(damage));
    SetText(txt_Accuracy, std::to_string(gun_stats::Sum(d.i_Accuracy, lAccuracy)) + " %");
    SetText(txt_ReloadTime, Seconds(gun_stats::Reduced(d.i_Reloadtime, lReload)) + " s ");
    // Written before the ownership check on purpose of order: after it, selecting an unowned gun
    // would leave the previous gun's numbers in the global state.
    SV::i_Assault_ClipSize = clip;
    SV::i_Assault_BulletDamage = damage;

    if (!ShowOwnership(eLEVEL_GUN_STATE::Assault, gun, d.i_GunCost)) return;
    const auto plus = [](std::int32_t v) { return "+" + std::to_string(v); };
    // The braces build a Row of references to the page's own handles; it lives only for the call,
    // so ShowRow must not keep it.
    iCostClip =
        ShowRow({txt_ClipSizeUpgradeVal, txt_ClipSizeUpgradeCost, txt_ClipSizeUpgradeComplete},
                d.i_ClipSize, d.i_ClipSize_UpgradeCost, lClip, plus);
    iCostDamage = ShowRow(
        {txt_BulletDamageUpgradeVal, txt_BulletDamageUpgradeCost, txt_BulletDamageUpgradeComplete},
        d.i_BulletDamage, d.i_BulletDamage_UpgradeCost, lDamage, plus);
    iCostAccuracy =
        ShowRow({txt_AccuracyUpgradeVal, txt_AccuracyUpgradeCost, txt_AccuracyUpgradeComplete},
                d.i_Accuracy, d.i_Accuracy_UpgradeCost, lAccuracy,
                [](std::int32_t v) { return "+" + std::to_string(v) + " %"; });
    // Upgrades shorten the reload, so the gain carries a minus sign: 0.25 is shown as "-0.25 s".
    iCostReloadTime = ShowRow(
        {txt_ReloadTimeUpgradeVal, txt_ReloadTimeUpgradeCost, txt_ReloadTimeUpgradeComplete},
        d.i_Reloadtime, d.i_Reloadtime_UpgradeCost, lReload,
        [](float v) { return "-" + Seconds(v) + " s"; });
}

void GSH::ShowSniperStats(const Sniper_GunDetails_UI& d, int gun) {
    SetText(txt_GunName, d.str_GunName);
    const int lClip = StoredLevel(SV::sniper_Upgrade_Clip, gun);
    const int lSilencer = StoredLevel(SV::sniper_Upgrade_Silencer, gun);
    const int lAccuracy = StoredLevel(SV::sniper_Upgrade_Accuracy, gun);
    const int lReload = StoredLevel(SV::sniper_Upgrade_Reloadtime, gun);
    const std::int32_t clip = gun_stats::Sum(d.i_ClipSize, lClip);
    SetText(txt_ClipSize, std::to_string(clip));
    // The silencer is stored as numbers like the other stats, and a total of 1 or more counts as
    // having one.
    SetText(txt_BulletDamage, gun_stats::Sum(d.i_Silencer, lSilencer) >= 1 ? "Yes" : "No");
    SetText(txt_Accuracy, std::to_string(gun_stats::Sum(d.i_Accuracy, lAccuracy)) + " %");
    SetText(txt_ReloadTime, Seconds(gun_stats::Reduced(d.i_Reloadtime, lReload)) + " s");
    // Clip size is the only sniper stat that goes into the global state here.
    SV::i_Sniper_ClipSize = clip;

    if (!ShowOwnership(eLEVEL_GUN_STATE::Sniper, gun, d.i_GunCost)) return;
    const auto plus = [](std::int32_t v) { return "+" + std::to_string(v); };
    iCostClip = ShowRow({txt_ClipSizeUpgradeVal_Sniper, txt_ClipSizeUpgradeCost_Sniper,
                         txt_ClipSizeUpgradeComplete_Sniper},
                        d.i_ClipSize, d.i_ClipSize_UpgradeCost, lClip, plus);
    // The silencer takes the place of bullet damage in the price fields too: for a sniper gun,
    // iCostDamage holds the silencer's price.
    iCostDamage = ShowRow({txt_SilencerUpgradeVal_Sniper, txt_SilencerUpgradeCost_Sniper,
                           txt_SilencerUpgradeComplete_Sniper},
                          d.i_Silencer, d.i_Silencer_UpgradeCost, lSilencer, plus);
    iCostAccuracy = ShowRow({txt_AccuracyUpgradeVal_Sniper, txt_AccuracyUpgradeCost_Sniper,
                             txt_AccuracyUpgradeComplete_Sniper},
                            d.i_Accuracy, d.i_Accuracy_UpgradeCost, lAccuracy,
                            [](std::int32_t v) { return "+" + std::to_string(v) + " %"; });
    iCostReloadTime = ShowRow({txt_ReloadTimeUpgradeVal_Sniper, txt_ReloadTimeUpgradeCost_Sniper,
                               txt_ReloadTimeUpgradeComplete_Sniper},
                              d.i_Reloadtime, d.i_Reloadtime_UpgradeCost, lReload,
                              [](float v) { return "-" + Seconds(v) + " s"; });
}

// Writes nothing into the global state and has a single upgrade row, so the clip, damage and
// accuracy prices stay 0 for an RPG gun.
void GSH::ShowRPGStats(const RPG_GunDetails_UI& d, int gun) {
    SetText(txt_GunName, d.str_GunName);
    const int lReload = StoredLevel(SV::RPG_Upgrade_Reloadtime, gun);
    SetText(txt_ClipSize, Seconds(gun_stats::Reduced(d.i_Reloadtime, lReload)) + " s");

    if (!ShowOwnership(eLEVEL_GUN_STATE::RPG, gun, d.i_GunCost)) return;
    // The value is displayed in the clip size slot, but its price belongs to iCostReloadTime, as
    // for the other kinds.
    iCostReloadTime = ShowRow({txt_ReloadTimeUpgradeVal_RPG, txt_ReloadTimeUpgradeCost_RPG,
                               txt_ReloadTimeUpgradeComplete_RPG},
                              d.i_Reloadtime, d.i_Reloadtime_UpgradeCost, lReload,
                              [](float v) { return "-" + Seconds(v) + " s"; });
}
