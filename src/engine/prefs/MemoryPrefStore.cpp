// A preference store that lives only in memory: the default before the game
// installs its real store, and the reference the SQLite store is tested against.
#include "engine/prefs/MemoryPrefStore.h"

namespace engine {

bool MemoryPrefStore::HasKey(std::string_view key) {
    std::lock_guard lock(mutex_);
    // Looks at the key alone, whatever type its value has, so this can be true while GetInt still
    // returns its default.
    return values_.find(key) != values_.end();
}

int MemoryPrefStore::GetInt(std::string_view key, int defaultValue) {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    // Values are not converted: a key holding the string "5" gives the default, not 5.
    const int* value = std::get_if<int>(&it->second);
    return value ? *value : defaultValue;
}

std::string MemoryPrefStore::GetString(std::string_view key, std::string_view defaultValue) {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(defaultValue);
    const std::string* value = std::get_if<std::string>(&it->second);
    return value ? *value : std::string(defaultValue);
}

std::optional<PrefValue> MemoryPrefStore::Get(std::string_view key) {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

bool MemoryPrefStore::SetInt(std::string_view key, int value) {
    std::lock_guard lock(mutex_);
    // Replaces the old value together with its type; GetString on this key returns its default
    // afterwards.
    values_.insert_or_assign(std::string(key), PrefValue(value));
    return true;
}

bool MemoryPrefStore::SetString(std::string_view key, std::string_view value) {
    std::lock_guard lock(mutex_);
    values_.insert_or_assign(std::string(key), PrefValue(std::string(value)));
    return true;
}

bool MemoryPrefStore::DeleteKey(std::string_view key) {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    // Deleting an absent key also counts as success.
    if (it != values_.end()) values_.erase(it);
    return true;
}

bool MemoryPrefStore::DeleteAll() {
    std::lock_guard lock(mutex_);
    values_.clear();
    return true;
}

// The lock is held while `steps` runs, and the steps call back into this store, so the mutex has
// to be recursive. Other threads wait until the whole transaction ends.
bool MemoryPrefStore::Transact(const std::function<bool()>& steps) {
    std::lock_guard lock(mutex_);
    // A nested call joins the outer transaction and takes no snapshot of its own. Its failure is
    // remembered: if the inner steps return false and the outer ones true, everything is still
    // rolled back and the outer call returns false.
    if (depth_ > 0) {
        ++depth_;
        const bool ok = steps();
        --depth_;
        if (!ok) innerFailed_ = true;
        return ok;
    }
    // Copies the whole store, so the cost of a transaction grows with the number of keys.
    Values before = values_;
    depth_ = 1;
    innerFailed_ = false;
    bool ok = false;
    try {
        ok = steps();
    } catch (...) {
        // An exception leaving nested steps skips their decrement, so the depth is set to zero
        // outright.
        depth_ = 0;
        values_ = std::move(before);
        throw;
    }
    depth_ = 0;
    if (ok && !innerFailed_) return true;
    values_ = std::move(before);
    return false;
}

std::vector<std::pair<std::string, PrefValue>> MemoryPrefStore::All() {
    std::lock_guard lock(mutex_);
    return {values_.begin(), values_.end()};
}

std::unique_ptr<PrefStore> MakeMemoryPrefStore() {
    return std::make_unique<MemoryPrefStore>();
}

}  // namespace engine
