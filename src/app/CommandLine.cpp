// Command-line parsing with CLI11.
// Usage errors print one clear message and exit with code 2; nothing is half-applied.
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>

#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <iostream>

#ifdef HC_APP_HAS_STATE
#include "state/StaticVariables.h"
#endif

namespace app {

namespace {

#ifdef HC_APP_HAS_STATE
constexpr int kMissionCount = StaticVariables::i_TotalLevels;
#else
constexpr int kMissionCount = 55;  // the catalogue's missions
#endif

// "Retry@12.5": the name is everything before the last '@' (button names may hold one).
// Returns an empty string when it reads, else what is wrong (CLI11's validator convention).
std::string ParsePress(const std::string& text, ScheduledPress& out) {
    const size_t at = text.rfind('@');
    if (at == std::string::npos || at == 0) return "expected NAME@SECONDS, got '" + text + "'";
    const std::string seconds = text.substr(at + 1);
    size_t used = 0;
    double t = -1.0;
    try {
        t = std::stod(seconds, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used == 0 || used != seconds.size() || !std::isfinite(t) || t < 0.0)
        return "expected a time of 0 seconds or more after '@' in '" + text + "'";
    out.button = text.substr(0, at);
    out.seconds = t;
    return {};
}

}  // namespace

ParseResult ParseCommandLine(int argc, char** argv) {
    ParseResult r;
    Options& o = r.options;
    CLI::App cli{"Hardcover: a third-person cover shooter.", "hardcover"};
    cli.set_version_flag("--version", std::string("hardcover ") + HC_VERSION);

    cli.add_flag("--headless", o.headless, "Run without a window or sound card (fixed frame time)");
    cli.add_option("--frames", o.frames, "Stop after N frames")->check(CLI::PositiveNumber);
    cli.add_option("--dt", o.dt, "Fixed frame time in seconds (default 1/60 when headless)")
        ->check(CLI::Range(0.0001, 1.0));
    cli.add_option("--seed", o.seed, "Seed of the game's random source");
    cli.add_option("--log-level", o.logLevel, "debug, info, warning or error")
        ->check(CLI::IsMember({"debug", "info", "warning", "error"}));
    cli.add_option("--data-dir", o.dataDir, "Folder of the progress store");
    cli.add_option("--content", o.contentDir, "Folder of the game's content");
    cli.add_option("--events", o.eventsFile, "Write one JSON line per notable event to FILE");
    CLI::Option* sceneOption = cli.add_option("--scene", o.scene, "Start in this scene of the build list");
    cli.add_option("--mission", o.mission,
                   "Start mission N as the mission selection would: its scene behind the loading page")
        ->check(CLI::Range(1, kMissionCount))
        ->excludes(sceneOption);
    cli.add_flag("--quit-after-outcome", o.quitAfterOutcome,
                 "End the run once the mission's completion or failure page has finished its entry");
    std::vector<std::string> presses;
    cli.add_option("--press", presses, "Press the button NAME at game time SECONDS (NAME@SECONDS; repeatable)")
        ->check(CLI::Validator(
            [](std::string& v) {
                ScheduledPress p;
                return ParsePress(v, p);
            },
            "NAME@SECONDS"));
    cli.add_option("--width", o.width, "Window width in screen points (default 1280)")->check(CLI::Range(64, 16384));
    cli.add_option("--height", o.height, "Window height in screen points (default 720)")->check(CLI::Range(64, 16384));
    cli.add_flag("--fullscreen", o.fullscreen, "Fill the screen (borderless, desktop size)");
    cli.add_option("--screenshot", o.screenshot, "Write the last frame (see --frames, default 1) as a PNG to FILE and exit");
    cli.add_flag("--overlay", o.overlay, "Show the developer overlay from the start (F1 toggles it)");

    CLI::App* prefs = cli.add_subcommand("prefs", "Read or change the stored progress: list, get KEY, set KEY VALUE, delete KEY");
    prefs->allow_extras();
    prefs->prefix_command();

    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        r.exitCode = cli.exit(e);
        if (*r.exitCode != 0) *r.exitCode = 2;
        return r;
    }
    if (o.headless && !o.screenshot.empty()) {
        // The null renderer has no pixels; the offscreen driver needs no display either.
        std::cerr << "hardcover: --screenshot draws a real frame and cannot be combined with --headless "
                     "(without a display it uses SDL's offscreen driver)\n";
        r.exitCode = 2;
        return r;
    }
    for (const std::string& v : presses) {
        ScheduledPress p;
        ParsePress(v, p);  // already checked
        o.presses.push_back(std::move(p));
    }
    if (prefs->parsed()) {
        o.prefsCommand = true;
        o.prefsArgs = prefs->remaining();
    }
    return r;
}

}  // namespace app
