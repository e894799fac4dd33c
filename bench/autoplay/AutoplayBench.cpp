// Mission 1 headless, as the host runs it: how much faster than real time the autoplay bot
// plays the whole mission, and what one frame costs with every wave's soldiers alive at once;
// the same frame for mission 2, the rifleman on his perch, for the missions of machines (7 in
// the street, 13 and 14 in the sniper district) with every vehicle, aircraft, gunner and soldier
// of their waves out at once, and for mission 55 on the running train with all its jeeps
// alongside. Each comes with
// and without the drawing bridge (the view gathering frames for the null renderer), since that
// bridge is most of a headless frame.
// Run from the release build: build/release/bench/autoplay/autoplay_bench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "InputPump.h"
#include "autoplay/Autoplay.h"
#include "enemies/AI_managerScripts.h"
#include "enemies/EnemyKinds.h"
#include "enemies/JeepMovement_Script.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/World.h"
#include "engine/scene/ContentDir.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiSystem.h"
#include "engine/view/ViewSystem.h"
#include "mission/LevelData.h"
#include "mission/LevelManager.h"
#include "mission/StarRewardsManager.h"
#include "player/PlayerBehaviour.h"
#include "state/StaticVariables.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

using hc_test::InputPump;

// The headless host around a mission: store, adverts on game time, input, the screen layer,
// optionally the view with the null renderer; the mission selected as the gun page leaves it.
class MissionHost {
public:
    // `scene`: load that scene (with `mission` selected when above 0) instead of the mission's
    // own; `loadMs`: how long the load took, from the request to the scene being live.
    MissionHost(bool draw, bool withBot, int mission = 1, const std::string& scene = {},
                double* loadMs = nullptr) {
        engine::World::Get().Reset();
        engine::SceneManager::Reset();
        engine::Time::Reset();
        engine::Input::Reset();
        engine::Application::ResetQuit();
        engine::Random::InitState(1);
        engine::Log::SetLevel(engine::LogLevel::Error);
        if (const char* dir = std::getenv("HC_TEST_CONTENT"); dir && *dir) engine::SetContentDir(dir);
        engine::Prefs::Install(engine::MakeMemoryPrefStore());
        StaticVariables::ResetToDefaults();
        engine::HouseAdConfig ads;
        ads.clock = [] { return engine::Time::time(); };
        engine::Platform::InstallHeadless(std::move(ads));
        if (withBot) bot_ = std::make_unique<autoplay::Autoplay>(autoplay::AutoplayOptions{});
        pump_ = std::make_unique<InputPump>();
        ui_ = std::make_unique<engine::ui::UiSystem>();
        ui_->SetViewport({1280, 720});
        if (draw) {
            renderer_ = engine::render::CreateNullRenderer({1280, 720});
            view_ = std::make_unique<engine::view::ViewSystem>(*renderer_);
            view_->SetScreenSource([ui = ui_.get()](engine::render::RenderFrame& frame, glm::ivec2 viewport) {
                ui->BuildScreenLayer(frame.screen, viewport);
                ui->CollectWorldCanvases(frame);
            });
        }
        if (mission <= 0 && scene.empty()) {
            // From the start-up scene, as the game starts.
            loaded_ = engine::SceneManager::LoadScene(0).ok();
            return;
        }
        if (mission > 0) {
            StaticVariables::iSelectedLevel(mission);
            StaticVariables::mGunSelectedState =
                StaticVariables::GetLevelGunState(mission, StaticVariables::mGunSelectedState);
            StarRewardsManager::ForSelectedLevel();
        }
        const std::string name =
            scene.empty() ? std::string(StaticVariables::GetLevelSceneName(mission)) : scene;
        const auto t0 = std::chrono::steady_clock::now();
        loaded_ = engine::SceneManager::LoadScene(name).ok();  // outside a frame: live on return
        if (loadMs)
            *loadMs =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                    .count();
    }
    ~MissionHost() {
        bot_.reset();
        engine::SceneManager::Reset();
        engine::World::Get().Reset();
        view_.reset();
        renderer_.reset();
        ui_.reset();
        pump_.reset();
        engine::Platform::Shutdown();
        engine::Templates::Clear();
    }
    bool loaded() const { return loaded_; }
    autoplay::Autoplay* bot() { return bot_.get(); }
    const engine::view::ViewStats* viewStats() const { return view_ ? &view_->Stats() : nullptr; }
    int fullLayouts() const { return ui_->FullLayouts(); }

private:
    std::unique_ptr<autoplay::Autoplay> bot_;
    std::unique_ptr<InputPump> pump_;
    std::unique_ptr<engine::ui::UiSystem> ui_;
    std::unique_ptr<engine::render::Renderer> renderer_;
    std::unique_ptr<engine::view::ViewSystem> view_;
    bool loaded_ = false;
};

