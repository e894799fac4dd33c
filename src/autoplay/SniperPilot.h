// The bot's hands behind a scoped rifle: the first press raises the scope, the zoom control is
// stepped to its strongest lens, the reticle is laid on the head of an enemy standing in sight
// (or on the body of what has no head: a helicopter's door gunner, a drone), from where the
// pushed-in camera really is, its sway included, and the trigger is pressed once when the round
// would strike that mark; then it waits for the round and any reload. Touches only.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "autoplay/AimMath.h"
#include "autoplay/Fingers.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Handle.h"
#include "engine/runtime/Math.h"

namespace autoplay {

struct SniperSettings {
    // Fastest finger travel. [Units: screen pixels per second]
    float maxDragSpeed = 2400.0f;
    // The reticle must have stayed on the head this long before the press: the pivots ease,
    // the breath sways, and a round spent on a wall is one fewer for the bullet star. [Units: s]
    float steadyFor = 0.1f;
    // Between two taps of the same button, so each reads as its own press. [Units: s]
    float tapGap = 0.35f;
};

// Where the camera must look, as the yaw and pitch the camera counts (AimMath), for its ray to
// pass through `target`. The camera sits `offset` off the pivot's axis (sideways x, up y, in the
// pitch pivot's frame, the sway and the shoulder offset included); how far forward it sits does
// not matter, since it moves along its own line of sight. Nothing when the target is within the
// offset of the pivot (no direction passes through it).
struct LookAngles {
    float yaw = 0.0f, pitch = 0.0f;  // [Units: degrees]
};
std::optional<LookAngles> LookThrough(engine::Vec3 pivot, engine::Vec2 offset, engine::Vec3 target);

class SniperPilot {
public:
    explicit SniperPilot(SniperSettings settings = {}) : settings_(settings) {}

    // Whether this pilot flies the current mission (the sniper's kind).
    static bool Flies();
    // One frame of play. Aims and fires while the screen is in play and the player may act;
    // lifts every finger otherwise.
    void Step(Fingers& fingers, const std::function<void(nlohmann::json)>& onDecision);
    void Reset();

    engine::GameObject* target() const { return target_.Get(); }

private:
    struct Candidate {
        engine::GameObject* root = nullptr;
        // What the round must strike: a soldier's head, or the body of what has none.
        engine::GameObject* aim = nullptr;
        bool onHead = false;
        engine::Vec3 point{0.0f};  // the middle of `aim`
        float distance = 0.0f;
        float offAim = 0.0f;    // degrees from where the camera looks now
        bool inSight = false;   // the camera and the barrel both see the mark
        bool standing = false;  // not ducked behind his cover
        // What stands in the way when the head is not in sight, for the debug trace.
        const engine::GameObject* blocker = nullptr;
    };
    // Whether a round stopped by `struck` counts on `c`'s mark.
    static bool Strikes(const engine::GameObject* struck, const Candidate& c);
    void Collect(engine::Vec3 eye, engine::Vec3 forward, engine::Vec3 muzzle);
    const Candidate* Choose() const;
    // Taps `button` with the third finger: down now, up on the next call.
    bool Tap(const engine::GameObject& button);
    void LiftTap();

    SniperSettings settings_;
    std::vector<Candidate> candidates_;
    engine::Handle<engine::GameObject> target_;
    double onMarkSince_ = -1.0;
    double lastTap_ = -1e9;
    bool tapDown_ = false;
    engine::Vec2 tapAt_{0.0f};
    double nextTrace_ = 0.0;
};

}  // namespace autoplay
