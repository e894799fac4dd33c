/*
 * Builds the menu scene in code and runs it on simulated time, so tests can drive the real
 * MenuHandler without a scene file. SetUp puts the global state into a known condition, Build lays
 * out the objects and wires them to the controller, and Run advances the frames. The selection
 * pages and the ads are small fakes that count or record what they are asked to do. State is
 * shared through StaticVariables and Prefs, which Rebuild keeps while it replaces the scene.
 * TearDown turns leftover warnings and errors into failures, then resets the globals for the next
 * test.
 */
#include "MenuTestSupport.h"

#include "audio/SoundsHandler.h"
#include "engine/audio/AudioListener.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/Prefs.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/Transform.h"
#include "engine/runtime/WallClock.h"
#include "engine/runtime/World.h"
#include "engine/scene/ContentDir.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/CanvasGroup.h"
#include "menu/DailyBonusScript.h"
#include "state/StaticVariables.h"

namespace menutest {

using SV = StaticVariables;

// The strings are the names under which the field and the two routines are found, so they must
// match what a caller by name uses, whatever the C++ members are called.
HC_DEFINE_COMPONENT(PageProbe) {
    t.field("restState", &PageProbe::restState);
    t.op("OnEntryAnimation", &PageProbe::OnEntryAnimation);
    t.op("OnExitAnimation", &PageProbe::OnExitAnimation);
}
HC_DEFINE_COMPONENT(FakeAds) {}

// Imitates a page's entry: it waits for the delay plus 0.2 s and only then publishes the page's
// state. With a delay of 0.3 the state changes after 0.5 s. The counter and the delay are recorded
// at the start, so a test can see an entry that has not finished.
engine::Routine PageProbe::OnEntryAnimation(float delay) {
    ++entries;
    lastDelay = delay;
    co_await engine::WaitForSeconds(delay + 0.2f);
    SV::mPopUpState = static_cast<ePOPUP_STATE>(restState);
}

// Hides the page after a fixed 0.2 s and ignores the delay it is given. It leaves mPopUpState
// alone, so the state is up to the controller and the next page's entry.
engine::Routine PageProbe::OnExitAnimation(float) {
    ++exits;
    co_await engine::WaitForSeconds(0.2f);
    gameObject().SetActive(false);
}

// One object serves all three ad and link interfaces, so a test finds every recorded call in a
// single place.
void FakeAds::Awake() {
    gameObject().DontDestroyOnLoad();  // like the real manager, it outlives the menu
    IRewardedAds::Register(this);
    IStoreLinks::Register(this);
    InLevelAds::Install(this);
}

void FakeAds::OnDestroy() {
    IRewardedAds::Unregister(this);
    IStoreLinks::Unregister(this);
    // Cleared only if this object is still the installed one, so destroying an old fake cannot
    // remove a newer one.
    if (InLevelAds::Get() == this) InLevelAds::Install(nullptr);
}

// Only records the request. No reward is given and no video result is reported from here.
void FakeAds::ShowRewardedVideo(int rewardKey, std::string_view adType) {
    videoKeys.push_back(rewardKey);
    videoTypes.emplace_back(adType);
}

// Statics, preferences and the world outlive a single test in the same process, so all of them are
// set here and not assumed to be fresh. Tests change flags and preferences after this and before
// Build.
void MenuTest::SetUp() {
    engine::World::Get().Reset();
    engine::Time::Reset();
    engine::Prefs::Install(engine::MakeMemoryPrefStore());
    SV::ResetToDefaults();
    DailyBonusScript::isDailyBonusAvaliable = false;
    // A fixed clock keeps the results independent of the day and hour the tests are run.
    engine::WallClock::SetFixed(std::chrono::system_clock::from_time_t(1'772'000'000));
    engine::SetContentDir(HC_MENU_FIXTURES);
    engine::SceneManager::Reset();
    engine::Platform::SetBrowser(std::make_unique<engine::RecordingBrowser>());
    engine::Platform::SetApp(std::make_unique<engine::RecordingAppControl>(false));
    // The callback holds a pointer to this fixture, so it has to be removed before the fixture is
    // destroyed, which TearDown does.
    engine::Log::SetCapture([this](engine::LogLevel level, std::string_view text) {
        if (level == engine::LogLevel::Warning) warnings_.emplace_back(text);
        if (level == engine::LogLevel::Error) errors_.emplace_back(text);
    });
}

// Reports leftover log lines first. ADD_FAILURE does not return, so the cleanup below runs even
// when there is something to report. A test that provokes a message on purpose has to clear the
// lists itself.
void MenuTest::TearDown() {
    for (const std::string& w : warnings_) ADD_FAILURE() << "unexpected warning: " << w;
    for (const std::string& e : errors_) ADD_FAILURE() << "unexpected error: " << e;
    // Capture ends before the world is torn down, so nothing logged during the cleanup reaches the
    // lists.
    engine::Log::SetCapture(nullptr);
    engine::World::Get().Reset();
    engine::SceneManager::Reset();
    engine::Platform::Shutdown();
    engine::ResetContentDir();
    engine::WallClock::UseSystemClock();
    engine::AudioListener::volume = 1.0f;
    SV::ResetToDefaults();
    DailyBonusScript::isDailyBonusAvaliable = false;
}

void MenuTest::Run(float seconds) {
    // Rounds to the nearest whole frame. Without the added half, a quotient such as 149.99999 for
    // 1.5 s would be cut to 149 frames. Anything under half a frame runs none.
    const int n = static_cast<int>(seconds / 0.01f + 0.5f);
    for (int i = 0; i < n; ++i) engine::World::Get().RunFrame(0.01f);
}

ePOPUP_STATE MenuTest::State() { return SV::mPopUpState; }

engine::GameObject& MenuTest::Object(const std::string& name, engine::GameObject* parent) {
    return engine::World::Get().ActiveScene().CreateObject(name, parent);
}

// Makes a closed pop-up with every part PopUpAnimation points to. The root has no parent, so it is
// not under the canvas and switching the canvas on does not touch it.
engine::GameObject& MenuTest::PopUp(const std::string& name) {
    engine::GameObject& root = Object(name);
    root.SetActive(false);
    auto* anim = root.AddComponent<PopUpAnimation>();
    engine::GameObject& fade = Object(name + "Fade", &root);
    fade.AddComponent<engine::ui::CanvasGroup>();
    engine::GameObject& panel = Object(name + "Panel", &root);
    // The closed pose: the panel waits 800 units below the centre and the bar has no width.
    panel.transform().setLocalPosition({0.0f, -800.0f, 0.0f});
    engine::GameObject& left = Object(name + "Left", &panel);
    engine::GameObject& right = Object(name + "Right", &panel);
    engine::GameObject& bar = Object(name + "Bar", &panel);
    bar.transform().setLocalScale({0.0f, 1.0f, 1.0f});
    anim->obj_FadeObj = &fade;
    anim->obj_MoveCenterObject = &panel;
    anim->obj_LeftHalf = &left;
    anim->obj_RightHalf = &right;
    anim->obj_ScalingObj = &bar;
    return root;
}

// Acts like another load of the menu: objects are new, while preferences, StaticVariables and the
// installed store carry over.
MenuScene& MenuTest::Rebuild(bool returningPlayer, bool withAds) {
    engine::World::Get().Reset();
    // The old pointers refer to destroyed objects. Clearing the struct also leaves ads null when
    // the new scene is built without them.
    s_ = MenuScene{};
    return Build(returningPlayer, withAds);
}

MenuScene& MenuTest::Build(bool returningPlayer, bool withAds) {
    // Only ever writes the mark. Passing false does not erase one that is already stored, so a
    // player who has closed the welcome stays a returning player.
    if (returningPlayer) engine::Prefs::SetInt(MenuHandler::str_FirstTimeData, 1);
    // Created outside the canvas, which is still to come, so the ads are registered before the
    // controller wakes.
    if (withAds) s_.ads = Object("AdManager").AddComponent<FakeAds>();
    Object("SoundsHandler").AddComponent<SoundsHandler>();

    // Everything the controller refers to is laid out before it wakes.
    engine::GameObject& canvas = Object("Canvas");
    // While the canvas is off nothing below it wakes. It must stay off until the last pointer has
    // been assigned.
    canvas.SetActive(false);
    auto text = [](engine::GameObject& go) { return go.AddComponent<engine::ui::Text>(); };

    engine::GameObject& top = Object("TopBar", &canvas);
    top.transform().setLocalPosition({0.0f, 400.0f, 0.0f});
    s_.topBar = &top;
    for (const char* area : {"ShopArea", "LifeArea"}) {
        engine::GameObject& a = Object(area, &top);
        a.AddComponent<engine::ui::Image>();
        a.AddComponent<engine::ui::Button>();
        // The image and button sit on the area, but s_ and the controller get the icon below it.
        // The icon can therefore be hidden while its area stays active.
        engine::GameObject& icon = Object(std::string(area) + "Icon", &a);
        (std::string(area) == "ShopArea" ? s_.shopButton : s_.lifeButton) = &icon;
    }

    // The main menu page with a three-letter title.
    engine::GameObject& menuPage = Object("MenuPage", &canvas);
    s_.menuPage = &menuPage;
    // Switched off in its own right, so waking the canvas does not open it. Which page opens is
    // left to the controller.
    menuPage.SetActive(false);
    auto* anim = menuPage.AddComponent<MenuPageAnimationHandler>();
    s_.menuAnim = anim;
    for (const char* letter : {"H", "C", "V"}) {
        engine::GameObject& l = Object(std::string("Letter") + letter, &menuPage);
        l.AddComponent<engine::ui::CanvasGroup>();
        anim->obj_TitleLetters.push_back(&l);
    }
    // Pairs each object name with the handler's field for it, so one loop can create the object,
    // give it a CanvasGroup and store the pointer. A new animated part needs just another pair.
    for (auto [name, field] : {std::pair{"SecondWord", &MenuPageAnimationHandler::obj_TitleSecondWord},
                               std::pair{"Emblem", &MenuPageAnimationHandler::obj_TitleEmblem},
                               std::pair{"SubTitle", &MenuPageAnimationHandler::obj_SubTitle},
                               std::pair{"MenuBg", &MenuPageAnimationHandler::obj_Bg},
                               std::pair{"CampaignBtn", &MenuPageAnimationHandler::obj_CampaignBtn},
                               std::pair{"MenuBottomBar", &MenuPageAnimationHandler::obj_BottomBar},
                               std::pair{"Girl", &MenuPageAnimationHandler::_3dCharacterGirl},
                               std::pair{"Boy", &MenuPageAnimationHandler::_3dCharacterBoy}}) {
        engine::GameObject& go = Object(name, &menuPage);
        go.AddComponent<engine::ui::CanvasGroup>();
        (*anim).*field = &go;
    }
    anim->obj_BottomBar->transform().setLocalPosition({0.0f, -300.0f, 0.0f});
    s_.progress = text(Object("PlayProgression", &menuPage));
    anim->txt_PlayProgression = s_.progress;
    anim->img_CampgianImgChange = Object("CampaignPicture", &menuPage).AddComponent<engine::ui::Image>();
    anim->spr_CampiganChange = {"ui/c0.png", "ui/c1.png", "ui/c2.png", "ui/c3.png"};

    // The two selection pages, driven by name.
    auto page = [&](const char* name, ePOPUP_STATE rest, PageProbe*& probe) -> engine::GameObject& {
        // Each probe page starts hidden and hands its probe back through the reference, so tests
        // can read the counters.
        engine::GameObject& go = Object(name, &canvas);
        go.SetActive(false);
        probe = go.AddComponent<PageProbe>();
        // The field is a plain integer, and OnEntryAnimation casts it back to the enum when the
        // page comes to rest.
        probe->restState = static_cast<std::int32_t>(rest);
        return go;
    };
    s_.levelPage = &page("LevelSelectionPage", ePOPUP_STATE::LevelSelection, s_.levelProbe);
    s_.gunPage = &page("GunSelectionPage", ePOPUP_STATE::GunSelection, s_.gunProbe);
    // The star texts belong to the level page and the lives text to the gun page, so they are
    // shown and hidden with their pages.
    s_.theme2 = text(Object("Theme2StarCount", s_.levelPage));
    s_.theme3 = text(Object("Theme3StarCount", s_.levelPage));
    s_.playHealth = text(Object("PlayButtonHealth", s_.gunPage));

    engine::GameObject& shopPage = Object("ShopPage", &canvas);
    s_.shopPage = &shopPage;
    shopPage.SetActive(false);
    s_.shop = shopPage.AddComponent<ShopHandler>();
    for (const char* item : {"Offer1", "Offer2"}) s_.shop->obj_Scale.push_back(&Object(item, &shopPage));
    engine::GameObject& shopBar = Object("ShopBottomBar", &shopPage);
    shopBar.transform().setLocalPosition({0.0f, -300.0f, 0.0f});
    s_.shop->obj_BottomBar = &shopBar;
    s_.shop->_WatchVideoCost = text(Object("WatchVideoCost", &shopPage));

    engine::GameObject& settingsPage = Object("SettingsPage", &canvas);
    s_.settingsPage = &settingsPage;
    settingsPage.SetActive(false);
    auto* settings = settingsPage.AddComponent<SettingsPageHandler>();
    settings->obj_Scale.push_back(&Object("SoundItem", &settingsPage));
    settings->obj_BottomBar = &Object("SettingsBottomBar", &settingsPage);

    s_.welcome = &PopUp("FirstTimePopUp");
    s_.daily = &PopUp("DailyBonusPopUp");
    s_.missions = &PopUp("MissionsPopUp");
    s_.livesPopUp = &PopUp("HealthPurchasePopUp");
    s_.freeCash = &PopUp("FreeCashPopUp");
    // Fills the s_ slots through their addresses. The buttons are children of the free cash pop-up
    // and stay hidden until it opens.
    for (auto [name, slot] : {std::pair{"Twitter", &s_.twitter}, std::pair{"Facebook", &s_.fb},
                              std::pair{"Youtube", &s_.youtube}, std::pair{"Insta", &s_.insta},
                              std::pair{"Insta2", &s_.insta2}})
        *slot = &Object(name, s_.freeCash);

    engine::GameObject& reduce = Object("HealthReduceIndicator", &canvas);
    reduce.AddComponent<engine::ui::CanvasGroup>();
    // Away from zero on purpose for the tests: a start has to bring y from 20 to 0 while x stays
    // 5, which would not show from the origin.
    reduce.transform().setLocalPosition({5.0f, 20.0f, 1.0f});
    reduce.SetActive(false);
    s_.reduceIndicator = &reduce;
    s_.overlay = Object("Overlay", &canvas).AddComponent<engine::ui::Image>();
    auto* soundBtn = Object("SoundButton", &canvas).AddComponent<engine::ui::Image>();
    s_.soundLabel = text(Object("SoundLabel", &canvas));

    engine::GameObject& holder = Object("MenuHandler", &canvas);
    // On the same object as the menu controller and added before it, so it is already there when
    // MenuHandler is added.
    s_.lives = holder.AddComponent<HealthPurchaseController>();
    MenuHandler* m = holder.AddComponent<MenuHandler>();
    s_.menu = m;
    m->obj_MenuPage = &menuPage;
    m->obj_TopBar = &top;
    m->obj_LevelSelectionPage = s_.levelPage;
    m->obj_GunSelectionPage = s_.gunPage;
    m->obj_ShopPage = &shopPage;
    m->obj_SettingsPage = &settingsPage;
    m->obj_FirstTimePopUp = s_.welcome;
    m->obj_DailyBonusPopUp = s_.daily;
    m->obj_MissionsPopUp = s_.missions;
    m->obj_HealthPurchasePopUp = s_.livesPopUp;
    m->obj_FreeCash = s_.freeCash;
    m->obj_HealthReduceIndicator = &reduce;
    m->txt_PlayButtonHealth = s_.playHealth;
    m->txt_Theme2StarCount = s_.theme2;
    m->txt_Theme3StarCount = s_.theme3;
    m->btn_Twitter = s_.twitter;
    m->btn_fb = s_.fb;
    m->btn_Youtube = s_.youtube;
    // The next two fields differ only in the case of one letter. Each gets its own object, so
    // mixing them up would be visible to a test.
    m->btn_Insta = s_.insta;
    m->btn_insta = s_.insta2;
    m->_img = s_.overlay;
    m->_ShopButton = s_.shopButton;
    m->_LifePurchaseBtn = s_.lifeButton;
    m->_soundBtn = soundBtn;
    m->_SoundOn = "ui/sound_on.png";
    m->_soundOff = "ui/sound_off.png";
    m->_SoundSte = s_.soundLabel;
    // Has to come last: this wakes the controller with all its references in place. Anything
    // assigned later would be missing when it wakes.
    canvas.SetActive(true);
    // Returns the fixture's own struct, so a reference kept from here shows the new scene after a
    // Rebuild, while pointers copied out of it go stale.
    return s_;
}

}  // namespace menutest