bool OnResultPage() {
    return StaticVariables::mPopUpState == ePOPUP_STATE::LevelComplete ||
           StaticVariables::mPopUpState == ePOPUP_STATE::LevelFail;
}

// The whole of mission 1 played by the bot, from the scene going live to the result page.
// Counter "speedup": game seconds per wall second.
void BM_AutoplayMissionOne(benchmark::State& state) {
    const bool draw = state.range(0) != 0;
    double game = 0.0, wall = 0.0;
    int won = 0, plays = 0;
    for (auto _ : state) {
        MissionHost host(draw, /*withBot=*/true);
        if (!host.loaded()) {
            state.SkipWithError("mission 1's scene did not load");
            return;
        }
        const double start = engine::Time::time();
        const auto t0 = std::chrono::steady_clock::now();
        for (int frame = 0; frame < 60 * 600 && !OnResultPage(); ++frame) engine::World::Get().RunFrame(kDt);
        const auto t1 = std::chrono::steady_clock::now();
        const double seconds = std::chrono::duration<double>(t1 - t0).count();
        state.SetIterationTime(seconds);
        wall += seconds;
        game += engine::Time::time() - start;
        won += StaticVariables::mPopUpState == ePOPUP_STATE::LevelComplete ? 1 : 0;
        ++plays;
    }
    state.counters["speedup"] = wall > 0.0 ? game / wall : 0.0;
    state.counters["game_s"] = plays ? game / plays : 0.0;
    state.counters["won"] = plays ? static_cast<double>(won) / plays : 0.0;
}
BENCHMARK(BM_AutoplayMissionOne)->ArgName("draw")->Arg(0)->Arg(1)->Iterations(3)->UseManualTime()->Unit(benchmark::kSecond);

// A mission brought to the moment the player is ready at the first point and the soldiers of
// every wave of every point (`allWaves`; otherwise only those already out) are alive and at their
// covers, firing at him. The player is kept alive and does not shoot, so the frame stays the same
// for as long as it is measured. False, with the reason, when the mission cannot be set up.
bool PrepareAllWaves(int mission, double toCovers, bool allWaves, engine::GameObject** player,
                     std::string* why) {
    // The mission's instructions were read on an earlier play.
    engine::Prefs::SetInt(StaticVariables::MakeKey("Ins_", mission), 1);
    for (int i = 0; i < 60 * 20 && !(StaticVariables::mPopUpState == ePOPUP_STATE::InGame &&
                                     StaticVariables::enum_playerState == ePLAYER_STATE::Input_Ready);
         ++i)
        engine::World::Get().RunFrame(kDt);
    AI_managerScripts* factory = AI_managerScripts::Instance.Get();
    engine::GameObject* layout = engine::GameObject::Find("Level " + std::to_string(mission));
    const engine::GameObject* soldier = engine::Templates::Get("AI_Soldier");
    LevelData* data = layout ? layout->GetComponent<LevelData>() : nullptr;
    if (!factory || !data || !soldier) {
        *why = "the mission has no factory, layout or soldier template";
        return false;
    }
    // The first wave of the first point is already out; every other entry of every point is
    // created now, as its wave would create it.
    size_t alreadyOut = engine::GameObject::FindGameObjectsWithTag("AI").size();
    if (allWaves)
        for (size_t p = 0; p < data->levelPtData.size(); ++p)
            for (const AICreatePoints& entry : data->levelPtData[p].obj_enemyPoints) {
                if (p == 0 && entry.i_CreateOrder == 1 && alreadyOut > 0) {
                    --alreadyOut;
                    continue;
                }
                factory->CreateAIFunction(soldier, entry.obj_AiCreatePoint.Get(),
                                          entry.obj_AiMoveToPoint.Get(), entry.i_AILevel,
                                          entry.eCoverState);
            }
    *player = engine::GameObject::FindWithTag("Player");
    if (PlayerBehaviour* pb = *player ? (*player)->GetComponent<PlayerBehaviour>() : nullptr)
        pb->life = 1e9f;
    for (int i = 0; i < static_cast<int>(toCovers / kDt); ++i) engine::World::Get().RunFrame(kDt);
    return true;
}

