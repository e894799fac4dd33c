// The navigation service in the frame: holds the running scene's navigation mesh and the
// DetourCrowd that moves every enabled NavMeshAgent, once per frame.
#pragma once

#include <memory>
#include <vector>

#include "engine/nav/NavMesh.h"
#include "engine/runtime/Handle.h"
#include "engine/runtime/World.h"

class dtCrowd;

namespace engine {

class NavMeshAgent;

// Agents move in the animation phase, once per frame with the frame's time: after
// Update, timed routines and tweens, so a destination set this frame is walked this
// frame, and before LateUpdate, so cameras and aim code that follow a character see
// where it now stands. Per frame rather than per fixed step: agents move as smoothly
// as the frame rate allows and nothing stutters when 0 or 2 fixed steps fall in a frame.
class NavigationSystem : public WorldSystem {
public:
    SystemOrder order() const override { return SystemOrder::Navigation; }
    // The one service, hooked into the world's frame on first use and never torn down.
    static NavigationSystem& Get();

    // The mesh agents walk on and queries run against; null when the scene has none.
    // Installing a mesh (or null) re-seats every agent on it, keeping destinations.
    NavMesh* navMesh() const { return mesh_.get(); }
    std::shared_ptr<NavMesh> sharedNavMesh() const { return mesh_; }
    void SetNavMesh(std::shared_ptr<NavMesh> mesh, const void* owner = nullptr);
    // Drops the mesh only if `owner` installed it (a surface being disabled).
    void ClearNavMesh(const void* owner);

    // Agents in the crowd, and agents enabled but not on a mesh.
    int agentsOnMesh() const;
    int agentsOffMesh() const;

    void OnAnimate(float dt) override;
    // Moves every agent by `dt` seconds (OnAnimate; benchmarks and tests call it directly).
    void Step(float dt);
    void OnSceneUnloading(Scene& scene) override;

    // ---- for NavMeshAgent ----
    void Add(NavMeshAgent& agent);
    void Remove(NavMeshAgent& agent);
    bool RequestDestination(NavMeshAgent& agent);
    bool Warp(NavMeshAgent& agent, const Vec3& feet);
    void ResetMove(NavMeshAgent& agent);
    float RemainingAlongCorridor(const NavMeshAgent& agent) const;

    NavigationSystem(const NavigationSystem&) = delete;
    NavigationSystem& operator=(const NavigationSystem&) = delete;

private:
    NavigationSystem();
    ~NavigationSystem() override;
    struct CrowdDeleter {
        void operator()(dtCrowd* c) const;
    };
    void RebuildCrowd(int capacity);
    bool Place(NavMeshAgent& agent, const Vec3& feet);
    void Unplace(NavMeshAgent& agent);
    void PrepareAgent(NavMeshAgent& agent, float dt, float largestRadius);
    void FinishAgent(NavMeshAgent& agent);
    void WriteTransform(NavMeshAgent& agent, float dt);
    void DropDeadAgents();

    std::shared_ptr<NavMesh> mesh_;
    const void* meshOwner_ = nullptr;
    std::unique_ptr<dtCrowd, CrowdDeleter> crowd_;
    int capacity_ = 0;
    // Every enabled agent; slot -> agent for the crowd's indices.
    std::vector<Handle<NavMeshAgent>> agents_;
    std::vector<NavMeshAgent*> bySlot_;
    bool stepping_ = false;
};

}  // namespace engine
