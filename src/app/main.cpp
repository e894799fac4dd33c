// Entry point of `hardcover`.
// Parses the command line and hands over to the host loop.
#include "app/App.h"
#include "app/CommandLine.h"

int main(int argc, char** argv) {
    app::ParseResult parsed = app::ParseCommandLine(argc, argv);
    if (parsed.exitCode) return *parsed.exitCode;
    return app::Run(parsed.options);
}
