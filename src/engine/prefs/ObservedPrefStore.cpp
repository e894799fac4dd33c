// Wraps the process-wide store so that every successful write, whoever makes
// it, is reported to the write observer (the game's event log listens there).
#include "engine/prefs/ObservedPrefStore.h"

namespace engine {

ObservedPrefStore::ObservedPrefStore(std::unique_ptr<PrefStore> inner,
                                     const PrefWriteObserver& observer)
    : inner_(std::move(inner)), observer_(observer) {}

void ObservedPrefStore::Notify(std::string_view key, const std::optional<PrefValue>& value) {
    {
        std::lock_guard lock(pendingMutex_);
        if (depth_ > 0 && transactingThread_ == std::this_thread::get_id()) {
            pending_.push_back(Pending{std::string(key), value});
            return;
        }
    }
    if (observer_) observer_(key, value);
}

bool ObservedPrefStore::Transact(const std::function<bool()>& steps) {
    // The inner store holds its own lock across the steps, so only this thread writes now.
    const bool committed = inner_->Transact([&] {
        {
            std::lock_guard lock(pendingMutex_);
            if (depth_++ == 0) transactingThread_ = std::this_thread::get_id();
        }
        bool ok = false;
        try {
            ok = steps();
        } catch (...) {
            std::lock_guard lock(pendingMutex_);
            if (--depth_ == 0) pending_.clear();
            throw;
        }
        std::lock_guard lock(pendingMutex_);
        --depth_;
        return ok;
    });
    std::vector<Pending> reports;
    {
        std::lock_guard lock(pendingMutex_);
        if (depth_ > 0) return committed;  // the outer transaction reports, or drops, them all
        reports.swap(pending_);
    }
    if (committed)
        for (const Pending& p : reports) Notify(p.key, p.value);
    return committed;
}

bool ObservedPrefStore::SetInt(std::string_view key, int value) {
    if (!inner_->SetInt(key, value)) return false;
    Notify(key, PrefValue(value));
    return true;
}

bool ObservedPrefStore::SetString(std::string_view key, std::string_view value) {
    if (!inner_->SetString(key, value)) return false;
    Notify(key, PrefValue(std::string(value)));
    return true;
}

bool ObservedPrefStore::DeleteKey(std::string_view key) {
    const bool existed = inner_->HasKey(key);
    if (!inner_->DeleteKey(key)) return false;
    if (existed) Notify(key, std::nullopt);
    return true;
}

bool ObservedPrefStore::DeleteAll() {
    const auto before = inner_->All();
    if (!inner_->DeleteAll()) return false;
    for (const auto& [key, value] : before) Notify(key, std::nullopt);
    return true;
}

}  // namespace engine
