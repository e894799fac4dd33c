// Building scenes from their JSON files into dormant scenes: nothing in them runs
// until the world is handed the scene. A malformed scene is refused whole.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/runtime/Scene.h"
#include "engine/scene/LoadResult.h"

namespace engine {

struct LoadedScene {
    std::unique_ptr<Scene> scene;  // null unless result.ok()
    LoadResult result;
};

class SceneLoader {
public:
    // Reads and builds a scene of the build list (by name or build index), with
    // every template it uses. On any problem nothing is returned and the library
    // is left as it was; the problems name the file and JSON path.
    static LoadedScene Load(std::string_view name);
    static LoadedScene Load(int buildIndex);
    // Everything Load checks, without keeping anything (content validation).
    static LoadResult Validate(std::string_view name);
    // Builds a scene from JSON text (tools, tests, the developer console).
    // `file` names the text in messages. Templates come from the content folder.
    static LoadedScene LoadFromText(std::string_view text, std::string sceneName, int buildIndex = -1,
                                    std::string file = "(text)");
};

}  // namespace engine
