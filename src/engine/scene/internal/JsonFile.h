// Reading and parsing content files strictly: syntax errors by line and column,
// duplicate keys refused (the second one would silently win otherwise).
#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/scene/LoadResult.h"

namespace engine::scene_detail {

using Json = nlohmann::json;

// Content files nested deeper than this are refused (real scenes nest a few dozen levels).
inline constexpr int kMaxJsonDepth = 256;
// Content files larger than this are refused rather than read into memory.
inline constexpr std::uintmax_t kMaxContentFileBytes = 64u * 1024u * 1024u;  // = kMaxSceneFileBytes

// Reads a whole file through the content reader's checks (ContentFile.h); on failure adds
// one error naming `display` and returns false.
bool ReadTextFile(const std::filesystem::path& file, const std::string& display, std::string& text,
                  LoadResult& out);
// Parses JSON text; on failure adds the problems (naming `display`) and returns false.
bool ParseJsonText(std::string_view text, const std::string& display, Json& doc, LoadResult& out);
bool ReadJsonFile(const std::filesystem::path& file, const std::string& display, Json& doc,
                  LoadResult& out);

// JSON pointer steps ("/objects" + "3" -> "/objects/3"), with '~' and '/' escaped.
std::string PointerAppend(const std::string& base, std::string_view key);
std::string PointerAppend(const std::string& base, size_t index);

// A JSON value's kind, for messages ("expected a list, got a string").
const char* KindName(const Json& j);

}  // namespace engine::scene_detail
