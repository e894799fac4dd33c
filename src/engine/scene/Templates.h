// The template library: objects held as patterns (enemies, bullets, effects, rigs),
// read from content/templates/<Name>.json on first use and copied with engine::Instantiate.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/GameObject.h"
#include "engine/runtime/Scene.h"
#include "engine/scene/LoadResult.h"

namespace engine {

namespace scene_detail {
class LoadSession;
}

// Templates live in a dormant scene of their own: they never wake, update or
// answer finds; only their copies do.
//   engine::Instantiate(*Templates::Get("Bullet"), muzzle.position(), muzzle.rotation());
class Templates {
public:
    // The named template, read now if it has not been yet. Null when there is no
    // such template or its file is malformed (logged once, with every problem).
    static const GameObject* Get(std::string_view name);
    // Reads the template (if not already loaded) and reports what is wrong with it.
    static LoadResult Load(std::string_view name);
    // The template if it is already in the library; never reads a file.
    static const GameObject* FindLoaded(std::string_view name);
    static bool IsLoaded(std::string_view name) { return FindLoaded(name) != nullptr; }
    static std::vector<std::string> LoadedNames();
    // The dormant scene that holds the templates.
    static Scene& Library();
    // Forgets every template (tests; a change of content folder does this by itself).
    // Copies already made are unaffected; references to templates read as empty.
    static void Clear();
    // Rises with every Clear, so a load in progress can tell its templates went away.
    static uint32_t generation();

private:
    friend class scene_detail::LoadSession;
    // Takes a template root built by a successful load into the library.
    static void Adopt(const std::string& name, GameObject& root);
};

}  // namespace engine
