// Loading through the build list, at once and in the background: names and
// indices, progress, the hand-over at the end of a frame, survivors, events.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "SceneTestSupport.h"
#include "engine/runtime/EventLog.h"

namespace scenetest {
namespace {

using engine::SceneLoadOperation;
using engine::SceneManager;

// Build list with Start at index 0, Menu at 1 and Big at 2, the indices the tests below use. Start
// holds one Target and Menu holds none, so the count of woken components tells which scenes have
// run.
class SceneManagerTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        WriteBuildList({"Start", "Menu", "Big"});
        WriteScene("Start", R"({"objects": [{"name": "Logo", "components": [{"type": "Target"}]}]})");
        WriteScene("Menu", R"({"objects": [{"name": "Canvas"}]})");
        // Forty crates with one lid each make 80 objects, and only the crates carry a Target,
        // which gives 40 wake-ups. The background test relies on both numbers. The comma goes
        // before each entry but the first, to keep the JSON valid.
        std::string big = R"({"objects": [)";
        for (int i = 0; i < 40; ++i)
            big += std::string(i ? "," : "") + R"({"name": "Crate)" + std::to_string(i) +
                   R"(", "components": [{"type": "Target"}], "children": [{"name": "Lid"}]})";
        WriteScene("Big", big + "]}");
        // The observer captures this fixture, so it must not outlive it; the base TearDown removes
        // it.
        engine::EventLog::SetObserver([this](const nlohmann::json& e) { events_.push_back(e); });
    }
    std::vector<nlohmann::json> events_;
};

// Called outside a frame, LoadScene takes effect at once: the new scene is already active on the
// next line, with no frame run in between.
TEST_F(SceneManagerTest, LoadsByNameOrIndexAndReportsEachLoad) {
    ASSERT_TRUE(SceneManager::LoadScene(1).ok());
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Menu");
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 1);
    ASSERT_TRUE(SceneManager::LoadScene("Start").ok());
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 0);
    EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 3);

    ASSERT_EQ(events_.size(), 2u);
    EXPECT_EQ(events_[0]["type"], "scene_loaded");
    EXPECT_EQ(events_[0]["name"], "Menu");
    EXPECT_EQ(events_[0]["build_index"], 1);
    EXPECT_TRUE(events_[0]["load_ms"].is_number());
    EXPECT_GE(events_[0]["load_ms"].get<double>(), 0.0);
    EXPECT_EQ(events_[1]["name"], "Start");
}

// Each request goes through both LoadScene and LoadSceneAsync, which must refuse it alike.
// Hidden.json exists on disk, so its refusal shows that the build list decides and not the folder.
TEST_F(SceneManagerTest, OnlyNamesOfTheBuildListLoadNeverPaths) {
    // A file that exists but is not listed, and paths that would reach files.
    Write("scenes/Hidden.json", R"({"objects": []})");
    struct Case {
        const char* request;
        const char* says;
    } cases[] = {
        {"Hidden", "no scene 'Hidden' in the build list"},
        {"menu", "no scene 'menu'"},  // names match exactly
        {"scenes/Menu", "never by a path"},
        {"../Menu", "never by a path"},
        {"/etc/passwd", "never by a path"},
        {"", "the name is empty"},
    };
    for (const Case& c : cases) {
        const engine::LoadResult r = SceneManager::LoadScene(c.request);
        ASSERT_FALSE(r.ok()) << c.request;
        EXPECT_NE(r.message().find(c.says), std::string::npos) << c.request << ": " << r.message();
        auto op = SceneManager::LoadSceneAsync(c.request);
        // A refused request still returns an operation, already done and failed, so callers can
        // poll it without a null check.
        ASSERT_NE(op, nullptr);
        EXPECT_EQ(op->state(), SceneLoadOperation::State::Failed);
        EXPECT_TRUE(op->isDone());
    }
    // Valid indices run from 0 to 2, so 3 is the first one past the end.
    EXPECT_FALSE(SceneManager::LoadScene(3).ok());
    EXPECT_FALSE(SceneManager::LoadScene(-1).ok());
    // Six requests made in two ways plus the two bad indices give 14 errors, one per refused call.
    EXPECT_EQ(TakeErrors().size(), 2 * std::size(cases) + 2);
    EXPECT_TRUE(events_.empty());
}

