// The mission selection page: tiles set up from the stored progress, the theme locks, the
// scroll to the highest open mission, taps on tiles, the theme name and the page animations.
#include <gtest/gtest.h>

#include "SelectionTestSupport.h"
#include "engine/prefs/Prefs.h"
#include "engine/runtime/Transform.h"
#include "selection/LevelDetails.h"
#include "selection/LevelSelectionAnimationHandler.h"
#include "selection/LevelsButtonClick.h"
#include "state/StaticVariables.h"

namespace seltest {
namespace {

using SV = StaticVariables;
using LSAH = LevelSelectionAnimationHandler;

// Tile n sits at 200 + 320 * (n - 1), so tile 55 is at 17480. Scrolling to it would ask for a
// strip offset of -(17480 - 600) = -16880, beyond the -16100 that the scroll test expects, which
// is how that test reaches the limit.
constexpr float kFirstX = 200.0f;
constexpr float kSpacing = 320.0f;  // 55 tiles reach past the scroll limit
// Every star starts in this colour, which is neither the dimmed nor the lit one, so a star still
// showing it was left alone by the tile's set-up.
const engine::Color kLaidOut{1.0f, 0.0f, 0.0f, 1.0f};
const engine::Color kDimmed{0.5f, 0.5f, 0.5f, 0.5f};
const engine::Color kLit{1.0f};

// Each test builds its page through MakePage and then looks objects up by name, so the name
// patterns used in MakePage and MakeTile are relied on by the tests and must change together with
// them.
class LevelSelectionTest : public SelectionTest {
protected:
    // The page with `tiles` tiles; the store says `unlocked` missions are open before it wakes.
    LSAH& MakePage(int unlocked, int tiles = 55, bool tilesShown = true) {
        SV::iUnlockedLevel(unlocked);
        engine::GameObject& page = Object("LevelSelectionPage");
        // The page stays inactive while it is put together, so the component wakes at the
        // SetActive(true) below with its references, tiles and locks in place. Adding it to an
        // active page would let it wake with empty references.
        page.SetActive(false);
        auto* h = page.AddComponent<LSAH>();
        h->_Title = &Object("Title", &page);
        blink_ = h->_Title->AddComponent<BlinkProbe>();
        h->_ThemeName = &AddImage("ThemeNameBG", &page);
        h->txt_ThemeName = &AddText("ThemeName", &page);
        engine::GameObject& bar = Object("BottomBar", &page);
        bar.transform().setLocalPosition({10.0f, -300.0f, 0.0f});
        h->obj_BottomBar = &bar;
        engine::GameObject& strip = Object("Strip", &page);
        strip.transform().setLocalPosition({0.0f, 5.0f, 2.0f});
        h->_SliderContent = &strip;
        engine::GameObject& bg = Object("LevelsBG", &strip);
        bg.AddComponent<engine::ui::CanvasGroup>();
        // With tilesShown false the container stays hidden after the page activates, so its tiles
        // are not active when the page wakes.
        bg.SetActive(tilesShown);
        h->_LevelsBG = &bg;
        for (int n = 1; n <= tiles; ++n) MakeTile(n, bg);
        for (int t : {2, 3}) {
            engine::ui::Image& lock = AddImage("Theme" + std::to_string(t) + "Lock", &page);
            // Three parts, although opening a theme hides two: the third is there to show that the
            // hiding stops after the second.
            for (int c = 0; c < 3; ++c)
                Object("Lock" + std::to_string(t) + "Part" + std::to_string(c), &lock.gameObject());
            (t == 2 ? h->Obj_Theme2Lock : h->Obj_Theme3Lock) = &lock.gameObject();
        }
        page.SetActive(true);
        return *h;
    }

