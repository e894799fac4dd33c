// The settings page: its entry and exit animation hold the buttons until they end, the credits
// pop-up, the sound switch (store and master volume) and the more-games link.
#include <gtest/gtest.h>

#include "MetaTestSupport.h"
#include "audio/SoundsHandler.h"
#include "engine/audio/AudioListener.h"
#include "engine/prefs/Prefs.h"
#include "engine/runtime/Transform.h"
#include "menu/SettingsPageHandler.h"
#include "menu/SoundSwitch.h"
#include "state/StaticVariables.h"

namespace metatest {

// Stands in for whoever opens the store page and counts the requests. It registers itself on
// waking, so until a test adds it there is nobody to answer.
class FakeStoreLinks : public engine::Component, public IStoreLinks {
    HC_COMPONENT(FakeStoreLinks, engine::Component)
public:
    int opened = 0;
    void Awake() override { IStoreLinks::Register(this); }
    void ShowMoreGames() override { ++opened; }
};
HC_DEFINE_COMPONENT(FakeStoreLinks) {}

namespace {

using SV = StaticVariables;
using SPH = SettingsPageHandler;

class SettingsTest : public MetaTest {
protected:
    // The page with three items, a bottom bar at y = -300 and the credits pop-up.
    SPH& MakePage(bool creditsAnimated = true) {
        // The page is inactive while it is wired, because it takes the bar's resting height when
        // it wakes. Activated earlier, it would miss the -300 set below.
        engine::GameObject& page = Object("SettingsPage");
        page.SetActive(false);
        auto* h = page.AddComponent<SPH>();
        for (const char* item : {"Sound", "MoreGames", "Credits"}) h->obj_Scale.push_back(&Object(item, &page));
        engine::GameObject& bar = Object("BottomBar", &page);
        bar.transform().setLocalPosition({10.0f, -300.0f, 0.0f});
        h->obj_BottomBar = &bar;
        engine::GameObject& credits = Object("CreditsPopUp");
        // The pop-up starts hidden. Whether it carries an animation component decides which of two
        // ways the page opens and closes it.
        credits.SetActive(false);
        if (creditsAnimated) anim_ = credits.AddComponent<FakePopUpAnimation>();
        h->obj_Credits = &credits;
        page.SetActive(true);
        return *h;
    }
    static float BarY() { return engine::World::Get().ActiveScene().FindAny("BottomBar")->transform().localPosition().y; }
    static bool CreditsShown() { return engine::World::Get().ActiveScene().FindAny("CreditsPopUp")->activeSelf(); }
    // Runs frames of 10 ms for `seconds`.
    static void Run(float seconds) { Frames(static_cast<int>(seconds / 0.01f + 0.5f), 0.01f); }

