// Wraps the process-wide store so that every successful write, whoever makes
// it, is reported to the write observer (the game's event log listens there).
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/prefs/Prefs.h"

namespace engine {

using PrefWriteObserver = std::function<void(std::string_view, const std::optional<PrefValue>&)>;

class ObservedPrefStore final : public PrefStore {
public:
    // `observer` is owned by the caller and must outlive this store; it may be
    // empty. It is read on every write, so replacing it takes effect at once.
    ObservedPrefStore(std::unique_ptr<PrefStore> inner, const PrefWriteObserver& observer);

    bool HasKey(std::string_view key) override { return inner_->HasKey(key); }
    int GetInt(std::string_view key, int defaultValue = 0) override {
        return inner_->GetInt(key, defaultValue);
    }
    std::string GetString(std::string_view key, std::string_view defaultValue = "") override {
        return inner_->GetString(key, defaultValue);
    }
    std::optional<PrefValue> Get(std::string_view key) override { return inner_->Get(key); }

    bool SetInt(std::string_view key, int value) override;
    bool SetString(std::string_view key, std::string_view value) override;
    // Deleting a key that is not there writes nothing and reports nothing.
    bool DeleteKey(std::string_view key) override;
    // Reports each removed key on its own.
    bool DeleteAll() override;
    // The writes inside are reported once they have been committed, in the order made;
    // writes that were undone are never reported.
    bool Transact(const std::function<bool()>& steps) override;

    std::vector<std::pair<std::string, PrefValue>> All() override { return inner_->All(); }

private:
    struct Pending {
        std::string key;
        std::optional<PrefValue> value;
    };
    void Notify(std::string_view key, const std::optional<PrefValue>& value);

    std::unique_ptr<PrefStore> inner_;
    const PrefWriteObserver& observer_;
    // The thread inside a transaction holds back its reports; another thread's writes wait
    // for the store and are reported as they commit.
    std::mutex pendingMutex_;
    std::thread::id transactingThread_;
    int depth_ = 0;
    std::vector<Pending> pending_;
};

}  // namespace engine
