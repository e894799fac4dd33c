// `hardcover check`: reads the whole content folder the way the game does and reports, without
// playing anything, what would break in play: files that do not load, missing templates,
// designer tables that are refused, layouts whose waves can never clear, route and cover points
// the navigation surface cannot reach, star records no play can earn.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "engine/scene/LoadResult.h"

namespace app {

struct ContentCheckReport {
    // One per problem: file, JSON path, what is wrong.
    std::vector<engine::LoadError> problems;
    // What was looked at, for the summary line.
    int scenes = 0;
    int templates = 0;
    int controllers = 0;
    int tables = 0;
    int missions = 0;  // missions whose row names a layout
    int paths = 0;     // walks tried on a navigation surface

    bool ok() const { return problems.empty(); }
    // "12 scenes, 43 templates, ...: no problems" (or the number of problems).
    std::string Summary() const;
};

// Checks the current content folder (engine::ContentDir()). Never throws on bad content: every
// file that cannot be read or understood is a problem in the report. Leaves the template
// library and the caches empty for the folder, as a change of folder would.
ContentCheckReport CheckContent();

// The command: one line per problem on `out`, then the summary; exit code 1 when there is any
// problem, else 0.
int RunContentCheck(std::ostream& out);

}  // namespace app
