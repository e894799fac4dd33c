// The ad manager: requests, shows, the reward table and the store links.
// Every service event reaches it on the main thread (the service posts them to the frame loop),
// so paying a reward may touch stored progress and screens directly.
#include "ads/AdManager.h"

#include <string>

#include "ads/HouseAdScreen.h"
#include "ads/bannerAd.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Url.h"
#include "engine/prefs/Prefs.h"
#include "engine/runtime/EventLog.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/TypeRegistry.h"
#include "engine/runtime/World.h"
#include "meta/HealthPurchaseController.h"
#include "mission/InGameUIManager.h"
#include "meta/TopBarScript.h"
#include "state/StaticVariables.h"

namespace {
using SV = StaticVariables;

constexpr int kFiveHundred = 500;

// The first component of the named type on an active object of the running scenes.
engine::GameObject* FindActiveHolder(const engine::TypeInfo& type) {
    engine::World& world = engine::World::Get();
    for (engine::Scene* scene : {&world.ActiveScene(), &world.PersistentScene()}) {
        for (engine::GameObject* go : scene->AllObjects())
            if (go->activeInHierarchy() && go->FindComponent(type)) return go;
    }
    return nullptr;
}

// Coins the player watched a video for, paid straight into the store when the screen that
// would pay them is not loaded: the video was watched, the coins are owed either way.
void PayCoins(int amount) {
    if (SV::AddCoins(amount)) TopBarScript::RefreshAll();
}
}  // namespace

HC_DEFINE_COMPONENT(AdManager) {
    t.field("_testMode", &AdManager::_testMode)
        .field("_testDeviceId", &AdManager::_testDeviceId)
        .field("PackageName", &AdManager::PackageName)
        .field("DeveloperId", &AdManager::DeveloperId)
        .field("StoreHost", &AdManager::StoreHost)
        .field("_admobInterststial", &AdManager::_admobInterststial)
        .field("_admobRewarded", &AdManager::_admobRewarded);
    t.op("ShowInterstitial", &AdManager::ShowInterstitial);
    t.op("ShowRewardedVideAdGeneric", &AdManager::ShowRewardedVideAdGeneric);
    t.op("ShowRewarded", &AdManager::ShowRewarded);
    t.op("RequestFailedAgain", &AdManager::RequestFailedAgain);
    t.op("ShowBanner", &AdManager::ShowBanner);
    t.op("HideBannerAd", &AdManager::HideBannerAd);
    t.op("RateUS", &AdManager::RateUS);
    t.op("ShowMoreGames", &AdManager::ShowMoreGames);
}

AdManager* AdManager::Instance() {
    if (AdManager* m = _instance.Get()) return m;
    engine::World& world = engine::World::Get();
    for (engine::Scene* scene : {&world.PersistentScene(), &world.ActiveScene()}) {
        for (engine::GameObject* go : scene->AllObjects()) {
            if (go->IsDestroyPending()) continue;
            if (AdManager* m = go->GetComponent<AdManager>(); m && !m->duplicate_) {
                _instance = m;
                return m;
            }
        }
    }
    return nullptr;
}

void AdManager::Awake() {
    if (AdManager* other = _instance.Get(); other && other != this) {
        // Every scene may carry a manager so that any scene can be started on its own; the
        // first one stays for the whole process. Outside a frame a destroy runs at once, which
        // must not happen while the object is still being set up: then it waits for Start.
        duplicate_ = true;
        if (engine::World::Get().InFrame()) engine::Destroy(&gameObject());
        return;
    }
    _instance = this;
    gameObject().DontDestroyOnLoad();
    IRewardedAds::Register(this);
    IStoreLinks::Register(this);
    InLevelAds::Install(this);
    // The banner and the house cards travel with the manager, so the banner can stay up over
    // the loading scene and a card stays on screen across a scene change.
    if (!gameObject().GetComponent<bannerAd>()) gameObject().AddComponent<bannerAd>();
    if (!gameObject().GetComponent<HouseAdScreen>()) gameObject().AddComponent<HouseAdScreen>();

    engine::Platform::Ads().Initialize([] {});
    RequestRewarded();
    RequestInterstitial();
}

void AdManager::Start() {
    if (duplicate_ && !gameObject().IsDestroyPending()) engine::Destroy(&gameObject());
}

void AdManager::OnDestroy() {
    if (_instance.Get() != this) return;
    _instance.Reset();
    IRewardedAds::Unregister(this);
    IStoreLinks::Unregister(this);
    if (InLevelAds::Get() == this) InLevelAds::Install(nullptr);
    engine::AdService& ads = engine::Platform::Ads();
    if (_admobInterstitialView) ads.Release(_admobInterstitialView);
    if (_admobRewardedView) ads.Release(_admobRewardedView);
    for (engine::AdId id : shownRewarded_) ads.Release(id);
    shownRewarded_.clear();
}

