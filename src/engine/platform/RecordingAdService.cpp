// The scripted advertising backend for tests of the game's ad flow.
#include "engine/platform/RecordingAdService.h"

namespace engine {

// Counts as initialized at once, but the completion callback goes through the main-thread queue
// and runs at a later drain.
void RecordingAdService::Initialize(std::function<void()> onComplete) {
    calls_.push_back("Initialize");
    initialized_ = true;
    if (onComplete) mainThread().Post(std::move(onComplete));
}

// All formats share one id sequence starting at 1, which leaves 0 free to mean no advertisement.
// The new entry has every state flag false until Load and FinishLoad move it on.
AdId RecordingAdService::CreateInterstitial(std::string unitId) {
    calls_.push_back("CreateInterstitial " + unitId);
    ads_[nextId_] = {AdFormat::Interstitial};
    return nextId_++;
}

AdId RecordingAdService::CreateRewarded(std::string unitId) {
    calls_.push_back("CreateRewarded " + unitId);
    ads_[nextId_] = {AdFormat::Rewarded};
    return nextId_++;
}

AdId RecordingAdService::CreateBanner(std::string unitId, BannerSize size, BannerPosition position) {
    calls_.push_back("CreateBanner " + unitId + (size == BannerSize::Standard ? " standard" : " medium") +
                     (position == BannerPosition::Top ? " top" : " top-left"));
    Ad ad{AdFormat::Banner};
    ad.visible = true;  // a loaded banner shows until hidden
    ads_[nextId_] = ad;
    return nextId_++;
}

// Gives null for an unknown or released id. Released entries stay in the map, so their ids are not
// reused and IsReleased and Latest can still see them.
RecordingAdService::Ad* RecordingAdService::Live(AdId id) {
    auto it = ads_.find(id);
    return it == ads_.end() || it->second.released ? nullptr : &it->second;
}

void RecordingAdService::Load(AdId id, const AdRequest& request) {
    std::string line = "Load " + std::to_string(id);
    if (!request.testDevices.empty()) {
        line += " [";
        // Devices are joined by commas: ad 2 with devices A and B is logged as "Load 2 [A,B]".
        for (size_t i = 0; i < request.testDevices.size(); ++i) line += (i ? "," : "") + request.testDevices[i];
        line += "]";
    }
    calls_.push_back(line);
    // The call is logged even when it has no effect. An ad that is already loaded is left as it
    // is, so a following FinishLoad ignores it.
    if (Ad* ad = Live(id); ad && !ad->loaded) ad->loading = true;
}

bool RecordingAdService::IsLoaded(AdId id) const {
    auto it = ads_.find(id);
    // An ad that is on screen does not count as loaded, which is what makes a second Show of it
    // refused.
    return it != ads_.end() && !it->second.released && it->second.loaded && !it->second.shown;
}

bool RecordingAdService::Show(AdId id) {
    Ad* ad = Live(id);
    if (!ad || !IsLoaded(id)) {
        calls_.push_back("Show " + std::to_string(id) + " refused");
        return false;
    }
    calls_.push_back("Show " + std::to_string(id));
    // Banners never set shown and send no Opened event, so they can be hidden and shown again on
    // one load.
    if (ad->format == AdFormat::Banner) {
        ad->visible = true;
        return true;
    }
    ad->shown = true;
    Emit({AdEventKind::Opened, id, ad->format});
    return true;
}

void RecordingAdService::Hide(AdId id) {
    calls_.push_back("Hide " + std::to_string(id));
    if (Ad* ad = Live(id)) ad->visible = false;
}

void RecordingAdService::Release(AdId id) {
    calls_.push_back("Release " + std::to_string(id));
    // Only marks the entry; from here on Live hides it from Load, Show, Hide and FinishLoad.
    if (Ad* ad = Live(id)) ad->released = true;
    ForgetListener(id);
}

void RecordingAdService::FinishLoad(AdId id, bool filled) {
    Ad* ad = Live(id);
    // Needs a Load still in progress, so one Load yields at most one outcome.
    if (!ad || !ad->loading) return;
    ad->loading = false;
    ad->loaded = filled;
    Emit({filled ? AdEventKind::Loaded : AdEventKind::FailedToLoad, id, ad->format, filled ? "" : "no fill"});
}

// Only an ad on screen can be finished. A rewarded one sends its reward before Closed, so a
// listener knows the result by the time it sees the close; an interstitial sends just Closed.
void RecordingAdService::WatchToEnd(AdId id) {
    auto it = ads_.find(id);
    if (it == ads_.end() || !it->second.shown) return;
    if (it->second.format == AdFormat::Rewarded) Emit({AdEventKind::Rewarded, id, AdFormat::Rewarded, {}, "reward", 1});
    Emit({AdEventKind::Closed, id, it->second.format});
    it->second.shown = false;
    // One load pays for one showing: after closing, Show is refused until another Load and a
    // filled FinishLoad.
    it->second.loaded = false;
}

void RecordingAdService::CloseEarly(AdId id) {
    auto it = ads_.find(id);
    if (it == ads_.end() || !it->second.shown) return;
    Emit({AdEventKind::Closed, id, it->second.format});
    it->second.shown = false;
    it->second.loaded = false;
}

AdId RecordingAdService::Latest(AdFormat format) const {
    // Walks the ids from highest to lowest, so the first match is the newest. Released ads are
    // included.
    for (auto it = ads_.rbegin(); it != ads_.rend(); ++it)
        if (it->second.format == format) return it->first;
    return 0;
}

bool RecordingAdService::IsShown(AdId id) const {
    auto it = ads_.find(id);
    return it != ads_.end() && it->second.shown;
}

// A new banner is marked visible from creation, so it appears here as soon as its load is filled,
// unless Hide came first.
bool RecordingAdService::IsBannerVisible(AdId id) const {
    auto it = ads_.find(id);
    return it != ads_.end() && !it->second.released && it->second.format == AdFormat::Banner &&
           it->second.loaded && it->second.visible;
}

bool RecordingAdService::IsReleased(AdId id) const {
    auto it = ads_.find(id);
    // An id that was never created also counts as released.
    return it == ads_.end() || it->second.released;
}

}  // namespace engine
