// The game's host: sets up logging, the store and the engine services, then runs frames.
// Headless runs use a fixed frame time so that they repeat exactly.
#pragma once

#include "app/CommandLine.h"

namespace app {

int Run(const Options& options);

}  // namespace app
