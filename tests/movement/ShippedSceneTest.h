// A shipped scene loaded as a mission would load it, with its navigation mesh built afresh in a
// folder of the test's own (never the shipped cache), and the means to check every layout the
// scene holds: place one as its level manager would, walk the mesh, look along a line of sight.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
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

namespace hc_test {

// Everything that stands in a line of sight: the world, covers, crates, vehicles; not the
// people and aircraft themselves.
inline constexpr int32_t kSightMask = ~((1 << 8) | (1 << 9) | (1 << 12) | (1 << 13) | (1 << 15));

inline float Flat(const engine::Vec3& a, const engine::Vec3& b) {
    return glm::length(engine::Vec2(a.x - b.x, a.z - b.z));
}

class ShippedSceneTest : public GameFixture {
protected:
    void SetUp() override {
        engine::NavMeshPhysicsGeometry::Install();
        GameFixture::SetUp();
    }
    // `mission` is the one selected while the scene loads (its level manager enables that
    // layout). With `worldAlone` every layout the manager enabled is switched off again and the
    // mesh rebuilt, so each layout is checked on the world alone and not among another's covers.
    void LoadShippedScene(const std::string& scene, int mission, bool worldAlone = false) {
        UseShippedContent();
        cache_ = std::filesystem::temp_directory_path() /
                 ("hc-scene-" + std::to_string(mission) + "-" + std::to_string(::getpid()));
        std::filesystem::create_directories(cache_);
        engine::NavMeshSurface::SetSceneDirectoryResolver(
            [this](const engine::Scene&) { return cache_; });
        scene_ = scene;
        StaticVariables::iSelectedLevel(mission);
        const engine::LoadResult r = engine::SceneManager::LoadScene(scene);
        ASSERT_TRUE(r.ok()) << r.FullText();
        engine::World::Get().RunFrame(1.0f / 60.0f);
        if (worldAlone) {
            if (engine::GameObject* levels = engine::GameObject::Find("Levels"))
                for (engine::GameObject* level : levels->transform().children())
                    level->SetActive(false);
            engine::NavMeshSurface::RebuildAll(&engine::World::Get().ActiveScene());
        }
        ASSERT_NE(engine::NavigationSystem::Get().navMesh(), nullptr)
            << scene << " builds a navigation mesh";
    }
    void TearDown() override {
        GameFixture::TearDown();
        engine::NavMeshSurface::SetSceneDirectoryResolver(nullptr);
        if (!cache_.empty()) std::filesystem::remove_all(cache_);
    }

    // The scene's missions and each one's layout: the one its row names, or the one written and
    // waiting for it ("Mission<N>").
    std::vector<std::pair<int, std::string>> Layouts() const {
        std::ifstream in(engine::ContentDir() / "data" / "missions.json");
        const auto table = nlohmann::json::parse(in);
        std::vector<std::pair<int, std::string>> out;
        for (const auto& scene : table["scenes"]) {
            if (scene["name"] != scene_) continue;
            for (const auto& m : scene["missions"]) {
                const int mission = m.get<int>();
                std::string layout = "Mission" + std::to_string(mission);
                for (const auto& row : table["missions"])
                    if (row["mission"] == mission && row.contains("layout")) layout = row["layout"];
                if (std::filesystem::is_regular_file(engine::ContentDir() / "templates" /
                                                     "layouts" / (layout + ".json")))
                    out.emplace_back(mission, layout);
            }
        }
        return out;
    }

    // The layout as its level manager enables it, its covers and crates in the mesh, unplayed
    // (playing it needs its mission's rig).
    static LevelData* Place(const std::string& layout) {
        const engine::LoadResult r = engine::Templates::Load(layout);
        EXPECT_TRUE(r.ok()) << r.FullText();
        const engine::GameObject* pattern = engine::Templates::Get(layout);
        if (!pattern) return nullptr;
        engine::GameObject* copy = engine::Instantiate(*pattern);
        auto* data = copy->GetComponent<LevelData>();
        if (data) data->setEnabled(false);
        copy->SetActive(true);
        engine::NavMeshSurface::RebuildAll(&engine::World::Get().ActiveScene());
        engine::Physics::SyncTransforms();
        return data;
    }

    static bool Sees(const engine::Vec3& eye, const engine::Vec3& target, std::string& blocker) {
        engine::RaycastHit hit;
        if (!engine::Physics::Linecast(eye, target, kSightMask, hit)) return true;
        blocker = hit.gameObject ? hit.gameObject->name() : "?";
        return false;
    }

    // `near`: how close the way must end. A cover spot has its cover a step in front (the
    // player's cover, a soldier's crate), whose carve in the mesh can keep the last half metre or
    // so out of reach; he still crouches behind it.
    static void ExpectWay(engine::NavMesh& mesh, const engine::Vec3& a, const engine::Vec3& b,
                          float near = 0.5f) {
        std::vector<engine::Vec3> corners;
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

private:
    std::filesystem::path cache_;
    std::string scene_;
};

}  // namespace hc_test
