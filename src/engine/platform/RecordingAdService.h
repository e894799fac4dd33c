// The advertising test backend: records every request and leaves each outcome
// (filled, failed, watched, closed) to the test. Events still arrive through
// the main-thread queue, as from a real service.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/platform/AdService.h"

namespace engine {

class RecordingAdService final : public AdService {
public:
    using AdService::AdService;

    void Initialize(std::function<void()> onComplete) override;
    AdId CreateInterstitial(std::string unitId) override;
    AdId CreateRewarded(std::string unitId) override;
    AdId CreateBanner(std::string unitId, BannerSize size, BannerPosition position) override;
    void Load(AdId ad, const AdRequest& request) override;
    bool IsLoaded(AdId ad) const override;
    bool Show(AdId ad) override;
    void Hide(AdId ad) override;
    void Release(AdId ad) override;

    // What was asked, one line per call: "CreateRewarded unit", "Load 2 [SIMULATOR]",
    // "Show 2", "Show 2 refused", "Hide 3", "Release 1".
    const std::vector<std::string>& calls() const { return calls_; }
    void ClearCalls() { calls_.clear(); }

    // ---- outcomes, decided by the test ----
    // Finishes a pending load: filled (Loaded) or not (FailedToLoad).
    void FinishLoad(AdId ad, bool filled = true);
    // For a shown rewarded video: the reward event, then Closed.
    void WatchToEnd(AdId ad);
    // For a shown advertisement: Closed (no reward).
    void CloseEarly(AdId ad);

    // The newest advertisement of a format (0 if none), and its state.
    AdId Latest(AdFormat format) const;
    bool IsShown(AdId ad) const;
    bool IsBannerVisible(AdId ad) const;
    bool IsReleased(AdId ad) const;
    bool IsInitialized() const { return initialized_; }

private:
    struct Ad {
        AdFormat format;
        bool loading = false, loaded = false, shown = false, visible = false, released = false;
    };
    Ad* Live(AdId id);
    std::map<AdId, Ad> ads_;
    std::vector<std::string> calls_;
    AdId nextId_ = 1;
    bool initialized_ = false;
};

}  // namespace engine
