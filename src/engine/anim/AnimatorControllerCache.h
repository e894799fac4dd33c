// Controller files by path, each read once and shared by every animator that names it.
// Paths are relative to the content folder; an absolute path or one with ".." is refused.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/anim/AnimatorController.h"

namespace engine {

class AnimatorControllerCache {
public:
    // The controller of that file, or null when it is missing or malformed. The
    // errors are logged the first time; a refused file is not read again until Clear().
    static std::shared_ptr<const AnimatorController> Load(const std::string& path);
    // Same, handing the errors of a refused file back (also on later calls).
    static std::shared_ptr<const AnimatorController> Load(const std::string& path,
                                                          std::vector<std::string>& errors);
    // Forgets every file (tests, reloading content while developing).
    static void Clear();
    static size_t Size();

    // Overrides the folder relative paths are read from (tests). Unset: the game's content
    // folder (engine/scene ContentDir); the cache empties itself when that one changes.
    static void SetContentRoot(std::string dir);

private:
    struct Entry {
        std::shared_ptr<const AnimatorController> controller;
        std::vector<std::string> errors;
    };
    static std::unordered_map<std::string, Entry>& Entries();
    static std::string& ContentRoot();
};

}  // namespace engine
