// Frame time of a busy street: about 2,000 objects, 30 animated soldiers and
// 200 particles at 1280x720, through the OpenGL backend on the machine's GL
// (llvmpipe when there is no GPU) and through the null backend.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include <epoxy/gl.h>

#include "engine/render/demo/DemoScene.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"

using namespace engine::render;

namespace {

DemoSceneOptions BusyStreet() {
    DemoSceneOptions o;
    o.extraProps = 1900;  // plus the street's own ~100 meshes
    o.propsInView = true;
    o.extraFigures = 20;     // plus the street's cast of 10
    o.extraParticles = 122;  // plus the street's own 78 effects particles
    return o;
}

void Report(benchmark::State& state, const Renderer& r) {
    const RenderStats& s = r.Stats();
    state.counters["meshes"] = s.meshesSubmitted;
    state.counters["drawn"] = s.meshesDrawn;
    state.counters["figures"] = s.figuresDrawn;
    state.counters["particles"] = s.particles;
    state.counters["drawCalls"] = s.drawCalls;
}

// Arg 0: sun shadows off, 1: on.
void BM_GlFrame(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    WindowOptions opt;
    opt.vsync = false;
    opt.hidden = true;
    std::string error;
    auto window = Window::Create(opt, &error);
    std::unique_ptr<Renderer> r = window ? CreateGlRenderer(*window, &error) : nullptr;
    if (!r) {
        state.SkipWithError(("no GL context: " + error).c_str());
        return;
    }
    DemoScene scene(*r, BusyStreet());
    RenderFrame frame;
    float t = 0.0f;
    for (auto _ : state) {
        scene.Build(t, frame);
        frame.sun.shadows = state.range(0) != 0;
        r->Render(frame);
        glFinish();  // count the GPU's (here: llvmpipe's) work, not just the submission
        r->Present();
        t += 1.0f / 60.0f;
    }
    Report(state, *r);
    state.counters["glErrors"] = r->Stats().glErrors;
}
BENCHMARK(BM_GlFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

void BM_NullFrame(benchmark::State& state) {
    auto r = CreateNullRenderer({1280, 720});
    DemoScene scene(*r, BusyStreet());
    RenderFrame frame;
    float t = 0.0f;
    for (auto _ : state) {
        scene.Build(t, frame);
        r->Render(frame);
        r->Present();
        t += 1.0f / 60.0f;
    }
    Report(state, *r);
}
BENCHMARK(BM_NullFrame)->Unit(benchmark::kMicrosecond);

// The frame description alone: poses for 30 figures and 2,000 draws.
void BM_BuildFrame(benchmark::State& state) {
    auto r = CreateNullRenderer({1280, 720});
    DemoScene scene(*r, BusyStreet());
    RenderFrame frame;
    float t = 0.0f;
    for (auto _ : state) {
        scene.Build(t, frame);
        benchmark::DoNotOptimize(frame.meshes.data());
        t += 1.0f / 60.0f;
    }
}
BENCHMARK(BM_BuildFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
