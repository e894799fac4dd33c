// A preference store that lives only in memory: the default before the game
// installs its real store, and the reference the SQLite store is tested against.
#include "engine/prefs/MemoryPrefStore.h"

namespace engine {

// Keeps preferences in one sorted map whose values carry their own kind, integer or string. The
// typed getters fall back to the caller's default on a missing key or the other kind, while Get
// returns whatever is held. Writes change the map directly and report success, and All copies it
// out in key order.
bool MemoryPrefStore::HasKey(std::string_view key) {
    return values_.find(key) != values_.end();
}

int MemoryPrefStore::GetInt(std::string_view key, int defaultValue) {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    // get_if gives null when the key holds a string, so no conversion is tried, even for "12".
    const int* value = std::get_if<int>(&it->second);
    return value ? *value : defaultValue;
}

std::string MemoryPrefStore::GetString(std::string_view key, std::string_view defaultValue) {
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(defaultValue);
    const std::string* value = std::get_if<std::string>(&it->second);
    return value ? *value : std::string(defaultValue);
}

std::optional<PrefValue> MemoryPrefStore::Get(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

bool MemoryPrefStore::SetInt(std::string_view key, int value) {
    // Replaces an existing value of either kind, so a string key can become an integer one.
    values_.insert_or_assign(std::string(key), PrefValue(value));
    return true;
}

bool MemoryPrefStore::SetString(std::string_view key, std::string_view value) {
    values_.insert_or_assign(std::string(key), PrefValue(std::string(value)));
    return true;
}

bool MemoryPrefStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    // A missing key is left alone and still counts as success.
    if (it != values_.end()) values_.erase(it);
    return true;
}

bool MemoryPrefStore::DeleteAll() {
    values_.clear();
    return true;
}

std::vector<std::pair<std::string, PrefValue>> MemoryPrefStore::All() {
    return {values_.begin(), values_.end()};
}

std::unique_ptr<PrefStore> MakeMemoryPrefStore() {
    return std::make_unique<MemoryPrefStore>();
}

}  // namespace engine
