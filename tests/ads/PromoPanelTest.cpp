// The start-up scene: its half-second hand-over, and the cross-promotion panel built
// from a catalogue text with pictures delivered by the recording downloader.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameFixture.h"
#include "ads/PromoApp.h"
#include "ads/XMLMenu.h"
#include "engine/platform/Platform.h"
#include "engine/runtime/World.h"
#include "engine/scene/ContentDir.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Ui.h"

namespace {

// Drives the start-up scene and checks how its promotion panel and its hand-over to the next scene
// affect each other. Each test starts in scene 0 with a recording downloader and browser
// installed; Read feeds catalogue text to the menu's coroutine, Deliver or Fail answers the
// pending picture, and Frames steps the world so that the answer reaches the scene. Results are
// read from the active scene's index, the panel's active state, the recorded addresses and the
// captured warnings.
constexpr const char* kTwoApps = R"(<?xml version="1.0"?>
<apps>
  <app>
    <link>https://store.example/app/sky-raid</link>
    <picture>https://pictures.example/sky-raid.png</picture>
    <show>1</show>
  </app>
  <!-- the names of the three children do not matter, only their order -->
  <app><a>https://store.example/app/deep-run</a>
       <b>https://pictures.example/deep-run.png</b><c>1</c></app>
</apps>)";

class PromoPanelTest : public hc_test::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        engine::SetContentDir(HC_PROMO_CONTENT);
        engine::Platform::InstallHeadless();
        auto pictures = std::make_unique<engine::RecordingPictureDownloader>(engine::Platform::MainThread());
        // The plain pointer has to be taken before the move: afterwards Platform owns the
        // downloader and the local unique_ptr is null. The browser below follows the same pattern.
        downloads = pictures.get();
        engine::Platform::SetPictures(std::move(pictures));
        auto browser = std::make_unique<engine::RecordingBrowser>();
        opened = browser.get();
        engine::Platform::SetBrowser(std::move(browser));
        // The hand-over loads the next scene in the background; waiting for its files, as the
        // headless game does, makes it take the same frames every run.
        engine::SceneManager::SetAsyncBudget({1000.0f, 0, /*waitForFiles=*/true});
        // Loading comes last because the scene already uses the services installed above when it
        // wakes; its reminders, for example, go straight to the notification service.
        ASSERT_TRUE(engine::SceneManager::LoadScene(0).ok());
        ASSERT_EQ(SceneIndex(), 0);
    }
    static int SceneIndex() { return engine::SceneManager::GetActiveScene().buildIndex(); }
    static engine::Scene& Scene() { return engine::SceneManager::GetActiveScene(); }
    // Null when the active scene has no Canvas or the canvas has no XMLMenu, so callers assert
    // before they use it. The scene is looked up on each call because a hand-over replaces it.
    static XMLMenu* Menu() {
        engine::GameObject* canvas = Scene().FindAny("Canvas");
        return canvas ? canvas->GetComponent<XMLMenu>() : nullptr;
    }
    // The path lookup has to return inactive objects too: the tests read activeSelf() as false on
    // the panel and on its close button.
    static engine::GameObject* Find(std::string_view path) { return Scene().FindPath(path); }
    // The panel's buttons in the order they sit under the strip.
    static std::vector<PromoApp*> Buttons() {
        // Children without a PromoApp are skipped, so an index into the result is an index among
        // the buttons, not among the children. A missing strip gives an empty list; callers assert
        // the size before indexing.
        std::vector<PromoApp*> out;
        engine::GameObject* apps = Find("Canvas/PromoPanel/Frame/Apps");
        if (!apps) return out;
        for (int i = 0; i < apps->transform().childCount(); ++i)
            if (PromoApp* p = apps->transform().GetChild(i)->gameObject().GetComponent<PromoApp>()) out.push_back(p);
        return out;
    }
    // At the default step 50 frames make one second. The frame counts in the tests depend on this,
    // so 20 frames are 0.4 s and 190 are 3.8 s.
    void Frames(int n, float dt = 0.02f) {
        for (int i = 0; i < n; ++i) engine::World::Get().RunFrame(dt);
    }
    // Starts reading the catalogue on the scene's first frame, as a fetch that answered at once would.
    void Read(const std::string& text) {
        Frames(1);
        XMLMenu* menu = Menu();
        ASSERT_NE(menu, nullptr);
        // The coroutine runs up to its first wait inside this call: the first picture is already
        // in requested() when Read returns, with no further frame.
        menu->StartCoroutine(menu->ProcessXML(text), "ProcessXML");
    }
    // Delivers the oldest pending picture (w x h), then lets the frame loop hand it over.
    void Deliver(int w = 64, int h = 32) {
        ASSERT_FALSE(downloads->Pending().empty());
        // Four bytes a pixel, so the default 64 x 32 picture carries 8192 bytes.
        engine::Picture p{w, h, std::vector<uint8_t>(static_cast<size_t>(w * h * 4), 200)};
        downloads->Complete(downloads->Pending().front(), std::move(p));
        Frames(2);
    }

    // Owned by Platform, not by the fixture. SetUp installs new objects and refreshes both
    // pointers, so a copy kept across a SetUp would dangle.
    engine::RecordingPictureDownloader* downloads = nullptr;
    engine::RecordingBrowser* opened = nullptr;
};

