// Event delivery shared by every advertising backend.
#include "engine/platform/AdService.h"

#include <memory>

namespace engine {

// Keeps one listener per advertisement id and passes events to it through the main-thread queue.
// Emit only posts a task; listeners_ is read when that task runs, so a listener set or removed in
// between decides what is delivered. Two helpers turn enum values into text for messages.
const char* AdFormatName(AdFormat f) {
    switch (f) {
        case AdFormat::Interstitial: return "interstitial";
        case AdFormat::Rewarded: return "rewarded";
        case AdFormat::Banner: return "banner";
    }
    return "?";
}

const char* AdEventKindName(AdEventKind k) {
    switch (k) {
        case AdEventKind::Loaded: return "loaded";
        case AdEventKind::FailedToLoad: return "failed to load";
        case AdEventKind::Opened: return "opened";
        case AdEventKind::Closed: return "closed";
        case AdEventKind::Rewarded: return "rewarded";
    }
    return "?";
}

void AdService::SetListener(AdId ad, AdListener listener) {
    if (!ad) return;
    // An empty function removes the entry, so the call in Emit never meets an empty std::function.
    if (listener) {
        listeners_[ad] = std::move(listener);
    } else {
        listeners_.erase(ad);
    }
}

void AdService::ForgetListener(AdId ad) { listeners_.erase(ad); }

void AdService::Emit(AdEvent event) {
    mainThread_.Post([this, alive = std::weak_ptr<int>(alive_), e = std::move(event)] {
        // Tested before listeners_ is touched, because `this` dangles once the service is
        // destroyed.
        if (alive.expired()) return;
        auto it = listeners_.find(e.ad);
        if (it == listeners_.end()) return;
        // A copy: the listener may replace itself (a new request from inside the handler).
        AdListener listener = it->second;
        listener(e);
    });
}

}  // namespace engine
