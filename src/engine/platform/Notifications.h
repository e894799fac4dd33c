// Local notifications: channels and a schedule of reminders, kept in the
// preference store so they outlive the process, and shown through the desktop
// when they fall due while the game runs.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/WallClock.h"

namespace engine {

class PrefStore;

enum class NotificationImportance { None, Min, Low, Default, High };

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    NotificationImportance importance = NotificationImportance::Default;
    bool canBypassDnd = false;
    bool canShowBadge = false;
    bool enableLights = false;
    bool enableVibration = false;
};

struct ScheduledNotification {
    int id = 0;
    std::string channel;
    std::string title;
    std::string text;
    WallClock::TimePoint fireTime;
};

// How a due notification reaches the player.
class NotificationPresenter {
public:
    virtual ~NotificationPresenter() = default;
    // False when it could not be shown (no notification daemon, no desktop).
    virtual bool Present(const NotificationChannel& channel, const ScheduledNotification& n) = 0;
};

// `notify-send` with an argument vector, not waited for.
class DesktopNotificationPresenter final : public NotificationPresenter {
public:
    explicit DesktopNotificationPresenter(std::string program = "notify-send") : program_(std::move(program)) {}
    bool Present(const NotificationChannel& channel, const ScheduledNotification& n) override;
    // The exact command line Present starts (for tests and diagnostics).
    std::vector<std::string> CommandLine(const NotificationChannel& channel, const ScheduledNotification& n) const;

private:
    std::string program_;
};

// Tests and headless runs: keeps what would have been shown.
class RecordingNotificationPresenter final : public NotificationPresenter {
public:
    bool Present(const NotificationChannel&, const ScheduledNotification& n) override {
        shown_.push_back(n);
        return true;
    }
    const std::vector<ScheduledNotification>& shown() const { return shown_; }

private:
    std::vector<ScheduledNotification> shown_;
};

class NotificationService {
public:
    // The store is asked for on every call, so a store installed later is used.
    explicit NotificationService(std::unique_ptr<NotificationPresenter> presenter,
                                 std::function<PrefStore&()> store = {},
                                 std::string storeKey = "Platform_Notifications");

    void DeleteChannel(std::string_view id);
    void RegisterChannel(NotificationChannel channel);
    std::vector<NotificationChannel> Channels() const;

    // Schedules a notification on a registered channel; an id already
    // scheduled is replaced. False (with a warning) for an unknown channel.
    bool Send(std::string_view channel, int id, std::string title, std::string text,
              WallClock::TimePoint fireTime);
    void Cancel(int id);
    void CancelAll();
    // Everything still to be shown, soonest first.
    std::vector<ScheduledNotification> Scheduled() const;

    // Shows every notification due at `now` and takes it off the schedule.
    // Those overdue by more than staleAfter (the game was not running when they
    // fell due) are taken off without being shown. Returns how many were shown.
    int ShowDue(WallClock::TimePoint now);
    // The frame loop's call: ShowDue at most once per second of real time.
    void Tick();

    std::chrono::seconds staleAfter{std::chrono::hours(1)};
    NotificationPresenter& presenter() { return *presenter_; }

private:
    struct Book {
        std::vector<NotificationChannel> channels;
        std::vector<ScheduledNotification> scheduled;
    };
    Book Read() const;
    void Write(const Book& book);
    PrefStore& Store() const;

    std::unique_ptr<NotificationPresenter> presenter_;
    std::function<PrefStore&()> store_;
    std::string key_;
    double lastTick_ = -1.0;
    bool warnedUnshown_ = false;
};

}  // namespace engine
