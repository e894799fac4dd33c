// The build list: every scene the game can load, in build-index order, read from
// <content>/build.json. A scene name maps to a file only through this list.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/LoadResult.h"

namespace engine {

class BuildList {
public:
    // Reads <contentDir>/build.json into `out`. On error `out` is left empty.
    static LoadResult Read(const std::filesystem::path& contentDir, BuildList& out);

    int size() const { return static_cast<int>(names_.size()); }
    const std::vector<std::string>& names() const { return names_; }
    // -1 when the name is not in the list (names match exactly, case included).
    int IndexOf(std::string_view name) const;
    bool HasIndex(int index) const { return index >= 0 && index < size(); }
    // [Limit: HasIndex(index)]
    const std::string& NameAt(int index) const { return names_[static_cast<size_t>(index)]; }
    // The build index of a requested scene name, or -1 with `why` saying what is
    // wrong with the request. Paths ("../x", "scenes/Foo") are never names.
    int Lookup(std::string_view requested, std::string& why) const;
    // <content>/scenes/<name>.json. [Limit: HasIndex(index)]
    std::filesystem::path SceneFile(int index) const;
    const std::filesystem::path& contentDir() const { return contentDir_; }
    // The file of the list itself, as shown in messages.
    std::string DisplayFile() const;

    // A scene or template name that can only ever name a file inside its folder:
    // not empty, no '/', '\\', ':' or control characters, not starting with '.'.
    static bool IsPlainName(std::string_view name, std::string* why = nullptr);

private:
    std::filesystem::path contentDir_;
    std::vector<std::string> names_;
};

}  // namespace engine
