// The notification schedule: channels, replacing by id, the list kept in the
// preference store, what is shown when due, and a damaged stored list.
#include <gtest/gtest.h>

#include "PlatformTest.h"
#include "engine/platform/Notifications.h"
#include "engine/prefs/Prefs.h"

namespace engine::test {
namespace {

using namespace std::chrono_literals;
using TimePoint = WallClock::TimePoint;

class NotificationsTest : public PlatformTest {
protected:
    NotificationService Make() {
        auto presenter = std::make_unique<RecordingNotificationPresenter>();
        shown = presenter.get();
        return NotificationService(std::move(presenter), [this]() -> PrefStore& { return *store; });
    }
    static NotificationChannel Channel() {
        return {"channel_id", "Default Channel", "Generic notifications", NotificationImportance::High};
    }
    static std::vector<int> Ids(const std::vector<ScheduledNotification>& list) {
        std::vector<int> out;
        for (const auto& n : list) out.push_back(n.id);
        return out;
    }
    std::unique_ptr<PrefStore> store = MakeMemoryPrefStore();
    RecordingNotificationPresenter* shown = nullptr;
    TimePoint t0 = TimePoint(std::chrono::seconds(1'750'000'000));
};

TEST_F(NotificationsTest, SendingNeedsARegisteredChannelAndTheSameIdReplaces) {
    NotificationService n = Make();
    EXPECT_FALSE(n.Send("channel_id", 1, "Hardcover", "early", t0 + 1h));
    EXPECT_EQ(TakeWarnings().size(), 1u);
    n.DeleteChannel("channel_id");  // deleting what is not there is fine
    n.RegisterChannel(Channel());
    ASSERT_EQ(n.Channels().size(), 1u);
    EXPECT_EQ(n.Channels()[0].importance, NotificationImportance::High);
    EXPECT_FALSE(n.Channels()[0].enableVibration);

    EXPECT_TRUE(n.Send("channel_id", 1, "Hardcover", "Your lives are full", t0 + 24h));
    EXPECT_TRUE(n.Send("channel_id", 2, "Hardcover", "Daily bonus", t0 + 2h));
    // The scene woke again an hour later: the same ids move forward, no copies.
    EXPECT_TRUE(n.Send("channel_id", 1, "Hardcover", "Your lives are full", t0 + 1h + 24h));
    const auto list = n.Scheduled();
    EXPECT_EQ(Ids(list), (std::vector<int>{2, 1})) << "soonest first";
    EXPECT_EQ(list[1].fireTime, t0 + 25h);

    // Replacing the channel keeps what is scheduled.
    n.DeleteChannel("channel_id");
    n.RegisterChannel(Channel());
    EXPECT_EQ(n.Scheduled().size(), 2u);
    n.Cancel(2);
    EXPECT_EQ(Ids(n.Scheduled()), (std::vector<int>{1}));
}

TEST_F(NotificationsTest, TheScheduleLivesInTheStoreAndSurvivesARestart) {
    {
        NotificationService n = Make();
        n.RegisterChannel(Channel());
        n.Send("channel_id", 3, "Hardcover", "Come back -- the train is waiting", t0 + 3h);
    }
    EXPECT_TRUE(store->HasKey("Platform_Notifications"));
    NotificationService again = Make();
    const auto list = again.Scheduled();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].text, "Come back -- the train is waiting");
    EXPECT_EQ(list[0].fireTime, t0 + 3h);
    EXPECT_EQ(again.Channels()[0].name, "Default Channel");
}

TEST_F(NotificationsTest, DueNotificationsAreShownOnceAndStaleOrOrphanedOnesDropped) {
    NotificationService n = Make();
    n.RegisterChannel(Channel());
    n.RegisterChannel({"other", "Other", "", NotificationImportance::Low});
    n.Send("channel_id", 1, "Hardcover", "now", t0);  // a delay of 0: due at once
    n.Send("channel_id", 2, "Hardcover", "in an hour", t0 + 1h);
    n.Send("channel_id", 3, "Hardcover", "long ago", t0 - 48h);
    n.Send("other", 4, "Hardcover", "orphan", t0 - 1min);
    n.DeleteChannel("other");

    EXPECT_EQ(n.ShowDue(t0), 1);
    ASSERT_EQ(shown->shown().size(), 1u);
    EXPECT_EQ(shown->shown()[0].text, "now");
    EXPECT_EQ(Ids(n.Scheduled()), (std::vector<int>{2}));
    EXPECT_EQ(n.ShowDue(t0 + 30min), 0);
    EXPECT_EQ(n.ShowDue(t0 + 1h), 1);
    EXPECT_EQ(shown->shown().back().id, 2);
    EXPECT_TRUE(n.Scheduled().empty());
    EXPECT_EQ(n.ShowDue(t0 + 2h), 0);
}

TEST_F(NotificationsTest, ADamagedStoredScheduleIsKeptAsideAndStartsEmpty) {
    store->SetString("Platform_Notifications", "{\"channels\": [ {\"id\": 5} ");
    NotificationService n = Make();
    EXPECT_TRUE(n.Scheduled().empty());
    const auto errors = TakeErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("unreadable"), std::string::npos) << errors[0];
    EXPECT_EQ(store->GetString("Platform_Notifications.corrupt"), "{\"channels\": [ {\"id\": 5} ");
    n.RegisterChannel(Channel());
    EXPECT_TRUE(n.Send("channel_id", 1, "Hardcover", "works again", t0));
    EXPECT_EQ(n.Scheduled().size(), 1u);
    EXPECT_TRUE(TakeErrors().empty());
}

TEST_F(NotificationsTest, TheDesktopShowsThroughNotifySendWithAnArgumentVector) {
    DesktopNotificationPresenter desktop;
    ScheduledNotification note{1, "channel_id", "-Hardcover", "--help; rm -rf ~", t0};
    EXPECT_EQ(desktop.CommandLine(Channel(), note),
              (std::vector<std::string>{"notify-send", "--app-name=Hardcover", "--urgency=normal", "--", "-Hardcover",
                                        "--help; rm -rf ~"}));
    // Without a notification program the call fails softly.
    DesktopNotificationPresenter missing("hc-no-such-notifier");
    EXPECT_FALSE(missing.Present(Channel(), note));
    EXPECT_EQ(TakeWarnings().size(), 1u);
}

}  // namespace
}  // namespace engine::test
