// The notification schedule lives in one preference key as JSON, read and
// written on every call like every other stored value. A damaged value is
// kept aside under "<key>.corrupt" and the schedule starts empty.
#include "engine/platform/Notifications.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>

#include "engine/platform/Spawn.h"
#include "engine/prefs/Prefs.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"

namespace engine {

namespace {
using Json = nlohmann::json;

// Keeps notification channels and pending notifications, and hands the pending ones to a presenter
// when their time comes. Each change reads the whole Book, edits that copy and writes it back, so
// an edit without a Write is lost. Tick calls ShowDue about once a second; ShowDue takes the due
// entries off the schedule, drops those that are too old or have no channel, and presents the rest
// in order of fire time. Channels and notifications are tied together only by the channel id.
int64_t ToUnix(WallClock::TimePoint t) {
    return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
}
// Times are stored in whole seconds, so a round trip drops the fraction: 100.7 comes back as 100.
WallClock::TimePoint FromUnix(int64_t s) { return WallClock::TimePoint(std::chrono::seconds(s)); }

const char* UrgencyOf(NotificationImportance i) {
    switch (i) {
        case NotificationImportance::None:
        case NotificationImportance::Min:
        case NotificationImportance::Low: return "low";
        case NotificationImportance::Default:
        case NotificationImportance::High: return "normal";
    }
    // Reached only by a value outside the enumerators, which is treated like the default
    // importance.
    return "normal";
}
}  // namespace

// ---- desktop ----

std::vector<std::string> DesktopNotificationPresenter::CommandLine(const NotificationChannel& channel,
                                                                   const ScheduledNotification& n) const {
    // "--" ends the options: a title or text starting with '-' stays text.
    return {program_, "--app-name=Hardcover", std::string("--urgency=") + UrgencyOf(channel.importance), "--",
            n.title, n.text};
}

bool DesktopNotificationPresenter::Present(const NotificationChannel& channel, const ScheduledNotification& n) {
    std::string why;
    if (!detail::SpawnDetached(CommandLine(channel, n), &why)) {
        LogWarning("notification {} not shown: {}", n.id, why);
        return false;
    }
    return true;
}

// ---- the schedule ----

NotificationService::NotificationService(std::unique_ptr<NotificationPresenter> presenter,
                                         std::function<PrefStore&()> store, std::string storeKey)
    : presenter_(presenter ? std::move(presenter) : std::make_unique<RecordingNotificationPresenter>()),
      store_(std::move(store)),
      key_(std::move(storeKey)) {}

// The accessor is asked on each call and its result is not kept, so the service follows a store
// that is swapped between calls.
PrefStore& NotificationService::Store() const { return store_ ? store_() : Prefs::Store(); }

// An absent or empty value gives an empty Book. Although const, this can change the store: an
// unreadable value is moved to the side key.
NotificationService::Book NotificationService::Read() const {
    Book book;
    PrefStore& store = Store();
    const std::string text = store.GetString(key_);
    if (text.empty()) return book;
    try {
        const Json j = Json::parse(text);
        // Keys read with at() are required, and a missing one throws; keys read with value() fall
        // back to a default. One bad entry therefore sends the whole text to the catch block, not
        // just that entry.
        for (const Json& c : j.at("channels")) {
            NotificationChannel ch;
            ch.id = c.at("id").get<std::string>();
            ch.name = c.value("name", "");
            ch.description = c.value("description", "");
            const int imp = c.value("importance", static_cast<int>(NotificationImportance::Default));
            // Keeps a stored number within 0 to 4 before the cast: 9 becomes 4 and -1 becomes 0.
            ch.importance = static_cast<NotificationImportance>(std::clamp(imp, 0, 4));
            ch.canBypassDnd = c.value("bypassDnd", false);
            ch.canShowBadge = c.value("badge", false);
            ch.enableLights = c.value("lights", false);
            ch.enableVibration = c.value("vibration", false);
            book.channels.push_back(std::move(ch));
        }
        for (const Json& n : j.at("scheduled")) {
            ScheduledNotification s;
            s.id = n.at("id").get<int>();
            s.channel = n.at("channel").get<std::string>();
            s.title = n.value("title", "");
            s.text = n.value("text", "");
            s.fireTime = FromUnix(n.at("fire").get<int64_t>());
            book.scheduled.push_back(std::move(s));
        }
    } catch (const std::exception& e) {
        // Keep the damaged text for a look later; the game goes on with an empty schedule.
        LogError("stored notification schedule '{}' is unreadable ({}); kept as '{}.corrupt', starting empty",
                 key_, e.what(), key_);
        // The copy is made before the key is deleted. The side key holds one text, so later damage
        // overwrites the earlier copy.
        store.SetString(key_ + ".corrupt", text);
        store.DeleteKey(key_);
        // A fresh Book rather than `book`, which may already hold the entries parsed before the
        // error.
        return {};
    }
    return book;
}

// The key names must match those in Read. Renaming a required one such as "fire" would make Read
// reject schedules that are already stored.
void NotificationService::Write(const Book& book) {
    Json channels = Json::array();
    for (const auto& c : book.channels)
        channels.push_back({{"id", c.id},
                            {"name", c.name},
                            {"description", c.description},
                            {"importance", static_cast<int>(c.importance)},
                            {"bypassDnd", c.canBypassDnd},
                            {"badge", c.canShowBadge},
                            {"lights", c.enableLights},
                            {"vibration", c.enableVibration}});
    Json scheduled = Json::array();
    for (const auto& n : book.scheduled)
        scheduled.push_back(
            {{"id", n.id}, {"channel", n.channel}, {"title", n.title}, {"text", n.text}, {"fire", ToUnix(n.fireTime)}});
    Store().SetString(key_, Json{{"channels", channels}, {"scheduled", scheduled}}.dump());
}

void NotificationService::DeleteChannel(std::string_view id) {
    Book b = Read();
    const auto before = b.channels.size();
    // Notifications already scheduled on this channel stay in the Book. ShowDue drops them when
    // they fall due, unless the channel has been registered again by then.
    std::erase_if(b.channels, [&](const NotificationChannel& c) { return c.id == id; });
    if (b.channels.size() != before) Write(b);
}

void NotificationService::RegisterChannel(NotificationChannel channel) {
    if (channel.id.empty()) {
        LogWarning("a notification channel needs an id; not registered");
        return;
    }
    Book b = Read();
    // Registering a known id replaces all its settings in place. Pending notifications refer to
    // the channel by id, so they are presented with the new settings.
    auto it = std::find_if(b.channels.begin(), b.channels.end(),
                           [&](const NotificationChannel& c) { return c.id == channel.id; });
    if (it != b.channels.end()) {
        *it = std::move(channel);
    } else {
        b.channels.push_back(std::move(channel));
    }
    Write(b);
}

std::vector<NotificationChannel> NotificationService::Channels() const { return Read().channels; }

bool NotificationService::Send(std::string_view channel, int id, std::string title, std::string text,
                               WallClock::TimePoint fireTime) {
    Book b = Read();
    if (std::none_of(b.channels.begin(), b.channels.end(),
                     [&](const NotificationChannel& c) { return c.id == channel; })) {
        LogWarning("notification {} not scheduled: channel '{}' is not registered", id, channel);
        return false;
    }
    // Ids are unique across channels: sending id 7 on one channel and then on another leaves only
    // the second. This runs after the channel check, so a refused Send does not disturb the
    // pending entry.
    std::erase_if(b.scheduled, [&](const ScheduledNotification& n) { return n.id == id; });
    b.scheduled.push_back({id, std::string(channel), std::move(title), std::move(text), fireTime});
    Write(b);
    return true;
}

void NotificationService::Cancel(int id) {
    Book b = Read();
    const auto before = b.scheduled.size();
    std::erase_if(b.scheduled, [&](const ScheduledNotification& n) { return n.id == id; });
    // The store is written only when something was removed; cancelling an unknown id costs just
    // the read.
    if (b.scheduled.size() != before) Write(b);
}

void NotificationService::CancelAll() {
    Book b = Read();
    if (b.scheduled.empty()) return;
    b.scheduled.clear();
    Write(b);
}

std::vector<ScheduledNotification> NotificationService::Scheduled() const {
    auto list = Read().scheduled;
    // Stable, so notifications with equal fire times keep the order in which they were sent.
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.fireTime < b.fireTime; });
    return list;
}

