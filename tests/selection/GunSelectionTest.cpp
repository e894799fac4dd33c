// The gun selection and upgrade page: ownership, stats and the global gun stats, upgrades and
// purchases with their prices (also at half price), video unlocks, choosing a gun, the gun-kind
// explanation pop-up and the page animations.
#include <gtest/gtest.h>

#include "RefusingPrefStore.h"
#include "SelectionTestSupport.h"
#include "engine/prefs/Prefs.h"
#include "engine/runtime/Transform.h"
#include "meta/AchievmentsHandler.h"
#include "selection/GunSelectionHandler.h"
#include "state/StaticVariables.h"

namespace seltest {
namespace {

using SV = StaticVariables;
using GSH = GunSelectionHandler;
using Kind = eLEVEL_GUN_STATE;

// Small records with numbers that are easy to follow.
std::vector<GunDetails_UI> AssaultRecords() {
    // Stat lists hold the starting value at index 0 and the step of upgrade level k at index k, so
    // a stat at level n is the start plus steps 1 to n. Cost lists use the same index: entry k is
    // the price of reaching level k.
    std::vector<GunDetails_UI> r(5);
    for (int i = 0; i < 5; ++i)
        r[static_cast<size_t>(i)].str_GunName = "Rifle " + std::to_string(i + 1);
    r[0].i_GunCost = 0;
    // Distinct steps let a test tell the levels apart: the clip goes 30, 35, 45, 60 as its level
    // rises from 0 to 3.
    r[0].i_ClipSize = {30, 5, 10, 15};
    r[0].i_BulletDamage = {10, 2, 3, 5};
    r[0].i_Accuracy = {50, 5, 5, 10};
    // Reload steps are taken off instead of added: 2.5 s at level 0 becomes 2.25 s at level 1.
    r[0].i_Reloadtime = {2.5f, 0.25f, 0.25f, 0.5f};
    // The one cost list set for this rifle; prices expected for its other rows, such as 150 for
    // damage level 2, come from the record's defaults. The whole clip row costs 150 + 151 + 300 =
    // 601.
    r[0].i_ClipSize_UpgradeCost = {0, 150, 151, 300};
    r[1].i_GunCost = 10000;
    // An odd price, so that halving has something to round: 151 becomes 75.
    r[2].i_GunCost = 151;
    r[3].i_GunCost = 7000;
    r[4].i_GunCost = 9000;
    return r;
}

std::vector<Sniper_GunDetails_UI> SniperRecords() {
    std::vector<Sniper_GunDetails_UI> r(3);
    r[0].str_GunName = "Scope 1";
    r[0].i_GunCost = 0;
    r[0].i_ClipSize = {6, 1, 1, 2};
    // The silencer is a sum like the other stats, shown as No at 0 and Yes at 1, so this rifle
    // gains it with its first upgrade.
    r[0].i_Silencer = {0, 1, 0, 0};
    r[0].i_Reloadtime = {3.0f, 0.3f, 0.3f, 0.3f};
    r[1].str_GunName = "Scope 2";
    r[1].i_GunCost = 20000;
    // This rifle starts at 1 and so shows a silencer at level 0.
    r[1].i_Silencer = {1, 0, 0, 0};
    r[2].str_GunName = "Scope 3";
    return r;
}

std::vector<RPG_GunDetails_UI> RPGRecords() {
    std::vector<RPG_GunDetails_UI> r(2);
    r[0].str_GunName = "Tube 1";
    r[0].i_GunCost = 0;
    r[0].i_Reloadtime = {2.0f, 0.5f, 0.25f, 0.25f};
    r[1].str_GunName = "Tube 2";
    r[1].i_GunCost = 30000;
    return r;
}

class GunSelectionTest : public SelectionTest {
protected:
    // The fake ads go in before a page exists, so a request for a video ends up in a counter the
    // test can read.
    void SetUp() override {
        SelectionTest::SetUp();
        InLevelAds::Install(&ads_);
    }

