// Reading the game's content files: the one way their bytes come in. Refuses paths that leave
// the content folder and anything that is not a regular file of a sane size.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Largest files read, by kind. Scenes and templates are the big ones (the menu scene is about
// 1 MB); a sound clip of a few minutes is a few MB; the designer tables are small.
inline constexpr std::uintmax_t kMaxSceneFileBytes = 64u * 1024u * 1024u;
inline constexpr std::uintmax_t kMaxClipFileBytes = 32u * 1024u * 1024u;
inline constexpr std::uintmax_t kMaxTableFileBytes = 4u * 1024u * 1024u;

// Why `relativePath` cannot name a content file, or empty when it can: it must be non-empty,
// relative, and stay inside the content folder (no ".." part, no root).
std::string ContentPathProblem(std::string_view relativePath);

// The bytes of `relativePath` under the content folder (ContentDir()), or under `root`.
// nullopt, with `error` set to one line naming the path and what is wrong, when the path
// leaves the folder (see ContentPathProblem) or does not name a regular file of at most
// `maxBytes` bytes. A FIFO, a device, a folder or a link to one is refused without reading
// from it, so nothing hangs and nothing fills memory.
std::optional<std::string> ReadContentFile(std::string_view relativePath, std::uintmax_t maxBytes,
                                           std::string* error);
std::optional<std::string> ReadContentFile(const std::filesystem::path& root,
                                           std::string_view relativePath, std::uintmax_t maxBytes,
                                           std::string* error);

// The same checks for a file the loader found itself inside the content folder (a scene of
// the build list, a template by its plain name). `error` gets what is wrong, without the name.
std::optional<std::string> ReadCheckedFile(const std::filesystem::path& file, std::uintmax_t maxBytes,
                                           std::string* error);

// Content JSON read strictly (a duplicate key or a nesting deeper than any real file is
// refused). On failure `error` says where ("line 3, column 7" or a JSON pointer) and what is
// wrong, and never echoes the file's own bytes, which may be anything.
bool ParseContentJson(std::string_view text, nlohmann::json& doc, std::string* error);

}  // namespace engine
