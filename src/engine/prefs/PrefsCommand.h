// The `prefs` command line: lets a player or tester list, read, change and
// delete stored progress by hand (`hardcover prefs set TotalCoins_VoskGame 5000`).
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "engine/prefs/Prefs.h"

namespace engine {

// `args` are the words after "prefs": {"list"}, {"get", KEY},
// {"set", [--string,] KEY, VALUE}, {"delete", KEY}, {"help"}.
// Returns the exit code: 0 done, 1 key absent or the store failed, 2 wrong
// arguments (usage goes to `err`).
int RunPrefsCommand(const std::vector<std::string>& args, PrefStore& store, std::ostream& out,
                    std::ostream& err);

// A value as the command line shows it: integers bare, strings in double
// quotes with \" \\ and control characters escaped, so "5" and 5 differ.
std::string FormatPrefValue(const PrefValue& value);

}  // namespace engine