    // The page of gameplay kind `kind`, enabled (which refreshes it); the state is left to the
    // test.
    GSH& MakePage(Kind kind) {
        // The kind is set before the page wakes, because enabling the page refreshes it for the
        // current kind.
        SV::mGunSelectedState = kind;
        engine::GameObject& pageObject = Object("GunSelectionPage");
        // Adding the component to an inactive object holds back its wake-up until the references
        // below are filled in.
        pageObject.SetActive(false);
        auto* p = pageObject.AddComponent<GSH>();
        page_ = p;
        // With records in all three lists the page has no empty list to fill from the gun table,
        // so the expected numbers depend on this file alone.
        p->AssaultGunDetails = AssaultRecords();
        p->SniperGunDetails = SniperRecords();
        p->RPGGunDetails = RPGRecords();
        // Pointers to one kind's members on the page, so that a single loop can build the rifle,
        // sniper and launcher parts alike.
        struct KindParts {
            const char* prefix;
            int count;
            std::vector<GSH::ObjectRef>* models;
            GSH::ObjectRef* parent;
            std::vector<engine::Handle<engine::ui::Image>>* buttons;
            GSH::ObjectRef* row;
            const char* buttonPrefix;
        };
        for (const KindParts& k : {KindParts{"A", 5, &p->AssaultGuns, &p->AssaultGunParent,
                                             &p->AssaultGunButtons, &p->obj_AssaultGunsUI, "Gun"},
                                   KindParts{"S", 3, &p->SniperGuns, &p->SniperGunParent,
                                             &p->SniperGunButtons, &p->obj_SniperGunsUI, "SGun"},
                                   KindParts{"R", 2, &p->RPGGuns, &p->RPGGunParent,
                                             &p->RPGGunButtons, &p->obj_RPGGunsUI, "RGun"}}) {
            engine::GameObject& parent = Object(std::string(k.prefix) + "Parent", &pageObject);
            *k.parent = &parent;
            engine::GameObject& row = Object(std::string(k.prefix) + "Row", &pageObject);
            *k.row = &row;
            // Gun numbers start at 1 in the object names, while the lists they are pushed to start
            // at 0: AModel3 is AssaultGuns[2], and its button is Gun3.
            for (int g = 1; g <= k.count; ++g) {
                k.models->push_back(
                    &Object(std::string(k.prefix) + "Model" + std::to_string(g), &parent));
                k.buttons->push_back(&AddImage(k.buttonPrefix + std::to_string(g), &row));
            }
        }
        p->obj_Locked = &Object("Locked", &pageObject);
        p->txt_GunCost = &AddText("txt_GunCost", p->obj_Locked.Get());
        p->txt_WatchVideoCount = &AddText("txt_WatchVideoCount", p->obj_Locked.Get());
        engine::GameObject& unlocked = Object("UnLocked", &pageObject);
        p->obj_UnLocked = &unlocked;
        p->obj_UnLocked_Assault = &Object("UnLockedAssault", &unlocked);
        p->obj_UnLocked_Sniper = &Object("UnLockedSniper", &unlocked);
        p->obj_UnLocked_RPG = &Object("UnLockedRPG", &unlocked);
        // Rows of different kinds share button names such as Clip, because the page acts on the
        // name together with its current kind. The kind letter goes into the text names instead,
        // which keeps AClipVal and SClipVal apart.
        MakeRow(*p->obj_UnLocked_Assault, "Clip", "A", p->txt_ClipSizeUpgradeVal,
                p->txt_ClipSizeUpgradeCost, p->txt_ClipSizeUpgradeComplete);
        MakeRow(*p->obj_UnLocked_Assault, "Damage", "A", p->txt_BulletDamageUpgradeVal,
                p->txt_BulletDamageUpgradeCost, p->txt_BulletDamageUpgradeComplete);
        MakeRow(*p->obj_UnLocked_Assault, "Accuracy", "A", p->txt_AccuracyUpgradeVal,
                p->txt_AccuracyUpgradeCost, p->txt_AccuracyUpgradeComplete);
        MakeRow(*p->obj_UnLocked_Assault, "ReloadTime", "A", p->txt_ReloadTimeUpgradeVal,
                p->txt_ReloadTimeUpgradeCost, p->txt_ReloadTimeUpgradeComplete);
        MakeRow(*p->obj_UnLocked_Sniper, "Clip", "S", p->txt_ClipSizeUpgradeVal_Sniper,
                p->txt_ClipSizeUpgradeCost_Sniper, p->txt_ClipSizeUpgradeComplete_Sniper);
        // The sniper's Damage button carries the silencer's texts: on this page the name Damage
        // buys the silencer.
        MakeRow(*p->obj_UnLocked_Sniper, "Damage", "S", p->txt_SilencerUpgradeVal_Sniper,
                p->txt_SilencerUpgradeCost_Sniper, p->txt_SilencerUpgradeComplete_Sniper);
        MakeRow(*p->obj_UnLocked_Sniper, "Accuracy", "S", p->txt_AccuracyUpgradeVal_Sniper,
                p->txt_AccuracyUpgradeCost_Sniper, p->txt_AccuracyUpgradeComplete_Sniper);
        MakeRow(*p->obj_UnLocked_Sniper, "ReloadTime", "S", p->txt_ReloadTimeUpgradeVal_Sniper,
                p->txt_ReloadTimeUpgradeCost_Sniper, p->txt_ReloadTimeUpgradeComplete_Sniper);
        MakeRow(*p->obj_UnLocked_RPG, "ReloadTime", "R", p->txt_ReloadTimeUpgradeVal_RPG,
                p->txt_ReloadTimeUpgradeCost_RPG, p->txt_ReloadTimeUpgradeComplete_RPG);
        for (auto [field, name] : std::vector<std::pair<GSH::TextRef*, const char*>>{
                 {&p->txt_GunName, "txt_GunName"},
                 {&p->txt_ClipSize, "txt_ClipSize"},
                 {&p->txt_Accuracy, "txt_Accuracy"},
                 {&p->txt_BulletDamage, "txt_BulletDamage"},
                 {&p->txt_ReloadTime, "txt_ReloadTime"},
                 {&p->txt_ClipSize_Details, "txt_ClipSize_Details"},
                 {&p->txt_Accuracy_Details, "txt_Accuracy_Details"},
                 {&p->txt_BulletDamage_Details, "txt_BulletDamage_Details"},
                 {&p->txt_ReloadTime_Details, "txt_ReloadTime_Details"}})
            *field = &AddText(name, &pageObject);
        engine::GameObject& bar = Object("BottomBar", &pageObject);
        // The page takes this height as its resting position in _bottomBarPosY; the entry and exit
        // test measures the bar's travel from it.
        bar.transform().setLocalPosition({0.0f, -250.0f, 0.0f});
        p->obj_BottomBar = &bar;
        engine::GameObject& popUp = Object("GunInstructionPopUp", &pageObject);
        popUp.SetActive(false);
        popUpAnim_ = popUp.AddComponent<FakePopUpAnimation>();
        p->obj_GunIns = &popUp;
        p->Text_GunIns = &AddText("Text_GunIns", &popUp);
        // Last on purpose: this wakes and refreshes the page, which by now has its records, texts
        // and rows.
        pageObject.SetActive(true);
        return *p;
    }