    static void MakeTile(int n, engine::GameObject& parent) {
        const std::string id = std::to_string(n);
        // The name carries data: the mission number is read from the digits after "Level", so
        // "Level16" is mission 16. Renaming the tile would change or remove its mission.
        engine::GameObject& tile = Object("Level" + id, &parent);
        tile.transform().setLocalPosition(
            {kFirstX + kSpacing * static_cast<float>(n - 1), 0.0f, 0.0f});
        auto* d = tile.AddComponent<LevelDetails>();
        d->_LockedImg = "ui/tile_locked.png";
        d->_UnlockedImg = "ui/tile_open.png";
        d->AssaultImg = "ui/icon_assault.png";
        d->SniperImg = "ui/icon_sniper.png";
        d->RPGImg = "ui/icon_rpg.png";
        d->BossImg = "ui/icon_boss.png";
        engine::ui::Image& picture = AddImage("LevelButton_" + id, &tile);
        picture.gameObject().AddComponent<engine::ui::Button>();
        picture.gameObject().AddComponent<LevelsButtonClick>();
        AddText("LevelName_" + id, &picture.gameObject());
        d->_ButtonImg = &picture;
        d->_LockedObj = &Object("Locked_" + id, &tile);
        engine::GameObject& open = Object("Unlocked_" + id, &tile);
        // No field of LevelDetails is handed the kind icon, so the tile has to find it on its own.
        // The four plain children made first put the icon at index 4 under the open object; keep
        // this order.
        for (int c = 0; c < 4; ++c) Object("Decor" + id + "_" + std::to_string(c), &open);
        AddImage("KindIcon_" + id, &open);
        d->_UnlockedObj = &open;
        d->_txtLevelNo = &AddText("Number_" + id, &tile);
        d->Star1 = &AddImage("Star1_" + id, &tile);
        d->Star2 = &AddImage("Star2_" + id, &tile);
        d->Star3 = &AddImage("Star3_" + id, &tile);
        for (auto* s : {d->Star1.Get(), d->Star2.Get(), d->Star3.Get()}) s->color = kLaidOut;
    }

    // The lookup is dereferenced unchecked, so n must lie between 1 and the tile count given to
    // MakePage.
    static LevelDetails& Tile(int n) {
        return *Find("Level" + std::to_string(n))->GetComponent<LevelDetails>();
    }
    static engine::ui::Image& Img(const std::string& name) {
        return *Find(name)->GetComponent<engine::ui::Image>();
    }
    static engine::ui::Button& TileButton(int n) {
        return *Find("LevelButton_" + std::to_string(n))->GetComponent<engine::ui::Button>();
    }
    static float StripX() { return Find("Strip")->transform().localPosition().x; }

