// The mission table against the content it names: each playable mission's layout template
// exists and plays the table's kind and time, every wave of it can close, and each scene's
// level manager holds its missions' layouts at the positions the table gives them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/runtime/World.h"
#include "engine/scene/ContentDir.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Templates.h"
#include "mission/LevelData.h"
#include "mission/LevelManager.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Unlike the other scene tests, this one reads real content and writes no files. SetUp loads the
// mission table, and the two tests then check it from both sides: from each mission to its layout,
// and from each scene to the missions it holds.
class MissionLayoutsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::World::Get().Reset();
        engine::SceneManager::Reset();
        // HC_TEST_CONTENT can point the test at another content folder. Set but empty counts as
        // not set.
        if (const char* dir = std::getenv("HC_TEST_CONTENT"); dir && *dir) engine::SetContentDir(dir);
        table = ReadJson(engine::ContentDir() / "data" / "missions.json");
        // A file that doesn't parse gives a discarded value, for which contains is false, so the
        // test stops here and doesn't go on to index into nothing.
        ASSERT_TRUE(table.contains("missions") && table.contains("scenes"));
        // Keyed by mission number because the scenes list their missions by number.
        for (const Json& row : table["missions"]) rows[row["mission"].get<int>()] = row;
    }
    void TearDown() override {
        engine::SceneManager::Reset();
        engine::World::Get().Reset();
        engine::Templates::Clear();
        engine::ResetContentDir();
    }
    static Json ReadJson(const fs::path& file) {
        std::ifstream in(file);
        EXPECT_TRUE(in) << file;
        // With exceptions off, bad JSON comes back as a discarded value, which leaves it to the
        // caller to check what it got.
        return Json::parse(in, nullptr, /*allow_exceptions=*/false);
    }
    Json table;
    std::map<int, Json> rows;
};

// Where an object sits in its file: "/Levels/Level 1".
std::string PathOf(const engine::GameObject& go) {
    std::string path;
    // Walks up to the root and puts each name in front of the path so far: "/Level 1" first, then
    // "/Levels/Level 1".
    for (const engine::GameObject* g = &go; g;
         g = g->transform().parent() ? &g->transform().parent()->gameObject() : nullptr)
        path = "/" + g->name() + path;
    return path;
}

// The template each instance of a scene file copies, by the instance's path.
void CollectInstances(const Json& objects, const std::string& parent, std::map<std::string, std::string>& out) {
    for (const Json& o : objects) {
        const std::string tmpl = o.value("template", "");
        // An object without a name goes by its template's name: {"template": "Soldier"} below
        // "/Squad" is listed as "/Squad/Soldier". Only objects written in the scene file are
        // listed, not those that a template brings along.
        const std::string path = parent + "/" + o.value("name", tmpl.empty() ? "GameObject" : tmpl);
        if (!tmpl.empty()) out[path] = tmpl;
        if (o.contains("children")) CollectInstances(o["children"], path, out);
    }
}

// Kinds whose enemies the factory counts: a wave with none of them never closes.
bool HoldsAWave(e_AI_TYPE kind) {
    // The kind numbered 10 lies between the two ranges and holds no wave. A new kind is left out
    // until its number is added here.
    const int k = static_cast<int>(kind);
    return (k >= 1 && k <= 9) || (k >= 11 && k <= 13);
}

}  // namespace

