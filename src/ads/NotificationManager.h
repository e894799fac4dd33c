// Reminders on the phone: each time the component wakes it replaces the game's
// notification channel and schedules its list of reminders again from now, so a
// returning player's reminders move forward instead of piling up.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/runtime/Component.h"
#include "engine/runtime/TypeRegistry.h"

struct Notification {
    std::string Message;  // the notification text
    int32_t Delay = 0;    // [Units: hours] from the moment of scheduling
    static void Describe(engine::StructBuilder<Notification>& s);
};

class NotificationManager : public engine::Component {
    HC_COMPONENT(NotificationManager, engine::Component)

public:
    static constexpr const char* kChannelId = "channel_id";

    std::string _gameName = "Test";  // title of every reminder
    std::vector<Notification> _notifications;

    void Awake() override;

    // Replaces the channel and schedules every reminder with ids 1..N.
    void Notifcations();
    // Schedules one reminder `time` hours from now; the same id replaces the pending one.
    void SendNotification(const std::string& channel, int32_t notificationID, const std::string& title,
                          const std::string& text, int32_t time);
};