// The list has four separate faults, and all four must be reported in one pass, each with its
// place in the file.
TEST_F(SceneManagerTest, BrokenBuildListIsReportedWithItsFile) {
    Write("build.json", R"({"scenes": ["A", "A", "x/y", 3], "extra": 1})");
    engine::LoadResult errors;
    EXPECT_EQ(SceneManager::GetBuildList(&errors), nullptr);
    const std::string text = errors.FullText();
    EXPECT_NE(text.find("build.json: /scenes/1: scene 'A' is listed twice"), std::string::npos) << text;
    EXPECT_NE(text.find("build.json: /scenes/2: 'x/y' is not a usable scene name"), std::string::npos) << text;
    EXPECT_NE(text.find("build.json: /scenes/3: expected a scene name"), std::string::npos) << text;
    EXPECT_NE(text.find("build.json: /extra: unknown key"), std::string::npos) << text;
    // The first "A" is a fine entry by itself, but one bad entry makes the whole list unusable.
    EXPECT_FALSE(SceneManager::LoadScene("A").ok());
    TakeErrors();
}

TEST_F(SceneManagerTest, BackgroundLoadSpreadsOverFramesAndReplacesTheSceneWhenDone) {
    ASSERT_TRUE(SceneManager::LoadScene("Start").ok());
    engine::GameObject& keeper = SceneManager::GetActiveScene().CreateObject("Music");
    // The running scene wakes this Target straight away. It counts once in the total checked at
    // the end and must not wake again when Big takes over.
    keeper.AddComponent<Target>();
    keeper.DontDestroyOnLoad();
    // A handle rather than a raw pointer, because it turns false when its object is destroyed and
    // can be tested after the scene is gone.
    engine::Handle<engine::GameObject> logo = SceneManager::GetActiveScene().FindPath("Logo");
    ASSERT_TRUE(logo);

    // At most five objects are built per frame, so the 80 objects of Big need at least 16 frames.
    SceneManager::SetAsyncBudget({1000.0f, 5, /*waitForFiles=*/true});
    auto op = SceneManager::LoadSceneAsync("Big");
    EXPECT_EQ(op->sceneName(), "Big");
    EXPECT_EQ(op->buildIndex(), 2);
    EXPECT_FLOAT_EQ(op->progress(), 0.0f);

    std::vector<float> seen;
    int frames = 0;
    // The limit of 500 frames ends the test with a failure if the load gets stuck, instead of
    // looping forever.
    while (!op->isDone() && frames < 500) {
        Frames(1);
        ++frames;
        seen.push_back(op->progress());
        // Until the operation is done the old scene must stay active; a half-built Big is never
        // shown.
        if (!op->isDone()) {
            EXPECT_EQ(SceneManager::GetActiveScene().name(), "Start") << "frame " << frames;
        }
    }
    ASSERT_EQ(op->state(), SceneLoadOperation::State::Done) << op->result().FullText();
    EXPECT_GE(frames, 80 / 5) << "five objects a frame: the build is spread over frames";
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i], seen[i - 1]);
    // More than ten frames must report a value strictly between 0 and 1, so progress can't just
    // jump from start to end.
    EXPECT_GT(std::count_if(seen.begin(), seen.end(), [](float p) { return p > 0.0f && p < 1.0f; }), 10);
    EXPECT_FLOAT_EQ(seen.back(), 1.0f);

    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Big");
    // 40 crates and 40 lids. Music is alive as well but is not counted as part of Big.
    EXPECT_EQ(SceneManager::GetActiveScene().ObjectCount(), 80u);
    EXPECT_FALSE(logo) << "the old scene's objects are gone";
    EXPECT_EQ(engine::GameObject::Find("Music"), &keeper) << "a DontDestroyOnLoad object survives";
    // One for Logo, one for Music and 40 for the crates, 42 in all.
    EXPECT_EQ(Target::Awakened(), 1 + 1 + 40);
    ASSERT_EQ(events_.size(), 2u);
    EXPECT_EQ(events_[1]["name"], "Big");
    EXPECT_EQ(events_[1]["build_index"], 2);
}

