// Frame time through the whole bridge: a scene of 2,000 drawn objects, 30
// animated figures and about 200 live particles at 1280x720, run as the game
// runs it (World::RunFrame: animation, particles, gathering the frame and
// drawing it), on the machine's GL (llvmpipe without a GPU) and headless.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include <epoxy/gl.h>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/World.h"
#include "engine/view/Camera.h"
#include "engine/view/Figure.h"
#include "engine/view/Light.h"
#include "engine/view/MeshRenderer.h"
#include "engine/view/ViewSystem.h"

using namespace engine;

namespace {

// Measures the cost of a frame over one busy scene in three ways: drawn through GL, run against a
// null renderer, and gathered without running the world at all. Each benchmark creates its
// renderer and view first, then fills the world and runs warm-up frames before timing starts, and
// resets the world while the view is still alive. The controller text here keeps the figures
// animating without input: each state leaves for the other at its exit time, with no condition on
// a parameter.
const char* kRunner = R"({
  "parameters": [{"name": "Move", "type": "float", "default": 1.0}],
  "layers": [{"name": "Base", "states": [
    {"name": "Run", "length": 0.8, "loop": true,
     "transitions": [{"to": "AimFire", "exitTime": 1.0, "duration": 0.2}]},
    {"name": "AimFire", "length": 1.2, "loop": false,
     "transitions": [{"to": "Run", "exitTime": 1.0, "duration": 0.2}]}]}]
})";

struct BusyScene {
    int meshes = 0, figures = 0, systems = 0;
};

// 2,000 props in front of the camera, 30 soldiers running and firing, four
// effects emitting about 200 particles between them once warmed up.
BusyScene Build() {
    World::Get().Reset();
    Time::Reset();
    Scene& scene = World::Get().ActiveScene();
    BusyScene out;
    GameObject& cam = scene.CreateObject("Main Camera");
    cam.setTag("MainCamera");
    cam.transform().setPosition({0, 6, -12});
    cam.transform().setEulerAngles({20, 0, 0});
    cam.AddComponent<Camera>()->farClipPlane = 400.0f;
    GameObject& sun = scene.CreateObject("Sun");
    sun.transform().setEulerAngles({50, -30, 0});
    sun.AddComponent<Light>()->lightType = LightType::Directional;
    const char* shapes[] = {"Box", "Cylinder", "Sphere", "Box", "Capsule"};
    for (int i = 0; i < 2000; ++i) {
        GameObject& go = scene.CreateObject("Prop");
        // Fifty columns by forty rows, centred on x = 0: column 0 lands at -24.5 * 1.2 = -29.4 and
        // column 49 at +29.4. Rows run from z = 4 to 4 + 39 * 1.5 = 62.5, well inside the camera's
        // far plane of 400.
        const int col = i % 50, row = i / 50;
        go.transform().setPosition({(static_cast<float>(col) - 24.5f) * 1.2f, 0.4f,
                                    4.0f + static_cast<float>(row) * 1.5f});
        go.transform().setLocalScale(Vec3(0.7f));
        auto* mr = go.AddComponent<MeshRenderer>();
        mr->mesh = shapes[i % 5];
        mr->material.color = Color(0.5f + 0.1f * static_cast<float>(i % 5), 0.5f, 0.4f, 1.0f);
        ++out.meshes;
    }
    std::vector<std::string> errors;
    auto controller = AnimatorController::FromText(kRunner, "runner.json", errors);
    for (int i = 0; i < 30; ++i) {
        GameObject& go = scene.CreateObject("Soldier");
        go.transform().setPosition({(static_cast<float>(i % 10) - 4.5f) * 2.0f, 0,
                                    1.0f + static_cast<float>(i / 10) * 2.0f});
        go.transform().setEulerAngles({0, 180, 0});
        // All thirty animators share the one controller parsed above, so its text is read once.
        go.AddComponent<Animator>()->SetController(controller);
        go.AddComponent<Figure>();
        ++out.figures;
    }
    for (int i = 0; i < 4; ++i) {
        GameObject& go = scene.CreateObject("Smoke");
        go.transform().setPosition({-6.0f + 4.0f * static_cast<float>(i), 1, 3});
        go.transform().setEulerAngles({-90, 0, 0});
        auto* ps = go.AddComponent<ParticleSystem>();
        // Equal bounds fix the lifetime at one second, so an emitter settles at 50 per second * 1
        // s = 50 particles, and the four together at 200.
        ps->startLifetime = {1.0f, 1.0f};
        ps->rateOverTime = 50.0f;
        ps->startSpeed = {0.5f, 1.0f};
        ps->startSize = {0.3f, 0.6f};
        // Fixed seeds that differ per emitter make runs repeatable without four identical plumes.
        ps->randomSeed = 3 + i;
        ++out.systems;
    }
    return out;
}

