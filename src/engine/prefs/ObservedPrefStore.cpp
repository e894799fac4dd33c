// Wraps the process-wide store so that every successful write, whoever makes
// it, is reported to the write observer (the game's event log listens there).
#include "engine/prefs/ObservedPrefStore.h"

namespace engine {

ObservedPrefStore::ObservedPrefStore(std::unique_ptr<PrefStore> inner,
                                     const PrefWriteObserver& observer)
    : inner_(std::move(inner)), observer_(observer) {}

void ObservedPrefStore::Notify(std::string_view key, const std::optional<PrefValue>& value) const {
    if (observer_) observer_(key, value);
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
