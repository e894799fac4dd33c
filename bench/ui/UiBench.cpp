// A menu-sized screen (8 pages of a panel, 20 buttons with labels, a bar
// and a masked strip): layout and drawing commands per frame, touch routing
// with a finger held, and heap allocations per steady frame.
#include <benchmark/benchmark.h>

#include <string>

#include "AllocCounter.h"
#include "engine/input/Input.h"
#include "engine/runtime/Scene.h"
#include "engine/runtime/World.h"
#include "engine/ui/Ui.h"

using namespace engine;
using namespace engine::ui;

namespace {

// Builds a fixed menu in the world's active scene and times two parts of the UI on it: turning the
// tree into drawing commands, and routing a touch that stays down. Both benchmarks build the menu
// afresh, run a few untimed passes to reach a steady state, and only then read the allocation
// counter, so the reported figure is the counter's growth divided by the iterations. Both reset
// the world at the end, since the scene is shared state.
GameObject& Rect(GameObject& parent, const char* name, Vec2 anchor, Vec2 pos, Vec2 size) {
    GameObject& go = World::Get().ActiveScene().CreateObject(name, &parent);
    auto* rt = go.AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = anchor;
    rt->sizeDelta = size;
    rt->setAnchoredPosition(pos);
    return go;
}

void BuildMenu() {
    World::Get().Reset();
    GameObject& canvas = World::Get().ActiveScene().CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    for (int page = 0; page < 8; ++page) {
        GameObject& p = Rect(canvas, "Page", {0.5f, 0.5f}, {0, 0}, {1000, 600});
        p.AddComponent<CanvasGroup>()->alpha = 0.9f;
        p.AddComponent<Image>()->sprite = "ui/panel.png";
        for (int i = 0; i < 20; ++i) {
            // Buttons fill rows of nine, so twenty give rows of 9, 9 and 2. Button 19 has i % 9 =
            // 1 and i / 9 = 2, which puts it at x 170, y 300.
            GameObject& b = Rect(p, "Btn", {0, 0},
                                 {60.0f + 110.0f * (i % 9), 60.0f + 120.0f * (i / 9)}, {100, 60});
            b.AddComponent<Image>()->color = Color(1.0f, 0.66f, 0.12f, 1.0f);
            b.AddComponent<Button>();
            GameObject& l = Rect(b, "Label", {0.5f, 0.5f}, {0, 0}, {100, 60});
            Text* t = l.AddComponent<Text>();
            t->text = "Level " + std::to_string(i + 1);
            t->alignment = TextAnchor::MiddleCenter;
        }
        GameObject& bar = Rect(p, "Bar", {0.5f, 1}, {0, -40}, {600, 24});
        Image* fill = bar.AddComponent<Image>();
        fill->imageType = ImageType::Filled;
        fill->fillAmount = 0.6f;
        GameObject& strip = Rect(p, "Strip", {0.5f, 0}, {0, 80}, {800, 100});
        strip.AddComponent<RectMask>();
        // The tiles outrun the strip: the tenth sits at 90 * 9 = 810 while the strip is 800 wide,
        // so the mask has something to clip.
        for (int k = 0; k < 10; ++k)
            Rect(strip, "Tile", {0, 0.5f}, {90.0f * k, 0}, {80, 80}).AddComponent<Image>();
    }
}

void BM_ScreenLayerFrame(benchmark::State& state) {
    BuildMenu();
    UiSystem ui;
    render::ScreenLayer layer;
    // One constant handle answers every path, so no picture file is read and the timing covers
    // layout and commands alone.
    ui.SetTextureSource([](const std::string&) { return render::TextureHandle{7}; });
    for (int warm = 0; warm < 3; ++warm) {
        layer.Clear();
        ui.BuildScreenLayer(layer, {1280, 720});
    }
    const long long before = AllocationCount();
    for (auto _ : state) {
        layer.Clear();
        ui.BuildScreenLayer(layer, {1280, 720});
        benchmark::DoNotOptimize(layer.Commands().data());
    }
    state.counters["allocs/frame"] =
        static_cast<double>(AllocationCount() - before) / static_cast<double>(state.iterations());
    // The layer is cleared at the start of each pass, so this is the command count of the last
    // frame, not a running total.
    state.counters["commands"] = static_cast<double>(layer.Commands().size());
    World::Get().Reset();
}
BENCHMARK(BM_ScreenLayerFrame)->Unit(benchmark::kMicrosecond);

void BM_TouchRouting(benchmark::State& state) {
    BuildMenu();
    UiSystem ui;
    ui.SetViewport({1280, 720});
    Input::Reset();
    Input::TouchDown(1, {700, 400});
    Input::BeginFrame();
    ui.OnInput();
    Input::BeginFrame();  // the finger stays down
    ui.OnInput();
    const long long before = AllocationCount();
    for (auto _ : state) {
        // No BeginFrame runs inside the loop, so each pass routes the same held touch rather than
        // a new press.
        ui.OnInput();
        benchmark::DoNotOptimize(Input::IsPointerOverUi());
    }
    state.counters["allocs/frame"] =
        static_cast<double>(AllocationCount() - before) / static_cast<double>(state.iterations());
    Input::Reset();
    World::Get().Reset();
}
BENCHMARK(BM_TouchRouting)->Unit(benchmark::kMicrosecond);

}  // namespace
