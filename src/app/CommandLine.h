// The command line of `hardcover`: every option lives here, parsed in one place.
// Options are plain data; App decides what to do with them.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

// Where the device clock of a `--deterministic` run without `--clock` starts (local time).
inline constexpr const char* kDeterministicClock = "2030-01-01 12:00:00";

// `--press NAME@SECONDS`: press the named button of the current screen at that game time.
struct ScheduledPress {
    std::string button;
    double seconds = 0.0;  // [Units: game seconds since start] [Limit: >= 0]
};

struct Options {
    bool headless = false;
    std::optional<int64_t> frames;  // stop after this many frames
    std::optional<double> dt;       // fixed frame time in seconds
    std::optional<uint64_t> seed;
    std::string logLevel = "info";
    std::string dataDir;     // folder of the progress store (default: the user's data folder)
    std::string contentDir;  // folder of the game's content (default: the repository's or installed content)
    std::string eventsFile;  // one JSON object per line for each notable event
    std::string scene;       // start in this scene of the build list
    // `--mission N`: start mission N as the mission selection page would, through the loading scene.
    std::optional<int> mission;  // [Limit: 1..the catalogue's mission count]
    bool quitAfterOutcome = false;  // end the run once the completion or failure page is up
    // `--autoplay`: a bot plays through touches and button presses (the test of a mission
    // headless, the demo in a window). With `--mission` it starts in that mission; without,
    // it starts from the start-up scene and goes through the menus.
    bool autoplay = false;
    int missions = 1;  // `--missions N`: missions the bot plays before ending the run [Limit: >= 1]
    // `--clock` / `--clock-speed`: the device clock the lives timer and the daily bonus read,
    // started at this local date-time and running `clockSpeed` seconds per second of game time.
    std::optional<std::chrono::system_clock::time_point> clockStart;
    std::optional<double> clockSpeed;  // [Limit: >= 0]
    std::vector<ScheduledPress> presses;  // in the order given
    // The window and what is drawn in it.
    int width = 1280;   // [Units: screen points]
    int height = 720;
    bool fullscreen = false;
    std::string screenshot;  // write the last frame as a PNG here and exit
    bool overlay = false;    // start with the developer overlay shown (F1 toggles it)
    // `--no-draw` (headless only): gather no frames for the null renderer. The game runs the
    // same; only the drawing bridge is left out, which is most of a headless frame's cost.
    bool noDraw = false;
    // `--deterministic`: the event log leaves out its wall-time fields and, without --clock,
    // the device clock starts at kDeterministicClock, so two runs with the same seed write
    // byte-identical event files.
    bool deterministic = false;
    // `--quality low|medium|high`: the graphics preset, stored as the settings page stores it.
    std::string quality;
    // `--frame-stats N`: at the end, the median frame time and rate of the last N frames (the
    // window benchmark reads it).
    std::optional<int64_t> frameStats;

    // `hardcover check`: the content check (see ContentCheck.h); plays nothing.
    bool checkCommand = false;

    // `hardcover prefs ...`
    bool prefsCommand = false;
    std::vector<std::string> prefsArgs;
};

struct ParseResult {
    Options options;
    // Set when the process should exit right away (help, version, a usage error).
    std::optional<int> exitCode;
};

ParseResult ParseCommandLine(int argc, char** argv);

}  // namespace app
