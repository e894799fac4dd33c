// Costs of the runtime's per-frame work. Run from the release build.
// Every frame benchmark also reports the heap allocations one frame makes
// ("allocs/frame"): a steady frame should make none.
#include <benchmark/benchmark.h>

#include <vector>

#include "AllocCounter.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Scene.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/Tween.h"
#include "engine/runtime/World.h"

namespace bench {

using namespace engine;

// A handler of the kind the game sends most: one float argument.
class Target : public Component {
    HC_COMPONENT(Target, Component)
public:
    virtual void Hit(float amount) { total += amount; }
    float total = 0.0f;
};
HC_DEFINE_COMPONENT(Target) { t.op("Hit", &Target::Hit); }

// Resumes every frame, forever.
class Looper : public Component {
    HC_COMPONENT(Looper, Component)
public:
    int ticks = 0;
    Routine Loop() {
        for (;;) {
            ++ticks;
            co_await NextFrame{};
        }
    }
};
HC_DEFINE_COMPONENT(Looper) {}

void ResetWorld() {
    World::Get().Reset();
    Time::Reset();
}

// Runs the frame loop for the benchmark and reports its allocations per frame.
void RunFrames(benchmark::State& state) {
    for (int i = 0; i < 3; ++i) World::Get().RunFrame(1.0f / 60.0f);  // warm: lists settle
    const long long before = AllocationCount();
    for (auto _ : state) World::Get().RunFrame(1.0f / 60.0f);
    const long long allocs = AllocationCount() - before;
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocs) / static_cast<double>(state.iterations()));
}

// ---- dispatch ----

void BM_SendMessage(benchmark::State& state) {
    ResetWorld();
    GameObject& go = World::Get().ActiveScene().CreateObject("target");
    Target* t = go.AddComponent<Target>();
    static const MessageId kHit{"Hit"};
    const long long before = AllocationCount();
    for (auto _ : state) {
        go.SendMessage(kHit, 1.0f, SendMessageOptions::DontRequireReceiver);
        benchmark::ClobberMemory();
    }
    state.counters["allocs/call"] = benchmark::Counter(
        static_cast<double>(AllocationCount() - before) / static_cast<double>(state.iterations()));
    benchmark::DoNotOptimize(t->total);
    ResetWorld();
}
BENCHMARK(BM_SendMessage);

// The same by name, as content data and animation events call it.
void BM_SendMessageByName(benchmark::State& state) {
    ResetWorld();
    GameObject& go = World::Get().ActiveScene().CreateObject("target");
    Target* t = go.AddComponent<Target>();
    for (auto _ : state) {
        go.SendMessage("Hit", 1.0f, SendMessageOptions::DontRequireReceiver);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(t->total);
    ResetWorld();
}
BENCHMARK(BM_SendMessageByName);

// The baseline: a virtual call through a pointer the optimiser cannot see through.
void BM_DirectVirtualCall(benchmark::State& state) {
    ResetWorld();
    GameObject& go = World::Get().ActiveScene().CreateObject("target");
    Target* t = go.AddComponent<Target>();
    for (auto _ : state) {
        Target* p = t;
        benchmark::DoNotOptimize(p);
        p->Hit(1.0f);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(t->total);
    ResetWorld();
}
BENCHMARK(BM_DirectVirtualCall);

// ---- frames ----

// 10,000 objects, each with a ping-pong move that never ends.
void BM_Frame10kTweens(benchmark::State& state) {
    ResetWorld();
    Scene& scene = World::Get().ActiveScene();
    for (int i = 0; i < 10000; ++i) {
        GameObject& go = scene.CreateObject("t");
        Tween::MoveTo(go, Vec3(static_cast<float>(i % 100), 1.0f, 2.0f),
                      {.time = 1.5f, .ease = Ease::EaseInOutSine, .loop = LoopType::PingPong});
    }
    if (World::Get().tweens().size() != 10000) return state.SkipWithError("tweens did not start");
    RunFrames(state);
    if (World::Get().tweens().size() != 10000) state.SkipWithError("tweens ended");
    ResetWorld();
}
BENCHMARK(BM_Frame10kTweens)->Unit(benchmark::kMicrosecond);

// 10,000 routines, each waiting one frame, so every frame resumes them all.
void BM_Frame10kRoutines(benchmark::State& state) {
    ResetWorld();
    Scene& scene = World::Get().ActiveScene();
    std::vector<Looper*> loopers;
    for (int i = 0; i < 100; ++i) loopers.push_back(scene.CreateObject("r").AddComponent<Looper>());
    for (Looper* l : loopers)
        for (int k = 0; k < 100; ++k) l->StartCoroutine(l->Loop());
    if (World::Get().routines().size() != 10000) return state.SkipWithError("routines did not start");
    RunFrames(state);
    ResetWorld();
}
BENCHMARK(BM_Frame10kRoutines)->Unit(benchmark::kMicrosecond);

// 10,000 routines on 10,000 components waiting for seconds: the cost of a pass
// in which almost none is due.
void BM_Frame10kSleepingRoutines(benchmark::State& state) {
    ResetWorld();
    Scene& scene = World::Get().ActiveScene();
    for (int i = 0; i < 10000; ++i) {
        Looper* l = scene.CreateObject("r").AddComponent<Looper>();
        l->StartCoroutine([]() -> Routine {
            for (;;) co_await WaitForSeconds(1e6f);
        }());
    }
    RunFrames(state);
    ResetWorld();
}
BENCHMARK(BM_Frame10kSleepingRoutines)->Unit(benchmark::kMicrosecond);

}  // namespace bench