    BlinkProbe* blink_ = nullptr;
};

TEST_F(LevelSelectionTest, ANewPlayerSeesOnlyTheFirstMissionOpenTheStripUnscrolledAndBothLocksRed) {
    MakePage(1);
    EXPECT_FALSE(Tile(1).isLocked);
    EXPECT_EQ(Img("LevelButton_1").sprite, "ui/tile_open.png");
    EXPECT_TRUE(TileButton(1).IsInteractable());
    EXPECT_TRUE(Img("LevelButton_1").raycastTarget);
    EXPECT_TRUE(Find("Unlocked_1")->activeSelf());
    EXPECT_FALSE(Find("Locked_1")->activeSelf());
    // Mission 2 is the first locked one, 16 is the first of the second theme and 55 is the last
    // tile, so both ends of the locked range and a theme change are covered.
    for (int n : {2, 16, 55}) {
        const std::string id = std::to_string(n);
        SCOPED_TRACE(n);
        EXPECT_TRUE(Tile(n).isLocked);
        EXPECT_EQ(Img("LevelButton_" + id).sprite, "ui/tile_locked.png");
        // A locked tile is shut off in three ways: its button is disabled, it is not interactable,
        // and its picture takes no raycasts. They are checked separately because one alone would
        // still stop a tap and hide the loss of another.
        EXPECT_FALSE(TileButton(n).enabled());
        EXPECT_FALSE(TileButton(n).interactable);
        EXPECT_FALSE(Img("LevelButton_" + id).raycastTarget);
        EXPECT_TRUE(Find("Locked_" + id)->activeSelf());
        EXPECT_FALSE(Find("Unlocked_" + id)->activeSelf());
        // A locked tile still shows the mission's name.
        EXPECT_EQ(engine::ui::ReadText("LevelName_" + id),
                  SV::_StrLevelNames[static_cast<size_t>(n - 1)]);
    }
    EXPECT_EQ(Find("Strip")->transform().localPosition(), engine::Vec3(0.0f, 5.0f, 2.0f));
    for (const char* lock : {"Theme2Lock", "Theme3Lock"}) {
        EXPECT_EQ(Img(lock).color, LSAH::kLockedColor) << lock;
    }
    EXPECT_TRUE(Find("Lock2Part0")->activeSelf());
    EXPECT_TRUE(Find("Lock2Part1")->activeSelf());
}

TEST_F(LevelSelectionTest, AThemeLockTurnsGreenAndHidesItsFirstTwoPartsOnceItsFirstMissionIsOpen) {
    struct Case {
        int unlocked;
        bool theme2Open, theme3Open;
    };
    // The cases sit on both sides of each threshold: 15 and 16 for the second theme, 35 and 36 for
    // the third. An off-by-one in either comparison fails here.
    for (const Case c : {Case{15, false, false}, Case{16, true, false}, Case{35, true, false},
                         Case{36, true, true}}) {
        SCOPED_TRACE(c.unlocked);
        // Each pass builds objects with the same names, so the world is emptied first; otherwise
        // Find could return a lock from the previous case.
        engine::World::Get().Reset();
        // Three tiles are enough even with 36 missions open, because the locks follow the stored
        // unlock count and not the tiles present.
        MakePage(c.unlocked, 3);
        for (int t : {2, 3}) {
            const bool open = t == 2 ? c.theme2Open : c.theme3Open;
            const std::string prefix = "Lock" + std::to_string(t) + "Part";
            EXPECT_EQ(Img("Theme" + std::to_string(t) + "Lock").color,
                      open ? LSAH::kOpenColor : LSAH::kLockedColor);
            EXPECT_EQ(Find(prefix + "0")->activeSelf(), !open);
            EXPECT_EQ(Find(prefix + "1")->activeSelf(), !open);
            EXPECT_TRUE(Find(prefix + "2")->activeSelf()) << "only the first two parts are hidden";
        }
    }
}

TEST_F(LevelSelectionTest, AnOpenTileShowsItsNameKindIconAndNumberWithinTheTheme) {
    MakePage(55);
    struct Case {
        int mission;
        int number;
        const char* icon;
    };
    // Numbers restart at 1 with missions 16 and 36, so 35 shows 35 - 15 = 20, 40 shows 40 - 35 = 5
    // and 55 shows 55 - 35 = 20. Mission 40 also fixes the precedence: when a mission is in both
    // lists, the assault icon wins.
    for (const Case c : {Case{1, 1, "ui/icon_assault.png"}, Case{2, 2, "ui/icon_sniper.png"},
                         Case{4, 4, "ui/icon_assault.png"},  // stealth
                         Case{7, 7, "ui/icon_rpg.png"}, Case{8, 8, "ui/icon_assault.png"},  // train
                         Case{15, 15, "ui/icon_boss.png"}, Case{16, 1, "ui/icon_assault.png"},
                         Case{35, 20, "ui/icon_boss.png"}, Case{36, 1, "ui/icon_assault.png"},
                         Case{40, 5, "ui/icon_assault.png"},  // in the assault and the RPG list
                         Case{55, 20, "ui/icon_assault.png"}}) {
        const std::string id = std::to_string(c.mission);
        SCOPED_TRACE(c.mission);
        EXPECT_EQ(Tile(c.mission)._iLevelNo, c.number);
        EXPECT_EQ(engine::ui::ReadText("Number_" + id), std::to_string(c.number));
        EXPECT_EQ(Img("KindIcon_" + id).sprite, c.icon);
        EXPECT_EQ(engine::ui::ReadText("LevelName_" + id),
                  SV::_StrLevelNames[static_cast<size_t>(c.mission - 1)]);
    }
}

TEST_F(LevelSelectionTest, StarsAreDimmedThenLitByTheStoredCountAndALockedTileKeepsItsOwn) {
    const int stars[] = {0, 1, 2, 3, 7};  // 7: only a damaged store has it
    for (int i = 0; i < 5; ++i)
        engine::Prefs::SetInt(SV::MakeKey(SV::str_LevelStarsData, i + 1), stars[i]);
    // Mission 9 has three stars stored but stays locked, since MakePage opens five missions. Its
    // stars must keep the laid-out colour, which shows that a stored count has no effect on a
    // locked tile.
    engine::Prefs::SetInt(SV::MakeKey(SV::str_LevelStarsData, 9), 3);
    MakePage(5, 9);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(stars[i]);
        const LevelDetails& d = Tile(i + 1);
        // The stored 7 becomes 3 here, so the fifth tile is expected to have its three stars lit.
        const int lit = std::min(stars[i], 3);  // a count past 3 reads as 3
        EXPECT_EQ(d.Star1->color, lit >= 1 ? kLit : kDimmed);
        EXPECT_EQ(d.Star2->color, lit >= 2 ? kLit : kDimmed);
        EXPECT_EQ(d.Star3->color, lit >= 3 ? kLit : kDimmed);
    }
    const LevelDetails& locked = Tile(9);
    for (auto* s : {locked.Star1.Get(), locked.Star2.Get(), locked.Star3.Get()})
        EXPECT_EQ(s->color, kLaidOut);
    EXPECT_EQ(warnings_.size(), 1u) << "the damaged count is reported once";
    // TearDown turns any warning still in the list into a failure, so an expected one is cleared
    // once it has been checked.
    warnings_.clear();
}

TEST_F(LevelSelectionTest, ATileIsSetUpAgainEachTimeItIsShown) {
    MakePage(1, 3);
    ASSERT_TRUE(Tile(2).isLocked);
    SV::iUnlockedLevel(2);  // mission 1 won
    engine::Prefs::SetInt(SV::MakeKey(SV::str_LevelStarsData, 1), 2);
    // The store changed while the tiles were showing, and that alone does not refresh them. Hiding
    // and showing their container activates them again, which is when they reread the unlock and
    // the stars.
    Find("LevelsBG")->SetActive(false);
    Find("LevelsBG")->SetActive(true);
    EXPECT_FALSE(Tile(2).isLocked);
    EXPECT_TRUE(TileButton(2).IsInteractable());
    EXPECT_EQ(Tile(1).Star2->color, kLit);
}

TEST_F(LevelSelectionTest, ATapSelectsTheMissionOnlyOnceThePageIsOpen) {
    MakePage(3, 5);
    // MakePage leaves the pop-up state alone, so the test sets it. While it is not LevelSelection,
    // a tap on an open tile must neither store a selection nor reach the menu; the 1 expected
    // below is the untouched default.
    SV::mPopUpState = ePOPUP_STATE::None;  // still opening
    engine::ui::PressButton("LevelButton_2");
    EXPECT_EQ(SV::iSelectedLevel(), 1) << "nothing stored";
    EXPECT_TRUE(menu_->pressed.empty());

    SV::mPopUpState = ePOPUP_STATE::LevelSelection;
    // Three missions are open, so tile 4 is the first locked one. It is pressed in the
    // LevelSelection state, so the refusal comes from the tile and not from the page's state.
    EXPECT_FALSE(TileButton(4).Press()) << "a locked tile cannot be pressed";
    EXPECT_TRUE(menu_->pressed.empty());
    EXPECT_TRUE(engine::ui::PressButton("LevelButton_3"));
    EXPECT_EQ(SV::iSelectedLevel(), 3);
    EXPECT_EQ(menu_->pressed, std::vector<std::string>{"GunSelect"});
}

TEST_F(LevelSelectionTest, TheStripScrollsToTheHighestOpenMissionAndNeverPastItsLimit) {
    const auto x = [](int n) { return kFirstX + kSpacing * static_cast<float>(n - 1); };
    struct Case {
        int unlocked;
        float stripX;
    };
    // The offset is the tile's x less 600. Mission 4 gives 1160 - 600 = 560, so the strip goes to
    // -560; mission 30 gives 9480 - 600 = 8880. Mission 3 would give 240, yet the strip stays at
    // 0, as scrolling starts with the fourth mission.
    for (const Case c :
         {Case{3, 0.0f}, Case{4, -(x(4) - 3 * kFirstX)}, Case{30, -(x(30) - 3 * kFirstX)},
          Case{55, -16100.0f}, Case{999, -16100.0f}}) {  // a damaged store: the last tile
        SCOPED_TRACE(c.unlocked);
        engine::World::Get().Reset();
        // The tiles' container may still be hidden when the page wakes: they are found anyway.
        MakePage(c.unlocked, 55, /*tilesShown=*/false);
        EXPECT_FLOAT_EQ(StripX(), c.stripX);
        // Scrolling moves x alone; y and z must keep the 5 and 2 the strip was laid out with.
        EXPECT_FLOAT_EQ(Find("Strip")->transform().localPosition().y, 5.0f);
        EXPECT_FLOAT_EQ(Find("Strip")->transform().localPosition().z, 2.0f);
    }
    EXPECT_EQ(warnings_.size(), 1u) << "the damaged unlock is reported once";
    warnings_.clear();
}

TEST_F(LevelSelectionTest, TheThemeNameFollowsTheStrip) {
    // Each pair straddles a boundary by one unit, and the boundary itself belongs to the next
    // theme: -4399 is still the first city, -4400 already the second.
    for (const auto& [stripX, name] :
         std::vector<std::pair<float, std::string>>{{0.0f, "Slum City"},
                                                    {-4399.0f, "Slum City"},
                                                    {-4400.0f, "Arabic City"},
                                                    {-10799.0f, "Arabic City"},
                                                    {-10800.0f, "Dock Area"},
                                                    {-16100.0f, "Dock Area"}})
        EXPECT_EQ(LSAH::ThemeNameAt(stripX), name) << stripX;

    MakePage(1, 3);
    Frames(1);
    EXPECT_EQ(engine::ui::ReadText("ThemeName"), "Slum City");
    // The strip is moved directly, without telling the page. The label has to catch up during the
    // next frame, so the name is taken from the strip's position and not from the unlocked
    // mission.
    Find("Strip")->transform().setLocalPosition({-12000.0f, 5.0f, 2.0f});  // dragged to the docks
    Frames(1);
    EXPECT_EQ(engine::ui::ReadText("ThemeName"), "Dock Area");
}

TEST_F(LevelSelectionTest, TheEntryRevealsThePageAndHandsOverTheTapsOnlyAtItsEnd) {
    LSAH& page = MakePage(1, 3, /*tilesShown=*/false);
    EXPECT_FLOAT_EQ(page._bottomBarPosY, -300.0f);
    // Cleared first, so that the LevelSelection seen at the end can only have come from the entry
    // animation.
    SV::mPopUpState = ePOPUP_STATE::None;
    page.StartCoroutine(page.OnEntryAnimation(0.25f));
    EXPECT_FLOAT_EQ(page._ThemeName->fillAmount, 0.0f);
    // Run counts from the start of the coroutine: 0.2 s is still inside the 0.25 s delay, and the
    // next 0.1 s brings the total to 0.3 s, just past it.
    Run(0.2f);
    EXPECT_EQ(blink_->blinks, 0);
    Run(0.1f);
    EXPECT_EQ(blink_->blinks, 1) << "the title blinks after the delay";
    // delay 0.25, then 0.1 + 0.1 + 0.1: the state changes at 0.55 s.
    Run(0.2f);
    EXPECT_EQ(SV::mPopUpState, ePOPUP_STATE::None);
    EXPECT_TRUE(Find("LevelsBG")->activeSelf());
    // The total goes from 0.5 s to 0.6 s, across the change at 0.55 s. Until then taps are
    // ignored, although the tiles are already visible.
    Run(0.1f);
    EXPECT_EQ(SV::mPopUpState, ePOPUP_STATE::LevelSelection);
    Run(0.3f);
    EXPECT_NEAR(page._ThemeName->fillAmount, 1.0f, 1e-4f);
    EXPECT_NEAR(Find("LevelsBG")->GetComponent<engine::ui::CanvasGroup>()->alpha, 1.0f, 1e-4f);
    // The bar ends 100 above the height kept in _bottomBarPosY, -300 + 100 = -200, and its x is
    // untouched.
    EXPECT_NEAR(Find("BottomBar")->transform().localPosition().y, -200.0f, 1e-3f);
    EXPECT_FLOAT_EQ(Find("BottomBar")->transform().localPosition().x, 10.0f);
}

TEST_F(LevelSelectionTest, TheExitLowersTheBarFadesTheTilesAndClosesThePage) {
    LSAH& page = MakePage(1, 3);
    // The exit is tested from a finished entry: with no delay the state changes at 0.3 s, and 0.8
    // s leaves the bar raised and the tiles opaque.
    page.StartCoroutine(page.OnEntryAnimation(0.0f));
    Run(0.8f);
    // The menu controller sends the exit by name with a delay the page ignores.
    ASSERT_TRUE(page.gameObject().SendMessage("OnExitAnimation", 5.0f));
    // The bar and the fade take 0.1 + 0.15 = 0.25 s together. The page is still active at 0.2 s
    // and gone at 0.3 s, which also proves that the delay of 5 was not waited for.
    Run(0.2f);
    EXPECT_TRUE(page.gameObject().activeSelf()) << "0.1 s for the bar, 0.15 s for the fade";
    Run(0.1f);
    EXPECT_FALSE(Find("LevelsBG")->activeSelf());
    EXPECT_FALSE(page.gameObject().activeSelf());
    EXPECT_NEAR(Find("BottomBar")->transform().localPosition().y, -300.0f, 1e-3f);
    EXPECT_NEAR(Find("LevelsBG")->GetComponent<engine::ui::CanvasGroup>()->alpha, 0.0f, 1e-4f);
    EXPECT_NEAR(page._ThemeName->fillAmount, 0.0f, 1e-4f);
}

TEST_F(LevelSelectionTest, ATileWithoutAMissionNumberIsLeftAsLaidOut) {
    // The digits must run to the end of the name. A missing number, a letter in its place or a
    // trailing letter gives 0, which stands for no mission.
    EXPECT_EQ(LevelDetails::LevelNumberFromName("Level12"), 12);
    EXPECT_EQ(LevelDetails::LevelNumberFromName("Level"), 0);
    EXPECT_EQ(LevelDetails::LevelNumberFromName("LevelX"), 0);
    EXPECT_EQ(LevelDetails::LevelNumberFromName("Level3b"), 0);
    MakePage(1, 1);
    engine::GameObject& odd = *Find("Level1");
    // The tile has already been set up as mission 1, so it is switched off, renamed and switched
    // on again to make the set-up run with the new name.
    odd.SetActive(false);
    odd.setName("LevelBonus");
    odd.SetActive(true);
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find("LevelBonus"), std::string::npos);
    errors_.clear();
}

}  // namespace
}  // namespace seltest
