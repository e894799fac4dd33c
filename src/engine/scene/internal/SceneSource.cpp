// Scene requests and reading ahead.
// Template names are gathered generously (any "@Name" string); one read in vain costs little.
#include "engine/scene/internal/SceneSource.h"

#include <optional>

#include "engine/scene/ContentDir.h"

namespace engine::scene_detail {

namespace {

struct Cache {
    uint32_t generation = 0;
    std::optional<BuildList> list;
};

Cache& TheCache() {
    static Cache c;
    return c;
}

void CollectTemplateNames(const Json& j, std::set<std::string>& out) {
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (it.key() == "template" && it->is_string()) out.insert(it->get<std::string>());
            CollectTemplateNames(*it, out);
        }
    } else if (j.is_array()) {
        for (const Json& e : j) CollectTemplateNames(e, out);
    } else if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        if (s.size() > 1 && s[0] == '@') out.insert(s.substr(1, s.find('/') == std::string::npos ? std::string::npos
                                                                                               : s.find('/') - 1));
    }
}

}  // namespace

const BuildList* CurrentBuildList(LoadResult& errors) {
    Cache& c = TheCache();
    if (c.generation != ContentDirGeneration() || !c.list) {
        BuildList list;
        LoadResult r = BuildList::Read(ContentDir(), list);
        if (!r.ok()) {
            errors.Append(r);
            c.list.reset();
            return nullptr;
        }
        c.list = std::move(list);
        c.generation = ContentDirGeneration();
    }
    return &*c.list;
}

void ForgetBuildList() { TheCache().list.reset(); }

bool ResolveRequest(int buildIndex, SceneRequest& out, LoadResult& errors) {
    const BuildList* list = CurrentBuildList(errors);
    if (!list) return false;
    if (!list->HasIndex(buildIndex)) {
        errors.Add(list->DisplayFile(), "", "no scene with build index " + std::to_string(buildIndex) +
                                                " (the build list has " + std::to_string(list->size()) + ")");
        return false;
    }
    out.name = list->NameAt(buildIndex);
    out.buildIndex = buildIndex;
    out.contentDir = list->contentDir();
    out.file = list->SceneFile(buildIndex);
    out.display = DisplayPath(out.file);
    return true;
}

bool ResolveRequest(std::string_view name, SceneRequest& out, LoadResult& errors) {
    const BuildList* list = CurrentBuildList(errors);
    if (!list) return false;
    std::string why;
    const int index = list->Lookup(name, why);
    if (index < 0) {
        errors.Add("", "", why);
        return false;
    }
    return ResolveRequest(index, out, errors);
}

SceneFiles ReadSceneFiles(const SceneRequest& request, std::set<std::string> alreadyLoaded) {
    SceneFiles files;
    files.scene.ok = ReadJsonFile(request.file, request.display, files.scene.doc, files.scene.errors);
    if (!files.scene.ok) return files;
    std::set<std::string> wanted;
    CollectTemplateNames(files.scene.doc, wanted);
    while (!wanted.empty()) {
        std::string name = *wanted.begin();
        wanted.erase(wanted.begin());
        if (alreadyLoaded.contains(name) || files.templates.contains(name)) continue;
        if (!BuildList::IsPlainName(name)) continue;  // the builder reports it where it is used
        const std::filesystem::path file = TemplateFile(request.contentDir, name);
        ParsedFile parsed;
        parsed.ok = ReadJsonFile(file, DisplayPath(file), parsed.doc, parsed.errors);
        if (parsed.ok) CollectTemplateNames(parsed.doc, wanted);
        files.templates.emplace(std::move(name), std::move(parsed));
    }
    return files;
}

}  // namespace engine::scene_detail