// Reads the figures after the timed loop and must come before the world is reset, while the view
// and renderer still hold the numbers of the frames just run.
void Report(benchmark::State& state, view::ViewSystem& view, render::Renderer& r) {
    state.counters["meshes"] = view.Stats().meshes;
    state.counters["figures"] = view.Stats().figures;
    state.counters["particles"] = view.Stats().particles;
    state.counters["drawn"] = r.Stats().meshesDrawn;
    state.counters["gatherMs"] = view.Stats().collectMs;
}

void Warm() {
    // 90 frames of 1/60 s are 1.5 s, longer than the one-second particle lifetime, so births and
    // deaths balance before timing starts.
    for (int i = 0; i < 90; ++i)
        World::Get().RunFrame(1.0f / 60.0f);  // particles reach their steady count
}

void BM_GlFrame(benchmark::State& state) {
    // Must be set before the window is created, because SDL picks its video driver at start-up.
    // The last argument overwrites a value already in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    render::WindowOptions opt;
    // With vsync on, Present could wait for the display and the benchmark would measure the
    // refresh rate.
    opt.vsync = false;
    opt.hidden = true;
    std::string error;
    auto window = render::Window::Create(opt, &error);
    std::unique_ptr<render::Renderer> r =
        window ? render::CreateGlRenderer(*window, &error) : nullptr;
    if (!r) {
        state.SkipWithError(("no GL context: " + error).c_str());
        return;
    }
    {
        // The inner block destroys the view before the renderer it refers to. The renderer in turn
        // goes before the window, being declared after it.
        view::ViewSystem view(*r);
        Build();
        Warm();
        for (auto _ : state) {
            World::Get().RunFrame(1.0f / 60.0f);
            glFinish();  // count llvmpipe's work, not just the submission
            r->Present();
        }
        Report(state, view, *r);
        state.counters["glErrors"] = r->Stats().glErrors;
        World::Get().Reset();
    }
}
// Wall time is used because software GL works on threads of its own, which the calling thread's
// CPU time would miss.
BENCHMARK(BM_GlFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

void BM_NullFrame(benchmark::State& state) {
    auto r = render::CreateNullRenderer({1280, 720});
    view::ViewSystem view(*r);
    Build();
    Warm();
    for (auto _ : state) World::Get().RunFrame(1.0f / 60.0f);
    Report(state, view, *r);
    World::Get().Reset();
}
BENCHMARK(BM_NullFrame)->Unit(benchmark::kMicrosecond);

// Gathering alone: the bridge's own cost per frame.
void BM_Gather(benchmark::State& state) {
    auto r = render::CreateNullRenderer({1280, 720});
    view::ViewSystem view(*r);
    Build();
    Warm();
    // Kept outside the loop so one frame object is refilled on each pass. The world does not
    // advance between passes, so each gathers the same state.
    render::RenderFrame frame;
    for (auto _ : state) {
        view.Collect(frame);
        benchmark::DoNotOptimize(frame.meshes.data());
    }
    World::Get().Reset();
}
BENCHMARK(BM_Gather)->Unit(benchmark::kMicrosecond);

}  // namespace
