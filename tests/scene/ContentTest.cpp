// The game's own content folder: the build list names every scene the flow needs,
// in the agreed order, and every listed scene loads without a single problem.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "engine/runtime/Log.h"
#include "engine/runtime/World.h"
#include "engine/scene/ContentDir.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Templates.h"
#include "state/MissionTable.h"
#include "state/StaticVariables.h"

namespace {

// World, scene manager, templates and content folder are shared by the whole process, so every
// test starts from a reset world and puts the rest back afterwards.
class GameContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::World::Get().Reset();
        engine::SceneManager::Reset();
        // A variable that is set but empty counts as not set, and the default folder stays in use.
        if (const char* dir = std::getenv("HC_TEST_CONTENT"); dir && *dir) engine::SetContentDir(dir);
    }
    void TearDown() override {
        engine::SceneManager::Reset();
        engine::World::Get().Reset();
        engine::Templates::Clear();
        engine::ResetContentDir();
    }
};

TEST_F(GameContentTest, BuildListHasTheFlowsScenesInOrder) {
    engine::LoadResult errors;
    const engine::BuildList* list = engine::SceneManager::GetBuildList(&errors);
    // A failed load gives a null pointer and leaves the reasons in errors, so the test has to stop
    // before using the list.
    ASSERT_NE(list, nullptr) << errors.FullText();
    // Guards the three lookups by index below.
    ASSERT_GE(list->size(), 3);
    EXPECT_EQ(list->NameAt(0), "StartScene");
    EXPECT_EQ(list->NameAt(1), StaticVariables::str_MenuSceneName);
    EXPECT_EQ(list->NameAt(2), StaticVariables::str_LoadingSceneName);
    // Every scene the catalogue can send a mission to, and the developer scenes.
    for (const LevelSceneList& l : StaticVariables::_SceneLists)
        EXPECT_GE(list->IndexOf(l.sceneName), 3) << l.sceneName;
    // Positions 0 to 2 belong to the flow scenes, so a level has to stand at 3 or later.
    EXPECT_GE(list->IndexOf(StaticVariables::str_DefaultLevelScene), 3);
    for (const char* dev : {"EnemyTestScene", "CharacterPrototype", "RenderTest"})
        EXPECT_GE(list->IndexOf(dev), 3) << dev;
    // Index 1 is the menu scene checked above.
    EXPECT_EQ(list->IndexOf(StaticVariables::sSceneToBeLoaded), 1) << "the hand-over's first value is a listed scene";
}

TEST_F(GameContentTest, EveryListedSceneLoadsCleanly) {
    const engine::BuildList* list = engine::SceneManager::GetBuildList();
    ASSERT_NE(list, nullptr);
    for (int i = 0; i < list->size(); ++i) {
        // Adds the scene's name to any failure. The check in this loop does not stop the test, so
        // one run reports every scene with problems.
        SCOPED_TRACE(list->NameAt(i));
        const engine::LoadResult r = engine::SceneLoader::Validate(list->NameAt(i));
        EXPECT_TRUE(r.ok()) << r.FullText();
    }
}

TEST_F(GameContentTest, EverySceneGoesLiveAndRunsAFewFrames) {
    const engine::BuildList* list = engine::SceneManager::GetBuildList();
    ASSERT_NE(list, nullptr);
    std::vector<std::string> errors;
    engine::Log::SetCapture([&](engine::LogLevel level, std::string_view text) {
        if (level == engine::LogLevel::Error) errors.emplace_back(text);
    });
    for (int i = 0; i < list->size(); ++i) {
        SCOPED_TRACE(list->NameAt(i));
        // A mission scene goes live as a mission of it starts it: with one of its playable
        // missions selected (its level manager enables that mission's layout).
        for (const LevelSceneList& scene : StaticVariables::_SceneLists) {
            if (scene.sceneName != list->NameAt(i)) continue;
            for (int mission : scene.levels)
                if (MissionTable::IsPlayable(mission)) {
                    StaticVariables::iSelectedLevel(mission);
                    break;
                }
        }
        ASSERT_TRUE(engine::SceneManager::LoadScene(i).ok());
        for (int f = 0; f < 10; ++f) engine::World::Get().RunFrame(1.0f / 60.0f);
        EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex(), i) << "nothing switched scenes on its own";
    }
    engine::Log::SetCapture(nullptr);
    for (const std::string& e : errors) ADD_FAILURE() << "error logged: " << e;
}

}  // namespace
