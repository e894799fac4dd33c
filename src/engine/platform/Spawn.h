// Starting a desktop helper program (xdg-open, notify-send) without a shell.
// Internal to the platform module.
#pragma once

#include <string>
#include <vector>

namespace engine::detail {

// Starts `argv[0]` (looked up in PATH) with exactly these arguments, stdin
// from /dev/null, and returns at once; the child is reaped in the background.
// False (with the reason in `error`) when it could not be started.
bool SpawnDetached(const std::vector<std::string>& argv, std::string* error);

}  // namespace engine::detail
