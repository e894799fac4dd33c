// The reminder schedule lives in the platform's notification service; this only
// decides what is in it and when it fires.
#include "ads/NotificationManager.h"

#include <chrono>

#include "engine/platform/Platform.h"
#include "engine/runtime/WallClock.h"

// Describes the fields of a reminder and, on Awake, rebuilds the schedule from the component's
// list. The channel is deleted and registered again before any reminder is sent on it, and each
// reminder's fire time is counted from the moment of sending.
void Notification::Describe(engine::StructBuilder<Notification>& s) {
    s.field("Message", &Notification::Message).field("Delay", &Notification::Delay);
}

HC_DEFINE_COMPONENT(NotificationManager) {
    t.field("_gameName", &NotificationManager::_gameName)
        .field("_notifications", &NotificationManager::_notifications);
    t.op("Notifcations", &NotificationManager::Notifcations);
}

void NotificationManager::Awake() { Notifcations(); }

void NotificationManager::Notifcations() {
    engine::NotificationService& service = engine::Platform::Notifications();
    service.DeleteChannel(kChannelId);
    engine::NotificationChannel channel;
    channel.id = kChannelId;
    channel.name = "Default Channel";
    channel.description = "Generic notifications";
    channel.importance = engine::NotificationImportance::High;
    service.RegisterChannel(std::move(channel));
    for (size_t i = 0; i < _notifications.size(); ++i) {
        const Notification& n = _notifications[i];
        // Ids follow list position, so the first entry gets 1. Reordering the list therefore
        // changes which id a reminder has.
        SendNotification(kChannelId, static_cast<int32_t>(i + 1), _gameName, n.Message, n.Delay);
    }
}

void NotificationManager::SendNotification(const std::string& channel, int32_t notificationID,
                                           const std::string& title, const std::string& text, int32_t time) {
    // The delay is in whole hours of wall-clock time: 24 fires a day from now, and 0 gives the
    // present moment.
    const engine::WallClock::TimePoint fire = engine::WallClock::Now() + std::chrono::hours(time);
    engine::Platform::Notifications().Send(channel, notificationID, title, text, fire);
}
