// The old city as shipped: for every layout it holds (placed by its mission, or written and
// waiting for it), the navigation mesh carries the player from cover to cover, every soldier to
// his cover, every vehicle along its route and every boss round its walk, every patrol guard
// along his leg, every townsman round his area, the sneaking player from hiding spot to hiding
// spot and the partner from doorway to doorway, across the lanes and through the arcade into the
// Great Square; and a player on the Gate House's roof (the rifleman on the lookout, the launcher
// beside it) sees every cover, parking place, hover point and guard's leg he has to shoot at.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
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
#include "player/ProtectPlayerNavmeshHandler.h"
#include "state/StaticVariables.h"

namespace fs = std::filesystem;

namespace {

using engine::GameObject;
using engine::Vec3;

constexpr const char* kScene = "ArabicCity";
// Everything that stands in a line of sight: the world, covers, crates, vehicles; not the
// people and aircraft themselves.
constexpr int32_t kSightMask = ~((1 << 8) | (1 << 9) | (1 << 12) | (1 << 13) | (1 << 15));

float Flat(const Vec3& a, const Vec3& b) {
    return glm::length(engine::Vec2(a.x - b.x, a.z - b.z));
}

class ArabicCityTest : public hc_test::GameFixture {
protected:
    void SetUp() override {
        engine::NavMeshPhysicsGeometry::Install();
        GameFixture::SetUp();
        UseShippedContent();
        cache = fs::temp_directory_path() / ("hc-old-city-" + std::to_string(::getpid()));
        fs::create_directories(cache);
        engine::NavMeshSurface::SetSceneDirectoryResolver([this](const engine::Scene&) { return cache; });
        StaticVariables::iSelectedLevel(19);
        const engine::LoadResult r = engine::SceneManager::LoadScene(kScene);
        ASSERT_TRUE(r.ok()) << r.FullText();
        engine::World::Get().RunFrame(1.0f / 60.0f);
        ASSERT_NE(engine::NavigationSystem::Get().navMesh(), nullptr) << "the city builds a navigation mesh";
    }
    void TearDown() override {
        GameFixture::TearDown();
        engine::NavMeshSurface::SetSceneDirectoryResolver(nullptr);
        fs::remove_all(cache);
    }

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

    // The layout as its level manager enables it, its covers and crates in the mesh, unplayed.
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

    // `near`: how close the way must end. A cover spot has its cover a step in front (the
    // player's cover, a soldier's crate), whose carve in the mesh can keep the last half metre or
    // so out of reach; he still crouches behind it.
    static void ExpectWay(engine::NavMesh& mesh, const Vec3& a, const Vec3& b, float near = 0.5f) {
        std::vector<Vec3> corners;
        const engine::NavMeshPathStatus status = mesh.CalculatePath(a, b, corners);
        const std::string where = "from " + glm::to_string(a) + " to " + glm::to_string(b) + " stops at " +
                                  (corners.empty() ? std::string("-") : glm::to_string(corners.back()));
        if (near <= 0.5f) {
            EXPECT_EQ(status, engine::NavMeshPathStatus::Complete) << where;
        }
        ASSERT_FALSE(corners.empty()) << where;
        EXPECT_LT(Flat(corners.back(), b), near) << where;
        EXPECT_LT(std::abs(corners.back().y - b.y), 0.4f) << "on the floor it was given: " << where;
    }

    static void Collect(const engine::Transform& t, std::vector<const GameObject*>& out) {
        out.push_back(&t.gameObject());
        for (int i = 0; i < t.childCount(); ++i) Collect(*t.GetChild(i), out);
    }

    fs::path cache;
};

}  // namespace

