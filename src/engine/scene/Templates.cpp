// The template library's storage.
// Roots reach the library's scene by being parented to a holder object there
// for a moment: that is the runtime's way of moving a tree between scenes.
#include "engine/scene/Templates.h"

#include <map>
#include <memory>
#include <set>

#include "engine/runtime/Log.h"
#include "engine/scene/ContentDir.h"
#include "engine/scene/internal/LoadSession.h"

namespace engine {

namespace {

struct LibraryState {
    std::unique_ptr<Scene> scene;
    GameObject* holder = nullptr;
    std::map<std::string, Handle<GameObject>, std::less<>> roots;
    std::set<std::string, std::less<>> reportedBroken;  // logged once per content folder
    uint32_t contentGeneration = 0;
    uint32_t generation = 1;
};

LibraryState& Lib() {
    static LibraryState lib;
    if (lib.contentGeneration != ContentDirGeneration()) {
        // Templates belong to the folder they were read from.
        lib.roots.clear();
        lib.reportedBroken.clear();
        lib.scene.reset();
        lib.holder = nullptr;
        lib.contentGeneration = ContentDirGeneration();
        ++lib.generation;
    }
    if (!lib.scene) {
        lib.scene = std::make_unique<Scene>("Templates", -1);
        lib.holder = &lib.scene->CreateObject("(template library)");
    }
    return lib;
}

}  // namespace

const GameObject* Templates::FindLoaded(std::string_view name) {
    LibraryState& lib = Lib();
    auto it = lib.roots.find(name);
    return it == lib.roots.end() ? nullptr : it->second.Get();
}

LoadResult Templates::Load(std::string_view name) {
    if (FindLoaded(name)) return {};
    scene_detail::LoadSession session(ContentDir(), /*commit=*/true);
    std::string why;
    GameObject* root = session.RequireTemplate(std::string(name), /*forReference=*/false, why);
    if (!root && session.result().ok()) session.result().Add("", "", why);
    session.Commit();
    return session.result();
}

const GameObject* Templates::Get(std::string_view name) {
    if (const GameObject* g = FindLoaded(name)) return g;
    LibraryState& lib = Lib();
    if (lib.reportedBroken.contains(name)) return nullptr;
    LoadResult r = Load(name);
    if (!r.ok()) {
        LogError("template '{}' cannot be used: {}", name, r.message());
        for (size_t i = 1; i < r.errors().size(); ++i) LogWarning("  also: {}", r.errors()[i].ToString());
        Lib().reportedBroken.emplace(name);
        return nullptr;
    }
    return FindLoaded(name);
}

std::vector<std::string> Templates::LoadedNames() {
    std::vector<std::string> out;
    for (auto& [name, root] : Lib().roots)
        if (root) out.push_back(name);
    return out;
}

Scene& Templates::Library() { return *Lib().scene; }

void Templates::Clear() {
    LibraryState& lib = Lib();
    lib.roots.clear();
    lib.reportedBroken.clear();
    lib.scene.reset();
    lib.holder = nullptr;
    ++lib.generation;
    Lib();  // a fresh, empty library scene
}

uint32_t Templates::generation() { return Lib().generation; }

void Templates::Adopt(const std::string& name, GameObject& root) {
    LibraryState& lib = Lib();
    // Both scenes are dormant, so the move runs no lifecycle.
    root.transform().SetParent(&lib.holder->transform(), false);
    root.transform().SetParent(nullptr, false);
    // A template read twice (by two loads at once) keeps the older copy alive
    // for whoever already refers to it; the name now means the newer one.
    lib.roots[name] = &root;
}

}  // namespace engine
