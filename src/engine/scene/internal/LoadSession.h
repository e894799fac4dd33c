// One load from start to finish: the problems found so far and the templates it
// had to read, kept apart from the library until the whole load has succeeded.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/Scene.h"
#include "engine/scene/LoadResult.h"
#include "engine/scene/internal/JsonFile.h"

namespace engine::scene_detail {

// A file read and parsed ahead of time (possibly on a worker thread).
struct ParsedFile {
    bool ok = false;
    Json doc;
    LoadResult errors;
};

// Templates inside templates inside templates...: deeper than this is refused.
inline constexpr size_t kMaxTemplateNesting = 32;
// Objects one load may make, its templates' own trees included. Templates that each place a
// few of the next multiply: twenty levels of two make a million objects and minutes of work,
// so a load is refused as soon as it would pass this. The largest shipped scenes (the menu
// and the slum street) make about 2,000, a fiftieth of it.
inline constexpr size_t kMaxLoadObjects = 100000;

class LoadSession {
public:
    // `commit`: whether templates read by this load join the library when it succeeds.
    LoadSession(std::filesystem::path contentDir, bool commit);
    ~LoadSession();
    LoadSession(const LoadSession&) = delete;
    LoadSession& operator=(const LoadSession&) = delete;

    LoadResult& result() { return result_; }
    const std::filesystem::path& contentDir() const { return contentDir_; }

    // The root of the named template: from the library, from this load, or read
    // now. Null when it cannot be had, with `why` for the caller's message (the
    // template file's own problems are already in result()). A template that is
    // still being built can be referred to (`forReference`) but not placed
    // inside itself.
    GameObject* RequireTemplate(const std::string& name, bool forReference, std::string& why);
    // Files read ahead of time; used instead of reading them again.
    void AddPrefetched(std::string name, ParsedFile file);
    // Called by a template's builder once its root exists, so references to it resolve.
    void RegisterRoot(const std::string& name, GameObject* root);
    // Moves this load's templates into the library (only when `commit` and no problems).
    void Commit();

    // Counts `objects` more objects against kMaxLoadObjects. False, with the one error of the
    // load added (naming `display` and `where`), when they would pass it; from then on the
    // load only winds down and adds no other problem.
    bool Reserve(size_t objects, const std::string& display, const std::string& where,
                 const std::string& what);
    bool overBudget() const { return overBudget_; }
    size_t objectsMade() const { return objectsMade_; }

private:
    std::filesystem::path contentDir_;
    bool commit_;
    LoadResult result_;
    std::unique_ptr<Scene> staging_;
    std::map<std::string, GameObject*, std::less<>> newRoots_;
    std::vector<std::string> building_;  // templates being built, outermost first
    std::map<std::string, std::string, std::less<>> failed_;
    std::map<std::string, ParsedFile, std::less<>> prefetched_;
    size_t objectsMade_ = 0;
    bool overBudget_ = false;
};

}  // namespace engine::scene_detail
