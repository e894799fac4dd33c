// A preference store that lives only in memory: the default before the game
// installs its real store, and the reference the SQLite store is tested against.
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "engine/prefs/Prefs.h"

namespace engine {

class MemoryPrefStore final : public PrefStore {
public:
    bool HasKey(std::string_view key) override;
    int GetInt(std::string_view key, int defaultValue = 0) override;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") override;
    std::optional<PrefValue> Get(std::string_view key) override;

    bool SetInt(std::string_view key, int value) override;
    bool SetString(std::string_view key, std::string_view value) override;
    bool DeleteKey(std::string_view key) override;
    bool DeleteAll() override;
    // Keeps a copy of every value and puts it back when the steps give up.
    bool Transact(const std::function<bool()>& steps) override;

    std::vector<std::pair<std::string, PrefValue>> All() override;

private:
    using Values = std::map<std::string, PrefValue, std::less<>>;
    // Held across a transaction, so another thread's write never lands inside it.
    std::recursive_mutex mutex_;
    // std::less<> lets lookups take a string_view without building a string;
    // std::string's ordering is byte-wise, the same as SQLite's BINARY collation.
    Values values_;
    int depth_ = 0;            // transactions open, the outer one included
    bool innerFailed_ = false;  // a transaction inside the outer one gave up
};

}  // namespace engine