    // An upgrade row: its button (Image + Button that calls the page with its name) holds the
    // gain, price and "complete" texts.
    void MakeRow(engine::GameObject& rows, const std::string& name, const std::string& kind,
                 GSH::TextRef& val, GSH::TextRef& cost, GSH::TextRef& complete) {
        // The listener looks up page_ when the button is pressed, not when the row is built, so
        // page_ has to point at a live page by then.
        engine::GameObject& b = Object(name, &rows);
        b.AddComponent<engine::ui::Image>();
        b.AddComponent<engine::ui::Button>()->AddListener(
            [this](const std::string& n) { page_->OnButtonClick(n); });
        val = &AddText(kind + name + "Val", &b);
        cost = &AddText(kind + name + "Cost", &b);
        complete = &AddText(kind + name + "Complete", &b);
    }

    static std::string Text(const std::string& name) { return engine::ui::ReadText(name); }
    // True only if the object and its parents are active, so a text inside a hidden row counts as
    // hidden. The name must exist, since the result of Find is used without a check.
    static bool Shown(const std::string& name) { return Find(name)->activeInHierarchy(); }
    // A key that was not stored reads as level 0, the same as a gun without upgrades.
    static int Level(std::string_view prefix, int gun) {
        return engine::Prefs::GetInt(SV::MakeKey(prefix, gun), 0);
    }
    // Opens the gate first, because the page ignores its buttons in other pop-up states. It calls
    // the page directly and bypasses the Button component, so it reaches the page even where the
    // button itself is not interactable. Tests of the gate call OnButtonClick themselves.
    static void Click(GSH& page, const std::string& name) {
        SV::mPopUpState = ePOPUP_STATE::GunSelection;
        page.OnButtonClick(name);
    }

