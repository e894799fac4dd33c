// One crowd update (every agent steered, avoided, moved and written back to its object)
// for a busy level, and the navigation mesh build and cache read behind it.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshCache.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/World.h"

using namespace engine;

namespace {

// A 40 x 40 m yard with a grid of pillars and two long walls: paths that turn.
NavMeshInput Yard() {
    NavMeshInput in;
    // Boxes are given as centre and half extents, so this floor is 40 m square with its top at y =
    // 0.
    in.AddBox(Vec3(0, -0.25f, 0), Vec3(20, 0.25f, 20));
    // Pillars stand on every other grid point: x = 1, z = 1 gives one at (5, 5), while x = 1, z =
    // 0 is left open. Each is 1.2 m wide and 2 m tall.
    for (int x = -3; x <= 3; ++x)
        for (int z = -3; z <= 3; ++z)
            if ((x + z) % 2 == 0) in.AddBox(Vec3(x * 5.0f, 1, z * 5.0f), Vec3(0.6f, 1, 0.6f));
    in.AddBox(Vec3(-10, 1, 8), Vec3(6, 1, 0.3f));
    in.AddBox(Vec3(10, 1, -8), Vec3(6, 1, 0.3f));
    return in;
}

// Steps a linear congruential generator and maps its top 24 bits, which a float holds exactly, to
// a coordinate from -18 up to 18, 2 m inside the floor's edge. Seed 12345 becomes 87628868, whose
// top bits are 342300, giving about -17.27.
float Spot(uint32_t& seed) {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) * 36.0f - 18.0f;
}

void BM_CrowdUpdate(benchmark::State& state) {
    Log::SetLevel(LogLevel::Error);
    World::Get().Reset();
    NavMeshBuildResult built = NavMeshBuilder::Build(Yard(), NavMeshSettings{});
    if (!built) {
        state.SkipWithError(built.error.c_str());
        return;
    }
    NavigationSystem& nav = NavigationSystem::Get();
    // The mesh goes in before any agent is created, and ownership passes from the build result to
    // the shared pointer.
    nav.SetNavMesh(std::shared_ptr<NavMesh>(std::move(built.mesh)));
    const int n = static_cast<int>(state.range(0));
    // Borrowed pointers: the world owns the components, so they are valid until the Reset below.
    std::vector<NavMeshAgent*> agents;
    uint32_t seed = 12345;
    for (int i = 0; i < n; ++i) {
        GameObject& go = World::Get().ActiveScene().CreateObject("Agent");
        go.transform().setPosition(Vec3(Spot(seed), 0, Spot(seed)));
        auto* a = go.AddComponent<NavMeshAgent>();
        a->SetDestination(Vec3(Spot(seed), 0, Spot(seed)));
        agents.push_back(a);
    }
    // Into steady state: paths found, everyone moving.
    for (int i = 0; i < 30; ++i) nav.Step(1.0f / 60.0f);
    for (auto _ : state) {
        nav.Step(1.0f / 60.0f);
        // New goals keep the crowd walking, so later iterations don't measure agents standing
        // still. Choosing them is kept off the clock.
        state.PauseTiming();
        for (NavMeshAgent* a : agents)
            if (a->hasArrived()) a->SetDestination(Vec3(Spot(seed), 0, Spot(seed)));
        state.ResumeTiming();
    }
    // Read before the reset removes the agents. A figure below the benchmark's argument means some
    // agents never got onto the mesh.
    state.counters["agents_on_mesh"] = nav.agentsOnMesh();
    World::Get().Reset();
    nav.SetNavMesh(nullptr);
}
BENCHMARK(BM_CrowdUpdate)->Arg(30)->Arg(200)->Unit(benchmark::kMicrosecond);

// Argument: the cell height in centimetres (the default, and the coarser 10 cm).
void BM_BuildYard(benchmark::State& state) {
    const NavMeshInput in = Yard();
    NavMeshSettings settings;
    // Centimetres to metres: 5 becomes 0.05.
    settings.cellHeight = static_cast<float>(state.range(0)) / 100.0f;
    for (auto _ : state) {
        NavMeshBuildResult r = NavMeshBuilder::Build(in, settings);
        benchmark::DoNotOptimize(r.mesh.get());
    }
}
BENCHMARK(BM_BuildYard)->Arg(5)->Arg(10)->Unit(benchmark::kMillisecond);

void BM_ReadCachedYard(benchmark::State& state) {
    const NavMeshInput in = Yard();
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("hc-navbench-" + std::to_string(::getpid()));
    // This setting is global, so it is put back at the end. The process id in the folder name
    // keeps simultaneous runs apart.
    NavMeshCache::SetUserCacheDirectory(dir);
    const NavMeshCacheLocation where{dir, "Yard"};
    // Fills the cache off the clock. The loop must pass the same input, settings and location to
    // find this entry again.
    NavMeshCache::LoadOrBuild(in, NavMeshSettings{}, where);
    for (auto _ : state) {
        NavMeshCacheResult r = NavMeshCache::LoadOrBuild(in, NavMeshSettings{}, where);
        // A miss would time a whole build instead of a read, so it is reported as an error.
        if (!r.fromCache) state.SkipWithError("the cache was not used");
        benchmark::DoNotOptimize(r.mesh.get());
    }
    std::filesystem::remove_all(dir);
    NavMeshCache::ResetUserCacheDirectory();
}
BENCHMARK(BM_ReadCachedYard)->Unit(benchmark::kMillisecond);

}  // namespace