TEST_F(SceneManagerTest, RefusedBackgroundLoadLeavesTheRunningSceneAlone) {
    ASSERT_TRUE(SceneManager::LoadScene("Start").ok());
    // Replaces the Menu file from SetUp with one that has text in an integer field. This happens
    // before the request, since the file is read in the background afterwards.
    WriteScene("Menu", R"({"objects": [{"name": "Canvas", "components": [{"type": "Target", "fields": {"mi_Health": "x"}}]}]})");
    auto op = SceneManager::LoadSceneAsync("Menu");
    // Files are read on a worker: frames go on while it reads.
    for (int i = 0; i < 2000 && !op->isDone(); ++i) {
        Frames(1);
        // The pause gives the reading thread time to finish; without it the 2000 frames could be
        // over before the file is read.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(op->state(), SceneLoadOperation::State::Failed);
    EXPECT_NE(op->result().message().find("scenes/Menu.json: /objects/0/components/0/fields/mi_Health"),
              std::string::npos)
        << op->result().message();
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Start");
    // The one wake-up is Logo's from Start. The Target on the refused Canvas never ran.
    EXPECT_EQ(Target::Awakened(), 1);
    EXPECT_EQ(TakeErrors().size(), 1u);
}

TEST_F(SceneManagerTest, LaterRequestCancelsAnEarlierOne) {
    // With one object a frame, Big is far from finished after the three frames below, so there is
    // still a load to cancel.
    SceneManager::SetAsyncBudget({1000.0f, 1, /*waitForFiles=*/true});
    auto first = SceneManager::LoadSceneAsync("Big");
    Frames(3);
    auto second = SceneManager::LoadSceneAsync("Menu");
    // The second request cancels the first right away, before another frame runs.
    EXPECT_EQ(first->state(), SceneLoadOperation::State::Cancelled);
    for (int i = 0; i < 100 && !second->isDone(); ++i) Frames(1);
    EXPECT_EQ(second->state(), SceneLoadOperation::State::Done);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Menu");
    // Menu has no Target, so any count above zero would come from a crate of Big.
    EXPECT_EQ(Target::Awakened(), 0) << "the cancelled scene never ran";

    // A load at once while a background one runs wins too.
    auto third = SceneManager::LoadSceneAsync("Big");
    ASSERT_TRUE(SceneManager::LoadScene("Start").ok());
    EXPECT_EQ(third->state(), SceneLoadOperation::State::Cancelled);
    Frames(5);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Start");
}

// SceneSwitcher asks from its Update. LateUpdate comes later in the same frame, so the name
// recorded there shows whether the swap waited for the frame to end.
TEST_F(SceneManagerTest, LoadRequestedDuringAFrameTakesOverAtItsEnd) {
    WriteScene("Start", R"({"objects": [{"name": "Logo",
        "components": [{"type": "SceneSwitcher", "fields": {"str_Scene": "Menu"}}]}]})");
    ASSERT_TRUE(SceneManager::LoadScene("Start").ok());
    std::vector<std::string> activeAt;
    engine::World::Get().SetPhaseObserver([&](engine::FramePhase p) {
        if (p == engine::FramePhase::LateUpdate) activeAt.push_back(SceneManager::GetActiveScene().name());
    });
    Frames(1);
    EXPECT_EQ(activeAt, std::vector<std::string>{"Start"}) << "the frame that asked finishes in its own scene";
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Menu");
    ASSERT_EQ(events_.size(), 2u);
    EXPECT_EQ(events_[1]["name"], "Menu");
}

TEST_F(SceneManagerTest, SceneThatAsksForTheNextWhileWakingIsReportedAndReplaced) {
    // A scene whose object asks for another scene from Awake: both go live in turn.
    WriteScene("Start", R"({"objects": [{"name": "Logo", "components": [{"type": "WakeSwitcher"}]}]})");
    // The load of Start still succeeds although Awake asks for Menu in the middle of it; the inner
    // request is carried out afterwards.
    ASSERT_TRUE(SceneManager::LoadScene("Start").ok());
    Frames(2);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Menu");
    ASSERT_EQ(events_.size(), 2u);
    // Start is reported before Menu, even though the request for Menu came while Start was still
    // waking.
    EXPECT_EQ(events_[0]["name"], "Start");
    EXPECT_EQ(events_[1]["name"], "Menu");
}

}  // namespace
}  // namespace scenetest
