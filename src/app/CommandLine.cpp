// Command-line parsing with CLI11.
// Usage errors print one clear message and exit with code 2; nothing is half-applied.
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <stdexcept>
#include <iostream>
#include <system_error>

#include "state/DateTimeText.h"
#include "state/StaticVariables.h"

namespace app {

namespace {

constexpr int kMissionCount = StaticVariables::i_TotalLevels;
// A year of device clock in about three seconds of game time. Faster would only reach the
// clock's limits (1900 to 2200, where it then stays) sooner.
constexpr double kMaxClockSpeed = 1.0e7;

// "Retry@12.5": the name is everything before the last '@' (button names may hold one).
// Returns an empty string when it reads, else what is wrong (CLI11's validator convention).
std::string ParsePress(const std::string& text, ScheduledPress& out) {
    const size_t at = text.rfind('@');
    // An '@' in first place would leave an empty name, so "@3" stops here. "Retry@" gets past this
    // test and fails below, because stod throws on empty text.
    if (at == std::string::npos || at == 0) return "expected NAME@SECONDS, got '" + text + "'";
    const std::string seconds = text.substr(at + 1);
    size_t used = 0;
    double t = -1.0;
    try {
        t = std::stod(seconds, &used);
    } catch (const std::exception&) {
        // stod throws both for text without a number and for one out of range; a zero count sends
        // either to the shared message below.
        used = 0;
    }
    // stod stops at the first character it can't use: "12.5s" gives 12.5 with 4 of 5 characters
    // read, so the lengths differ and it is refused. It also accepts "nan" and "inf", hence the
    // finite test.
    if (used == 0 || used != seconds.size() || !std::isfinite(t) || t < 0.0)
        return "expected a time of 0 seconds or more after '@' in '" + text + "'";
    // Written only once every check has passed, so a refused text leaves out as it was.
    out.button = text.substr(0, at);
    out.seconds = t;
    return {};
}

// A user's text quoted in a one-line message: no line breaks or control characters, not too long.
std::string Printable(const std::string& text, size_t max = 64) {
    std::string out;
    for (char c : text.substr(0, max)) out += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
    if (text.size() > max) out += "...";
    return out;
}

// A whole number in plain decimal from `min` to `max`, nothing before or after it: no sign
// where none is allowed, no exponent, and a number past the type is refused, never wrapped.
template <class Int>
std::optional<Int> WholeNumber(const std::string& text, Int min, Int max) {
    Int value{};
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end || value < min || value > max) return std::nullopt;
    return value;
}

// A finite number from `min` to `max` ("nan" and "inf" are numbers to the parser, not here).
std::optional<double> FiniteNumber(const std::string& text, double min, double max) {
    double value = 0.0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(value) || value < min || value > max)
        return std::nullopt;
    return value;
}

}  // namespace

