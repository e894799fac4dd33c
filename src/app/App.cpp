// The game's host loop.
// Everything per frame happens inside World::RunFrame; this file only decides how long a frame is.
#include "app/App.h"

#include "app/ContentCheck.h"
#include "app/Frontend.h"

#include <algorithm>
#include <chrono>
#include <iostream>
#include <thread>

#include "engine/physics/PhysicsSystem.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/PrefsCommand.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/EventLog.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/World.h"
#include "engine/scene/ContentDir.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UiSystem.h"
#include "state/GraphicsSettings.h"
#include "state/MissionTable.h"
#include "state/StaticVariables.h"
#include "engine/platform/Platform.h"
#include "engine/audio/AudioSystem.h"
#include "mission/StarRewardsManager.h"
#include "autoplay/Autoplay.h"
#include "engine/runtime/WallClock.h"

namespace app {

namespace {

engine::LogLevel ParseLevel(const std::string& s) {
    if (s == "debug") return engine::LogLevel::Debug;
    if (s == "warning") return engine::LogLevel::Warning;
    if (s == "error") return engine::LogLevel::Error;
    return engine::LogLevel::Info;
}

// A real-time run paces frames to the clock; long stalls are clamped so the
// game does not jump (a debugger break, a dragged window).
constexpr double kMaxFrameSeconds = 0.1;

// --quit-after-outcome: the result pages set these states only once their entry has finished.
bool OutcomeShown() {
    const ePOPUP_STATE s = StaticVariables::mPopUpState;
    return s == ePOPUP_STATE::LevelComplete || s == ePOPUP_STATE::LevelFail;
}

// --mission N: what the mission selection and gun pages leave behind before the mission's
// scene loads (the selected mission, its kind, its star conditions, the scene to load).
// Returns the scene to start in.
std::string SelectMission(int mission) {
    StaticVariables::iSelectedLevel(mission);
    StaticVariables::mGunSelectedState =
        StaticVariables::GetLevelGunState(mission, StaticVariables::mGunSelectedState);
    StarRewardsManager::ForSelectedLevel();
    StaticVariables::sSceneToBeLoaded = std::string(StaticVariables::GetLevelSceneName(mission));
    engine::LogLine("mission {} \"{}\" in scene \"{}\"", mission, StaticVariables::GetLevelName(mission),
                    StaticVariables::sSceneToBeLoaded);
    return "LoadingScene";
}

int RunFrames(const Options& o, Frontend& frontend) {
    engine::World& world = engine::World::Get();
    // A screenshot shows the same frame on every run.
    const bool fixed = o.headless || o.dt.has_value() || !o.screenshot.empty();
    const double fixedDt = o.dt.value_or(1.0 / 60.0);
    auto last = std::chrono::steady_clock::now();
    auto deadline = last;  // when the next frame may start under the frame cap
    for (int64_t frame = 0;; ++frame) {
        if (o.frames && frame >= *o.frames) break;
        if (engine::Application::IsQuitRequested()) break;
        if (!frontend.PumpEvents()) break;
        double dt = fixedDt;
        if (!fixed) {
            auto now = std::chrono::steady_clock::now();
            dt = std::min(kMaxFrameSeconds, std::chrono::duration<double>(now - last).count());
            last = now;
        }
        world.RunFrame(static_cast<float>(dt));
        const bool ending = engine::Application::IsQuitRequested() || (o.quitAfterOutcome && OutcomeShown());
        if (!frontend.FinishFrame(frame, ending)) break;
        if (ending) break;
        // Scripted runs go as fast as they can. Play waits out the frame cap; uncapped, it
        // still leaves the processor a moment unless the display paces it.
        if (!fixed && !o.frames) {
            const int cap = GraphicsSettings::frameCap();
            if (cap > 0) {
                const auto now = std::chrono::steady_clock::now();
                deadline += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                    std::chrono::duration<double>(1.0 / cap));
                // Far behind (a stall): start counting again from now rather than rushing.
                if (deadline < now - std::chrono::milliseconds(100)) deadline = now;
                std::this_thread::sleep_until(deadline);
            } else if (!GraphicsSettings::vsync()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
    }
    return frontend.exitCode();
}

// --press NAME@SECONDS: each press goes through the screen layer's own press
// path (the one a finished tap takes) in the input phase of the first frame
// that starts at or after its time.
class ScheduledPresses : public engine::WorldSystem {
public:
    engine::SystemOrder order() const override { return engine::SystemOrder::ScheduledPresses; }
    explicit ScheduledPresses(std::vector<ScheduledPress> presses) : presses_(std::move(presses)) {
        std::stable_sort(presses_.begin(), presses_.end(),
                         [](const ScheduledPress& a, const ScheduledPress& b) { return a.seconds < b.seconds; });
        engine::World::Get().AddSystem(this);
    }
    ~ScheduledPresses() override { engine::World::Get().RemoveSystem(this); }
    ScheduledPresses(const ScheduledPresses&) = delete;
    ScheduledPresses& operator=(const ScheduledPresses&) = delete;

    void OnInput() override {
        // Frame times add up a hair short of round numbers; a press at 2.0 s belongs to the frame starting then.
        constexpr double kEpsilon = 1e-6;
        while (next_ < presses_.size() && presses_[next_].seconds <= engine::Time::time() + kEpsilon) {
            const std::string& name = presses_[next_++].button;
            engine::ui::PressButton(name);
        }
    }

private:
    std::vector<ScheduledPress> presses_;
    size_t next_ = 0;
};

}  // namespace

int Run(const Options& o) {
    engine::Log::Init(ParseLevel(o.logLevel));
    if (o.seed) engine::Random::InitState(*o.seed);

    // The check reads content only: no store, no lock, no window.
    if (o.checkCommand) {
        if (!o.contentDir.empty()) engine::SetContentDir(o.contentDir);
        // The loaders log what they also report; at the default level only the report is read.
        if (o.logLevel == "info") engine::Log::SetLevel(engine::LogLevel::Error);
        return RunContentCheck(std::cout);
    }

    std::string error;
    const std::string storePath = engine::DefaultPrefStorePath(o.dataDir);
    // One game per store, taken before the store is even opened: a second game would pay the
    // refill the first one timed. The prefs command takes no lock; SQLite keeps its writes
    // and the game's apart.
    std::unique_ptr<engine::PrefStoreLock> lock;
    if (!o.prefsCommand && !(lock = engine::PrefStoreLock::Acquire(storePath, &error))) {
        std::cerr << "hardcover: cannot use the progress store " << storePath << ": " << error << "\n";
        return 1;
    }
    auto store = engine::OpenSqlitePrefStore(storePath, &error);
    if (!store) {
        std::cerr << "hardcover: " << error << "\n";
        return 1;
    }
    if (o.prefsCommand) return engine::RunPrefsCommand(o.prefsArgs, *store, std::cout, std::cerr);
    engine::Prefs::Install(std::move(store));
    if (!o.quality.empty())
        if (const auto q = GraphicsSettings::Parse(o.quality)) GraphicsSettings::SetQuality(*q);

    engine::EventLog::SetDeterministic(o.deterministic);
    if (!o.eventsFile.empty() && !engine::EventLog::Open(o.eventsFile, engine::PrefStoreFiles(storePath), &error)) {
        std::cerr << "hardcover: cannot write the event log " << o.eventsFile << ": " << error << "\n";
        return 1;
    }
    engine::Prefs::SetWriteObserver([](std::string_view key, const std::optional<engine::PrefValue>& v) {
        nlohmann::json value = nullptr;
        if (v) value = std::visit([](const auto& x) { return nlohmann::json(x); }, *v);
        engine::EventLog::Emit("pref", {{"key", key}, {"value", value}});
    });
    // Every change of the screen state, at the moment it is made (several in one frame included).
    PopUpStateField::SetWatcher([](ePOPUP_STATE oldState, ePOPUP_STATE newState) {
        engine::EventLog::Emit("popup_state", {{"old", ToString(oldState)}, {"new", ToString(newState)}});
    });

    // Scenes: the first one now, so a broken start is one clear line and exit code 1.
    // A scene that cannot be loaded later ends the run the same way, rather than
    // leaving the player on a loading page that never finishes.
    if (!o.contentDir.empty()) engine::SetContentDir(o.contentDir);
    // A mission without a layout would open on an empty street: say so instead, as the
    // menu's Play does.
    if (o.mission && !MissionTable::IsPlayable(*o.mission)) {
        std::cerr << "hardcover: mission " << *o.mission << " \""
                  << StaticVariables::GetLevelName(*o.mission)
                  << "\" cannot be played yet: the mission table names no layout for it\n";
        return 1;
    }
    // Bullet's world allocates its pools when first made, which would otherwise fall in the
    // first mission's load; made now, nothing of it is installed or stepped until a collider wakes.
    (void)engine::PhysicsSystem::Get();
    // Headless runs and scripted frames of fixed length repeat exactly: a background load takes
    // the same frames every run (a fixed number of objects per frame, files waited for) instead
    // of a slice of time, so a screenshot shows the same moment every time it is taken.
    if (o.headless || o.dt || !o.screenshot.empty())
        engine::SceneManager::SetAsyncBudget({1000.0f, 200, /*waitForFiles=*/true});
    // Before the window's input pump: the bot's touches are applied in the frame it makes them.
    std::unique_ptr<autoplay::Autoplay> bot;
    if (o.autoplay) {
        autoplay::AutoplayOptions ao;
        ao.missions = o.missions;
        ao.throughMenus = !o.mission.has_value();
        bot = std::make_unique<autoplay::Autoplay>(ao);
    }
    // The window before the first scene, so the scene wakes knowing the screen's size.
    std::unique_ptr<Frontend> frontend = Frontend::Create(o, &error);
    if (!frontend) {
        std::cerr << "hardcover: " << error << "\n";
        return 1;
    }
    if (o.headless) {
        // House adverts follow game time, so a headless run repeats exactly.
        engine::HouseAdConfig ads;
        ads.clock = [] { return engine::Time::time(); };
        engine::Platform::InstallHeadless(std::move(ads));
    } else {
        engine::Platform::InstallDesktop();
    }
    // Headless runs keep the recording backend; a machine without a sound card plays silent.
    if (!o.headless) engine::AudioSystem::Get().OpenDevice();
    // A headless run is simulated time, far faster than the machine's: its lives timer and daily
    // bonus follow the game's seconds, as a player's would follow theirs.
    if (o.clockStart || o.clockSpeed || o.headless)
        engine::WallClock::UseGameTimeClock(o.clockStart.value_or(std::chrono::system_clock::now()),
                                            o.clockSpeed.value_or(1.0));
    bool sceneFailed = false;
    engine::SceneManager::SetFailureObserver([&sceneFailed](const std::string&, const engine::LoadResult&) {
        sceneFailed = true;
        engine::Application::Quit();
    });
    std::string startScene = o.scene;
    if (o.mission) startScene = SelectMission(*o.mission);
    const engine::LoadResult first =
        startScene.empty() ? engine::SceneManager::LoadScene(0) : engine::SceneManager::LoadScene(startScene);

    ScheduledPresses presses(o.presses);
    int code = first.ok() ? RunFrames(o, *frontend) : 1;
    frontend->PrintFrameStats(std::cout);
    // The bot's verdict, when it reached one: it finished, or the run ended on a result page.
    if (bot && code == 0) {
        if (bot->finished())
            code = bot->ExitCode();
        else if (OutcomeShown())
            code = bot->missionsLost() == 0 && StaticVariables::mPopUpState == ePOPUP_STATE::LevelComplete ? 0 : 3;
    }
    bot.reset();
    if (sceneFailed) code = 1;
    // Events were lost (the failure is already logged): the run is not a good one to compare.
    if (engine::EventLog::Failed()) code = 1;
    engine::SceneManager::Reset();
    engine::World::Get().Reset();
    engine::Platform::Shutdown();
    engine::AudioSystem::Get().Shutdown();
    frontend.reset();
    engine::EventLog::Close();
    return code;
}

}  // namespace app
