// The reminder schedule: the channel replaced on every wake, ids 1..N, fire times
// counted from the wake, and a second wake moving the same reminders forward.
#include <gtest/gtest.h>

#include <chrono>

#include "GameFixture.h"
#include "ads/NotificationManager.h"
#include "engine/platform/Platform.h"
#include "engine/runtime/WallClock.h"
#include "engine/runtime/World.h"

namespace {

using namespace std::chrono_literals;
using TimePoint = engine::WallClock::TimePoint;

// Nothing here should complain: a warning fails the test too.
class NotificationManagerTest : public hc_test::GameFixture {
protected:
    NotificationManagerTest() : GameFixture(hc_test::Warnings::Unexpected) {}
    void SetUp() override {
        GameFixture::SetUp();
        engine::Platform::InstallHeadless();
        engine::WallClock::SetFixed(t0);
    }
    // A scene object with the reminders set before it wakes, as a scene file gives them.
    NotificationManager& Wake(std::vector<Notification> list, std::string title = "Hardcover") {
        engine::GameObject& obj = engine::World::Get().ActiveScene().CreateObject("Notifications");
        obj.SetActive(false);
        auto* m = obj.AddComponent<NotificationManager>();
        m->_gameName = std::move(title);
        m->_notifications = std::move(list);
        obj.SetActive(true);
        return *m;
    }
    static engine::NotificationService& Service() { return engine::Platform::Notifications(); }

    TimePoint t0 = TimePoint(std::chrono::seconds(1'750'000'000));
};

TEST_F(NotificationManagerTest, WakingReplacesTheChannelAndSchedulesEveryReminder) {
    // A channel left by an earlier version with other options is replaced, not kept.
    Service().RegisterChannel({"channel_id", "Old", "old", engine::NotificationImportance::Low, true, true});
    Wake({{"Your lives are full", 4}, {"Come back for your daily bonus", 24}, {"Now", 0}});

    const auto channels = Service().Channels();
    ASSERT_EQ(channels.size(), 1u);
    EXPECT_EQ(channels[0].id, "channel_id");
    EXPECT_EQ(channels[0].name, "Default Channel");
    EXPECT_EQ(channels[0].description, "Generic notifications");
    EXPECT_EQ(channels[0].importance, engine::NotificationImportance::High);
    EXPECT_FALSE(channels[0].canBypassDnd || channels[0].canShowBadge || channels[0].enableLights ||
                 channels[0].enableVibration);

    const auto list = Service().Scheduled();  // soonest first
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].id, 3);
    EXPECT_EQ(list[0].fireTime, t0) << "a delay of 0 fires at the moment of scheduling";
    EXPECT_EQ(list[0].text, "Now");
    EXPECT_EQ(list[1].id, 1);
    EXPECT_EQ(list[1].fireTime, t0 + 4h);
    EXPECT_EQ(list[1].title, "Hardcover");
    EXPECT_EQ(list[1].channel, "channel_id");
    EXPECT_EQ(list[2].id, 2);
    EXPECT_EQ(list[2].fireTime, t0 + 24h);
    EXPECT_EQ(list[2].text, "Come back for your daily bonus");
}

TEST_F(NotificationManagerTest, AnEmptyListOnlyReplacesTheChannel) {
    NotificationManager& m = Wake({});
    EXPECT_EQ(m._gameName, "Hardcover");
    EXPECT_EQ(Service().Channels().size(), 1u);
    EXPECT_TRUE(Service().Scheduled().empty());
    EXPECT_EQ(NotificationManager()._gameName, "Test") << "the title a new component starts with";
}

TEST_F(NotificationManagerTest, ASecondWakeMovesTheSameRemindersForward) {
    Wake({{"Your lives are full", 4}, {"Daily bonus", 24}});
    engine::World::Get().Reset();  // the scene is left and loaded again an hour later
    engine::WallClock::Advance(1h);
    Wake({{"Your lives are full", 4}, {"Daily bonus", 24}});

    const auto list = Service().Scheduled();
    ASSERT_EQ(list.size(), 2u) << "the ids repeat, so nothing is added twice";
    EXPECT_EQ(list[0].id, 1);
    EXPECT_EQ(list[0].fireTime, t0 + 1h + 4h);
    EXPECT_EQ(list[1].fireTime, t0 + 1h + 24h);

    // The reminder list lives in the store: it shows when due, with the game running.
    engine::WallClock::Advance(4h);
    EXPECT_EQ(Service().ShowDue(engine::WallClock::Now()), 1);
    EXPECT_EQ(Service().Scheduled().size(), 1u);
}

}  // namespace