    FakePopUpAnimation* anim_ = nullptr;
};

// The pop-up state is the lock: it stays None while the coroutine runs and becomes Settings at its
// end, and the page ignores presses until then.
TEST_F(SettingsTest, TheEntryHoldsTheButtonsUntilTheLastItemAndTheBarAreIn) {
    SPH& page = MakePage();
    EXPECT_FLOAT_EQ(page._bottomBarPosY, -300.0f);
    SV::mPopUpState = ePOPUP_STATE::None;
    page.StartCoroutine(page.OnEntryAnimation(0.25f));
    // No frame has run yet, so the items must be shrunk by the coroutine's first stretch, or they
    // would flash at full size during the delay.
    for (auto& item : page.obj_Scale) EXPECT_EQ(item->transform().localScale(), engine::Vec3(0.0f));
    // 0.25 s delay, three items 0.075 s apart, then the bar's 0.5 s: 0.975 s in all.
    Run(0.9f);
    EXPECT_EQ(SV::mPopUpState, ePOPUP_STATE::None);
    page.OnButtonClick("Credits");
    EXPECT_FALSE(CreditsShown()) << "a tap during the animation does nothing";
    // This makes 1.0 s in all, just past the 0.975 s the entry needs.
    Run(0.1f);
    EXPECT_EQ(SV::mPopUpState, ePOPUP_STATE::Settings);
    for (auto& item : page.obj_Scale) EXPECT_NEAR(item->transform().localScale().x, 1.0f, 1e-4f);
    // The bar rises by 100 from its resting height of -300, and its x of 10 must stay as it was.
    EXPECT_NEAR(BarY(), -200.0f, 1e-3f);
    EXPECT_FLOAT_EQ(engine::World::Get().ActiveScene().FindAny("BottomBar")->transform().localPosition().x, 10.0f);
}

TEST_F(SettingsTest, TheExitLowersTheBarThenHandsBackTheMenu) {
    SPH& page = MakePage();
    page.StartCoroutine(page.OnEntryAnimation(0.0f));
    Run(1.0f);
    ASSERT_EQ(SV::mPopUpState, ePOPUP_STATE::Settings);
    // The test sets None itself, so that the Menu state found at the end can only come from the
    // exit coroutine.
    SV::mPopUpState = ePOPUP_STATE::None;
    page.StartCoroutine(page.OnExitAnimation());
    // The bar is still on its way at 0.45 s. By 0.55 s it is back at -300, the page is hidden and
    // the menu has the state.
    Run(0.45f);
    EXPECT_TRUE(page.gameObject().activeSelf());
    EXPECT_EQ(SV::mPopUpState, ePOPUP_STATE::None);
    Run(0.1f);
    EXPECT_NEAR(BarY(), -300.0f, 1e-3f);
    EXPECT_FALSE(page.gameObject().activeSelf());
    EXPECT_EQ(SV::mPopUpState, ePOPUP_STATE::Menu);
}

// Walks through the states Settings, None, Credits and back to Settings, and tries a press that
// does not belong at each stop. A press counts only in the state it was made for.
TEST_F(SettingsTest, CreditsOpenWithTheirAnimationAndCloseBackToSettingsAtOnce) {
    SPH& page = MakePage();
    SV::mPopUpState = ePOPUP_STATE::Settings;
    page.OnButtonClick("Close");
    EXPECT_FALSE(CreditsShown()) << "Close belongs to the credits";
    page.OnButtonClick("Credits");
    EXPECT_TRUE(CreditsShown());
    EXPECT_EQ(SV::mPopUpState, ePOPUP_STATE::None);
    ASSERT_TRUE(anim_->entering);
    page.OnButtonClick("Close");
    EXPECT_FALSE(anim_->exiting) << "not yet open";
    // The animation, not the page, publishes the Credits state, and from then on Close is
    // accepted.
    anim_->FinishEntry();
    EXPECT_EQ(SV::mPopUpState, ePOPUP_STATE::Credits);

    page.OnButtonClick("Credits");
    EXPECT_FALSE(anim_->exiting);
    page.OnButtonClick("Close");
    EXPECT_TRUE(anim_->exiting);
    EXPECT_EQ(SV::mPopUpState, ePOPUP_STATE::Settings) << "the page answers while the pop-up animates out";
    EXPECT_TRUE(CreditsShown());
    // The pop-up is hidden by the end of its animation, although the state went back to Settings
    // earlier.
    anim_->FinishExit();
    EXPECT_FALSE(CreditsShown());
}

// With no animation component to wait for, the page sets the Credits state itself and hides the
// pop-up directly on Close, without passing through None.
TEST_F(SettingsTest, CreditsWithoutAnAnimationOpenAndCloseAtOnce) {
    SPH& page = MakePage(/*creditsAnimated=*/false);
    SV::mPopUpState = ePOPUP_STATE::Settings;
    page.OnButtonClick("Credits");
    EXPECT_TRUE(CreditsShown());
    EXPECT_EQ(SV::mPopUpState, ePOPUP_STATE::Credits);
    page.OnButtonClick("Close");
    EXPECT_FALSE(CreditsShown());
    EXPECT_EQ(SV::mPopUpState, ePOPUP_STATE::Settings);
}

TEST_F(SettingsTest, TheSoundSwitchWritesTheStoreAndTheMasterVolume) {
    auto& image = *Object("SoundButton").AddComponent<engine::ui::Image>();
    auto& label = AddText("SoundLabel");
    // Toggle() knows nothing of the image or the label, so they are refreshed by hand after each
    // change.
    auto show = [&] { SoundSwitch::Refresh(&image, "ui/sound_on.png", "ui/sound_off.png", &label); };

    EXPECT_FALSE(SoundSwitch::Toggle()) << "no sound handler in the scene: nothing to switch";
    EXPECT_EQ(SV::iSoundStatus(), 1);

    Object("SoundManager").AddComponent<SoundsHandler>();
    show();
    EXPECT_EQ(label.text, "Sound On");
    EXPECT_EQ(image.sprite, "ui/sound_on.png");
    ASSERT_TRUE(SoundSwitch::Toggle());
    show();
    // The default of -1 makes a missing key fail the check, so the switch must really have written
    // 0.
    EXPECT_EQ(engine::Prefs::GetInt(SV::str_SoundStatus, -1), 0);
    // The sound is silenced through the master volume, which goes to 0 and comes back as 1.
    EXPECT_EQ(engine::AudioListener::volume, 0.0f);
    EXPECT_EQ(label.text, "Sound Off");
    EXPECT_EQ(image.sprite, "ui/sound_off.png");
    ASSERT_TRUE(SoundSwitch::Toggle());
    show();
    EXPECT_EQ(engine::Prefs::GetInt(SV::str_SoundStatus, -1), 1);
    EXPECT_EQ(engine::AudioListener::volume, 1.0f);
    EXPECT_EQ(label.text, "Sound On");

    SV::iSoundStatus(5);  // only a damaged store holds another number: shown as off
    // The value is read here: 1 alone counts as on, so 5 shows the off label.
    show();
    EXPECT_EQ(label.text, "Sound Off");
    const auto warnings = TakeWarnings();
    ASSERT_EQ(warnings.size(), 1u) << "the damaged value is reported once";
    EXPECT_NE(warnings[0].find("SoundStatus_VoskGame"), std::string::npos) << warnings[0];
}

TEST_F(SettingsTest, MoreGamesGoesThroughTheStoreLinks) {
    SPH& page = MakePage();
    page.OnMoreGames();  // nobody to open it: nothing happens
    auto* links = Object("AdManager").AddComponent<FakeStoreLinks>();
    // The same call now reaches the object that registered itself when it was added, and opens the
    // page once.
    page.OnMoreGames();
    EXPECT_EQ(links->opened, 1);
}

}  // namespace
}  // namespace metatest
