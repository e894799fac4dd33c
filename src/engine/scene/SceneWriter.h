// Writing objects back out in the scene-file format: tools that generate content,
// the developer console's "save", and tests that check a file reads back unchanged.
#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>

#include "engine/runtime/GameObject.h"
#include "engine/runtime/Scene.h"
#include "engine/scene/LoadResult.h"

namespace engine {

class SceneWriter {
public:
    // The scene as a scene file: {"format": 1, "objects": [...]}. Every object is
    // written out in full (template instances are expanded); only fields that
    // differ from the component's defaults are written. References become
    // "/A/B" paths inside the scene or "@Template/..." paths into the library;
    // a reference that neither can express (another scene, two siblings of one
    // name) is reported in `problems`: the file would not read back.
    static nlohmann::json ToJson(const Scene& scene, LoadResult* problems = nullptr);
    // One object tree as a template file: {"format": 1, "object": {...}}.
    static nlohmann::json TemplateToJson(const GameObject& root, LoadResult* problems = nullptr);
    // ToJson, written with two-space indentation.
    static LoadResult WriteFile(const Scene& scene, const std::filesystem::path& file);
};

}  // namespace engine
