// The harbour as shipped: Quay Road, the Box Yard's aisles and lanes and the Apron are one
// walkable floor, and the Harbour Office's control room sees down the whole road; then, for every
// layout the scene holds (placed by its mission, or written and waiting for it), the navigation
// mesh carries the player from cover to cover, every soldier to his cover, every guard along his
// beat, every stealth run from hiding spot to hiding spot, every vehicle along its route and
// every boss round its walk; and a player on the office (the rifleman on the control room, the
// launcher on the roof) sees every cover, parking place and hover point he has to shoot at.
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

constexpr const char* kScene = "DockTheme_Baking";
// Everything that stands in a line of sight: the world, covers, crates, vehicles; not the
// people and aircraft themselves.
constexpr int32_t kSightMask = ~((1 << 8) | (1 << 9) | (1 << 12) | (1 << 13) | (1 << 15));
// The control room's front edge (tools/levels/dock_theme.py: PERCH_X, PERCH_TOP, PERCH_FRONT),
// where a lying rifleman's eyes are.
const Vec3 kPerchEye{-1.5f, 8.12f + 0.6f, -14.6f};

float Flat(const Vec3& a, const Vec3& b) {
    return glm::length(engine::Vec2(a.x - b.x, a.z - b.z));
}

class DockThemeTest : public hc_test::GameFixture {
protected:
    void SetUp() override {
        engine::NavMeshPhysicsGeometry::Install();
        GameFixture::SetUp();
        UseShippedContent();
        cache = fs::temp_directory_path() / ("hc-dock-" + std::to_string(::getpid()));
        fs::create_directories(cache);
        engine::NavMeshSurface::SetSceneDirectoryResolver(
            [this](const engine::Scene&) { return cache; });
        StaticVariables::iSelectedLevel(38);
        const engine::LoadResult r = engine::SceneManager::LoadScene(kScene);
        ASSERT_TRUE(r.ok()) << r.FullText();
        engine::World::Get().RunFrame(1.0f / 60.0f);
        // The level manager has enabled the selected mission's layout. Every layout is checked
        // on the world alone: that one's covers would otherwise stand in the others' way.
        if (GameObject* levels = GameObject::Find("Levels"))
            for (GameObject* level : levels->transform().children()) level->SetActive(false);
        engine::NavMeshSurface::RebuildAll(&engine::World::Get().ActiveScene());
        ASSERT_NE(engine::NavigationSystem::Get().navMesh(), nullptr)
            << "the harbour builds a navigation mesh";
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
                if (fs::is_regular_file(engine::ContentDir() / "templates" / "layouts" /
                                        (layout + ".json")))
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
        const std::string where =
            "from " + glm::to_string(a) + " to " + glm::to_string(b) + " stops at " +
            (corners.empty() ? std::string("-") : glm::to_string(corners.back()));
        if (near <= 0.5f) {
            EXPECT_EQ(status, engine::NavMeshPathStatus::Complete) << where;
        }
        ASSERT_FALSE(corners.empty()) << where;
        EXPECT_LT(Flat(corners.back(), b), near) << where;
        EXPECT_LT(std::abs(corners.back().y - b.y), 0.4f) << "on the floor it was given: " << where;
    }

    fs::path cache;
};

}  // namespace

// The world alone, before any layout is placed: the ways every kind of dock mission counts on.
TEST_F(DockThemeTest, TheRoadTheMazeAndTheApronAreOneFloorUnderTheOfficesEye) {
    engine::NavMesh* mesh = engine::NavigationSystem::Get().navMesh();
    ASSERT_NE(mesh, nullptr);
    struct Way {
        const char* what;
        Vec3 from, to;
    };
    const Way ways[] = {
        {"up Quay Road onto the Apron", {0, 0, -10}, {0, 0, 123}},
        {"across the Apron's open middle", {-12, 0, 112}, {12, 0, 134}},
        {"up the maze's first aisle", {16.5f, 0, 2}, {16.5f, 0, 94}},
        {"up the second aisle", {25.5f, 0, 2}, {25.5f, 0, 94}},
        {"along the first cross lane to the sheds", {2, 0, 32}, {34, 0, 32}},
        {"along the second cross lane", {2, 0, 64}, {34, 0, 64}},
        {"from the road into a hiding notch", {0, 0, 20}, {13.25f, 0, 24.3f}},
        {"to the tally office's door", {0, 0, 90}, {16.5f, 0, 98.2f}},
        {"along the quay strip by the cranes' legs", {-10.7f, 0, -8}, {-10.7f, 0, 96}},
    };
    for (const Way& w : ways) {
        SCOPED_TRACE(w.what);
        ExpectWay(*mesh, w.from, w.to);
    }
    // Nothing in the water: the quay wall is the mesh's edge.
    std::vector<Vec3> corners;
    mesh->CalculatePath({-10, 0, 40}, {-20, 0, 40}, corners);
    ASSERT_FALSE(corners.empty());
    EXPECT_GT(corners.back().x, -14.5f) << "the way ends at the quay edge, not on the water";

    // The rifleman on the control room sees down the road's length on both sides of it: no
    // crane leg, boom or lamp in the way.
    for (float z = 10.0f; z <= 95.0f; z += 8.5f) {
        for (float x : {-4.5f, 0.0f, 4.5f}) {
            std::string blocker;
            EXPECT_TRUE(Sees(kPerchEye, Vec3(x, 1.0f, z), blocker))
                << "(" << x << ", " << z << ") hidden by " << blocker;
        }
    }
}