int NotificationService::ShowDue(WallClock::TimePoint now) {
    Book b = Read();
    std::vector<ScheduledNotification> due;
    // Splits the schedule in one pass: the predicate copies each due entry to `due` and returns
    // true to remove it. A fire time equal to `now` counts as due.
    std::erase_if(b.scheduled, [&](const ScheduledNotification& n) {
        if (n.fireTime > now) return false;
        due.push_back(n);
        return true;
    });
    if (due.empty()) return 0;
    // Off the schedule before showing: a presenter that fails must not make it fire every second.
    Write(b);
    std::stable_sort(due.begin(), due.end(), [](const auto& x, const auto& y) { return x.fireTime < y.fireTime; });
    int shown = 0;
    for (const ScheduledNotification& n : due) {
        // If staleAfter were 60 seconds, an entry due at 100 would still be shown at 160 and
        // dropped at 161. It has already left the schedule, so dropping needs no second Write.
        if (now - n.fireTime > staleAfter) {
            LogLine("notification {} fell due while the game was not running; dropped", n.id);
            continue;
        }
        // The channel is looked up now rather than at Send, because it may have been changed or
        // deleted since.
        auto ch = std::find_if(b.channels.begin(), b.channels.end(),
                               [&](const NotificationChannel& c) { return c.id == n.channel; });
        if (ch == b.channels.end()) {
            LogLine("notification {} dropped: its channel '{}' was deleted", n.id, n.channel);
            continue;
        }
        if (presenter_->Present(*ch, n)) {
            ++shown;
        } else if (!warnedUnshown_) {
            // Limits the warning to once per service; later failures are dropped silently and not
            // counted in the result.
            warnedUnshown_ = true;
            LogWarning("notifications cannot be shown on this desktop; due ones are dropped");
        }
    }
    return shown;
}

void NotificationService::Tick() {
    const double now = Time::realtimeSinceStartup();
    // Each check parses the stored JSON, so this limits it to one per second. A negative lastTick_
    // lets the check run at once. Ticks at 0.0, 0.4, 1.1 and 2.0 check at 0.0 and 1.1 only, since
    // 2.0 is just 0.9 after the last.
    if (lastTick_ >= 0.0 && now - lastTick_ < 1.0) return;
    lastTick_ = now;
    // The spacing of checks uses time since startup, but fire times are wall-clock times, so they
    // are compared with WallClock.
    ShowDue(WallClock::Now());
}

}  // namespace engine
