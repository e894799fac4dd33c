// The advertising service the game talks to: interstitials, rewarded videos
// and banners with load, ready, show, close and reward events.
// Every event reaches its listener on the main thread, from the frame loop.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/platform/MainThreadQueue.h"

namespace engine {

enum class AdFormat { Interstitial, Rewarded, Banner };
enum class BannerSize { Standard, MediumRectangle };
enum class BannerPosition { Top, TopLeft };
const char* AdFormatName(AdFormat f);

// What a load asks for. Test devices only mark the request; the house
// provider serves the same cards either way.
struct AdRequest {
    std::vector<std::string> testDevices;
    AdRequest& AddTestDevice(std::string id) {
        testDevices.push_back(std::move(id));
        return *this;
    }
};

using AdId = uint32_t;  // 0 is no advertisement

enum class AdEventKind { Loaded, FailedToLoad, Opened, Closed, Rewarded };
const char* AdEventKindName(AdEventKind k);

struct AdEvent {
    AdEventKind kind = AdEventKind::Loaded;
    AdId ad = 0;
    AdFormat format = AdFormat::Interstitial;
    std::string message;  // why a load failed
    std::string rewardType;
    int rewardAmount = 0;
};
using AdListener = std::function<void(const AdEvent&)>;

class AdService {
public:
    explicit AdService(MainThreadQueue& mainThread) : mainThread_(mainThread) {}
    virtual ~AdService() = default;
    AdService(const AdService&) = delete;
    AdService& operator=(const AdService&) = delete;

    // Once per process; `onComplete` runs on the main thread.
    virtual void Initialize(std::function<void()> onComplete) = 0;

    // An advertisement object for a unit id: load it, ask whether it is
    // ready, show it, release it. One object is shown at most once.
    virtual AdId CreateInterstitial(std::string unitId) = 0;
    virtual AdId CreateRewarded(std::string unitId) = 0;
    virtual AdId CreateBanner(std::string unitId, BannerSize size, BannerPosition position) = 0;
    virtual void Load(AdId ad, const AdRequest& request) = 0;
    virtual bool IsLoaded(AdId ad) const = 0;
    // False (and nothing happens) when the advertisement is not ready.
    virtual bool Show(AdId ad) = 0;
    // Banners only.
    virtual void Hide(AdId ad) = 0;
    // The id becomes unknown; no more events arrive for it. A full-screen
    // advertisement on screen stays until the player closes it.
    virtual void Release(AdId ad) = 0;

    // Events of one advertisement; replaces the previous listener. Main thread.
    void SetListener(AdId ad, AdListener listener);

    // The frame loop calls this once per frame (timers, state changes).
    virtual void Tick() {}

protected:
    // Any thread: queues the event for the main thread. The listener is looked
    // up when it is delivered, so a released advertisement stays silent.
    void Emit(AdEvent event);
    void ForgetListener(AdId ad);
    MainThreadQueue& mainThread() { return mainThread_; }

private:
    MainThreadQueue& mainThread_;
    // Events still queued when the service goes away find this expired.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    std::unordered_map<AdId, AdListener> listeners_;  // main thread only
};

}  // namespace engine