TEST_F(PromoPanelTest, WithoutACatalogueTheSceneHandsOverAfterHalfASecond) {
    Frames(20);  // 0.4 s
    EXPECT_EQ(SceneIndex(), 0);
    EXPECT_FALSE(Find("Canvas/PromoPanel")->activeSelf());
    // The half second is reached at frame 25, which leaves five more frames for the background
    // load to finish and take over.
    Frames(10);  // 0.6 s
    EXPECT_EQ(SceneIndex(), 1);
    EXPECT_EQ(Scene().name(), "Next");
    EXPECT_EQ(TakeWarnings(), hc_test::Lines{});
    EXPECT_TRUE(downloads->requested().empty()) << "nothing is fetched without a catalogue";
    // The start-up scene also moves the player's reminders forward each time the game starts.
    const auto reminders = engine::Platform::Notifications().Scheduled();
    // Without this count the loop below would also pass on an empty list.
    ASSERT_EQ(reminders.size(), 3u);
    for (const engine::ScheduledNotification& n : reminders) {
        EXPECT_EQ(n.title, "Hardcover");
        EXPECT_EQ(n.channel, "channel_id");
        EXPECT_FALSE(n.text.empty());
    }
}

TEST_F(PromoPanelTest, ShownAppsBecomeButtonsInOrderEachDownloadedInTurn) {
    Read(kTwoApps);
    ASSERT_EQ(downloads->requested(), std::vector<std::string>{"https://pictures.example/sky-raid.png"})
        << "the second picture waits for the first";
    EXPECT_FALSE(Find("Canvas/PromoPanel")->activeSelf());
    Deliver(64, 32);
    EXPECT_TRUE(Find("Canvas/PromoPanel")->activeSelf());
    ASSERT_EQ(downloads->requested().size(), 2u);
    EXPECT_EQ(downloads->requested()[1], "https://pictures.example/deep-run.png");
    // The size differs from the first picture's, so the sprite checks below would notice if the
    // two pictures were swapped.
    Deliver(128, 128);

    const std::vector<PromoApp*> buttons = Buttons();
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0]->_url, "https://store.example/app/sky-raid");
    EXPECT_EQ(buttons[1]->_url, "https://store.example/app/deep-run");
    // The sprite covers the whole picture with its pivot in the middle; at 100 pixels per unit, 64
    // x 32 pixels measure 0.64 x 0.32 units.
    const Sprite& s = buttons[0]->_sprite;
    ASSERT_FALSE(s.empty());
    EXPECT_EQ(s.texture->width, 64);
    EXPECT_EQ(s.x, 0.0f);
    EXPECT_EQ(s.y, 0.0f);
    EXPECT_EQ(s.width, 64.0f);
    EXPECT_EQ(s.height, 32.0f);
    EXPECT_EQ(s.pivotX, 0.5f);
    EXPECT_EQ(s.pivotY, 0.5f);
    EXPECT_EQ(s.pixelsPerUnit, 100.0f);
    EXPECT_LT(buttons[0]->gameObject().transform().localPosition().x,
              buttons[1]->gameObject().transform().localPosition().x)
        << "a row in catalogue order";

    // The open panel holds the player until it is closed.
    Frames(50);
    EXPECT_EQ(SceneIndex(), 0);
    EXPECT_EQ(TakeWarnings(), hc_test::Lines{});
}