ParseResult ParseCommandLine(int argc, char** argv) {
    ParseResult r;
    Options& o = r.options;
    CLI::App cli{"Hardcover: a third-person cover shooter.", "hardcover"};
    cli.set_version_flag("--version", std::string("hardcover ") + HC_VERSION);

    cli.add_flag("--headless", o.headless, "Run without a window or sound card (fixed frame time)");
    // Numbers are read as text and checked below: CLI11 lets "nan" through a range and wraps
    // "-1" into a huge unsigned seed.
    std::string frames, dt, seed, clockSpeed;
    CLI::Option* framesOption = cli.add_option("--frames", frames, "Stop after N frames");
    CLI::Option* dtOption = cli.add_option("--dt", dt, "Fixed frame time in seconds (default 1/60 when headless)");
    CLI::Option* seedOption = cli.add_option("--seed", seed, "Seed of the game's random source (0 to 2^64 - 1)");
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
    CLI::Option* clockSpeedOption = cli.add_option(
        "--clock-speed", clockSpeed,
        "Device-clock seconds per second of game time (default 1; with or without --clock)");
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
    cli.add_flag(
        "--deterministic", o.deterministic,
        "Leave the wall-time fields (load_ms) out of the event log and, without --clock, start "
        "the device clock at " +
            std::string(kDeterministicClock) +
            ", so two runs with the same seed write the same bytes");

    cli.add_option("--quality", o.quality,
                   "Graphics preset, stored as the settings page stores it: low (no shadows, the world "
                   "at half size, few particles), medium or high")
        ->check(CLI::IsMember({"low", "medium", "high"}, CLI::ignore_case));
    std::string frameStats;
    CLI::Option* frameStatsOption = cli.add_option(
        "--frame-stats", frameStats, "At the end, print the median frame time and rate of the last N frames");

    CLI::App* prefs = cli.add_subcommand("prefs", "Read or change the stored progress: list, get KEY, set KEY VALUE, delete KEY");
    prefs->allow_extras();
    prefs->prefix_command();

    CLI::App* check = cli.add_subcommand(
        "check", "Load every scene, template, animator controller, table and mission layout of the content "
                 "folder (--content) without playing, print one line per problem; exit code 1 if any");
    // `hardcover check --content DIR` reads as naturally as `hardcover --content DIR check`.
    check->fallthrough();

    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        if (e.get_exit_code() == 0) {  // --help, --version
            r.exitCode = cli.exit(e);
            return r;
        }
        // One line, like every other usage error.
        std::cerr << "hardcover: " << Printable(e.what(), 200) << " (see --help)\n";
        r.exitCode = 2;
        return r;
    }
    // Each refused number is one line and exit code 2, before anything runs.
    const auto refuse = [&r](const std::string& option, const std::string& what, const std::string& text) {
        std::cerr << "hardcover: " << option << " must be " << what << ", not '" << Printable(text) << "'\n";
        r.exitCode = 2;
        return r;
    };
    if (framesOption->count() > 0 &&
        !(o.frames = WholeNumber<int64_t>(frames, 1, std::numeric_limits<int64_t>::max())))
        return refuse("--frames", "a whole number from 1 to 9223372036854775807", frames);
    if (dtOption->count() > 0 && !(o.dt = FiniteNumber(dt, 0.0001, 1.0)))
        return refuse("--dt", "a number of seconds from 0.0001 to 1", dt);
    if (seedOption->count() > 0 &&
        !(o.seed = WholeNumber<uint64_t>(seed, 0, std::numeric_limits<uint64_t>::max())))
        return refuse("--seed", "a whole number from 0 to 18446744073709551615", seed);
    if (frameStatsOption->count() > 0 &&
        !(o.frameStats = WholeNumber<int64_t>(frameStats, 1, 1000000)))
        return refuse("--frame-stats", "a whole number of frames from 1 to 1000000", frameStats);
    if (clockSpeedOption->count() > 0 && !(o.clockSpeed = FiniteNumber(clockSpeed, 0.0, kMaxClockSpeed)))
        return refuse("--clock-speed", "a number from 0 to 10000000", clockSpeed);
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
    if (clockOption->count() > 0) {
        const std::optional<DateTimeText::TimePoint> start = DateTimeText::Parse(clock);
        if (!start) {
            std::cerr << "hardcover: --clock \"" << Printable(clock)
                      << "\" is not a local date and time of the form \"YYYY-MM-DD HH:MM:SS\"\n";
            r.exitCode = 2;
            return r;
        }
        o.clockStart = *start;
    } else if (o.deterministic) {
        // The dates a run stores (the lives timer, the daily bonus) are in its event log too:
        // a run that must repeat byte for byte starts the device clock at one fixed moment.
        o.clockStart = DateTimeText::Parse(kDeterministicClock);
    }
    for (const std::string& v : presses) {
        ScheduledPress p;
        ParsePress(v, p);  // already checked
        o.presses.push_back(std::move(p));
    }
    o.checkCommand = check->parsed();
    if (prefs->parsed()) {
        o.prefsCommand = true;
        o.prefsArgs = prefs->remaining();
    }
    return r;
}

}  // namespace app
