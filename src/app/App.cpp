// The game's host loop.
// Everything per frame happens inside World::RunFrame; this file only decides how long a frame is.
#include "app/App.h"

#include <chrono>
#include <iostream>
#include <thread>

#include "engine/prefs/Prefs.h"
#include "engine/prefs/PrefsCommand.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/EventLog.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/World.h"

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

int RunFrames(const Options& o) {
    engine::World& world = engine::World::Get();
    const bool fixed = o.headless || o.dt.has_value();
    const double fixedDt = o.dt.value_or(1.0 / 60.0);
    auto last = std::chrono::steady_clock::now();
    for (int64_t frame = 0;; ++frame) {
        if (o.frames && frame >= *o.frames) break;
        if (engine::Application::IsQuitRequested()) break;
        double dt = fixedDt;
        if (!fixed) {
            auto now = std::chrono::steady_clock::now();
            dt = std::min(kMaxFrameSeconds, std::chrono::duration<double>(now - last).count());
            last = now;
        }
        world.RunFrame(static_cast<float>(dt));
        if (!fixed) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return 0;
}

}  // namespace

int Run(const Options& o) {
    engine::Log::Init(ParseLevel(o.logLevel));
    if (o.seed) engine::Random::InitState(*o.seed);

    std::string error;
    const std::string storePath = engine::DefaultPrefStorePath(o.dataDir);
    auto store = engine::OpenSqlitePrefStore(storePath, &error);
    if (!store) {
        std::cerr << "hardcover: cannot open the progress store " << storePath << ": " << error << "\n";
        return 1;
    }
    if (o.prefsCommand) return engine::RunPrefsCommand(o.prefsArgs, *store, std::cout, std::cerr);
    engine::Prefs::Install(std::move(store));

    if (!o.eventsFile.empty() && !engine::EventLog::Open(o.eventsFile)) {
        std::cerr << "hardcover: cannot write the event log " << o.eventsFile << "\n";
        return 1;
    }
    engine::Prefs::SetWriteObserver([](std::string_view key, const std::optional<engine::PrefValue>& v) {
        nlohmann::json value = nullptr;
        if (v) value = std::visit([](const auto& x) { return nlohmann::json(x); }, *v);
        engine::EventLog::Emit("pref", {{"key", key}, {"value", value}});
    });

    int code = RunFrames(o);
    engine::World::Get().Reset();
    engine::EventLog::Close();
    return code;
}

}  // namespace app
