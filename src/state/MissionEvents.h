// The mission's one seam: enemies and the player's rig report what happens through it and ask
// their few questions of it; the mission's managers listen and answer. It sits below mission,
// enemies and player, so no report has to climb the layers, and a rig or an enemy runs (and is
// tested) in a scene that holds only some of the managers or none.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>

#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "engine/runtime/Registered.h"
#include "state/StaticVariables.h"

// What can happen in a mission. A new report is one more value here and a case in the
// listeners that care; emitters never learn who listens.
enum class MissionEvent : std::int32_t {
    EnemyHit,       // a round of the player's struck an enemy (counts for accuracy)
    EnemyKilled,    // an enemy died of the player's fire (the star tracker's kill count)
    HeadShot,       // that kill was a head shot (follows its EnemyKilled)
    EnemyDied,      // an enemy's death sequence ran (the achievements' kill counter)
    Score,          // `value` points for the mission's running score
    ShotFired,      // the player fired one round
    WaveEmpty,      // the enemy factory's list of the current wave is empty
    PlayerLife,     // the player's life changed; `value` = life / 100 (may leave 0..1)
    ReloadStarted,  // the player's gun began a reload
    ReloadEnded,
    CoverTaken,     // the player settled into cover: play starts
    CoverLeft,      // the player leaves cover: play holds while he runs
    PointReached,   // the player arrived at the current point's cover spot
    PlayerLost,     // the mission is lost (the reason is in str_LevelFailedReason)
    // A machine blew up: `value` is its spawn type's number (e_AI_TYPE: 3 a drone, 7 a
    // helicopter, 8 and 11 to 13 the road vehicles), for the achievements' machine counters.
    MachineDestroyed,
    FriendLife,           // the protected friend's life changed; `value` = life / 100
    FriendShown,          // a protect mission's friend is in the scene: its life bar shows
    IntroEnded,           // the opening camera handed over to play: instructions, if due
    MissionAccomplished,  // the mission's goal is met (the friend reached safety): it is won
    // Stealth: the player crouched at a hiding spot (the layout offers the markers in reach).
    StealthPlayerSat,
    // Stealth: the destination was reached; the mission is won (if play is on).
    StealthDestinationReached,
    // A patrol guard's cone saw its target: the HUD flashes its alert.
    GuardAlert,
    // A dead patrol guard left the lists (the protect layout may let its friend go on).
    GuardRemoved,
};

std::string_view ToString(MissionEvent event);

struct MissionEventData {
    MissionEvent event = MissionEvent::EnemyHit;
    float value = 0.0f;
};

// A manager that hears mission events. It subscribes while enabled (OnEnable/OnDisable), and
// returns true from OnMissionEvent for the events it acted on, so an emitter can tell whether
// anyone did.
class MissionListener {
public:
    virtual bool OnMissionEvent(const MissionEventData& e) = 0;

protected:
    ~MissionListener() = default;
};

namespace mission_events {

// `listener` is the component itself; held weakly, so a destroyed listener simply drops out.
// Subscribing twice keeps one entry. Listeners hear events in the order they subscribed.
template <class C>
void Subscribe(C* listener);
void Unsubscribe(const engine::Component* listener);

// Tells every listener; true when at least one acted on it. Listeners may subscribe,
// unsubscribe or destroy objects while they hear it: the walk is over a snapshot and skips
// whoever left meanwhile.
bool Emit(MissionEvent event, float value = 0.0f);

// A listener that is code, not a component: it hears every event for the whole run, in any
// scene, before the component listeners. For what must happen wherever a mission is played,
// whichever managers its scene holds (the achievements' counters). Registered from a static
// initialiser (every program keeps those, see cmake/ComponentRegistration.cmake); returns true
// so it can initialise a constant.
using StaticListener = bool (*)(const MissionEventData& e);
bool AddStaticListener(StaticListener listener);

// Tests: forget every component listener and provider (static listeners stay: they are code).
void Reset();

namespace detail {
void Add(engine::Component* c, MissionListener* l);
}  // namespace detail

template <class C>
void Subscribe(C* listener) {
    static_assert(std::is_base_of_v<MissionListener, C> && std::is_base_of_v<engine::Component, C>);
    detail::Add(listener, listener);
}

}  // namespace mission_events

// ---- questions the rig asks of the mission --------------------------------------------------

// Camera limits of the current point [Units: degrees].
struct CameraLimits {
    int xMinimum = 0, xMaximum = 0, yMinimum = 0, yMaximum = 0;
};

// The layout's answers: the level manager of a mission scene provides them.
class ILevelQueries {
public:
    // The enabled layout's gameplay kind (TrainAssault marks train missions).
    virtual eLEVEL_GUN_STATE LevelKind() const = 0;
    virtual CameraLimits CurrentCameraLimits() const = 0;

    // The provider of the running mission scene; null when the scene has none.
    static ILevelQueries* Instance() { return engine::Registered<ILevelQueries>::Get(); }
    template <class C>
    static void Provide(C* provider) {
        static_assert(std::is_base_of_v<ILevelQueries, C> && std::is_base_of_v<engine::Component, C>);
        engine::Registered<ILevelQueries>::Set(provider);
    }
    static void Withdraw(const engine::Component* provider) {
        engine::Registered<ILevelQueries>::ClearIf(provider);
    }

protected:
    ~ILevelQueries() = default;
};

// The mission's one second chance: the outcome manager provides it.
class ISecondChance {
public:
    // Whether the chance is still on offer.
    virtual bool HasSecondChance() const = 0;
    // Offers it; `answer` hears true when it was granted.
    virtual void OfferSecondChance(std::function<void(bool)> answer) = 0;
    // The same for a loss that is not the player's own: `source` names who asks ("friend",
    // "guard") in the event log.
    virtual void OfferSecondChanceFor(std::string_view source, std::function<void(bool)> answer) {
        (void)source;
        OfferSecondChance(std::move(answer));
    }
    // The same offer asked for by a patrol guard that caught the player.
    virtual void OfferSecondChanceFromGuard(std::function<void(bool)> answer) {
        OfferSecondChance(std::move(answer));
    }

    static ISecondChance* Instance() { return engine::Registered<ISecondChance>::Get(); }
    template <class C>
    static void Provide(C* provider) {
        static_assert(std::is_base_of_v<ISecondChance, C> && std::is_base_of_v<engine::Component, C>);
        engine::Registered<ISecondChance>::Set(provider);
    }
    static void Withdraw(const engine::Component* provider) {
        engine::Registered<ISecondChance>::ClearIf(provider);
    }

protected:
    ~ISecondChance() = default;
};
