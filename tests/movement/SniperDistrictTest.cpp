// The sniper district as shipped: the player's spot stands on the Lookout's roof, and for each
// layout the district holds (placed by its mission, or written and waiting for its mission's
// rig), its navigation mesh carries every soldier to its cover and every vehicle along its
// route, and the spot sees every cover and every hover point it has to shoot at.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtx/string_cast.hpp>
#include <nlohmann/json.hpp>

#include "GameFixture.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshPhysicsGeometry.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/Physics.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Instantiate.h"
#include "engine/runtime/Scene.h"
#include "engine/runtime/World.h"
#include "engine/scene/ContentDir.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Templates.h"
#include "mission/LevelData.h"
#include "state/StaticVariables.h"

namespace fs = std::filesystem;

namespace {

using engine::GameObject;
using engine::Vec3;

constexpr const char* kScene = "Slum city Sniper_Baking";
// Everything that stands in a line of sight: the world, covers, crates, vehicles; not the
// people and aircraft themselves.
constexpr int32_t kSightMask = ~((1 << 8) | (1 << 9) | (1 << 12) | (1 << 13) | (1 << 15));

float Flat(const Vec3& a, const Vec3& b) {
    return glm::length(engine::Vec2(a.x - b.x, a.z - b.z));
}

class SniperDistrictTest : public hc_test::GameFixture {
protected:
    void SetUp() override {
        engine::NavMeshPhysicsGeometry::Install();
        GameFixture::SetUp();
        UseShippedContent();
        cache = fs::temp_directory_path() / ("hc-district-" + std::to_string(::getpid()));
        fs::create_directories(cache);
        engine::NavMeshSurface::SetSceneDirectoryResolver([this](const engine::Scene&) { return cache; });
        StaticVariables::iSelectedLevel(13);
        const engine::LoadResult r = engine::SceneManager::LoadScene(kScene);
        ASSERT_TRUE(r.ok()) << r.FullText();
        engine::World::Get().RunFrame(1.0f / 60.0f);
        ASSERT_NE(engine::NavigationSystem::Get().navMesh(), nullptr) << "the district builds a navigation mesh";
    }
    void TearDown() override {
        GameFixture::TearDown();
        engine::NavMeshSurface::SetSceneDirectoryResolver(nullptr);
        fs::remove_all(cache);
    }

    // The district's missions and each one's layout: the one its row names, or the one written
    // and waiting for it ("Mission<N>").
    static std::vector<std::pair<int, std::string>> Layouts() {
        std::ifstream in(engine::ContentDir() / "data" / "missions.json");
        const auto table = nlohmann::json::parse(in);
        std::vector<std::pair<int, std::string>> out;
        for (const auto& scene : table["scenes"]) {
            if (scene["name"] != kScene) continue;
            for (const auto& m : scene["missions"]) {
                const int mission = m.get<int>();
                std::string layout = "Mission" + std::to_string(mission);
                for (const auto& row : table["missions"])
                    if (row["mission"] == mission && row.contains("layout")) layout = row["layout"];
                if (fs::is_regular_file(engine::ContentDir() / "templates" / "layouts" / (layout + ".json")))
                    out.emplace_back(mission, layout);
            }
        }
        return out;
    }

    // The layout in the district as its level manager enables it, its covers and crates taking
    // part in the mesh, but without playing it (that needs its mission's rig).
    LevelData* Place(const std::string& layout) {
        const engine::LoadResult r = engine::Templates::Load(layout);
        EXPECT_TRUE(r.ok()) << r.FullText();
        const GameObject* pattern = engine::Templates::Get(layout);
        if (!pattern) return nullptr;
        GameObject* copy = engine::Instantiate(*pattern);
        auto* data = copy->GetComponent<LevelData>();
        if (data) data->setEnabled(false);
        copy->SetActive(true);
        engine::NavMeshSurface::RebuildAll(&engine::World::Get().ActiveScene());
        engine::Physics::SyncTransforms();
        return data;
    }

    static bool Sees(const Vec3& eye, const Vec3& target, std::string& blocker) {
        engine::RaycastHit hit;
        if (!engine::Physics::Linecast(eye, target, kSightMask, hit)) return true;
        blocker = hit.gameObject ? hit.gameObject->name() : "?";
        return false;
    }

    fs::path cache;
};

}  // namespace