TEST_F(DockThemeTest, EveryLayoutHasItsWaysAndTheRoofSeesWhatItMustShoot) {
    const auto layouts = Layouts();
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
        for (size_t i = 0; !onTheRoof && i < data->levelPtData.size(); ++i) {
            const Vec3 from =
                i == 0 ? start
                       : data->levelPtData[i - 1].obj_CharacterShootPoint->transform().position();
            const GameObject* shoot = data->levelPtData[i].obj_CharacterShootPoint.Get();
            ExpectWay(*mesh, from, shoot->transform().position(), 1.0f);
            // A stealth run: from the first hiding spot to each marker after it, then the goal.
            Vec3 at = shoot->transform().position();
            const engine::Transform* point = shoot->transform().parent();
            for (int n = 1; point; ++n) {
                const engine::Transform* next = point->Find("Stealth_Move_" + std::to_string(n));
                if (!next) next = n > 1 ? point->Find("Stealth_Move_Destination") : nullptr;
                if (!next) break;
                ExpectWay(*mesh, at, next->position(), 1.0f);
                at = next->position();
                if (next->gameObject().name() == "Stealth_Move_Destination") break;
            }
        }
        for (const LevelPointData& point : data->levelPtData) {
            for (const AICreatePoints& e : point.obj_enemyPoints) {
                const GameObject* from = e.obj_AiCreatePoint.Get();
                const GameObject* to = e.obj_AiMoveToPoint.Get();
                ASSERT_TRUE(from && to);
                const Vec3 a = from->transform().position();
                const Vec3 b = to->transform().position();
                SCOPED_TRACE(point.name + ", " + e.name);
                std::string blocker;
                switch (e.m_AI_Type) {
                    case e_AI_TYPE::AI_Normal:
                        ExpectWay(*mesh, a, b, 1.5f);
                        if (onTheRoof) {
                            EXPECT_TRUE(Sees(eye, b + Vec3(0, 1.9f, 0), blocker))
                                << "hidden by " << blocker;
                        }
                        break;
                    case e_AI_TYPE::AI_Patrol:
                        ExpectWay(*mesh, a, b);
                        break;
                    case e_AI_TYPE::AI_Civilians:
                        for (int i = 0; i + 1 < to->transform().childCount(); ++i)
                            ExpectWay(*mesh, to->transform().GetChild(i)->position(),
                                      to->transform().GetChild(i + 1)->position());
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
                        if (onTheRoof) {
                            EXPECT_TRUE(Sees(eye, at + Vec3(0, 1.5f, 0), blocker))
                                << "parks hidden by " << blocker;
                        }
                        break;
                    }
                    case e_AI_TYPE::AI_RobotBoss:
                    case e_AI_TYPE::AI_HumanBoss:
                        ExpectWay(*mesh, a, b);
                        for (int i = 0; i < to->transform().childCount(); ++i)
                            ExpectWay(*mesh, b, to->transform().GetChild(i)->position());
                        break;
                    case e_AI_TYPE::AI_Helicopter:
                    case e_AI_TYPE::AI_HelicopterBoss:
                    case e_AI_TYPE::AI_Drone:
                        EXPECT_TRUE(Sees(eye, b, blocker)) << "hovers hidden by " << blocker;
                        EXPECT_GT(b.y, 10.0f) << "in the air over the stacks";
                        break;
                    default:
                        ADD_FAILURE() << "a kind the harbour's layouts do not expect: "
                                      << ToString(e.m_AI_Type);
                }
            }
        }
        engine::Destroy(&data->gameObject());
        engine::World::Get().RunFrame(1.0f / 60.0f);
    }
}
