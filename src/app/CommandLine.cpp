// Command-line parsing with CLI11.
// Usage errors print one clear message and exit with code 2; nothing is half-applied.
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <iostream>

namespace app {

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
    cli.add_option("--scene", o.scene, "Start in this scene of the build list");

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
    if (prefs->parsed()) {
        o.prefsCommand = true;
        o.prefsArgs = prefs->remaining();
    }
    return r;
}

}  // namespace app
