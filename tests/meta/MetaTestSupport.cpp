#include "MetaTestSupport.h"

#include <cstdlib>
#include <ctime>
#include <optional>

#include "audio/SoundsHandler.h"
#include "engine/prefs/Prefs.h"
#include "engine/runtime/World.h"
#include "state/StoredNumbers.h"
#include "meta/AchievmentsHandler.h"
#include "meta/HealthPurchaseController.h"
#include "state/StaticVariables.h"

namespace metatest {

HC_DEFINE_COMPONENT(FakeMenu) {}
HC_DEFINE_COMPONENT(FakeAds) {}
HC_DEFINE_COMPONENT(FakePopUpAnimation) {}

void FakeAds::ShowRewardedVideo(int rewardKey, std::string_view adType) {
    // What the real manager does first: the key goes into the store before the show.
    engine::Prefs::SetInt("RewardKey", rewardKey);
    shownKey = rewardKey;
    shownType = std::string(adType);
    // With no video ready the key is already stored and the request recorded, but no show begins.
    if (!ready) return;
    showing = true;
}

void FakeAds::WatchToEnd() {
    if (!showing) return;
    // Cleared before paying, so one show pays at most once.
    showing = false;
    if (shownType != IRewardedAds::kVideoAd) return;
    if (engine::Prefs::GetInt("RewardKey") == HealthPurchaseController::kRefillVideoRewardKey) {
        if (auto* lives = HealthPurchaseController::Instance.Get()) lives->GiveRefillVideoReward();
    }
}

// The state is only remembered here; FinishEntry() publishes it. The delay is ignored.
void FakePopUpAnimation::PlayEntry(ePOPUP_STATE state, float) {
    entering = true;
    pendingState = state;
}
void FakePopUpAnimation::PlayExit() {
    exiting = true;
}
void FakePopUpAnimation::FinishEntry() {
    entering = false;
    StaticVariables::mPopUpState = pendingState;
}
void FakePopUpAnimation::FinishExit() {
    exiting = false;
    gameObject().SetActive(false);
}

namespace {
// Central European time with its summer-time rules, so day counts cross real switches.
constexpr const char* kZone = "CET-1CEST,M3.5.0,M10.5.0/3";
std::optional<std::string> g_savedTz;
}  // namespace

void MetaTest::SetUp() {
    if (const char* tz = std::getenv("TZ")) g_savedTz = tz;
    // The zone must be set before At() is used below, since mktime converts by it.
    setenv("TZ", kZone, 1);
    tzset();
    GameFixture::SetUp();
    engine::WallClock::SetFixed(At(2026, 3, 2, 12, 0, 0));
}

void MetaTest::TearDown() {
    GameFixture::TearDown();
    if (g_savedTz) {
        setenv("TZ", g_savedTz->c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    // SetUp() assigns this only if TZ exists, so an old value must not remain.
    g_savedTz.reset();
    tzset();
}

TimePoint MetaTest::At(int y, int mo, int d, int h, int mi, int s) {
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = s;
    // Lets mktime decide on summer time by the zone's rules: 2 March 2026, 12:00 is 11:00 UTC.
    tm.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&tm));
}

void MetaTest::Frames(int n, float dt) {
    for (int i = 0; i < n; ++i) engine::World::Get().RunFrame(dt);
}

engine::GameObject& MetaTest::Object(const std::string& name, engine::GameObject* parent) {
    return engine::World::Get().ActiveScene().CreateObject(name, parent);
}

engine::ui::Text& MetaTest::AddText(const std::string& name, engine::GameObject* parent) {
    return *Object(name, parent).AddComponent<engine::ui::Text>();
}

engine::ui::Button& MetaTest::AddButton(const std::string& name, engine::GameObject* parent) {
    engine::GameObject& go = Object(name, parent);
    go.AddComponent<engine::ui::Image>();
    return *go.AddComponent<engine::ui::Button>();
}

}  // namespace metatest
