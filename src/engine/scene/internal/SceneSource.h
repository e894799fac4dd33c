// Turning a scene request (name or build index) into a file, and reading that file
// with the templates it names, in a form a worker thread can do on its own.
#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "engine/scene/BuildList.h"
#include "engine/scene/LoadResult.h"
#include "engine/scene/internal/LoadSession.h"

namespace engine::scene_detail {

struct SceneRequest {
    std::string name;
    int buildIndex = -1;
    std::filesystem::path contentDir;
    std::filesystem::path file;
    std::string display;
};

// The build list of the current content folder, read once per folder. Null
// (with the reasons in `errors`) when build.json is missing or malformed.
const BuildList* CurrentBuildList(LoadResult& errors);
// Forgets the cached build list (tests that rewrite it).
void ForgetBuildList();

bool ResolveRequest(std::string_view name, SceneRequest& out, LoadResult& errors);
bool ResolveRequest(int buildIndex, SceneRequest& out, LoadResult& errors);

// A scene file read and parsed, with every template file it (and they) name
// that is not in `alreadyLoaded`. Touches nothing but the files: safe on a worker.
struct SceneFiles {
    ParsedFile scene;
    std::map<std::string, ParsedFile> templates;
};
SceneFiles ReadSceneFiles(const SceneRequest& request, std::set<std::string> alreadyLoaded);

}  // namespace engine::scene_detail