TEST_F(SniperDistrictTest, ThePlayersSpotStandsOnTheLookoutsRoofOverLongStreet) {
    const auto layouts = Layouts();
    ASSERT_EQ(layouts.size(), 2u) << "missions 13 and 14 each have a layout";
    for (const auto& [mission, layout] : layouts) {
        SCOPED_TRACE(layout);
        LevelData* data = Place(layout);
        ASSERT_NE(data, nullptr);
        ASSERT_FALSE(data->levelPtData.empty());
        const Vec3 spot = data->levelPtData[0].obj_CharacterCreatePoint->transform().position();
        engine::RaycastHit hit;
        ASSERT_TRUE(engine::Physics::Raycast(spot + Vec3(0, 2, 0), Vec3(0, -1, 0), 5.0f, kSightMask, hit));
        EXPECT_NEAR(hit.point.y, spot.y, 0.05f) << "standing on " << hit.gameObject->name();
        EXPECT_GT(spot.y, 12.0f) << "a high vantage point";
        // Long Street runs away from it for well over a hundred metres.
        std::string blocker;
        EXPECT_TRUE(Sees(spot + Vec3(0, 1.2f, 0), Vec3(0, 1.5f, 170), blocker)) << blocker;
        engine::Destroy(&data->gameObject());
        engine::World::Get().RunFrame(1.0f / 60.0f);
    }
}

TEST_F(SniperDistrictTest, EverySoldierAndVehicleHasAWayAndEveryTargetIsInSightOfTheSpot) {
    for (const auto& [mission, layout] : Layouts()) {
        SCOPED_TRACE(layout);
        LevelData* data = Place(layout);
        ASSERT_NE(data, nullptr);
        engine::NavMesh* mesh = engine::NavigationSystem::Get().navMesh();
        ASSERT_NE(mesh, nullptr);
        const Vec3 eye = data->levelPtData[0].obj_CharacterCreatePoint->transform().position() + Vec3(0, 1.2f, 0);
        int soldiers = 0, routes = 0, aircraft = 0;
        for (const LevelPointData& point : data->levelPtData) {
            for (const AICreatePoints& e : point.obj_enemyPoints) {
                const GameObject* from = e.obj_AiCreatePoint.Get();
                const GameObject* to = e.obj_AiMoveToPoint.Get();
                ASSERT_TRUE(from && to);
                const Vec3 a = from->transform().position();
                const Vec3 b = to->transform().position();
                SCOPED_TRACE(point.name + ", " + e.name + " from " + glm::to_string(a) + " to " + glm::to_string(b));
                std::vector<Vec3> corners;
                std::string blocker;
                switch (e.m_AI_Type) {
                    case e_AI_TYPE::AI_Normal:
                        ++soldiers;
                        EXPECT_EQ(mesh->CalculatePath(a, b, corners), engine::NavMeshPathStatus::Complete)
                            << "stops at " << (corners.empty() ? std::string("-") : glm::to_string(corners.back()));
                        ASSERT_FALSE(corners.empty());
                        EXPECT_LT(Flat(corners.back(), b), 0.5f) << "ends at its cover";
                        EXPECT_LT(std::abs(corners.back().y - b.y), 0.4f) << "on the floor it was given";
                        // The head of a soldier in cover, standing to fire.
                        EXPECT_TRUE(Sees(eye, b + Vec3(0, 1.9f, 0), blocker)) << "hidden by " << blocker;
                        break;
                    case e_AI_TYPE::AI_Truck:
                    case e_AI_TYPE::AI_Jeep_Normal:
                    case e_AI_TYPE::AI_Jeep_WithPlayerShoot: {
                        ++routes;
                        Vec3 at = a;
                        ASSERT_GT(to->transform().childCount(), 0) << "a vehicle needs a route";
                        for (int i = 0; i < to->transform().childCount(); ++i) {
                            const Vec3 next = to->transform().GetChild(i)->position();
                            EXPECT_EQ(mesh->CalculatePath(at, next, corners), engine::NavMeshPathStatus::Complete)
                                << "leg " << i;
                            at = next;
                        }
                        EXPECT_TRUE(Sees(eye, at + Vec3(0, 1.5f, 0), blocker)) << "parks hidden by " << blocker;
                        break;
                    }
                    case e_AI_TYPE::AI_Helicopter:
                    case e_AI_TYPE::AI_Drone:
                        ++aircraft;
                        EXPECT_TRUE(Sees(eye, b, blocker)) << "hovers hidden by " << blocker;
                        EXPECT_GT(b.y, eye.y - 4.0f) << "in the air over the roofs";
                        break;
                    default:
                        ADD_FAILURE() << "a kind this district's layouts do not expect: " << ToString(e.m_AI_Type);
                }
            }
        }
        EXPECT_GE(soldiers, 7);
        EXPECT_GE(aircraft, 2);
        if (mission == 14) {
            EXPECT_GE(routes, 2) << "the rocket's mission brings vehicles";
        }
        engine::Destroy(&data->gameObject());
        engine::World::Get().RunFrame(1.0f / 60.0f);
    }
}
