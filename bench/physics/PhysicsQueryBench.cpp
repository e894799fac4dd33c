// Scene queries against a level of 300 static boxes: closest rays, sphere
// casts and overlaps per second, the figures the weapons and AI lean on.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "engine/physics/Physics.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Scene.h"
#include "engine/runtime/World.h"

namespace {

using namespace engine;

// One prepared query. The direction has unit length, so the length passed to a cast is in metres.
struct Cast {
    Vec3 origin, direction;
};

// A 100 × 100 m yard of 300 boxes (crates, walls, containers), the same every run.
class Level {
public:
    // Built on the first call and kept for the rest of the process. The boxes live in the world,
    // not in this object, so a world reset after that would leave the casts without a level to
    // hit.
    static Level& Get() {
        static Level level;
        return level;
    }
    const std::vector<Cast>& casts() const { return casts_; }

private:
    Level() {
        World::Get().Reset();
        // The fixed seed makes runs comparable. All values come from this one sequence, so adding,
        // removing or reordering a draw changes everything after it.
        std::mt19937 rng(20261223);
        std::uniform_real_distribution<float> pos(-50.0f, 50.0f), size(0.5f, 6.0f),
            turn(0.0f, 360.0f);
        Scene& scene = World::Get().ActiveScene();
        for (int i = 0; i < 300; ++i) {
            GameObject& g = scene.CreateObject("Box" + std::to_string(i));
            const Vec3 s{size(rng), size(rng) * 0.5f, size(rng)};
            // Half the height as the centre's y stands the box on the ground: a second draw of 4
            // gives a height of 2 m and a centre at y = 1.
            g.transform().setPosition({pos(rng), s.y * 0.5f, pos(rng)});
            g.transform().setEulerAngles({0, turn(rng), 0});
            g.AddComponent<BoxCollider>()->setSize(s);
        }
        GameObject& ground = scene.CreateObject("Ground");
        // The slab is 1 m thick, so its top is at y = 0. It reaches 10 m past the area the boxes
        // are placed in.
        ground.transform().setPosition({0, -0.5f, 0});
        ground.AddComponent<BoxCollider>()->setSize({120, 1, 120});
        // No frame runs here, so the transforms set above are handed to physics before the first
        // query.
        Physics::SyncTransforms();
        std::uniform_real_distribution<float> height(0.3f, 2.5f), dir(-1.0f, 1.0f),
            down(-0.05f, 0.02f);
        for (int i = 0; i < 4096; ++i) {
            Vec3 d{dir(rng), down(rng), dir(rng)};
            // Nearly zero vectors are replaced, since normalising one of length zero would give
            // NaN.
            if (glm::length(d) < 0.1f) d = {1, 0, 0};
            casts_.push_back({{pos(rng), height(rng), pos(rng)}, glm::normalize(d)});
        }
    }
    std::vector<Cast> casts_;
};

void BM_Raycast(benchmark::State& state) {
    // Fetched before the loop so that building the level is not timed.
    const auto& casts = Level::Get().casts();
    const float length = static_cast<float>(state.range(0));
    size_t i = 0, hits = 0;
    RaycastHit hit;
    for (auto _ : state) {
        // The mask wraps the index from 4095 back to 0. It relies on the list holding exactly 4096
        // casts, a power of two.
        const Cast& c = casts[i++ & 4095];
        hits +=
            Physics::Raycast(c.origin, c.direction, length, Physics::kDefaultRaycastLayers, hit);
        benchmark::DoNotOptimize(hit);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
    state.counters["hit_rate"] =
        static_cast<double>(hits) / static_cast<double>(state.iterations());
}
// Ray lengths in metres. 200 exceeds the ground's diagonal of about 170.
BENCHMARK(BM_Raycast)->Arg(5)->Arg(50)->Arg(200);

void BM_SphereCast(benchmark::State& state) {
    const auto& casts = Level::Get().casts();
    const float length = static_cast<float>(state.range(0));
    size_t i = 0, hits = 0;
    RaycastHit hit;
    for (auto _ : state) {
        const Cast& c = casts[i++ & 4095];
        // The 0.3 m radius equals the lowest origin height, so a sphere starts at or above the
        // ground's surface.
        hits += Physics::SphereCast(c.origin, 0.3f, c.direction, length,
                                    Physics::kDefaultRaycastLayers, hit);
        benchmark::DoNotOptimize(hit);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
    state.counters["hit_rate"] =
        static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SphereCast)->Arg(5)->Arg(50);

void BM_OverlapSphere(benchmark::State& state) {
    const auto& casts = Level::Get().casts();
    size_t i = 0, found = 0;
    for (auto _ : state) {
        const Cast& c = casts[i++ & 4095];
        // Uses the origin alone. Creating and freeing the result is part of the measured time.
        const auto cs = Physics::OverlapSphere(c.origin, 5.0f);
        found += cs.size();
        benchmark::DoNotOptimize(cs.data());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
    // An average count, not a rate, so it can exceed 1. Origins are at most 2.5 m up, so the
    // ground is within the 5 m radius too.
    state.counters["found_per_query"] =
        static_cast<double>(found) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_OverlapSphere);

}  // namespace