engine::AdRequest AdManager::NewRequest() const {
    engine::AdRequest request;
    if (_testMode) request.AddTestDevice("SIMULATOR").AddTestDevice(_testDeviceId);
    return request;
}

void AdManager::RequestRewarded() {
    engine::AdService& ads = engine::Platform::Ads();
    _admobRewardedView = ads.CreateRewarded(_admobRewarded);
    // The listener holds a weak handle: an event queued after the manager is gone finds nobody.
    engine::Handle<AdManager> self(this);
    ads.SetListener(_admobRewardedView, [self](const engine::AdEvent& e) {
        if (AdManager* m = self.Get()) m->OnAdEvent(e);
    });
    ads.Load(_admobRewardedView, NewRequest());
}

void AdManager::RequestFailedAgain() {
    engine::AdService& ads = engine::Platform::Ads();
    if (rewardedFailed_) {
        rewardedFailed_ = false;
        if (_admobRewardedView) ads.Release(_admobRewardedView);
        RequestRewarded();
    }
    if (interstitialFailed_) {
        interstitialFailed_ = false;
        if (_admobInterstitialView) ads.Release(_admobInterstitialView);
        RequestInterstitial();
    }
}

void AdManager::RequestInterstitial() {
    engine::AdService& ads = engine::Platform::Ads();
    _admobInterstitialView = ads.CreateInterstitial(_admobInterststial);
    engine::Handle<AdManager> self(this);
    ads.SetListener(_admobInterstitialView, [self](const engine::AdEvent& e) {
        if (AdManager* m = self.Get()) m->OnAdEvent(e);
    });
    ads.Load(_admobInterstitialView, NewRequest());
}

void AdManager::OnAdEvent(const engine::AdEvent& e) {
    switch (e.kind) {
        case engine::AdEventKind::FailedToLoad: {
            // Asked again a while later: otherwise one unfilled request would leave a long
            // session without videos (for lives, the second chance) until the game restarts.
            engine::LogLine("advertisement {} ({}) did not load: {}; asking again in {} s", e.ad,
                            engine::AdFormatName(e.format), e.message, kReloadAfterFailure);
            const bool current = e.ad == _admobRewardedView || e.ad == _admobInterstitialView;
            if (e.ad == _admobRewardedView) rewardedFailed_ = true;
            if (e.ad == _admobInterstitialView) interstitialFailed_ = true;
            if (current) {
                CancelInvoke("RequestFailedAgain");
                Invoke("RequestFailedAgain", kReloadAfterFailure);
            }
            break;
        }
        case engine::AdEventKind::Rewarded:
            // The service promises one report per shown video; one that is not a video shown
            // by this manager, or comes twice, pays nothing.
            if (e.format != engine::AdFormat::Rewarded || shownRewarded_.erase(e.ad) == 0) {
                engine::LogWarning(
                    "reward report for advertisement {} that is not awaiting one; ignored", e.ad);
                break;
            }
            OnRewardedEarned();
            break;
        case engine::AdEventKind::Closed:
            if (e.format == engine::AdFormat::Rewarded && e.ad != _admobRewardedView) {
                // A video closed before its end pays nothing; either way its object is done.
                shownRewarded_.erase(e.ad);
                engine::Platform::Ads().Release(e.ad);
            }
            break;
        default:
            break;
    }
}

bool AdManager::InterstitialsAllowed() {
    return StaticVariables::iUnlockedLevel() > 1;
}

void AdManager::ShowInterstitial() {
    if (!InterstitialsAllowed()) {
        engine::EventLog::Emit("ad_held_back", {{"format", "interstitial"}, {"why", "new player"}});
        return;
    }
    engine::AdService& ads = engine::Platform::Ads();
    if (!_admobInterstitialView || !ads.IsLoaded(_admobInterstitialView)) return;
    if (!ads.Show(_admobInterstitialView)) return;
    engine::EventLog::Emit("ad_shown", {{"format", "interstitial"}});
    ads.Release(_admobInterstitialView);
    RequestInterstitial();
}

void AdManager::ShowRewardedVideAdGeneric(int key) {
    engine::Prefs::SetInt(str_RewardKey, key);
}

int AdManager::StoredRewardKey() {
    return engine::Prefs::GetInt(str_RewardKey, 0);
}

