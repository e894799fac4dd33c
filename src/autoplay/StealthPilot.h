// The bot's hands in a stealth mission: from each hiding spot it picks the next move marker on
// the way (the destination as soon as it is offered), turns the camera until the marker is on
// screen, and taps it only when no guard's cone can catch the run to it, foreseeing each guard's
// walk to the end of its leg and back. Touches only: a drag on the aim area and a tap.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "autoplay/Fingers.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Handle.h"
#include "engine/runtime/Math.h"

namespace autoplay {

// A guard as the pilot foresees it: where it is, where it walks now, the other end of its
// walk, and the cone it carries.
struct GuardForecast {
    engine::Vec3 position{0.0f};
    engine::Vec3 heading{0.0f, 0.0f, 1.0f};  // where it faces now (horizontal, unit)
    engine::Vec3 legTarget{0.0f};             // the end it walks to now
    engine::Vec3 otherEnd{0.0f};              // the end it turns back to
    float speed = 1.0f;                       // walking [Units: m/s]; 0 for a guard that stands
    float pauseMax = 0.0f;                    // longest stop at an end [Units: s]
    float coneOffset = 0.2f;                  // the cone's apex in front of its feet [Units: m]
    float coneRange = 7.0f;                   // [Units: m]
    float coneHalfAngle = 28.0f;              // [Units: degrees]
};

struct SneakMargins {
    float range = 1.4f;    // added to every cone's reach (the body's width, the path's bends) [m]
    float angle = 9.0f;    // added to every cone's half opening [degrees]
    float body = 0.8f;     // half the runner's width, and some [m]
    float step = 0.05f;    // time step of the forecast [s]
    float after = 0.6f;    // the run is watched this long past its end (the stop) [s]
};

// Whether a run from `from` to `to` that sets off after `setOff` seconds at `runSpeed` stays out
// of every cone, whatever each guard's stops at the ends of its walk last (none, half, all).
bool RunIsUnseen(engine::Vec3 from, engine::Vec3 to, float runSpeed, float setOff,
                 const std::vector<GuardForecast>& guards, const SneakMargins& margins = {});

class StealthPilot {
public:
    // Whether this pilot plays the current mission (the stealth kind).
    static bool Flies();
    void Step(Fingers& fingers, const std::function<void(nlohmann::json)>& onDecision);
    void Reset();

private:
    static std::vector<GuardForecast> ReadGuards();

    int reached_ = 0;       // the highest marker number sat at
    int tapped_ = -1;       // the marker tapped and not yet reached
    bool sawRun_ = false;   // the run to it began
    double tappedAt_ = -1e9;
    double waitingSince_ = -1.0;
    int liftFrames_ = 0;    // frames left with no finger before a tap
    double nextTrace_ = 0.0;
};

}  // namespace autoplay