    FakeAds ads_;
    // The page made last. Tests that reset the world call MakePage again before they use it.
    GSH* page_ = nullptr;
    FakePopUpAnimation* popUpAnim_ = nullptr;
};

TEST_F(GunSelectionTest, ANewPlayerOwnsTheFirstGunOfEveryKindAndOnlyThat) {
    struct Case {
        Kind kind;
        const char* row;       // the kind's button row
        const char* upgrades;  // the kind's upgrade rows
        const char* name;
    };
    // Stealth missions share the assault guns, so both kinds expect the same row, upgrades and
    // first rifle.
    for (const Case c : {Case{Kind::Assault, "ARow", "UnLockedAssault", "Rifle 1"},
                         Case{Kind::Stealth, "ARow", "UnLockedAssault", "Rifle 1"},
                         Case{Kind::Sniper, "SRow", "UnLockedSniper", "Scope 1"},
                         Case{Kind::RPG, "RRow", "UnLockedRPG", "Tube 1"}}) {
        SCOPED_TRACE(ToString(c.kind));
        // Clears the previous kind's objects, whose names the next page uses again; lookups by
        // name would otherwise be ambiguous.
        engine::World::Get().Reset();
        MakePage(c.kind);
        EXPECT_EQ(Text("txt_GunName"), c.name);
        EXPECT_TRUE(Shown("UnLocked"));
        EXPECT_FALSE(Shown("Locked"));
        for (const char* row : {"ARow", "SRow", "RRow"})
            EXPECT_EQ(Shown(row), std::string(row) == c.row) << row;
        for (const char* set : {"UnLockedAssault", "UnLockedSniper", "UnLockedRPG"})
            EXPECT_EQ(Shown(set), std::string(set) == c.upgrades) << set;
        // An owned gun has nothing to sell, so its offer price is 0.
        EXPECT_EQ(page_->iCostOfGun, 0);
    }
    for (Kind k : {Kind::Assault, Kind::Sniper, Kind::RPG})
        EXPECT_FALSE(SV::IsGunOwned(k, 2)) << ToString(k);
}

TEST_F(GunSelectionTest, TheAssaultPageShowsTheStatsAtTheStoredLevelsAndArmsTheWeapon) {
    // Levels are stored before the page exists because it reads them as it is enabled. Clip 2,
    // damage 1, accuracy 3 and reload 1 cover a row at its end as well as rows still open.
    engine::Prefs::SetInt(SV::MakeKey(SV::assault_Upgrade_Clip, 1), 2);
    engine::Prefs::SetInt(SV::MakeKey(SV::assault_Upgrade_DamageVal, 1), 1);
    engine::Prefs::SetInt(SV::MakeKey(SV::assault_Upgrade_Accuracy, 1), 3);
    engine::Prefs::SetInt(SV::MakeKey(SV::assault_Upgrade_Reloadtime, 1), 1);
    MakePage(Kind::Assault);
    EXPECT_EQ(Text("txt_ClipSize_Details"), "Clip Size :");
    EXPECT_EQ(Text("txt_BulletDamage_Details"), "Bullet Damage :");
    EXPECT_EQ(Text("txt_Accuracy_Details"), "Accuracy :");
    EXPECT_EQ(Text("txt_ReloadTime_Details"), "Reload Time :");
    EXPECT_EQ(Text("txt_ClipSize"), "45");  // 30 + 5 + 10
    // 10 + 2 at level 1. The accuracy below is 50 + 5 + 5 + 10 at level 3, and the reload time 2.5
    // - 0.25 at level 1.
    EXPECT_EQ(Text("txt_BulletDamage"), "12");
    EXPECT_EQ(Text("txt_Accuracy"), "70 %");
    EXPECT_EQ(Text("txt_ReloadTime"), "2.25 s ");
    // Opening the page also writes the shown stats to the global values, not just to the texts.
    EXPECT_EQ(SV::i_Assault_ClipSize, 45);
    EXPECT_EQ(SV::i_Assault_BulletDamage, 12);
    // The next level of each row: gain and price.
    EXPECT_EQ(Text("AClipVal"), "+15");
    EXPECT_EQ(Text("AClipCost"), "300");
    EXPECT_EQ(Text("ADamageVal"), "+3");
    EXPECT_EQ(Text("ADamageCost"), "150");
    EXPECT_EQ(Text("AReloadTimeVal"), "-0.25 s");
    // Accuracy is at level 3, the last one, so the gain gives way to the "complete" text and the
    // price kept by the page is 0.
    EXPECT_FALSE(Shown("AAccuracyVal"));
    EXPECT_TRUE(Shown("AAccuracyComplete"));
    EXPECT_EQ(page_->iCostClip, 300);
    EXPECT_EQ(page_->iCostAccuracy, 0);
}

TEST_F(GunSelectionTest, TheSniperAndLauncherPagesShowTheirOwnStats) {
    MakePage(Kind::Sniper);
    EXPECT_EQ(Text("txt_BulletDamage_Details"), "Silencer :");
    EXPECT_EQ(Text("txt_ClipSize"), "6");
    EXPECT_EQ(Text("txt_BulletDamage"), "No");
    EXPECT_EQ(Text("txt_ReloadTime"), "3 s");
    EXPECT_EQ(SV::i_Sniper_ClipSize, 6);
    EXPECT_EQ(Text("SDamageVal"), "+1");

    SV::iTotalCoins(1000);
    Click(*page_, "Damage");  // the silencer
    EXPECT_EQ(Level(SV::sniper_Upgrade_Silencer, 1), 1);
    EXPECT_EQ(Text("txt_BulletDamage"), "Yes");
    // The first silencer step costs 100, a default of the record, since SniperRecords sets no
    // upgrade prices.
    EXPECT_EQ(SV::iTotalCoins(), 900);
    // A rifle whose record comes with a silencer shows it without any upgrade.
    Click(*page_, "SGun2");
    EXPECT_EQ(Text("txt_BulletDamage"), "Yes");

    engine::World::Get().Reset();
    // A value no record here produces, so a write by the launcher page would show in the last
    // check.
    SV::i_Assault_ClipSize = 77;
    MakePage(Kind::RPG);
    // A launcher has a single stat, and the page puts it in the first text line, the one named for
    // the clip size. The other lines are blanked.
    EXPECT_EQ(Text("txt_ClipSize_Details"), "Reload Time :");
    EXPECT_EQ(Text("txt_ClipSize"), "2 s");
    for (const char* t :
         {"txt_Accuracy_Details", "txt_BulletDamage_Details", "txt_ReloadTime_Details",
          "txt_Accuracy", "txt_BulletDamage", "txt_ReloadTime"})
        EXPECT_EQ(Text(t), "") << t;
    EXPECT_EQ(Text("RReloadTimeVal"), "-0.5 s");
    EXPECT_EQ(SV::i_Assault_ClipSize, 77) << "the launcher page leaves the rifle's stats alone";
}

TEST_F(GunSelectionTest, ThreeUpgradesCompleteARowAndItsButtonStopsResponding) {
    SV::iTotalCoins(1000);
    MakePage(Kind::Assault);
    for (int i = 0; i < 3; ++i) {
        // The state is set again before each press, so a press does not depend on what the
        // previous upgrade left behind.
        SV::mPopUpState = ePOPUP_STATE::GunSelection;
        // Goes through the real button: the press calls the row's listener, which hands the name
        // Clip to the page.
        EXPECT_TRUE(engine::ui::PressButton("Clip")) << "upgrade " << i + 1;
    }
    EXPECT_EQ(Level(SV::assault_Upgrade_Clip, 1), 3);
    EXPECT_EQ(SV::iTotalCoins(), 1000 - 150 - 151 - 300);
    // The full row: 30 + 5 + 10 + 15.
    EXPECT_EQ(Text("txt_ClipSize"), "60");
    EXPECT_TRUE(Shown("AClipComplete"));
    EXPECT_FALSE(Shown("AClipVal"));
    EXPECT_FALSE(Shown("AClipCost"));
    EXPECT_EQ(page_->iCostClip, 0);
    // Reached from the assault row's own text, because the sniper row has a button of the same
    // name. The text's parent is the button object.
    engine::ui::Button* clip = page_->txt_ClipSizeUpgradeComplete->transform()
                                   .parent()
                                   ->gameObject()
                                   .GetComponent<engine::ui::Button>();
    EXPECT_FALSE(clip->IsInteractable());
    EXPECT_FALSE(clip->Press()) << "the completed row's button is dead";
    Click(*page_, "Clip");  // and a call by name buys nothing more
    EXPECT_EQ(Level(SV::assault_Upgrade_Clip, 1), 3);
    EXPECT_EQ(SV::iTotalCoins(), 399);
}

TEST_F(GunSelectionTest, WithoutEnoughCoinsTheShopOpensAndNothingChanges) {
    // One coin short of the 150 that the first clip upgrade costs.
    SV::iTotalCoins(149);
    MakePage(Kind::Assault);
    Click(*page_, "Clip");
    EXPECT_EQ(menu_->pressed, std::vector<std::string>{"Shop"});
    EXPECT_EQ(SV::iTotalCoins(), 149);
    EXPECT_EQ(Level(SV::assault_Upgrade_Clip, 1), 0);

    Click(*page_, "Gun2");
    Click(*page_, "Buy");
    // The second entry comes from the refused purchase of gun 2, which costs 10000.
    EXPECT_EQ(menu_->pressed, (std::vector<std::string>{"Shop", "Shop"}));
    EXPECT_EQ(SV::iTotalCoins(), 149);
    EXPECT_FALSE(SV::IsGunOwned(Kind::Assault, 2));
}

TEST_F(GunSelectionTest, ChoosingAnUnownedGunStoresItAndOffersItForCoinsOrVideos) {
    MakePage(Kind::Assault);
    Click(*page_, "Gun3");
    // The choice is stored although the gun is not owned; the locked panel then offers it.
    EXPECT_EQ(SV::iSelectedAssaultGun(), 3);
    EXPECT_TRUE(Shown("Locked"));
    EXPECT_FALSE(Shown("UnLocked"));
    EXPECT_EQ(Text("txt_GunName"), "Rifle 3");
    EXPECT_EQ(Text("txt_GunCost"), "151");
    EXPECT_EQ(Text("txt_WatchVideoCount"), "5");
    EXPECT_EQ(page_->iCostOfGun, 151);
    // The chosen button is opaque white and the others have alpha 0, so the image works as a
    // selection mark.
    EXPECT_EQ(page_->AssaultGunButtons[2]->color, engine::Color(1.0f));
    EXPECT_EQ(page_->AssaultGunButtons[0]->color, engine::Color(1.0f, 1.0f, 1.0f, 0.0f));
    // The model drops, changes and rises; taps wait until it is back.
    EXPECT_EQ(SV::mPopUpState, ePOPUP_STATE::None);
    EXPECT_TRUE(Shown("AModel1"));
    Run(0.3f);
    EXPECT_TRUE(Shown("AModel3"));
    EXPECT_FALSE(Shown("AModel1"));
    EXPECT_EQ(page_->enabledAssaultGun, 3);
    Run(0.3f);
    EXPECT_EQ(SV::mPopUpState, ePOPUP_STATE::None);
    Run(0.3f);
    EXPECT_EQ(SV::mPopUpState, ePOPUP_STATE::GunSelection);
    EXPECT_NEAR(Find("AParent")->transform().localPosition().y, 0.0f, 1e-3f);
}

TEST_F(GunSelectionTest, BuyingAGunTakesItsPriceOnceAndKeepsItOwned) {
    SV::iTotalCoins(12000);
    MakePage(Kind::Assault);
    Click(*page_, "Gun2");
    Click(*page_, "Buy");
    EXPECT_EQ(SV::iTotalCoins(), 2000);
    // One digit per gun, 1 for owned: gun 1 from the start and now gun 2.
    EXPECT_EQ(SV::strUnlockedAssaultGun(), "11000");
    EXPECT_TRUE(Shown("UnLocked"));
    EXPECT_EQ(page_->iCostOfGun, 0);
    Click(*page_, "Buy");
    EXPECT_EQ(SV::iTotalCoins(), 2000) << "an owned gun is not sold again";
}

TEST_F(GunSelectionTest, HalfPriceFlagsHalveOffersRoundingDown) {
    // Integer halving drops the remainder: 151 gives 75, and a price of 1 gives 0.
    for (auto [price, half] :
         std::vector<std::pair<int, int>>{{150, 75}, {10000, 5000}, {151, 75}, {1, 0}})
        EXPECT_EQ(GSH::OfferedPrice(price, true), half) << price;
    EXPECT_EQ(GSH::OfferedPrice(151, false), 151);

    SV::isHalfPriceUpgrade = true;
    MakePage(Kind::Assault);
    EXPECT_EQ(Text("AClipCost"), "75");
    EXPECT_EQ(page_->iCostClip, 75);
    Click(*page_, "Gun2");
    EXPECT_EQ(Text("txt_GunCost"), "10000") << "the purchase flag is a separate offer";
    // The flag alone changes no text; choosing the gun again makes the page work out the offer
    // anew.
    SV::isHalfPricePurchase = true;
    Click(*page_, "Gun2");
    EXPECT_EQ(Text("txt_GunCost"), "5000");
    Click(*page_, "Gun3");
    EXPECT_EQ(Text("txt_GunCost"), "75");
    // Exactly the halved price of gun 2, so a balance equal to the price must be enough.
    SV::iTotalCoins(5000);
    Click(*page_, "Gun2");
    Click(*page_, "Buy");
    EXPECT_EQ(SV::iTotalCoins(), 0);
    EXPECT_TRUE(SV::IsGunOwned(Kind::Assault, 2));
}

TEST_F(GunSelectionTest, VideosCountPerGunNumberAcrossKindsAndOnlyAFullWatchCounts) {
    MakePage(Kind::Assault);
    Click(*page_, "Gun2");
    // Asking shows the ad once. The count moves in OnWatchVideoSuccess, which the test calls
    // itself in place of a finished video.
    Click(*page_, "WatchVideo");
    EXPECT_EQ(ads_.adType, "watchvideoupgrade");
    EXPECT_EQ(ads_.rewardedShows, 1);
    EXPECT_EQ(Text("txt_WatchVideoCount"), "3") << "asking for a video counts nothing";
    // Rifle 2 needs 3 videos, so the third success unlocks it and leaves the shared counter for
    // gun number 2 at 3.
    for (int i = 0; i < 3; ++i) page_->OnWatchVideoSuccess();
    EXPECT_TRUE(SV::IsGunOwned(Kind::Assault, 2));
    EXPECT_TRUE(Shown("UnLocked"));

    struct Case {
        Kind kind;
        const char* button;
        const char* left;
    };
    // The counter of 3 carries over: sniper rifle 2 needs 4 and has 1 left, launcher 2 needs 5 and
    // has 2 left. Resetting the world does not touch stored counts or choices.
    for (const Case c : {Case{Kind::Sniper, "SGun2", "1"}, Case{Kind::RPG, "RGun2", "2"}}) {
        SCOPED_TRACE(ToString(c.kind));
        engine::World::Get().Reset();
        MakePage(c.kind);
        Click(*page_, c.button);
        EXPECT_EQ(Text("txt_WatchVideoCount"), c.left);
        EXPECT_FALSE(SV::IsGunOwned(c.kind, 2));
    }
    // The launcher page is open: one video more brings the counter to 4 (sniper rifle 2's
    // need, not the launcher's 5).
    page_->OnWatchVideoSuccess();
    EXPECT_FALSE(SV::IsGunOwned(Kind::RPG, 2));
    EXPECT_EQ(Text("txt_WatchVideoCount"), "1");
    engine::World::Get().Reset();
    // Sniper rifle 2 is still the stored choice from the loop above, so no click is needed. The
    // counter stands at 4 against a need of 4, and the next success unlocks the rifle.
    MakePage(Kind::Sniper);
    EXPECT_EQ(Text("txt_WatchVideoCount"), "0") << "a counter past the need shows 0, never less";
    page_->OnWatchVideoSuccess();
    EXPECT_TRUE(SV::IsGunOwned(Kind::Sniper, 2));
}

TEST_F(GunSelectionTest, TheExplanationPopUpNamesTheMissionsGunKind) {
    struct Case {
        int mission;
        std::string_view text;
    };
    for (const Case c :
         {Case{1, GSH::kAssaultInstruction}, Case{4, GSH::kAssaultInstruction},
          Case{8, GSH::kAssaultInstruction}, Case{15, GSH::kAssaultInstruction},  // boss
          Case{40, GSH::kAssaultInstruction}, Case{2, GSH::kSniperInstruction},
          Case{7, GSH::kRPGInstruction}})
        EXPECT_EQ(GSH::InstructionFor(c.mission), c.text) << c.mission;

    // The pop-up takes its text from the selected mission; 15 is one of the assault cases above.
    SV::iSelectedLevel(15);
    MakePage(Kind::Assault);
    Click(*page_, "DisabledGun");
    EXPECT_EQ(Text("Text_GunIns"), GSH::kAssaultInstruction);
    EXPECT_TRUE(Shown("GunInstructionPopUp"));
    // Taps are held back until the entry animation ends and hands over its pending state.
    EXPECT_EQ(SV::mPopUpState, ePOPUP_STATE::None);
    ASSERT_TRUE(popUpAnim_->entering);
    EXPECT_EQ(popUpAnim_->pendingState, ePOPUP_STATE::GunDisabledInstruction);
    SV::mPopUpState = popUpAnim_->pendingState;  // the animation ends
    // Called directly, because Click would put the state back to GunSelection and open the gate
    // this line tests.
    page_->OnButtonClick("Gun2");
    EXPECT_EQ(SV::iSelectedAssaultGun(), 1) << "the page's buttons wait while the pop-up is up";
    page_->OnButtonClick("Close");
    EXPECT_TRUE(popUpAnim_->exiting);
    // The page takes taps again as soon as the exit starts, without waiting for the animation to
    // end.
    EXPECT_EQ(SV::mPopUpState, ePOPUP_STATE::GunSelection);
}

TEST_F(GunSelectionTest, ThePageIgnoresItsButtonsOutsideGunSelection) {
    // Enough for gun 2 at 10000 and a clip upgrade at 150, so nothing below fails for lack of
    // coins: the state alone stops the buttons.
    SV::iTotalCoins(50000);
    MakePage(Kind::Assault);
    for (ePOPUP_STATE s : {ePOPUP_STATE::None, ePOPUP_STATE::Shop, ePOPUP_STATE::Menu}) {
        SV::mPopUpState = s;
        for (const char* name : {"Gun2", "Buy", "Clip", "WatchVideo", "Close"})
            page_->OnButtonClick(name);
    }
    EXPECT_EQ(SV::iSelectedAssaultGun(), 1);
    EXPECT_EQ(SV::iTotalCoins(), 50000);
    EXPECT_EQ(ads_.rewardedShows, 0);
}

TEST_F(GunSelectionTest, OpeningThePageChecksTheAchievements) {
    int allRifles = 0;
    // Looks up the achievement by its goal, so the test does not depend on its place in the table.
    // Achievement numbers start at 1 and the array at 0.
    for (int n = 1; n <= 25; ++n)
        if (AchievmentsHandler::kConditions[static_cast<size_t>(n - 1)].goal ==
            AchievmentsHandler::Goal::AllAssaultGuns)
            allRifles = n;
    ASSERT_NE(allRifles, 0);
    // Owning all five rifles meets the goal, but the status key is still absent until the page
    // opens.
    SV::strUnlockedAssaultGun("11111");
    const std::string key = SV::MakeKey(SV::str_AchievementStatus, allRifles);
    ASSERT_FALSE(engine::Prefs::HasKey(key));
    MakePage(Kind::Assault);
    EXPECT_EQ(engine::Prefs::GetInt(key, -1), 1);
}

TEST_F(GunSelectionTest, TheEntryAndExitMoveTheBarAndGateTheTaps) {
    GSH& page = MakePage(Kind::Assault);
    EXPECT_FLOAT_EQ(page._bottomBarPosY, -250.0f);
    SV::mPopUpState = ePOPUP_STATE::None;
    // The argument delays the entry: with 0.25 s, taps are still blocked at 0.4 s and allowed at
    // 0.5 s, and by 0.6 s the bar has risen 100 units to -150.
    ASSERT_TRUE(page.gameObject().SendMessage("OnEntryAnimation", 0.25f));
    Run(0.4f);
    EXPECT_EQ(SV::mPopUpState, ePOPUP_STATE::None);
    Run(0.1f);
    EXPECT_EQ(SV::mPopUpState, ePOPUP_STATE::GunSelection);
    Run(0.1f);
    EXPECT_NEAR(Find("BottomBar")->transform().localPosition().y, -150.0f, 1e-3f);
    ASSERT_TRUE(page.gameObject().SendMessage("OnExitAnimation", 0.0f));
    Run(0.45f);
    // The object stays active while the bar slides down and switches itself off between 0.45 s and
    // 0.55 s.
    EXPECT_TRUE(page.gameObject().activeSelf());
    Run(0.1f);
    EXPECT_FALSE(page.gameObject().activeSelf());
    EXPECT_NEAR(Find("BottomBar")->transform().localPosition().y, -250.0f, 1e-3f);
}

TEST_F(GunSelectionTest, ADamagedSelectionFallsBackToTheFirstGun) {
    // There are five rifles, so 9 is out of range. The page corrects the stored choice to 1 as
    // well as the gun it shows, and logs a warning.
    SV::iSelectedAssaultGun(9);
    MakePage(Kind::Assault);
    EXPECT_EQ(Text("txt_GunName"), "Rifle 1");
    EXPECT_EQ(SV::iSelectedAssaultGun(), 1);
    EXPECT_FALSE(warnings_.empty());
    warnings_.clear();
}

// A price and what it buys are one commit: a write that fails keeps the coins.
TEST_F(GunSelectionTest, APurchaseThatCannotBeStoredKeepsTheCoins) {
    // Refuses just two keys, the list of owned assault guns and the clip level of rifle 1. Coins
    // can still be written, so a price taken separately from its purchase would show as a lower
    // balance. The store goes in before the coins are set.
    engine::Prefs::Install(std::make_unique<testsupport::RefusingPrefStore>(testsupport::RefusingPrefStore::Keys{
        std::string(SV::str_AssualtGunUnlocked), SV::MakeKey(SV::assault_Upgrade_Clip, 1)}));
    SV::iTotalCoins(12000);
    MakePage(Kind::Assault);
    // 12000 coins cover the 150 for this upgrade and the 10000 for gun 2, so the refused write is
    // what stops both.
    Click(*page_, "Clip");
    EXPECT_EQ(SV::iTotalCoins(), 12000);
    Click(*page_, "Gun2");
    Click(*page_, "Buy");
    EXPECT_EQ(SV::iTotalCoins(), 12000);
    EXPECT_FALSE(SV::IsGunOwned(Kind::Assault, 2));
}

}  // namespace
}  // namespace seltest
