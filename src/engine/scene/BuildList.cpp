// Reading the build list and turning scene names into files.
// Names are checked before they ever touch the file system, so data cannot point outside content/.
#include "engine/scene/BuildList.h"

#include "engine/scene/ContentDir.h"
#include "engine/scene/internal/JsonFile.h"

namespace engine {

using scene_detail::Json;

// Checks run in order and stop at the first failure, so `why` receives a single reason and is left
// untouched when the name passes. Read applies this to each listed name; Lookup uses it only to
// word a refusal.
bool BuildList::IsPlainName(std::string_view name, std::string* why) {
    auto fail = [why](const char* reason) {
        if (why) *why = reason;
        return false;
    };
    if (name.empty()) return fail("the name is empty");
    if (name.size() > 200) return fail("the name is too long");
    // Rules out ".." as well: with the separators refused in the loop below, a name cannot climb
    // to a parent folder.
    if (name.front() == '.') return fail("a name cannot start with '.'");
    for (char c : name) {
        // Plain char may be signed, and a UTF-8 byte such as 0xC3 would then be negative and fall
        // under 0x20. As unsigned it is 195, so non-ASCII names pass.
        const auto u = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || c == ':') return fail("a name cannot contain '/', '\\' or ':'");
        if (u < 0x20 || u == 0x7f) return fail("a name cannot contain control characters");
    }
    return true;
}

LoadResult BuildList::Read(const std::filesystem::path& contentDir, BuildList& out) {
    // Cleared before anything can fail, so each early return leaves the caller an empty list, not
    // the previous one.
    out = BuildList{};
    LoadResult result;
    const std::filesystem::path file = contentDir / "build.json";
    const std::string display = DisplayPath(file);
    Json doc;
    if (!scene_detail::ReadJsonFile(file, display, doc, result)) return result;
    if (!doc.is_object()) {
        result.Add(display, "", std::string("expected an object with a \"scenes\" list, got ") +
                                    scene_detail::KindName(doc));
        return result;
    }
    // Unknown keys do not stop the reading, so one run can report several problems, but a single
    // one is enough to refuse the list at the end.
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (it.key() != "scenes" && it.key() != "comment")
            result.Add(display, scene_detail::PointerAppend("", it.key()), "unknown key '" + it.key() + "'");
    }
    auto scenes = doc.find("scenes");
    if (scenes == doc.end()) {
        result.Add(display, "", "missing the \"scenes\" list");
        return result;
    }
    if (!scenes->is_array()) {
        result.Add(display, "/scenes", std::string("expected a list of scene names, got ") +
                                           scene_detail::KindName(*scenes));
        return result;
    }
    BuildList list;
    list.contentDir_ = contentDir;
    for (size_t i = 0; i < scenes->size(); ++i) {
        const Json& e = (*scenes)[i];
        const std::string where = scene_detail::PointerAppend("/scenes", i);
        if (!e.is_string()) {
            result.Add(display, where, std::string("expected a scene name, got ") + scene_detail::KindName(e));
            continue;
        }
        std::string name = e.get<std::string>();
        std::string why;
        if (!IsPlainName(name, &why)) {
            result.Add(display, where, "'" + name + "' is not a usable scene name: " + why);
            continue;
        }
        // IndexOf returns the first match, so a second entry of the same name would take up a
        // build index that no lookup by name could reach.
        if (list.IndexOf(name) >= 0) {
            result.Add(display, where, "scene '" + name + "' is listed twice");
            continue;
        }
        list.names_.push_back(std::move(name));
    }
    // Reported only when nothing else went wrong: a list whose sole entry was refused is empty
    // too, and already has its problem.
    if (list.names_.empty() && result.ok()) result.Add(display, "/scenes", "the build list is empty");
    if (result.ok()) out = std::move(list);
    return result;
}

int BuildList::IndexOf(std::string_view name) const {
    for (size_t i = 0; i < names_.size(); ++i)
        if (names_[i] == name) return static_cast<int>(i);
    return -1;
}

int BuildList::Lookup(std::string_view requested, std::string& why) const {
    // Read stores only names that passed IsPlainName, so a hit needs no further check. The rest of
    // the function just chooses the message.
    const int index = IndexOf(requested);
    if (index >= 0) return index;
    std::string reason;
    // Built by appending: GCC 12 warns falsely (-Wrestrict) on the long '+' chain in release builds.
    why.clear();
    if (!IsPlainName(requested, &reason)) {
        why.append("'").append(requested).append("' is not a scene name (").append(reason);
        why.append("); scenes are named by their entry in the build list, never by a path");
    } else {
        why.append("no scene '").append(requested).append("' in the build list (").append(DisplayFile()).append(")");
    }
    return -1;
}

std::filesystem::path BuildList::SceneFile(int index) const {
    // The extension is appended as text, not swapped in, so a name with a dot keeps it: "Level.1"
    // gives "Level.1.json".
    return contentDir_ / "scenes" / (NameAt(index) + ".json");
}

std::string BuildList::DisplayFile() const { return DisplayPath(contentDir_ / "build.json"); }

}  // namespace engine
