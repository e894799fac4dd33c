// The house provider's state machine. Everything runs on the main thread
// (Tick comes from the frame loop); events still go through the queue so game
// code meets the same delivery as with an outside service.
#include "engine/platform/HouseAdService.h"

#include <algorithm>
#include <chrono>

#include "engine/runtime/Log.h"
#include "engine/runtime/Random.h"

namespace engine {

namespace {
// Takes advertisements from creation through loading to ready or failed, and lets one full-screen
// card at a time occupy screen_. Load draws the outcome at once, but only a Tick after the delay
// reveals it, so without Tick no load completes. Show fills screen_, and Close or Skip empties it
// through EndShowing. Banners never enter screen_: they stay ready and are listed by
// VisibleBanners while wanted. Load times, countdowns and the cooldown are all measured with Now
// and must stay on that one clock.
constexpr uint64_t kSeedSalt = 0x686f7573652d6164ull;  // keeps ad draws apart from gameplay draws

std::vector<HouseAdCard> DefaultCards() {
    return {
        {"sniper", "Sniper missions", "Line up the shot from the rooftops."},
        {"rocket", "Rocket launcher", "Bring the helicopters down."},
        {"guns", "Upgrade your guns", "More damage, bigger clips, faster reloads."},
        {"daily", "Daily bonus", "Come back every day for more coins."},
        {"train", "Train assault", "Clear the desert line car by car."},
    };
}

double SteadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

HouseAdService::HouseAdService(MainThreadQueue& mainThread, HouseAdConfig config)
    : AdService(mainThread), config_(std::move(config)) {
    // A seed from the config is used as it stands; the salt is mixed only into the runtime's seed.
    rng_.seed(config_.seed.value_or(Random::Seed() ^ kSeedSalt));
    if (config_.cards.empty()) config_.cards = DefaultCards();
    config_.fillRate = std::clamp(config_.fillRate, 0.0, 1.0);
    config_.loadDelayMin = std::max(0.0, config_.loadDelayMin);
    // The upper delay is raised to the lower one, since uniform_real_distribution needs min <=
    // max: 3.0 and 2.5 become 3.0 and 3.0.
    config_.loadDelayMax = std::max(config_.loadDelayMin, config_.loadDelayMax);
    config_.interstitialMinInterval = std::max(0.0, config_.interstitialMinInterval);
    config_.interstitialCloseAfter = std::max(0.0, config_.interstitialCloseAfter);
    config_.rewardedLength = std::max(0.0, config_.rewardedLength);
}

double HouseAdService::Now() const { return config_.clock ? config_.clock() : SteadySeconds(); }

void HouseAdService::Initialize(std::function<void()> onComplete) {
    if (onComplete) mainThread().Post(std::move(onComplete));
}

AdId HouseAdService::Create(AdFormat format, std::string unitId) {
    const AdId id = nextId_++;
    Ad ad{format, std::move(unitId)};
    ads_.emplace(id, std::move(ad));
    return id;
}

AdId HouseAdService::CreateInterstitial(std::string unitId) { return Create(AdFormat::Interstitial, std::move(unitId)); }
AdId HouseAdService::CreateRewarded(std::string unitId) { return Create(AdFormat::Rewarded, std::move(unitId)); }
AdId HouseAdService::CreateBanner(std::string unitId, BannerSize size, BannerPosition position) {
    const AdId id = Create(AdFormat::Banner, std::move(unitId));
    Ad& ad = ads_.at(id);
    ad.size = size;
    ad.position = position;
    return id;
}

// A released advertisement stays in ads_ while its card is up. Find reports it as unknown, so
// Load, Show and Hide can no longer change it.
HouseAdService::Ad* HouseAdService::Find(AdId id) {
    auto it = ads_.find(id);
    return it == ads_.end() || it->second.released ? nullptr : &it->second;
}
const HouseAdService::Ad* HouseAdService::Find(AdId id) const {
    auto it = ads_.find(id);
    return it == ads_.end() || it->second.released ? nullptr : &it->second;
}

void HouseAdService::Load(AdId id, const AdRequest&) {
    Ad* ad = Find(id);
    if (!ad) {
        LogWarning("advertisement {} is unknown or released; not loading", id);
        return;
    }
    // An object loads once, as with outside services; a failed one may try again.
    if (ad->state != State::Created && ad->state != State::Failed) return;
    std::uniform_real_distribution<double> delay(config_.loadDelayMin, config_.loadDelayMax);
    std::uniform_real_distribution<double> roll(0.0, 1.0);
    // The constructor guarantees at least one card; with none, size() - 1 would wrap around.
    std::uniform_int_distribution<size_t> pick(0, config_.cards.size() - 1);
    ad->state = State::Loading;
    ad->loadDue = Now() + delay(rng_);
    // The roll lies in [0, 1), so a fill rate of 0 never fills and 1 always does. Delay, roll and
    // card are drawn in this order even for a load that will fail; reordering the draws changes
    // what a given seed produces.
    ad->fills = roll(rng_) < config_.fillRate;
    ad->card = config_.cards[pick(rng_)];
}

double HouseAdService::InterstitialCooldown() const {
    if (!lastInterstitialAt_) return 0.0;
    // Shown at 100 with an interval of 60, the cooldown at 130 is 30; from 160 on it is 0.
    return std::max(0.0, *lastInterstitialAt_ + config_.interstitialMinInterval - Now());
}

bool HouseAdService::IsLoaded(AdId id) const {
    const Ad* ad = Find(id);
    if (!ad || ad->state != State::Ready) return false;
    // The state stays Ready during the cooldown, so the same advertisement reports loaded again
    // once it runs out.
    if (ad->format == AdFormat::Interstitial && InterstitialCooldown() > 0.0) return false;
    return true;
}

bool HouseAdService::Show(AdId id) {
    Ad* ad = Find(id);
    if (!ad || !IsLoaded(id)) return false;
    if (ad->format == AdFormat::Banner) {
        ad->bannerWanted = true;
        return true;
    }
    if (screen_) return false;  // one full-screen advertisement at a time
    // Leaving Ready makes a second Show of this id return false.
    ad->state = State::Showing;
    screen_ = Screen{id, ad->format, ad->card, Now()};
    if (ad->format == AdFormat::Interstitial) lastInterstitialAt_ = screen_->shownAt;
    Emit({AdEventKind::Opened, id, ad->format});
    return true;
}

void HouseAdService::Hide(AdId id) {
    // Also works before the load completes: the banner then becomes ready without appearing.
    if (Ad* ad = Find(id); ad && ad->format == AdFormat::Banner) ad->bannerWanted = false;
}

void HouseAdService::Release(AdId id) {
    auto it = ads_.find(id);
    if (it == ads_.end()) return;
    // Silences events already queued for this id too, since delivery will find no listener.
    ForgetListener(id);
    if (screen_ && screen_->id == id) {
        it->second.released = true;  // its card stays up until closed
    } else {
        ads_.erase(it);
    }
}

void HouseAdService::Tick() {
    const double now = Now();
    // Emit only queues, so no listener runs inside this loop and changes ads_ under the iterator.
    for (auto& [id, ad] : ads_) {
        if (ad.state != State::Loading || now < ad.loadDue) continue;
        if (ad.fills) {
            ad.state = State::Ready;
            Emit({AdEventKind::Loaded, id, ad.format});
        } else {
            ad.state = State::Failed;
            Emit({AdEventKind::FailedToLoad, id, ad.format, "no fill"});
        }
    }
    PayIfWatched(now);
}

// Called from both Tick and Close; rewardEarned makes sure that one showing pays once, whichever
// comes first.
void HouseAdService::PayIfWatched(double now) {
    if (screen_ && screen_->format == AdFormat::Rewarded && !screen_->rewardEarned &&
        now - screen_->shownAt >= config_.rewardedLength) {
        screen_->rewardEarned = true;
        Emit({AdEventKind::Rewarded, screen_->id, AdFormat::Rewarded, {}, config_.rewardType, config_.rewardAmount});
    }
}

std::optional<ShowingAd> HouseAdService::Showing() const {
    if (!screen_) return std::nullopt;
    ShowingAd s;
    s.id = screen_->id;
    s.format = screen_->format;
    s.card = screen_->card;
    const double elapsed = Now() - screen_->shownAt;
    if (s.format == AdFormat::Rewarded) {
        s.length = config_.rewardedLength;
        s.remaining = std::max(0.0, s.length - elapsed);
        // Watched to the end means paid, even when no frame ticked since: Close pays first.
        s.rewardEarned = screen_->rewardEarned || elapsed >= s.length;
        // With a length of 15, after 6 seconds 9 remain and only skipping is possible; from 15 on
        // only closing is.
        s.canClose = s.rewardEarned;
        s.canSkip = !s.rewardEarned;
    } else {
        s.length = config_.interstitialCloseAfter;
        s.remaining = std::max(0.0, s.length - elapsed);
        // canSkip stays false here, so an interstitial cannot be left at all before its close
        // delay is over.
        s.canClose = elapsed >= config_.interstitialCloseAfter;
    }
    return s;
}

std::vector<VisibleBanner> HouseAdService::VisibleBanners() const {
    std::vector<VisibleBanner> out;
    // ads_ is ordered by id, so banners come out in creation order.
    for (const auto& [id, ad] : ads_)
        if (!ad.released && ad.format == AdFormat::Banner && ad.state == State::Ready && ad.bannerWanted)
            out.push_back({id, ad.size, ad.position, ad.card});
    return out;
}

// Needs a filled screen_; Close and Skip make sure of it by checking Showing first. The copy keeps
// the id and format usable after the reset.
void HouseAdService::EndShowing() {
    const Screen s = *screen_;
    screen_.reset();
    auto it = ads_.find(s.id);
    if (it != ads_.end()) {
        if (it->second.released) {
            ads_.erase(it);
        } else {
            // Done is final: Load accepts only Created and Failed, so a shown advertisement cannot
            // be loaded again.
            it->second.state = State::Done;
            Emit({AdEventKind::Closed, s.id, s.format});
        }
    }
}

bool HouseAdService::Close() {
    auto s = Showing();
    if (!s || !s->canClose) return false;
    // Must come before EndShowing, which clears the screen_ it reads. It also queues Rewarded
    // ahead of Closed, so the listener hears of the reward first.
    PayIfWatched(Now());
    EndShowing();
    return true;
}

bool HouseAdService::Skip() {
    auto s = Showing();
    if (!s || !s->canSkip) return false;
    EndShowing();
    return true;
}

}  // namespace engine
