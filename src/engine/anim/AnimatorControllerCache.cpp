// Reading controller files once per path; a broken file is reported once, not once per animator.
// Relative paths resolve against the content folder so scenes can name "animators/x.json".
#include "engine/anim/AnimatorControllerCache.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/runtime/Log.h"
#include "engine/scene/ContentDir.h"

namespace engine {

// Load keys a map by the path exactly as the caller wrote it, so a hit costs neither path
// resolution nor disk access. A miss resolves the path, reads the whole file, has it parsed, and
// stores the outcome whether it succeeded or not. The map and the root override are function-local
// statics, built on first use and shared by every caller.
std::unordered_map<std::string, AnimatorControllerCache::Entry>&
AnimatorControllerCache::Entries() {
    static std::unordered_map<std::string, Entry> entries;
    return entries;
}

std::string& AnimatorControllerCache::ContentRoot() {
    static std::string root;
    return root;
}

// Entries already cached stay as they were, so a path loaded under the earlier root is read from
// the new one only after Clear().
void AnimatorControllerCache::SetContentRoot(std::string dir) {
    ContentRoot() = std::move(dir);
}

// With the root set to "t", "animators/x.json" becomes "t/animators/x.json". An empty path comes
// back empty, since joining it would name the folder itself.
std::string AnimatorControllerCache::Resolve(const std::string& path) {
    namespace fs = std::filesystem;
    if (path.empty() || fs::path(path).is_absolute()) return path;
    if (!ContentRoot().empty()) return (fs::path(ContentRoot()) / path).string();
    return (ContentDir() / path).string();
}

std::shared_ptr<const AnimatorController> AnimatorControllerCache::Load(const std::string& path) {
    std::vector<std::string> errors;
    return Load(path, errors);
}

std::shared_ptr<const AnimatorController> AnimatorControllerCache::Load(
    const std::string& path, std::vector<std::string>& errors) {
    auto& entries = Entries();
    // Another content folder (--content, a test's own) has other files under the same names.
    static uint32_t generation = ContentDirGeneration();
    if (generation != ContentDirGeneration()) {
        generation = ContentDirGeneration();
        entries.clear();
    }
    // The caller's vector is replaced, not appended to: a hit on a good file leaves it empty.
    if (auto it = entries.find(path); it != entries.end()) {
        errors = it->second.errors;
        return it->second.controller;
    }
    Entry entry;
    const std::string file = Resolve(path);
    std::ifstream in(file, std::ios::binary);
    if (path.empty()) {
        entry.errors.push_back("animator controller: no file named");
    } else if (!in) {
        entry.errors.push_back(path + ": cannot open animator controller (" + file + ")");
    } else {
        std::ostringstream text;
        text << in.rdbuf();
        entry.controller = AnimatorController::FromText(text.str(), path, entry.errors);
    }
    for (const std::string& e : entry.errors) LogError("{}", e);
    errors = entry.errors;
    // Copied out first, because moving the entry into the map empties its pointer.
    auto controller = entry.controller;
    entries.emplace(path, std::move(entry));
    return controller;
}

void AnimatorControllerCache::Clear() {
    Entries().clear();
}

size_t AnimatorControllerCache::Size() {
    return Entries().size();
}

}  // namespace engine
