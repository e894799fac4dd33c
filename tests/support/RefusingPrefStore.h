// A preference store that refuses writes to the keys it is told to, like a disk that fills
// up between two writes. A refused write inside a transaction undoes the transaction, as a
// failed commit does in the real store.
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/prefs/Prefs.h"

namespace testsupport {

class RefusingPrefStore final : public engine::PrefStore {
public:
    using Keys = std::set<std::string, std::less<>>;
    explicit RefusingPrefStore(Keys refused = {}) : inner_(engine::MakeMemoryPrefStore()), refused_(std::move(refused)) {}

    // The keys refused from now on (empty: the disk has room again).
    void Refuse(Keys keys) { refused_ = std::move(keys); }

    bool HasKey(std::string_view key) override { return inner_->HasKey(key); }
    int GetInt(std::string_view key, int d) override { return inner_->GetInt(key, d); }
    std::string GetString(std::string_view key, std::string_view d) override { return inner_->GetString(key, d); }
    std::optional<engine::PrefValue> Get(std::string_view key) override { return inner_->Get(key); }
    bool SetInt(std::string_view key, int v) override { return Allowed(key) && inner_->SetInt(key, v); }
    bool SetString(std::string_view key, std::string_view v) override {
        return Allowed(key) && inner_->SetString(key, v);
    }
    bool DeleteKey(std::string_view key) override { return Allowed(key) && inner_->DeleteKey(key); }
    bool DeleteAll() override { return inner_->DeleteAll(); }
    bool Transact(const std::function<bool()>& steps) override {
        return inner_->Transact([&] {
            const bool outer = !inTransaction_;
            if (outer) refusedInside_ = false;
            inTransaction_ = true;
            const bool ok = steps();
            if (outer) inTransaction_ = false;
            return ok && !refusedInside_;
        });
    }
    std::vector<std::pair<std::string, engine::PrefValue>> All() override { return inner_->All(); }

private:
    bool Allowed(std::string_view key) {
        if (!refused_.contains(key)) return true;
        refusedInside_ = true;
        return false;
    }
    std::unique_ptr<engine::PrefStore> inner_;
    Keys refused_;
    bool inTransaction_ = false;
    bool refusedInside_ = false;
};

}  // namespace testsupport
