// Scene load times: the biggest scene of the game's build list, and a generated
// mission-sized scene (objects, components with fields, template instances and
// references) so the figure does not depend on how far the content has grown.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/runtime/Component.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/World.h"
#include "engine/scene/BuildList.h"
#include "engine/scene/ContentDir.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Templates.h"

namespace {

// Stands in for a typical game component: a few numbers, a name and two references.
class BenchActor : public engine::Component {
    HC_COMPONENT(BenchActor, engine::Component)
public:
    int mi_Health = 100;
    float mf_Speed = 3.0f;
    std::string str_Kind = "soldier";
    engine::Vec3 v_Aim{0.0f};
    engine::Handle<engine::GameObject> obj_Target;
    std::vector<engine::Handle<engine::GameObject>> obj_Route;
};

HC_DEFINE_COMPONENT(BenchActor) {
    t.field("mi_Health", &BenchActor::mi_Health)
        .field("mf_Speed", &BenchActor::mf_Speed)
        .field("str_Kind", &BenchActor::str_Kind)
        .field("v_Aim", &BenchActor::v_Aim)
        .field("obj_Target", &BenchActor::obj_Target)
        .field("obj_Route", &BenchActor::obj_Route);
}

void Quiet() { engine::Log::Init(engine::LogLevel::Warning); }

// The content's biggest listed scene (by file size) that this build can load: a
// benchmark built without some module cannot load scenes that use its components,
// and says which ones it passed over.
std::string BiggestLoadableScene(std::uintmax_t& bytes, std::string& passedOver) {
    engine::ResetContentDir();
    const engine::BuildList* list = engine::SceneManager::GetBuildList();
    std::vector<std::pair<std::uintmax_t, std::string>> bySize;
    for (int i = 0; list && i < list->size(); ++i) {
        std::error_code ec;
        const auto size = std::filesystem::file_size(list->SceneFile(i), ec);
        if (!ec) bySize.emplace_back(size, list->NameAt(i));
    }
    std::sort(bySize.rbegin(), bySize.rend());
    for (const auto& [size, name] : bySize) {
        const engine::LoadResult r = engine::SceneLoader::Validate(name);
        if (r.ok()) {
            bytes = size;
            return name;
        }
        passedOver += (passedOver.empty() ? "" : ", ") + name;
    }
    return {};
}

void BM_LoadBiggestContentScene(benchmark::State& state) {
    Quiet();
    std::uintmax_t bytes = 0;
    std::string passedOver;
    const std::string name = BiggestLoadableScene(bytes, passedOver);
    if (name.empty()) {
        state.SkipWithError("no loadable scene in the content folder's build list");
        return;
    }
    for (auto _ : state) {
        engine::Templates::Clear();  // every load reads its templates, as the first load of a run does
        engine::LoadedScene loaded = engine::SceneLoader::Load(name);
        if (!loaded.result.ok()) {
            state.SkipWithError(loaded.result.message().c_str());
            return;
        }
        benchmark::DoNotOptimize(loaded.scene.get());
    }
    std::string label = name + " (" + std::to_string(bytes) + " bytes)";
    if (!passedOver.empty()) label += "; not loadable in this build: " + passedOver;
    state.SetLabel(label);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_LoadBiggestContentScene)->Unit(benchmark::kMillisecond);

// A mission-sized scene: `n` points, each with an actor, a route of three
// children and one template instance (a squad of two) referring back to it.
std::filesystem::path MakeGeneratedContent(int n) {
    const auto dir = std::filesystem::temp_directory_path() / ("hc-scene-bench-" + std::to_string(n));
    std::filesystem::create_directories(dir / "scenes");
    std::filesystem::create_directories(dir / "templates");
    std::ofstream(dir / "build.json") << R"({"scenes": ["Generated"]})";
    std::ofstream(dir / "templates" / "Squad.json") << R"({"object": {"name": "Squad", "children": [
        {"name": "A", "components": [{"type": "BenchActor", "fields": {"obj_Target": "/Squad/B"}}]},
        {"name": "B", "components": [{"type": "BenchActor", "fields": {"obj_Target": "/Squad/A"}}]}]}})";
    std::ofstream out(dir / "scenes" / "Generated.json");
    out << "{\"format\": 1, \"objects\": [\n";
    for (int i = 0; i < n; ++i) {
        const std::string p = "Point" + std::to_string(i);
        out << (i ? ",\n" : "") << "{\"name\": \"" << p << "\", \"transform\": {\"position\": [" << i << ", 0, "
            << i * 2 << "], \"rotation\": [0, " << (i * 7) % 360 << ", 0]},"
            << " \"components\": [{\"type\": \"BenchActor\", \"fields\": {\"mi_Health\": " << 50 + i % 50
            << ", \"mf_Speed\": 2.5, \"str_Kind\": \"guard\", \"v_Aim\": [0, 1, 0],"
            << " \"obj_Target\": \"/Point0\", \"obj_Route\": [\"./R0\", \"./R1\", \"./R2\"]}}],"
            << " \"children\": [{\"name\": \"R0\"}, {\"name\": \"R1\"}, {\"name\": \"R2\"},"
            << " {\"template\": \"Squad\", \"components\": []}]}";
    }
    out << "\n]}\n";
    return dir;
}

void BM_LoadGeneratedScene(benchmark::State& state) {
    Quiet();
    const int n = static_cast<int>(state.range(0));
    const auto dir = MakeGeneratedContent(n);
    engine::SetContentDir(dir);
    for (auto _ : state) {
        engine::Templates::Clear();
        engine::LoadedScene loaded = engine::SceneLoader::Load("Generated");
        if (!loaded.result.ok()) {
            state.SkipWithError(loaded.result.message().c_str());
            break;
        }
        benchmark::DoNotOptimize(loaded.scene.get());
    }
    state.counters["objects"] = static_cast<double>(n * 7);
    engine::ResetContentDir();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_LoadGeneratedScene)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// The background path for the same scene: frames until live, 6 ms of building per frame.
void BM_LoadGeneratedSceneInBackground(benchmark::State& state) {
    Quiet();
    const auto dir = MakeGeneratedContent(1000);
    engine::SetContentDir(dir);
    engine::SceneManager::SetAsyncBudget({6.0f, 0, /*waitForFiles=*/true});
    int64_t frames = 0;
    for (auto _ : state) {
        engine::Templates::Clear();
        auto op = engine::SceneManager::LoadSceneAsync("Generated");
        while (!op->isDone()) {
            engine::World::Get().RunFrame(1.0f / 60.0f);
            ++frames;
        }
        if (!op->succeeded()) {
            state.SkipWithError(op->result().message().c_str());
            break;
        }
    }
    state.counters["frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
    engine::SceneManager::Reset();
    engine::World::Get().Reset();
    engine::ResetContentDir();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_LoadGeneratedSceneInBackground)->Unit(benchmark::kMillisecond);

}  // namespace
