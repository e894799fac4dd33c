// The scene tests' fixture and component types.
#include "SceneTestSupport.h"

#include <fstream>
#include <random>

#include "engine/runtime/EventLog.h"

namespace scenetest {

// One counter for the whole program. It is returned by reference so that a test can set it back to
// zero.
int& Target::Awakened() {
    static int n = 0;
    return n;
}

HC_DEFINE_COMPONENT(Target) { t.field("mi_Health", &Target::mi_Health); }

// The quoted names are the keys that scene files use under "fields", so renaming one breaks the
// JSON in the tests.
HC_DEFINE_COMPONENT(Everything) {
    t.field("mb_Flag", &Everything::mb_Flag)
        .field("mi_Count", &Everything::mi_Count)
        .field("mf_Speed", &Everything::mf_Speed)
        .field("str_Name", &Everything::str_Name)
        .field("v_Offset", &Everything::v_Offset)
        .field("q_Turn", &Everything::q_Turn)
        .field("e_Mood", &Everything::e_Mood)
        .field("obj_Target", &Everything::obj_Target)
        .field("scr_Target", &Everything::scr_Target)
        .field("obj_Points", &Everything::obj_Points)
        .field("waves", &Everything::waves);
}

void SceneSwitcher::Update() {
    // Update runs again every frame, so the flag limits this to a single request.
    if (requested) return;
    requested = true;
    engine::SceneManager::LoadScene(str_Scene);
}

HC_DEFINE_COMPONENT(SceneSwitcher) { t.field("str_Scene", &SceneSwitcher::str_Scene); }

HC_DEFINE_COMPONENT(WakeSwitcher) {}

// The folder must exist and be set as the content folder before a test writes or loads anything.
// Its random name keeps test runs going on at the same time apart.
void SceneTest::SetUp() {
    std::random_device rd;
    dir_ = std::filesystem::temp_directory_path() / ("hc-scene-test-" + std::to_string(rd()) + "-" +
                                                     std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::create_directories(dir_);
    WorldFixture::SetUp();
    engine::SceneManager::Reset();
    engine::SetContentDir(dir_);
    Target::Awakened() = 0;
}

void SceneTest::TearDown() {
    WorldFixture::TearDown();
    engine::SceneManager::Reset();
    engine::Templates::Clear();
    engine::EventLog::SetObserver(nullptr);
    engine::ResetContentDir();
    std::error_code ec;
    // With an error code, a folder that can't be removed doesn't throw and fail the test.
    std::filesystem::remove_all(dir_, ec);
}

void SceneTest::Write(const std::string& relative, const std::string& text) const {
    const std::filesystem::path file = dir_ / relative;
    // Creates subfolders as needed, such as the layouts folder below the templates.
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

void SceneTest::WriteBuildList(const std::vector<std::string>& scenes) const {
    std::string text = "{\"scenes\": [";
    // Puts a comma before every name but the first: Good and Bad give ["Good", "Bad"]. Names are
    // not escaped, so they must not contain quotes or backslashes.
    for (size_t i = 0; i < scenes.size(); ++i) text += (i ? ", \"" : "\"") + scenes[i] + "\"";
    Write("build.json", text + "]}");
}

}  // namespace scenetest