TEST_F(MissionLayoutsTest, EachPlayableMissionsLayoutPlaysItsRowAndEveryWaveCanClose) {
    int playable = 0;
    for (const auto& [mission, row] : rows) {
        if (!row.contains("layout")) continue;
        ++playable;
        const std::string layout = row["layout"];
        SCOPED_TRACE("mission " + std::to_string(mission) + ", layout " + layout);
        // Checked on the file itself, because a template of the same name in the main folder would
        // win and Load would succeed without the layout.
        ASSERT_TRUE(fs::is_regular_file(engine::ContentDir() / "templates" / "layouts" / (layout + ".json")));
        const engine::LoadResult loaded = engine::Templates::Load(layout);
        ASSERT_TRUE(loaded.ok()) << loaded.FullText();
        const engine::GameObject* root = engine::Templates::Get(layout);
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->name(), "Level " + std::to_string(mission));
        EXPECT_FALSE(root->activeSelf()) << "only the level manager enables a layout";
        const LevelData* data = root->GetComponent<LevelData>();
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(ToString(data->mLevelPlayer), row["rig"].get<std::string>());
        EXPECT_EQ(data->mi_TimeForLevel, row["time"].get<int>());
        EXPECT_EQ(data->mb_IsTargetOnlyProtectPlayer, row["protect"].get<bool>());
        // Must hold before the next line reads the first point, the only one that needs a place to
        // create the character.
        ASSERT_FALSE(data->levelPtData.empty());
        EXPECT_NE(data->levelPtData[0].obj_CharacterCreatePoint.Get(), nullptr);
        for (size_t p = 0; p < data->levelPtData.size(); ++p) {
            const LevelPointData& point = data->levelPtData[p];
            EXPECT_NE(point.obj_CharacterShootPoint.Get(), nullptr) << "point " << p + 1;
            if (data->mLevelPlayer == eLEVEL_GUN_STATE::Assault) {
                EXPECT_NE(point.scr_Cover.Get(), nullptr) << "point " << p + 1 << " has the player's cover";
            }
            // With a count of zero the loop below would not run at all, and a point without waves
            // would pass unnoticed.
            EXPECT_GE(point.mi_TotalDifferentAIInterval, 1) << "point " << p + 1;
            // Waves count from 1. A point with a total of 2 needs at least one enemy of order 1
            // and one of order 2 that holds its wave open; other entries of the same wave don't
            // matter.
            for (int wave = 1; wave <= point.mi_TotalDifferentAIInterval; ++wave) {
                bool held = false;
                for (const AICreatePoints& e : point.obj_enemyPoints)
                    // A train jeep comes off the running train, not from a point of the layout.
                    held = held || (e.i_CreateOrder == wave && HoldsAWave(e.m_AI_Type) &&
                                    (e.obj_AiCreatePoint.Get() || e.m_AI_Type == e_AI_TYPE::AI_Jeep_Train));
                EXPECT_TRUE(held) << "point " << p + 1 << ", wave " << wave << " has no enemy that holds it open";
            }
        }
    }
    // Without this, a table in which no row names a layout would pass without checking anything.
    EXPECT_GT(playable, 0);
}

TEST_F(MissionLayoutsTest, EverySceneHoldsItsMissionsLayoutsAtTheirPositions) {
    for (const Json& scene : table["scenes"]) {
        const std::string name = scene["name"];
        SCOPED_TRACE(name);
        const engine::LoadedScene loaded = engine::SceneLoader::Load(name);
        ASSERT_TRUE(loaded.result.ok()) << loaded.result.FullText();
        LevelManager* manager = nullptr;
        for (engine::GameObject* go : loaded.scene->AllObjects())
            if (auto* m = go->GetComponent<LevelManager>()) manager = m;
        const Json& missions = scene["missions"];
        // A scene may do without a level manager, but then none of its missions may name a layout.
        if (!manager) {
            for (const Json& m : missions)
                EXPECT_FALSE(rows[m.get<int>()].contains("layout"))
                    << "mission " << m << " has a layout, but its scene has no level manager to play it";
            continue;
        }
        std::map<std::string, std::string> placed;
        // Reads the scene file a second time as plain JSON, because that is where the template
        // name of each instance is written down.
        CollectInstances(ReadJson(engine::ContentDir() / "scenes" / (name + ".json"))["objects"], "", placed);
        // The two lists are matched by index below, so their lengths must agree first.
        ASSERT_EQ(manager->obj_Levels.size(), missions.size());
        for (size_t i = 0; i < missions.size(); ++i) {
            const int mission = missions[i];
            const Json& row = rows[mission];
            SCOPED_TRACE("position " + std::to_string(i) + ", mission " + std::to_string(mission));
            EXPECT_EQ(row["scene"].get<std::string>(), name);
            // The table states the position twice, in the mission's row and by its order in the
            // scene's list, and the two must agree.
            EXPECT_EQ(row["position"].get<size_t>(), i);
            const engine::GameObject* level = manager->obj_Levels[i].Get();
            if (!row.contains("layout")) {
                EXPECT_EQ(level, nullptr) << "a mission without a layout has none in the scene";
                continue;
            }
            ASSERT_NE(level, nullptr);
            EXPECT_EQ(level->name(), "Level " + std::to_string(mission));
            // A path that is not an instance in the file gives an empty string here, so a level
            // built by hand in the scene fails the comparison.
            EXPECT_EQ(placed[PathOf(*level)], row["layout"].get<std::string>()) << PathOf(*level);
        }
    }
}
