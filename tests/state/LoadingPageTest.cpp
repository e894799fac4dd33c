// The loading page as the player sees it: two seconds of an empty bar, then the
// bar from 10 %, both percentages, the animated word, and the named scene taking over.
#include <gtest/gtest.h>

#include <algorithm>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>

#include "GameFixture.h"
#include "engine/audio/AudioListener.h"
#include "engine/runtime/EventLog.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/World.h"
#include "engine/scene/ContentDir.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Ui.h"
#include "state/LoadingPage.h"
#include "state/StaticVariables.h"

namespace {

// One simulated frame. The loops below count in it: 120 frames make the two seconds of waiting,
// and 400 frames are about 6.7 seconds.
constexpr float kDt = 1.0f / 60.0f;

// Returns the bytes as they are on disk. A file that cannot be opened gives an empty string, not
// an error.
std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A content folder of its own: the game's real loading scene and a target scene
// big enough to take many frames at one object a frame.
class LoadingPageTest : public hc_test::GameFixture {
protected:
    // The files are written first, then the base fixture is set up, and only then are the content
    // folder and load budget set, so these settings are the ones in force when a test body starts.
    void SetUp() override {
        std::random_device rd;
        // The random number keeps test processes that run at the same time out of each other's
        // folder.
        dir_ = std::filesystem::temp_directory_path() / ("hc-loading-test-" + std::to_string(rd()));
        std::filesystem::create_directories(dir_ / "scenes");
        const char* real = std::getenv("HC_TEST_CONTENT");
        // The environment variable wins only when it is set and not empty; otherwise the source
        // tree's content is used.
        const std::filesystem::path content = real && *real ? real : HC_SOURCE_CONTENT_DIR;
        Write("scenes/LoadingScene.json", ReadFile(content / "scenes" / "LoadingScene.json"));
        // The order matters: a scene's place in this list, counted from zero, is its build index,
        // so Mission is 3.
        Write("build.json", R"({"scenes": ["StartScene", "MenuScene", "LoadingScene", "Mission"]})");
        Write("scenes/StartScene.json", "{}");
        Write("scenes/MenuScene.json", R"({"objects": [{"name": "Menu"}]})");
        std::string mission = R"({"objects": [)";
        // Adds Crate0 to Crate59, with a comma before each one but the first so that the JSON
        // stays valid.
        for (int i = 0; i < 60; ++i) mission += std::string(i ? "," : "") + R"({"name": "Crate)" + std::to_string(i) + R"("})";
        Write("scenes/Mission.json", mission + "]}");

        GameFixture::SetUp();
        engine::SetContentDir(dir_);
        // The 1 is the limit of one object a frame, which makes the 60 crates take many frames.
        engine::SceneManager::SetAsyncBudget({1000.0f, 1, /*waitForFiles=*/true});
        // Installed before a test opens the loading page, so that page's own event is loaded_[0]
        // and the target scene's is loaded_[1].
        engine::EventLog::SetObserver([this](const nlohmann::json& e) {
            if (e["type"] == "scene_loaded") loaded_.push_back(e);
        });
    }
    void TearDown() override {
        GameFixture::TearDown();
        // With an error code, a folder that cannot be removed does not throw and fail a test that
        // has passed.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    // Replaces the file's old text. The temporary stream closes at the end of the statement, so
    // the whole text is written out before the caller goes on. The parent folder must already
    // exist.
    void Write(const std::string& rel, const std::string& text) const {
        std::ofstream(dir_ / rel, std::ios::binary | std::ios::trunc) << text;
    }
    // Opens the page at once, without running a frame, so callers set the static variables the
    // page reads beforehand. A failed ASSERT leaves only this helper; the calling test would carry
    // on.
    void OpenLoadingScene() {
        ASSERT_TRUE(engine::SceneManager::LoadScene(std::string(StaticVariables::str_LoadingSceneName)).ok());
        page_ = engine::World::Get().ActiveScene().FindPath("Canvas")->GetComponent<LoadingPage>();
        ASSERT_NE(page_, nullptr);
    }
    // The frame loops stop on this, because page_ and the text lookups belong to the loading scene
    // and must not be used once another scene has taken over.
    bool OnLoadingScene() const { return engine::World::Get().ActiveScene().name() == "LoadingScene"; }
    static float Fill() { return engine::ui::FindImage("Fill")->fillAmount; }
    static std::string Text(const char* name) { return engine::ui::ReadText(name); }

    std::filesystem::path dir_;
    // Owned by the loading scene, and valid only while that scene is loaded.
    LoadingPage* page_ = nullptr;
    std::vector<nlohmann::json> loaded_;
};

TEST_F(LoadingPageTest, WaitsTwoSecondsThenLoadsTheNamedSceneFromTenPercent) {
    StaticVariables::sSceneToBeLoaded = "Mission";
    // Set to true so that the clearing can be seen.
    StaticVariables::sv_levelProtect = true;
    OpenLoadingScene();
    // This frame runs before the observer is installed, so seen[0] is taken on the page's second
    // frame.
    engine::World::Get().RunFrame(kDt);
    EXPECT_FALSE(StaticVariables::sv_levelProtect) << "cleared on the page's first frame";

    // Read what the screen shows at the end of every frame (before a scene change).
    struct Seen {
        double t;
        float fill;
        std::string pct1, pct2, word;
        bool loading;
    };
    std::vector<Seen> seen;
    // Samples are taken inside the frame, because a look after RunFrame could already find the
    // next scene. The scene check comes before the page is touched.
    engine::World::Get().SetPhaseObserver([&](engine::FramePhase p) {
        if (p != engine::FramePhase::LateUpdate || !OnLoadingScene()) return;
        seen.push_back({engine::Time::time(), Fill(), Text("txt_Loading1"), Text("txt_Loading2"), Text("txt_Loading"),
                        static_cast<bool>(page_->_async)});
    });
    // 400 frames leave ample room for the two-second wait and about one second of loading. The
    // bound keeps a load that never finishes from hanging the test.
    for (int i = 0; i < 400 && OnLoadingScene(); ++i) engine::World::Get().RunFrame(kDt);
    ASSERT_FALSE(OnLoadingScene()) << "the named scene never took over";
    EXPECT_EQ(engine::World::Get().ActiveScene().name(), "Mission");
    EXPECT_EQ(engine::World::Get().ActiveScene().buildIndex(), 3);

    // The first sample with a running load. It splits the list: waiting before it, loading from it
    // on.
    size_t start = 0;
    while (start < seen.size() && !seen[start].loading) ++start;
    ASSERT_LT(start, seen.size());
    // The wait counts toward the head start: the bar moves from the first frame shown and
    // reaches the load's 10 % as the load begins.
    ASSERT_GT(start, 0u);
    EXPECT_GT(seen[0].fill, 0.0f) << "the bar moves from the first frame";
    for (size_t i = 0; i < start; ++i) {
        EXPECT_LT(seen[i].t, 2.0 - 1e-6);
        EXPECT_LT(seen[i].fill, 0.1f);
        // While waiting, the fill must rise on every single frame; standing still is a failure.
        if (i > 0) {
            EXPECT_GT(seen[i].fill, seen[i - 1].fill);
        }
        // The percentage is cut off, not rounded: a fill of 0.058 shows as "5 %".
        EXPECT_EQ(seen[i].pct1, std::to_string(static_cast<int>(seen[i].fill * 100.0f)) + " %");
        EXPECT_EQ(seen[i].pct2, seen[i].pct1);
        EXPECT_EQ(seen[i].word, "LOADING") << "the word waits for the load";
    }
    // The end of the wait is only noticed on a frame, so it may be seen up to one frame away from
    // two seconds.
    EXPECT_NEAR(seen[start].t, 2.0, kDt + 1e-6) << "the load begins two seconds after the page shows";
    EXPECT_FLOAT_EQ(seen[start].fill, 0.1f);
    EXPECT_EQ(seen[start].pct1, "10 %");
    EXPECT_EQ(seen[start].pct2, "10 %");
    ASSERT_GT(seen.size() - start, 30u) << "one object a frame: the load takes many frames";
    for (size_t i = start + 1; i < seen.size(); ++i) {
        // Here the fill may stand still between frames, but it must never fall back.
        EXPECT_GE(seen[i].fill, seen[i - 1].fill);
        EXPECT_LE(seen[i].fill, 1.0f);
        EXPECT_EQ(seen[i].pct1, std::to_string(static_cast<int>(seen[i].fill * 100.0f)) + " %");
        EXPECT_EQ(seen[i].pct2, seen[i].pct1);
    }
    ASSERT_EQ(loaded_.size(), 2u);
    EXPECT_EQ(loaded_[1]["name"], "Mission");
    EXPECT_EQ(loaded_[1]["build_index"], 3);
    // Ties the event to the last sampled frame: the new scene takes over at the time of that
    // frame, not one later.
    EXPECT_NEAR(loaded_[1]["t"].get<double>(), seen.back().t, 1e-3) << "the event's time is in whole ms";
}

TEST_F(LoadingPageTest, WordStepsEveryTenthOfASecondThroughItsCycle) {
    StaticVariables::sSceneToBeLoaded = "Mission";
    OpenLoadingScene();
    std::vector<std::string> words;
    std::vector<double> when;
    engine::World::Get().SetPhaseObserver([&](engine::FramePhase p) {
        if (p != engine::FramePhase::LateUpdate || !OnLoadingScene()) return;
        const std::string w = Text("txt_Loading");
        // Only changes are kept, so words holds each step once and when holds the time it first
        // showed.
        if (words.empty() || words.back() != w) {
            words.push_back(w);
            when.push_back(engine::Time::time());
        }
    });
    for (int i = 0; i < 400 && OnLoadingScene(); ++i) engine::World::Get().RunFrame(kDt);
    // Starts at one dot because words[0] is the still word of the wait: words[1] is cycle[0],
    // words[4] is cycle[3], and words[5] starts over at cycle[0].
    const std::vector<std::string> cycle = {"LOADING.", "LOADING..", "LOADING...", "LOADING"};
    // Six entries are the still word, one full cycle of four and one more step, which proves that
    // the cycle wraps.
    ASSERT_GE(words.size(), 6u);
    EXPECT_EQ(words[0], "LOADING");
    for (size_t i = 1; i < words.size(); ++i) EXPECT_EQ(words[i], cycle[(i - 1) % 4]) << "step " << i;
    // Starts at 2 because the gap from words[0] to words[1] is the wait. A step of 0.1 s is six
    // frames, give or take one.
    for (size_t i = 2; i < when.size(); ++i) EXPECT_NEAR(when[i] - when[i - 1], 0.1, kDt + 1e-6);
}

TEST_F(LoadingPageTest, EmptySceneNameLeavesThePageAtZero) {
    StaticVariables::sSceneToBeLoaded.clear();
    OpenLoadingScene();
    // Ten seconds, five times the usual wait, so a load that was merely late would show.
    for (int i = 0; i < 600; ++i) engine::World::Get().RunFrame(kDt);
    EXPECT_TRUE(OnLoadingScene());
    EXPECT_FALSE(page_->_async);
    // With no scene to load, not even the slow rise of the waiting time may happen.
    EXPECT_EQ(Fill(), 0.0f);
    EXPECT_EQ(Text("txt_Loading1"), "0 %");
    EXPECT_EQ(Text("txt_Loading2"), "0 %");
    EXPECT_EQ(Text("txt_Loading"), "LOADING");
    // The one event is the loading scene's own.
    EXPECT_EQ(loaded_.size(), 1u);
}

TEST_F(LoadingPageTest, WakesWithTheSoundSwitchAndARandomBackground) {
    // The real page has no pictures yet; a page with three shows one of them.
    std::string scene = ReadFile(dir_ / "scenes" / "LoadingScene.json");
    const std::string empty = "\"_BGSpr\": []";
    // The replacement depends on this exact spelling in the real scene. Checking first stops the
    // test with a clear failure, since replacing at npos would throw.
    ASSERT_NE(scene.find(empty), std::string::npos);
    scene.replace(scene.find(empty), empty.size(), R"("_BGSpr": ["ui/bg1.png", "ui/bg2.png", "ui/bg3.png"])");
    Write("scenes/LoadingScene.json", scene);
    StaticVariables::iSoundStatus(0);
    std::set<std::string> shown;
    // One seed per opening of the page. The set drops repeats, so 30 openings only have to show
    // each of the three pictures at least once.
    for (uint64_t seed = 1; seed <= 30; ++seed) {
        engine::Random::InitState(seed);
        OpenLoadingScene();
        // Read without running a frame: the picture and the volume must be set while the page
        // wakes.
        shown.insert(engine::ui::FindImage("BG")->sprite);
        EXPECT_EQ(engine::AudioListener::volume, 0.0f);
        // Leaves the page so that the next round wakes a new one.
        ASSERT_TRUE(engine::SceneManager::LoadScene("StartScene").ok());
    }
    // Equal sets also mean that nothing outside the three pictures was shown.
    EXPECT_EQ(shown, (std::set<std::string>{"ui/bg1.png", "ui/bg2.png", "ui/bg3.png"}));
    StaticVariables::iSoundStatus(1);
    OpenLoadingScene();
    EXPECT_EQ(engine::AudioListener::volume, 1.0f);
}

// What is coming: a mission's number and name, its kind and a tip for that kind; the way back
// to the menu announces nothing.
TEST_F(LoadingPageTest, AMissionIsAnnouncedByNameKindAndATipTheMenuIsNot) {
    struct Case {
        int mission;
        eLEVEL_GUN_STATE kind;
        const char* scene;
        const char* name;
        const char* kindLine;
    } cases[] = {
        {1, eLEVEL_GUN_STATE::Assault, "Mission", "MISSION 1: Assault Journey", "ASSAULT MISSION"},
        {7, eLEVEL_GUN_STATE::RPG, "Mission", "MISSION 7: The Heavy Hands", "ROCKET LAUNCHER MISSION"},
        {1, eLEVEL_GUN_STATE::Assault, "MenuScene", "", ""},
    };
    // The third case differs from the first only in the scene to load, so the empty lines must
    // come from the target, not from the mission or its kind.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene + std::string(" ") + std::to_string(c.mission));
        StaticVariables::iSelectedLevel(c.mission);
        StaticVariables::mGunSelectedState = c.kind;
        StaticVariables::sSceneToBeLoaded = c.scene;
        OpenLoadingScene();
        // A single frame is enough: the announcement must be there long before the load begins.
        engine::World::Get().RunFrame(kDt);
        EXPECT_EQ(Text("txt_MissionName"), c.name);
        EXPECT_EQ(Text("txt_MissionKind"), c.kindLine);
        const std::string tip = Text("txt_Tip");
        if (*c.name) {
            // rfind from position 0 is a test for a prefix. "TIP: " is five characters long, so
            // substr(5) below is the bare tip.
            ASSERT_EQ(tip.rfind("TIP: ", 0), 0u) << tip;
            const auto& tips = LoadingPage::Tips(c.kind);
            // Which tip is shown is left open; it only has to come from the list for this kind.
            EXPECT_NE(std::find(tips.begin(), tips.end(), tip.substr(5)), tips.end()) << tip;
        } else {
            EXPECT_EQ(tip, "");
        }
        ASSERT_TRUE(engine::SceneManager::LoadScene("StartScene").ok());
    }
}

TEST_F(LoadingPageTest, SceneNameOutsideTheBuildListIsRefusedNotOpened) {
    // Followed from the scenes folder, this path would reach the Mission file that SetUp wrote, so
    // the refusal is about the form of the name and not about a file that does not exist.
    StaticVariables::sSceneToBeLoaded = "../scenes/Mission";
    OpenLoadingScene();
    std::string failed;
    engine::SceneManager::SetFailureObserver(
        [&](const std::string& name, const engine::LoadResult&) { failed = name; });
    // About 3.3 seconds, past the two-second wait after which the load is tried.
    for (int i = 0; i < 200; ++i) engine::World::Get().RunFrame(kDt);
    EXPECT_EQ(failed, "../scenes/Mission");
    EXPECT_TRUE(OnLoadingScene());
    const hc_test::Lines errors = TakeErrors();
    // Exactly one error: the page must not try again on each frame that follows.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("never by a path"), std::string::npos) << errors[0];
}

}  // namespace