// Each case ends with a catalogue that has nothing more to show, which leads on at once. The flag
// is compared without trimming, so " 1 " counts as hidden, and the last case shows that a hidden
// app leads on even after an earlier one was downloaded.
TEST_F(PromoPanelTest, HiddenAppsAndBrokenCataloguesLeadOn) {
    struct Case {
        const char* name;
        std::string text;
        size_t downloads;  // pictures asked for before moving on
        bool deliverFirst;
        size_t warnings;
    };
    const std::vector<Case> cases = {
        {"first app hidden", "<apps><app><a>https://s.example/1</a><b>https://p.example/1.png</b><c>0</c></app></apps>",
         0, false, 0},
        {"flag not exactly 1", "<apps><app><a>x</a><b>https://p.example/1.png</b><c> 1 </c></app></apps>", 0, false, 0},
        {"app with fewer than three children", "<apps><app><a>https://s.example/1</a></app></apps>", 0, false, 0},
        {"shown then hidden",
         "<apps><app><a>https://s.example/1</a><b>https://p.example/1.png</b><c>1</c></app>"
         "<app><a>https://s.example/2</a><b>https://p.example/2.png</b><c>0</c></app></apps>",
         1, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case left the next scene active, so each case rebuilds the fixture. Tearing
        // down first keeps the calls paired with the SetUp and TearDown that the framework makes
        // around the whole test.
        TearDown();
        SetUp();
        Read(c.text);
        if (c.deliverFirst) Deliver();
        else Frames(1);
        // At most three frames, 0.06 s, have passed since the scene was loaded, so the half-second
        // timer cannot be what changed it.
        EXPECT_EQ(SceneIndex(), 1) << "moved on without waiting for the hand-over";
        EXPECT_EQ(downloads->requested().size(), c.downloads);
        EXPECT_EQ(TakeWarnings().size(), c.warnings);
    }
}

TEST_F(PromoPanelTest, MalformedCatalogueGivesOneWarningShowsNothingAndLeadsOn) {
    // The closing apps tag is missing, yet the single app is complete and marked as shown. That no
    // picture is requested proves the text is checked as a whole before any app is acted on.
    Read("<apps><app><a>https://s.example/1</a><b>https://p.example/1.png</b><c>1</c></app>");
    Frames(5);
    const hc_test::Lines warnings = TakeWarnings();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("not well-formed XML"), std::string::npos) << warnings[0];
    EXPECT_TRUE(downloads->requested().empty());
    EXPECT_FALSE(Find("Canvas/PromoPanel")->activeSelf());
    // With the frame in Read and the five above this makes 31 frames, or 0.62 s, which is past the
    // hand-over delay.
    Frames(25);
    EXPECT_EQ(SceneIndex(), 1);
    EXPECT_EQ(TakeWarnings().size(), 0u) << "one warning, not one a frame";
}

TEST_F(PromoPanelTest, AFailedPictureDownloadLeadsOnWithOneWarning) {
    Read(kTwoApps);
    // The second app is also marked as shown, but the failure of the first picture ends the walk
    // through the catalogue, so its picture is never requested.
    downloads->Fail(downloads->Pending().front(), "network error: could not resolve host");
    Frames(2);
    EXPECT_EQ(SceneIndex(), 1);
    const hc_test::Lines warnings = TakeWarnings();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("could not resolve host"), std::string::npos) << warnings[0];
    EXPECT_EQ(downloads->requested().size(), 1u) << "no further pictures once the scene is left";
}

TEST_F(PromoPanelTest, CloseButtonAppearsAfterFourSecondsAndClosesToTheNextScene) {
    Read(kTwoApps);
    Deliver();  // the panel opens now
    engine::GameObject* close = Find("Canvas/PromoPanel/Frame/Close");
    ASSERT_NE(close, nullptr);
    // The two frames inside Deliver count as well, so the panel has been open for at most 3.84 s
    // here. The 15 frames below bring it to at least 4.1 s, which puts the four-second mark
    // between the two checks.
    Frames(190);  // 3.8 s
    EXPECT_FALSE(close->activeSelf());
    Frames(15);  // 4.1 s
    EXPECT_TRUE(close->activeSelf());
    EXPECT_EQ(SceneIndex(), 0);

    // The next scene is built in the background and takes over within the next frames.
    ASSERT_TRUE(engine::ui::PressButton("Close"));
    Frames(3);
    EXPECT_EQ(SceneIndex(), 1);
}

TEST_F(PromoPanelTest, APromoButtonOpensItsLinkThroughTheBrowser) {
    Read(kTwoApps);
    Deliver();
    Deliver();
    const std::vector<PromoApp*> buttons = Buttons();
    ASSERT_EQ(buttons.size(), 2u);
    auto* second = buttons[1]->gameObject().GetComponent<engine::ui::Button>();
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->Press());
    EXPECT_EQ(opened->opened(), std::vector<std::string>{"https://store.example/app/deep-run"});

    // A link the browser may not open is refused, not run.
    buttons[0]->Setup(Sprite{}, "javascript:alert(1)");
    opened->Clear();
    buttons[0]->gameObject().GetComponent<engine::ui::Button>()->Press();
    EXPECT_TRUE(opened->opened().empty());
    EXPECT_EQ(TakeWarnings().size(), 1u);
}

TEST_F(PromoPanelTest, OnlyAnHttpsCatalogueAddressIsUsed) {
    XMLMenu* menu = Menu();
    ASSERT_NE(menu, nullptr);
    // rfind with position 0 can match only at the very start, which makes this a prefix test.
    EXPECT_EQ(menu->CatalogueAddress().rfind("https://", 0), 0u) << "the scene's address is https";
    EXPECT_EQ(TakeWarnings(), hc_test::Lines{});
    for (const char* bad : {"http://static.example/Apps.xml", "file:///etc/passwd", "Apps.xml"}) {
        SCOPED_TRACE(bad);
        menu->_link = bad;
        // A refused address comes back as an empty string with one warning per call. Taking the
        // warnings in each round keeps the count at one for the next.
        EXPECT_EQ(menu->CatalogueAddress(), "");
        EXPECT_EQ(TakeWarnings().size(), 1u);
    }
}

}  // namespace