TEST_F(ArabicCityTest, EveryoneHasAWayAndTheRoofSeesWhatItMustShoot) {
    const auto layouts = Layouts();
    ASSERT_EQ(layouts.size(), 18u) << "every mission of the city has its layout";
    int throughTheArcade = 0;
    for (const auto& [mission, layout] : layouts) {
        SCOPED_TRACE(layout);
        LevelData* data = Place(layout);
        ASSERT_NE(data, nullptr);
        engine::NavMesh* mesh = engine::NavigationSystem::Get().navMesh();
        ASSERT_NE(mesh, nullptr);
        ASSERT_FALSE(data->levelPtData.empty());
        const Vec3 start = data->levelPtData[0].obj_CharacterCreatePoint->transform().position();
        const bool onTheRoof = start.y > 4.0f;
        const Vec3 eye = start + Vec3(0, 1.2f, 0);
        // The player runs from cover to cover up the street.
        for (size_t i = 0; !onTheRoof && i < data->levelPtData.size(); ++i) {
            const Vec3 from = i == 0 ? start : data->levelPtData[i - 1].obj_CharacterShootPoint->transform().position();
            ExpectWay(*mesh, from, data->levelPtData[i].obj_CharacterShootPoint->transform().position(), 1.0f);
        }
        for (const LevelPointData& point : data->levelPtData) {
            for (const AICreatePoints& e : point.obj_enemyPoints) {
                const GameObject* from = e.obj_AiCreatePoint.Get();
                const GameObject* to = e.obj_AiMoveToPoint.Get();
                ASSERT_TRUE(from && to);
                const Vec3 a = from->transform().position();
                const Vec3 b = to->transform().position();
                SCOPED_TRACE(point.name + ", " + e.name);
                if (a.z > 101.0f && b.z < 99.0f) ++throughTheArcade;
                std::string blocker;
                switch (e.m_AI_Type) {
                    case e_AI_TYPE::AI_Normal:
                        ExpectWay(*mesh, a, b, 1.5f);
                        if (onTheRoof) {
                            EXPECT_TRUE(Sees(eye, b + Vec3(0, 1.9f, 0), blocker)) << "hidden by " << blocker;
                        }
                        break;
                    case e_AI_TYPE::AI_Truck:
                    case e_AI_TYPE::AI_Jeep_Normal:
                    case e_AI_TYPE::AI_Jeep_WithPlayerShoot: {
                        Vec3 at = a;
                        ASSERT_GT(to->transform().childCount(), 0) << "a vehicle needs a route";
                        for (int i = 0; i < to->transform().childCount(); ++i) {
                            const Vec3 next = to->transform().GetChild(i)->position();
                            ExpectWay(*mesh, at, next);
                            at = next;
                        }
                        EXPECT_TRUE(Sees(eye, at + Vec3(0, 1.5f, 0), blocker)) << "parks hidden by " << blocker;
                        break;
                    }
                    case e_AI_TYPE::AI_RobotBoss:
                    case e_AI_TYPE::AI_HumanBoss:
                        ExpectWay(*mesh, a, b);
                        for (int i = 0; i < to->transform().childCount(); ++i)
                            ExpectWay(*mesh, b, to->transform().GetChild(i)->position());
                        break;
                    case e_AI_TYPE::AI_Patrol:
                        // He walks his leg there and back; from the roof both ends are in sight.
                        ExpectWay(*mesh, a, b);
                        ExpectWay(*mesh, b, a);
                        if (onTheRoof) {
                            EXPECT_TRUE(Sees(eye, a + Vec3(0, 1.5f, 0), blocker)) << "hidden by " << blocker;
                            EXPECT_TRUE(Sees(eye, b + Vec3(0, 1.5f, 0), blocker)) << "hidden by " << blocker;
                        }
                        break;
                    case e_AI_TYPE::AI_Civilians:
                        ASSERT_GT(to->transform().childCount(), 0) << "a townsman walks an area";
                        for (int i = 0; i < to->transform().childCount(); ++i)
                            ExpectWay(*mesh, a, to->transform().GetChild(i)->position());
                        break;
                    case e_AI_TYPE::AI_Helicopter:
                    case e_AI_TYPE::AI_Drone:
                        EXPECT_TRUE(Sees(eye, b, blocker)) << "hovers hidden by " << blocker;
                        EXPECT_GT(b.y, 10.0f) << "in the air over the roofs";
                        break;
                    default:
                        ADD_FAILURE() << "a kind the city's layouts do not expect: " << ToString(e.m_AI_Type);
                }
            }
        }
        // A stealth run: each hiding spot (in its number's order) and then the destination can
        // be reached from the one before.
        std::vector<const GameObject*> all;
        Collect(data->transform(), all);
        std::vector<std::pair<int, Vec3>> moves;
        for (const GameObject* o : all) {
            const std::string& n = o->name();
            if (n.rfind("Stealth_Move_", 0) != 0) continue;
            const std::string rest = n.substr(13);
            moves.emplace_back(rest == "Destination" ? 1000 : std::stoi(rest), o->transform().position());
        }
        std::sort(moves.begin(), moves.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
        Vec3 at = data->levelPtData[0].obj_CharacterShootPoint->transform().position();
        for (const auto& [n, p] : moves) {
            SCOPED_TRACE("hiding spot " + std::to_string(n));
            ExpectWay(*mesh, at, p, 1.0f);
            at = p;
        }
        if (!moves.empty()) {
            EXPECT_EQ(moves.back().first, 1000) << "the run ends at its destination";
        }
        // A protect run: the partner's way from spot to spot.
        if (const auto* mate = data->gameObject().GetComponentInChildren<ProtectPlayerNavmeshHandler>(true)) {
            Vec3 from = mate->transform().position();
            ASSERT_GE(mate->mt_RunToPositionArray.size(), 2u);
            for (const auto& spot : mate->mt_RunToPositionArray) {
                ASSERT_TRUE(spot.Get());
                const Vec3 to = spot->transform().position();
                ExpectWay(*mesh, from, to);
                from = to;
            }
        }
        engine::Destroy(&data->gameObject());
        engine::World::Get().RunFrame(1.0f / 60.0f);
    }
    EXPECT_GT(throughTheArcade, 10) << "soldiers come down from the Great Square into Souk Street";
}
