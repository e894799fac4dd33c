// The mission seam: the listener list, the emit walk and the two providers.
#include "state/MissionEvents.h"

#include <algorithm>
#include <vector>

namespace {

// The handle and the pointer refer to the same object: the handle tells whether it still lives,
// the pointer is how it gets called.
struct Entry {
    engine::Handle<engine::Component> component;
    MissionListener* listener = nullptr;  // used only while `component` reads alive
};

std::vector<Entry>& Listeners() {
    static std::vector<Entry> listeners;
    return listeners;
}

// Built on the first call, because AddStaticListener runs from static initialisers in other source
// files, whose order is not fixed; a plain global could still be unconstructed then.
std::vector<mission_events::StaticListener>& StaticListeners() {
    static std::vector<mission_events::StaticListener> listeners;
    return listeners;
}

}  // namespace

std::string_view ToString(MissionEvent event) {
    switch (event) {
        case MissionEvent::EnemyHit: return "EnemyHit";
        case MissionEvent::EnemyKilled: return "EnemyKilled";
        case MissionEvent::HeadShot: return "HeadShot";
        case MissionEvent::EnemyDied: return "EnemyDied";
        case MissionEvent::Score: return "Score";
        case MissionEvent::ShotFired: return "ShotFired";
        case MissionEvent::WaveEmpty: return "WaveEmpty";
        case MissionEvent::PlayerLife: return "PlayerLife";
        case MissionEvent::ReloadStarted: return "ReloadStarted";
        case MissionEvent::ReloadEnded: return "ReloadEnded";
        case MissionEvent::CoverTaken: return "CoverTaken";
        case MissionEvent::CoverLeft: return "CoverLeft";
        case MissionEvent::PointReached: return "PointReached";
        case MissionEvent::PlayerLost: return "PlayerLost";
        case MissionEvent::MachineDestroyed: return "MachineDestroyed";
        case MissionEvent::FriendLife: return "FriendLife";
        case MissionEvent::FriendShown: return "FriendShown";
        case MissionEvent::IntroEnded: return "IntroEnded";
        case MissionEvent::MissionAccomplished: return "MissionAccomplished";
        case MissionEvent::StealthPlayerSat: return "StealthPlayerSat";
        case MissionEvent::StealthDestinationReached: return "StealthDestinationReached";
        case MissionEvent::GuardAlert: return "GuardAlert";
        case MissionEvent::GuardRemoved: return "GuardRemoved";
    }
    // Reached only by a number outside the enumeration. The switch has no default, so a compiler
    // can warn when a new event lacks its name.
    return "Unknown";
}

namespace mission_events {

void detail::Add(engine::Component* c, MissionListener* l) {
    auto& list = Listeners();
    // Dead entries go first, so listeners destroyed without unsubscribing do not pile up from
    // scene to scene.
    std::erase_if(list, [](const Entry& e) { return !e.component; });
    for (const Entry& e : list)
        if (e.component.Get() == c) return;
    list.push_back({engine::Handle<engine::Component>(c), l});
}

void Unsubscribe(const engine::Component* listener) {
    std::erase_if(Listeners(), [listener](const Entry& e) {
        return !e.component || e.component.Get() == listener;
    });
}

bool AddStaticListener(StaticListener listener) {
    auto& list = StaticListeners();
    // A null or repeated listener is ignored and the result is still true.
    if (listener && std::find(list.begin(), list.end(), listener) == list.end())
        list.push_back(listener);
    return true;
}

bool Emit(MissionEvent event, float value) {
    const MissionEventData data{event, value};
    bool acted = false;
    // Acting does not end the walk: the remaining listeners still hear the event, and the flag
    // only remembers that one acted.
    for (StaticListener listener : StaticListeners())
        if (listener(data)) acted = true;
    // A snapshot: a listener may (un)subscribe or end a mission while it hears the event.
    const std::vector<Entry> snapshot = Listeners();
    for (const Entry& e : snapshot) {
        // Must come before the call below: once the component is gone, the raw pointer dangles.
        if (!e.component) continue;
        const auto& live = Listeners();
        // The live list is searched afresh for each entry, as the previous listener may have
        // changed it. With A, B and C subscribed, if A unsubscribes B and subscribes D, B is
        // skipped, C hears the event, and D hears only the next one.
        const bool stillSubscribed = std::any_of(live.begin(), live.end(), [&e](const Entry& x) {
            return x.component.Get() == e.component.Get();
        });
        if (!stillSubscribed) continue;
        if (e.listener->OnMissionEvent(data)) acted = true;
    }
    return acted;
}

// Components that are still alive must subscribe or provide again afterwards to be reached.
void Reset() {
    Listeners().clear();
    engine::Registered<ILevelQueries>::Clear();
    engine::Registered<ISecondChance>::Clear();
}

}  // namespace mission_events