void AdManager::ShowRewarded() {
    engine::AdService& ads = engine::Platform::Ads();
    if (!_admobRewardedView || !ads.IsLoaded(_admobRewardedView)) return;
    if (!ads.Show(_admobRewardedView)) return;
    engine::EventLog::Emit("ad_shown", {{"format", "rewarded"}, {"adType", adType}});
    shownRewarded_.insert(_admobRewardedView);
    RequestRewarded();
}

void AdManager::ShowRewardedVideo(int rewardKey, std::string_view type) {
    ShowRewardedVideAdGeneric(rewardKey);
    SetAdType(type);
    ShowRewarded();
}

void AdManager::ShowBanner() {
    if (bannerAd* banner = bannerAd::instance.Get()) banner->showBanner();
}

void AdManager::HideBannerAd() {
    if (bannerAd* banner = bannerAd::instance.Get()) banner->HideBanner();
}

std::string AdManager::RateUsUrl() const {
    return engine::MakeWebUrl("https", StoreHost, "/store/apps/details", {{"id", PackageName}});
}

std::string AdManager::MoreGamesUrl() const {
    return engine::MakeWebUrl("https", StoreHost, "/store/apps/dev", {{"id", DeveloperId}});
}

void AdManager::RateUS() {
    engine::Platform::Browser().Open(RateUsUrl());
}

void AdManager::ShowMoreGames() {
    engine::Platform::Browser().Open(MoreGamesUrl());
}

void AdManager::OnRewardedEarned() {
    if (adType == str_WatchVideoUpgrade) {
        adType.clear();
        const engine::TypeInfo* gunPage = engine::TypeRegistry::Find("GunSelectionHandler");
        engine::GameObject* holder = gunPage ? FindActiveHolder(*gunPage) : nullptr;
        const bool paid =
            holder && holder->SendMessage("OnWatchVideoSuccess", {},
                                          engine::SendMessageOptions::DontRequireReceiver);
        if (!paid)
            engine::LogWarning("gun unlock video watched with no gun page open; nothing counted");
        engine::EventLog::Emit("ad_reward",
                               {{"adType", std::string(str_WatchVideoUpgrade)}, {"paid", paid}});
        return;
    }
    if (adType != kVideoAd) {
        engine::LogLine("rewarded video watched with ad type '{}': nothing to pay", adType);
        engine::EventLog::Emit("ad_reward", {{"adType", adType}, {"paid", false}});
        return;
    }
    PayRewardKey(StoredRewardKey());
}

void AdManager::PayRewardKey(int key) {
    bool paid = true;
    switch (key) {
        case 0: {  // main menu "Video": 500 coins through the menu controller
            auto* menu = dynamic_cast<engine::Component*>(IMenuController::Instance());
            const bool byMenu =
                menu && menu->gameObject().SendMessage(
                            "GiveFiveHunderd", {}, engine::SendMessageOptions::DontRequireReceiver);
            if (!byMenu) PayCoins(kFiveHundred);
            break;
        }
        case 1:  // coin shop and free-coins pop-up: what the shop's video offer promises
            PayCoins(SV::_iWatchVideoCoin);
            if (IMenuController* menu = IMenuController::Instance()) menu->UpdateTopBarScript();
            break;
        case 3:  // in-level pages "Video"
            if (InGameUIManager* ui = InGameUIManager::Instance.Get()) {
                ui->GiveRewardFiveHundred();
                TopBarScript::RefreshAll();
            } else {
                PayCoins(kFiveHundred);
            }
            break;
        case 4:  // the second chance: only the mission that offered it can resume
            if (InGameUIManager* ui = InGameUIManager::Instance.Get()) {
                ui->GiveRewardRetriveGame();
            } else {
                paid = false;
                engine::LogWarning(
                    "second-chance video watched with no mission running; nothing to resume");
            }
            break;
        case 5:  // the lives pop-up: 2 lives (capped) and the refill-video counter
            if (HealthPurchaseController* lives = HealthPurchaseController::Instance.Get()) {
                lives->GiveRefillVideoReward();
            } else {
                paid = false;
                engine::LogWarning(
                    "lives video watched with no lives controller loaded; nothing paid");
            }
            break;
        case InGameUIManager::kRewardKeyDoubleReward:  // the completion page's double reward
            if (InGameUIManager* ui = InGameUIManager::Instance.Get()) {
                ui->On2XRewards();
            } else {
                paid = false;
                engine::LogWarning(
                    "double-reward video watched with no completion page; nothing paid");
            }
            break;
        default:
            paid = false;
            engine::LogWarning("rewarded video watched with unknown reward key {}; nothing paid",
                               key);
            break;
    }
    engine::EventLog::Emit("ad_reward",
                           {{"adType", std::string(kVideoAd)}, {"key", key}, {"paid", paid}});
}
