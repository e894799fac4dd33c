// Reading controller files once per path; a broken file is reported once, not once per animator.
// Paths are relative to the content folder ("animators/x.json"), like every content path.
#include "engine/anim/AnimatorControllerCache.h"

#include <filesystem>
#include <optional>

#include "engine/runtime/Log.h"
#include "engine/scene/ContentDir.h"
#include "engine/scene/ContentFile.h"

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
    if (auto it = entries.find(path); it != entries.end()) {
        errors = it->second.errors;
        return it->second.controller;
    }
    Entry entry;
    // Through the content reader: a path outside the content folder, a FIFO or a link to a
    // device is refused with one message instead of hanging or filling memory.
    const std::filesystem::path root =
        ContentRoot().empty() ? ContentDir() : std::filesystem::path(ContentRoot());
    std::string why;
    if (path.empty()) {
        entry.errors.push_back("animator controller: no file named");
    } else if (std::optional<std::string> text = ReadContentFile(root, path, kMaxTableFileBytes, &why)) {
        entry.controller = AnimatorController::FromText(*text, path, entry.errors);
    } else {
        entry.errors.push_back("animator controller " + path + " cannot be read: " + why);
    }
    for (const std::string& e : entry.errors) LogError("{}", e);
    errors = entry.errors;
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
