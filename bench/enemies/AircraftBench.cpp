// One headless frame with three helicopters and six drones over the sniper district, all
// hovering and firing at a player on the Lookout's roof who takes their rounds and never dies:
// the air of the busiest rocket mission at once. Without the drawing bridge (pure simulation)
// and with it (the view gathering frames for the null renderer).
// Counters: median and 90th-percentile frame time in milliseconds, bullets in flight.
// Run from the release build: build/release/bench/enemies/aircraft_bench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

#include "enemies/AI_bulletScript.h"
#include "enemies/AI_managerScripts.h"
#include "enemies/ChopperScript.h"
#include "enemies/DroneScript.h"
#include "engine/physics/BoxCollider.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/World.h"
#include "engine/scene/ContentDir.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Templates.h"
#include "engine/view/ViewSystem.h"
#include "state/StaticVariables.h"

namespace {

using engine::GameObject;
using engine::Vec3;

// Every frame advances by this fixed step, so simulated time follows the frame count and not the
// machine's speed: 1800 timed frames cover 30 simulated seconds however long they take.
constexpr float kDt = 1.0f / 60.0f;

// The player's body as the bullets meet it: "Damage" by name, counted and forgotten.
class BenchTarget : public engine::Component {
    HC_COMPONENT(BenchTarget, engine::Component)
public:
    int hits = 0;
    // The amount is ignored and no life is subtracted, so the count only grows and the target
    // lasts the whole run.
    void Damage(float) { ++hits; }
};
HC_DEFINE_COMPONENT(BenchTarget) {
    t.op("Damage", &BenchTarget::Damage);
}

// Hover points of missions 13 and 14 (the helicopters with the player on their right).
struct Flight {
    // World positions: the aircraft is created at from and flies to to, where it hovers. Every
    // hover point below lies higher than the player's y of 15.
    Vec3 from, to;
};
constexpr Flight kHelicopters[] = {{{-95, 28, 78}, {16, 19, 50}},
                                   {{-100, 30, 12}, {-30, 21, 52}},
                                   {{-86, 32, 68}, {4, 22, 62}}};
constexpr Flight kDrones[] = {{{40, 24, 120}, {9, 17, 34}},   {{-50, 26, 110}, {-11, 18, 40}},
                              {{60, 30, 90}, {14, 20, 44}},   {{70, 22, 40}, {20, 16, 28}},
                              {{-70, 28, 60}, {-18, 17, 30}}, {{10, 30, 150}, {-4, 21, 48}}};

class AirHost {
public:
    // Each early return leaves ready_ false, which the benchmark must check before it runs frames.
    explicit AirHost(bool draw) {
        engine::World::Get().Reset();
        engine::SceneManager::Reset();
        engine::Time::Reset();
        // A fixed seed starts each run on the same random sequence, which keeps runs comparable.
        engine::Random::InitState(1);
        engine::Log::SetLevel(engine::LogLevel::Error);
        if (const char* dir = std::getenv("HC_TEST_CONTENT"); dir && *dir) engine::SetContentDir(dir);
        engine::Prefs::Install(engine::MakeMemoryPrefStore());
        StaticVariables::ResetToDefaults();
        StaticVariables::iSelectedLevel(14);
        if (draw) {
            renderer_ = engine::render::CreateNullRenderer({1280, 720});
            // The view is built on a reference to the renderer, so the renderer has to be created
            // first and destroyed last.
            view_ = std::make_unique<engine::view::ViewSystem>(*renderer_);
        }
        if (!engine::SceneManager::LoadScene("Slum city Sniper_Baking").ok()) return;
        engine::World::Get().RunFrame(kDt);
        engine::Scene& scene = engine::World::Get().ActiveScene();
        GameObject& player = scene.CreateObject("Player");
        player.setTag("Player");
        player.transform().setPosition(Vec3(0, 15, 2.4));
        target_ = player.AddComponent<BenchTarget>();
        GameObject& body = scene.CreateObject("Body", &player);
        body.setTag("Bone");
        body.setLayer(8);
        // The offset is half the box's height, so a box centred on this object reaches from the
        // player's origin at y 15 up to 16.4.
        body.transform().setLocalPosition(Vec3(0, 0.7f, 0));
        body.AddComponent<engine::BoxCollider>()->setSize(Vec3(0.7f, 1.4f, 0.7f));
        scene.CreateObject("PlayerLookAt", &player).transform().setLocalPosition(Vec3(0, 1.1f, 0));
        factory_ = scene.CreateObject("AI Manager").AddComponent<AI_managerScripts>();
        StaticVariables::mPopUpState = ePOPUP_STATE::InGame;
        const GameObject* heli = Template("AI_Helicopter");
        const GameObject* drone = Template("AI_Drone");
        // Both templates are checked before any aircraft is created, so a missing one never leaves
        // half a wave.
        if (!heli || !drone) return;
        for (const Flight& f : kHelicopters)
            factory_->CreateAIHelicopter(heli, &Point(scene, f.from), &Point(scene, f.to), 0.0f, 1);
        // The drones' delays are staggered by 0.4: the first gets 0, the second 0.4 and the sixth
        // 2.0.
        float delay = 0.0f;
        for (const Flight& f : kDrones) {
            factory_->CreateDroneAIFunction(drone, &Point(scene, f.from), &Point(scene, f.to), 2, delay);
            delay += 0.4f;
        }
        ready_ = true;
    }
    // The scene's objects go first, then the view before the renderer it refers to. target_ and
    // factory_ point at components of that scene and must not be used after the reset.
    ~AirHost() {
        engine::SceneManager::Reset();
        engine::World::Get().Reset();
        view_.reset();
        renderer_.reset();
        engine::Templates::Clear();
    }
    bool ready() const { return ready_; }
    int hits() const { return target_ ? target_->hits : 0; }
    size_t listed() const { return factory_ ? factory_->AI_CharactersList.size() : 0; }

private:
    static const GameObject* Template(const char* name) {
        // A failed load gives null, which the constructor turns into a host that is not ready.
        return engine::Templates::Load(name).ok() ? engine::Templates::Get(name) : nullptr;
    }
    static GameObject& Point(engine::Scene& scene, const Vec3& at) {
        GameObject& p = scene.CreateObject("Flight Point");
        p.transform().setPosition(at);
        return p;
    }
    std::unique_ptr<engine::render::Renderer> renderer_;
    std::unique_ptr<engine::view::ViewSystem> view_;
    // Not owned: the components belong to objects in the scene. Both stay null if the scene fails
    // to load, hence the checks in hits() and listed().
    AI_managerScripts* factory_ = nullptr;
    BenchTarget* target_ = nullptr;
    bool ready_ = false;
};

void BM_AirWaveFrame(benchmark::State& state) {
    const bool draw = state.range(0) != 0;
    AirHost host(draw);
    if (!host.ready()) {
        state.SkipWithError("the district or the aircraft templates did not load");
        return;
    }
    // Flown in, doors open, drones hovering and their windows opening and closing.
    for (int i = 0; i < static_cast<int>(20.0f / kDt); ++i) engine::World::Get().RunFrame(kDt);
    // Counted once, after the untimed settling and before the first measured frame. With all three
    // helicopters and six drones in place it is 9.
    int hovering = 0;
    for (GameObject* go : engine::World::Get().ActiveScene().AllObjects()) {
        if (auto* c = go->GetComponent<ChopperScript>(); c && c->mbshoot) ++hovering;
        if (auto* d = go->GetComponent<DroneScript>(); d && d->MbReached) ++hovering;
    }
    state.counters["hovering"] = hovering;
    // Hits taken while settling are subtracted later, so the rate covers the timed frames alone.
    const int hitsBefore = host.hits();
    std::vector<double> ms;
    // Reserving up front keeps the vector from reallocating between measured frames.
    ms.reserve(static_cast<size_t>(state.max_iterations));
    for (auto _ : state) {
        // Only RunFrame sits between the two clock readings; storing the sample stays outside the
        // measured time.
        const auto t0 = std::chrono::steady_clock::now();
        engine::World::Get().RunFrame(kDt);
        const auto t1 = std::chrono::steady_clock::now();
        const double s = std::chrono::duration<double>(t1 - t0).count();
        state.SetIterationTime(s);
        ms.push_back(s * 1000.0);
    }
    std::sort(ms.begin(), ms.end());
    if (!ms.empty()) {
        state.counters["median_ms"] = ms[ms.size() / 2];
        // With 1800 sorted samples this is index 1620, and the median is index 900. The integer
        // division stays below the size for any non-empty list.
        state.counters["p90_ms"] = ms[ms.size() * 9 / 10];
    }
    state.counters["aircraft"] = static_cast<double>(host.listed());
    // Hits per simulated second, not wall second: 90 hits over 1800 frames, or 30 seconds, give 3.
    state.counters["hits_per_s"] = (host.hits() - hitsBefore) / (static_cast<double>(ms.size()) * kDt);
}
// Manual time makes the library report the values given to SetIterationTime. The argument runs the
// benchmark without the view, then with it.
BENCHMARK(BM_AirWaveFrame)->ArgName("draw")->Arg(0)->Arg(1)->Iterations(1800)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