// One frame, timed, with the player kept alive. Not inlined, so a profiler can count the timed
// frames alone: valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*TimedFrame*'.
[[gnu::noinline]] double TimedFrame(engine::GameObject* player) {
    const auto t0 = std::chrono::steady_clock::now();
    engine::World::Get().RunFrame(kDt);
    const auto t1 = std::chrono::steady_clock::now();
    if (player) {
        if (PlayerBehaviour* pb = player->GetComponent<PlayerBehaviour>()) pb->life = 1e9f;
    }
    return std::chrono::duration<double>(t1 - t0).count();
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Counters: median and 90th-percentile frame time in milliseconds.
void FrameAllWaves(benchmark::State& state, int mission, double toCovers) {
    const bool draw = state.range(0) != 0;
    MissionHost host(draw, /*withBot=*/false, mission);
    if (!host.loaded()) {
        state.SkipWithError("the mission's scene did not load");
        return;
    }
    engine::GameObject* player = nullptr;
    std::string why;
    if (!PrepareAllWaves(mission, toCovers, /*allWaves=*/true, &player, &why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    state.counters["soldiers"] = static_cast<double>(engine::GameObject::FindGameObjectsWithTag("AI").size());
    if (const engine::view::ViewStats* v = host.viewStats()) {
        state.counters["meshes"] = v->meshes;
        state.counters["figures"] = v->figures;
    }

    std::vector<double> ms;
    const int layoutsBefore = host.fullLayouts();
    for (auto _ : state) {
        const double s = TimedFrame(player);
        state.SetIterationTime(s);
        ms.push_back(s * 1000.0);
    }
    // The screen layer laid out from scratch (the other frames only refresh what moved).
    state.counters["full_layouts"] = host.fullLayouts() - layoutsBefore;
    std::sort(ms.begin(), ms.end());
    if (!ms.empty()) {
        state.counters["median_ms"] = ms[ms.size() / 2];
        state.counters["p90_ms"] = ms[ms.size() * 9 / 10];
    }
}

// What one live soldier adds to mission 1's frame: the frame with only the first wave out and
// with every wave out, each the median of 1,200 frames, the difference over the soldiers between.
// Counters: both medians (ms), both soldier counts and us_per_soldier.
void BM_MissionOneCostPerSoldier(benchmark::State& state) {
    const bool draw = state.range(0) != 0;
    double median[2] = {0, 0};
    size_t soldiers[2] = {0, 0};
    for (auto _ : state) {
        for (int all = 0; all < 2; ++all) {
            MissionHost host(draw, /*withBot=*/false, 1);
            engine::GameObject* player = nullptr;
            std::string why;
            if (!host.loaded() || !PrepareAllWaves(1, 8.0, all != 0, &player, &why)) {
                state.SkipWithError(why.empty() ? "mission 1's scene did not load" : why.c_str());
                return;
            }
            soldiers[all] = engine::GameObject::FindGameObjectsWithTag("AI").size();
            std::vector<double> ms;
            for (int i = 0; i < 1200; ++i) ms.push_back(TimedFrame(player) * 1000.0);
            median[all] = Median(std::move(ms));
        }
        state.SetIterationTime(median[1] / 1000.0);
    }
    state.counters["first_wave_ms"] = median[0];
    state.counters["all_waves_ms"] = median[1];
    state.counters["soldiers_first"] = static_cast<double>(soldiers[0]);
    state.counters["soldiers_all"] = static_cast<double>(soldiers[1]);
    if (soldiers[1] > soldiers[0])
        state.counters["us_per_soldier"] =
            (median[1] - median[0]) * 1000.0 / static_cast<double>(soldiers[1] - soldiers[0]);
}
BENCHMARK(BM_MissionOneCostPerSoldier)->ArgName("draw")->Arg(0)->Arg(1)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The way from the start-up scene to the main menu, as the game starts headless (the view
// gathering every frame for the null renderer): every frame timed until the menu has run for a
// second. Counters: the longest frame (ms), the frame the menu went live on and the median.
void BM_StartupToMenu(benchmark::State& state) {
    double longest = 0.0, median = 0.0, menuFrame = -1.0;
    for (auto _ : state) {
        MissionHost host(/*draw=*/true, /*withBot=*/false, /*mission=*/0);
        // The headless game's background loads: a slice of objects per frame, files waited for.
        engine::SceneManager::SetAsyncBudget({1000.0f, 200, /*waitForFiles=*/true});
        if (!host.loaded()) {
            state.SkipWithError("the start-up scene did not load");
            return;
        }
        std::vector<double> ms;
        int live = -1;
        for (int frame = 0; frame < 60 * 5 && (live < 0 || frame < live + 60); ++frame) {
            const auto t0 = std::chrono::steady_clock::now();
            engine::World::Get().RunFrame(kDt);
            const auto t1 = std::chrono::steady_clock::now();
            ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
            if (live < 0 && engine::SceneManager::GetActiveScene().name() == "MenuScene") live = frame;
        }
        if (live < 0) {
            state.SkipWithError("the menu never went live");
            return;
        }
        longest = *std::max_element(ms.begin(), ms.end());
        median = Median(ms);
        menuFrame = live;
        state.SetIterationTime(longest / 1000.0);
    }
    state.counters["longest_frame_ms"] = longest;
    state.counters["median_frame_ms"] = median;
    state.counters["menu_live_frame"] = menuFrame;
}
BENCHMARK(BM_StartupToMenu)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// A mission's scene loaded as the mission selection loads it (its navigation mesh read from the
// cache shipped beside the scene). Counter: load_ms.
void BM_MissionSceneLoad(benchmark::State& state) {
    const int mission = static_cast<int>(state.range(0));
    double ms = 0.0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        MissionHost host(/*draw=*/false, /*withBot=*/false, mission);
        const auto t1 = std::chrono::steady_clock::now();
        if (!host.loaded()) {
            state.SkipWithError("the mission's scene did not load");
            return;
        }
        ms = std::chrono::duration<double, std::milli>(t1 - t0).count();
        state.SetIterationTime(ms / 1000.0);
    }
    state.counters["load_ms"] = ms;
}
BENCHMARK(BM_MissionSceneLoad)->ArgName("mission")->Arg(1)->Arg(2)->Arg(7)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// Mission 1: the player in cover at the first point, the 16 soldiers of every wave at theirs.
void BM_MissionOneFrameAllWaves(benchmark::State& state) {
    FrameAllWaves(state, 1, 8.0);
}
BENCHMARK(BM_MissionOneFrameAllWaves)->ArgName("draw")->Arg(0)->Arg(1)->Iterations(1200)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Mission 2: the rifleman on his rooftop perch, the 10 soldiers of both points in the street
// below, the farthest running 30 m to theirs.
void BM_MissionTwoFrameAllWaves(benchmark::State& state) {
    FrameAllWaves(state, 2, 14.0);
}
BENCHMARK(BM_MissionTwoFrameAllWaves)->ArgName("draw")->Arg(0)->Arg(1)->Iterations(1200)->UseManualTime()->Unit(benchmark::kMicrosecond);
// One frame of a mission with every entry of every wave out at once, made through the kinds
// table as their waves would make them, `settle` seconds after they came out. The player is
// kept alive and does not fire. Counters: median and 90th-percentile frame time in milliseconds.
void FrameEveryEntry(benchmark::State& state, int mission, double settle) {
    const bool draw = state.range(0) != 0;
    MissionHost host(draw, /*withBot=*/false, mission);
    if (!host.loaded()) {
        state.SkipWithError("the mission's scene did not load");
        return;
    }
    engine::Prefs::SetInt(StaticVariables::MakeKey("Ins_", mission), 1);  // its instructions were read
    auto run = [](double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) engine::World::Get().RunFrame(kDt);
    };
    for (int i = 0; i < 60 * 20 && !(StaticVariables::mPopUpState == ePOPUP_STATE::InGame &&
                                     StaticVariables::enum_playerState == ePLAYER_STATE::Input_Ready);
         ++i)
        engine::World::Get().RunFrame(kDt);
    AI_managerScripts* factory = AI_managerScripts::Instance.Get();
    LevelManager* level = LevelManager::Instance.Get();
    engine::GameObject* layout = engine::GameObject::Find("Level " + std::to_string(mission));
    LevelData* data = layout ? layout->GetComponent<LevelData>() : nullptr;
    if (!factory || !level || !data) {
        state.SkipWithError("the mission has no factory, level manager or layout");
        return;
    }
    // The first point's wave 1 is already out; every other entry is created now, as its wave
    // would create it.
    for (size_t p = 0; p < data->levelPtData.size(); ++p)
        for (const AICreatePoints& entry : data->levelPtData[p].obj_enemyPoints) {
            if (p == 0 && entry.i_CreateOrder == 1) continue;
            const EnemyKind* kind = FindEnemyKind(entry.m_AI_Type);
            if (!kind || !kind->spawn) continue;
            SpawnRequest r;
            r.tmpl = level->TemplateFor(*kind);
            r.at = entry.obj_AiCreatePoint.Get();
            r.to = entry.obj_AiMoveToPoint.Get();
            r.level = entry.i_AILevel;
            r.cover = entry.eCoverState;
            r.delay = entry.f_DelayTime;
            r.entryName = entry.name;
            kind->spawn(*factory, r);
        }
    engine::GameObject* player = engine::GameObject::FindWithTag("Player");
    if (PlayerBehaviour* pb = player ? player->GetComponent<PlayerBehaviour>() : nullptr) pb->life = 1e9f;
    run(settle);
    state.counters["enemies"] = static_cast<double>(factory->AI_CharactersList.size());
    state.counters["vehicles"] = static_cast<double>(engine::GameObject::FindGameObjectsWithTag("vehicle").size());

    std::vector<double> ms;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        engine::World::Get().RunFrame(kDt);
        const auto t1 = std::chrono::steady_clock::now();
        const double s = std::chrono::duration<double>(t1 - t0).count();
        state.SetIterationTime(s);
        ms.push_back(s * 1000.0);
        if (player) {
            if (PlayerBehaviour* pb = player->GetComponent<PlayerBehaviour>()) pb->life = 1e9f;
        }
    }
    std::sort(ms.begin(), ms.end());
    if (!ms.empty()) {
        state.counters["median_ms"] = ms[ms.size() / 2];
        state.counters["p90_ms"] = ms[ms.size() * 9 / 10];
    }
}

// Mission 7: three trucks, five jeeps, four of them with their gunners firing, four soldiers at
// their covers, the vehicles parked down the street.
void BM_MissionSevenFrameAllWaves(benchmark::State& state) {
    FrameEveryEntry(state, 7, 25.0);  // the vehicles parked, the soldiers at their covers
}
BENCHMARK(BM_MissionSevenFrameAllWaves)->ArgName("draw")->Arg(0)->Arg(1)->Iterations(1200)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Mission 13: the rifleman on the Lookout, the soldiers of every point in the street, the square
// and on the roofs, and the helicopters hovering with their door gunners firing.
void BM_MissionThirteenFrameAllWaves(benchmark::State& state) {
    FrameEveryEntry(state, 13, 25.0);  // the aircraft hovering, the soldiers at their covers
}
BENCHMARK(BM_MissionThirteenFrameAllWaves)->ArgName("draw")->Arg(0)->Arg(1)->Iterations(1200)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Mission 14, the busiest of the machines' missions: seven drones, three helicopters, a truck, a
// jeep with its gunner and eight soldiers, all out at once round the launcher on the Lookout.
void BM_MissionFourteenFrameAllWaves(benchmark::State& state) {
    FrameEveryEntry(state, 14, 25.0);
}
BENCHMARK(BM_MissionFourteenFrameAllWaves)->ArgName("draw")->Arg(0)->Arg(1)->Iterations(1200)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Mission 55, the busiest on the desert line: all sixteen jeeps off the running train at once,
// crowding round its target point, their gunners firing at the rider, the sand tiles looping.
void BM_MissionFiftyFiveFrameAllWaves(benchmark::State& state) {
    FrameEveryEntry(state, 55, 25.0);  // caught up with the train
}
BENCHMARK(BM_MissionFiftyFiveFrameAllWaves)->ArgName("draw")->Arg(0)->Arg(1)->Iterations(1200)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Every scene of the build list loaded as the game loads it (at once, its templates read afresh,
// its navigation mesh from the cache shipped beside it), once for each playable mission it holds
// (content/data/missions.json) or, holding none, with no mission selected. One benchmark per
// scene, registered from the build list when the program starts, so a scene added to the list
// is measured without a change here. The time is the slowest mission's median of five loads;
// counters: load_ms (that median), worst_mission, missions, fastest_ms (the quickest mission's),
// first_ms (the very first load).
struct ListedScene {
    std::string name;
    std::vector<int> missions;  // playable missions that play in it
};

std::vector<ListedScene> ListedScenes() {
    std::vector<ListedScene> out;
    std::filesystem::path dir = engine::ContentDir();
    if (const char* d = std::getenv("HC_TEST_CONTENT"); d && *d) dir = d;
    std::ifstream buildFile(dir / "build.json");
    std::ifstream missionsFile(dir / "data" / "missions.json");
    const nlohmann::json build =
        nlohmann::json::parse(buildFile, nullptr, /*allow_exceptions=*/false);
    const nlohmann::json missions = nlohmann::json::parse(missionsFile, nullptr, false);
    if (!build.is_object() || !build.contains("scenes")) return out;
    for (const auto& name : build["scenes"]) {
        if (!name.is_string()) continue;
        ListedScene s{name.get<std::string>(), {}};
        if (missions.is_object() && missions.contains("missions"))
            for (const auto& m : missions["missions"])
                if (m.is_object() && m.value("scene", "") == s.name && m.contains("layout") &&
                    m.contains("mission") && m["mission"].is_number_integer())
                    s.missions.push_back(m["mission"].get<int>());
        out.push_back(std::move(s));
    }
    return out;
}

void SceneLoad(benchmark::State& state, const ListedScene& scene) {
    std::vector<int> missions = scene.missions;
    if (missions.empty()) missions.push_back(0);
    double worst = 0.0, fastest = 0.0, first = -1.0;
    int worstMission = 0;
    for (auto _ : state) {
        worst = 0.0;
        fastest = 1e9;
        for (int mission : missions) {
            std::vector<double> ms;
            for (int i = 0; i < 5; ++i) {
                double loadMs = 0.0;
                MissionHost host(/*draw=*/true, /*withBot=*/false, mission, scene.name, &loadMs);
                if (!host.loaded()) {
                    state.SkipWithError(("'" + scene.name + "' did not load").c_str());
                    return;
                }
                if (first < 0.0) first = loadMs;
                ms.push_back(loadMs);
            }
            const double median = Median(ms);
            if (median > worst) {
                worst = median;
                worstMission = mission;
            }
            fastest = std::min(fastest, median);
        }
        state.SetIterationTime(worst / 1000.0);
    }
    state.counters["load_ms"] = worst;
    state.counters["fastest_ms"] = fastest;
    // The scene's first load in this program: the whole process's first when run alone
    // (--benchmark_filter=SceneLoad/<name>), with a heap that has not grown yet.
    state.counters["first_ms"] = first;
    state.counters["worst_mission"] = worstMission;
    state.counters["missions"] = static_cast<double>(scene.missions.size());
}

[[maybe_unused]] const int kSceneLoadsRegistered = [] {
    for (const ListedScene& s : ListedScenes())
        benchmark::RegisterBenchmark(("BM_SceneLoad/" + s.name).c_str(), SceneLoad, s)
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    return 0;
}();

}  // namespace
