// Command-line parsing with CLI11.
// Usage errors print one clear message and exit with code 2; nothing is half-applied.
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>

#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <iostream>

#include "state/DateTimeText.h"
#include "state/StaticVariables.h"

namespace app {

namespace {

constexpr int kMissionCount = StaticVariables::i_TotalLevels;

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

// A user's text quoted in a one-line message: no line breaks or control characters, not too long.
std::string Printable(const std::string& text) {
    constexpr size_t kMax = 64;
    std::string out;
    for (char c : text.substr(0, kMax)) out += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
    if (text.size() > kMax) out += "...";
    return out;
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
    CLI::Option* autoplayOption = cli.add_flag("--autoplay", o.autoplay,
                 "A bot plays through the touch and button input: the --mission, or from the start-up scene "
                 "through the menus. Exit code 3 when it loses a mission or cannot go on");
    cli.add_option("--missions", o.missions, "Missions --autoplay plays before ending the run (default 1)")
        ->check(CLI::Range(1, kMissionCount))
        ->needs(autoplayOption);
    std::string clock;
    CLI::Option* clockOption = cli.add_option(
        "--clock", clock, "Start the device clock (lives timer, daily bonus) at this local time: \"YYYY-MM-DD HH:MM:SS\"");
    cli.add_option("--clock-speed", o.clockSpeed,
                   "Device-clock seconds per second of game time (default 1; with or without --clock)")
        ->check(CLI::Range(0.0, 1.0e7));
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
    cli.add_flag("--no-draw", o.noDraw,
                 "With --headless: gather no frames for the null renderer (a faster pure simulation; "
                 "the drawing code is not run)");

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
    if (o.noDraw && !o.headless) {
        std::cerr << "hardcover: --no-draw only applies to --headless runs (a window always draws)\n";
        r.exitCode = 2;
        return r;
    }
    if (o.clockSpeed && !std::isfinite(*o.clockSpeed)) {
        std::cerr << "hardcover: --clock-speed must be a number of 0 or more\n";
        r.exitCode = 2;
        return r;
    }
    if (clockOption->count() > 0) {
        const std::optional<DateTimeText::TimePoint> start = DateTimeText::Parse(clock);
        if (!start) {
            std::cerr << "hardcover: --clock \"" << Printable(clock)
                      << "\" is not a local date and time of the form \"YYYY-MM-DD HH:MM:SS\"\n";
            r.exitCode = 2;
            return r;
        }
        o.clockStart = *start;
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
