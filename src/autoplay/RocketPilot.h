// The bot's hands with the rocket launcher: vehicles, helicopters and drones first (nearest
// first), soldiers when none is left; it leads what moves by the rocket's flight time, aims the
// crosshair where the rocket will meet it, taps the fire button once and waits out the reload.
// Like the rifle pilot it only drags on the aim area and presses the fire button.
#pragma once

#include <deque>
#include <functional>
#include <vector>

#include <nlohmann/json.hpp>

#include "autoplay/Fingers.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Handle.h"
#include "engine/runtime/Math.h"

class PlayerBehaviour;
class CameraBehaviour;
class Controller;

namespace autoplay {

// What a rocket meets: where a target moving at `velocity` from `position` is when a rocket
// flying at `speed` from `muzzle` reaches it. Solved by a few fixed-point steps (the rocket is
// much faster than anything it is fired at); a target it could never catch is taken as it stands.
// [Units: m, m/s]
engine::Vec3 LeadPoint(engine::Vec3 position, engine::Vec3 velocity, engine::Vec3 muzzle,
                       float speed);

// The rig as the pilot sees it this frame (all present; MissionPilot checks that).
struct RocketRig {
    const PlayerBehaviour* player = nullptr;
    const CameraBehaviour* camera = nullptr;
    const Controller* controller = nullptr;
    const engine::GameObject* cam = nullptr;
    const engine::GameObject* yawPivot = nullptr;
    const engine::GameObject* pitchPivot = nullptr;
    const engine::GameObject* aimArea = nullptr;
    engine::GameObject* fireButton = nullptr;
};

struct RocketSettings {
    float maxDragSpeed = 2400.0f;  // [Units: screen pixels per second]
    float rocketSpeed = 30.0f;     // the launcher's rocket [Units: m/s]
    // A rocket goes off by itself after 3 s (90 m), and a long shot at something on the move
    // mostly misses: further than this none is fired. [Units: m]
    float maxRange = 65.0f;
    // A rocket lands this near its point and still takes what stands there. [Units: m]
    float blastReach = 3.0f;
    // How long after its rocket was due a target is given before a second one goes after it:
    // the wreck takes a moment to read as destroyed. [Units: s]
    float settleSeconds = 0.5f;
};

class RocketPilot {
public:
    explicit RocketPilot(RocketSettings settings = {}) : settings_(settings) {}

    // One frame with the launcher, the rig ready and in play; notable decisions (a new target, a
    // rocket fired) go to `decide` as the fields of an "autoplay" event.
    void Step(Fingers& fingers, const RocketRig& rig,
              const std::function<void(nlohmann::json)>& decide);
    void Reset();

    engine::GameObject* target() const { return target_.Get(); }

private:
    struct Track {
        engine::Handle<engine::GameObject> root;
        engine::Vec3 last{0.0f};
        engine::Vec3 velocity{0.0f};
        double seen = 0.0;
        double busyUntil = -1.0;  // a rocket of ours is on its way to it
        bool fresh = true;
    };
    struct Candidate {
        engine::GameObject* root = nullptr;
        engine::Vec3 centre{0.0f}, low{0.0f};  // bounds centre; a point just above its floor
        bool airborne = false;
        bool heavy = false;  // a vehicle or aircraft
        float distance = 0.0f;
        bool visible = false;
        bool reachable = true;
        Track* track = nullptr;
    };
    void Collect(const RocketRig& rig, engine::Vec3 eye);
    Track& TrackOf(engine::GameObject& root, engine::Vec3 at, double now);
    const Candidate* Choose() const;

    RocketSettings settings_;
    std::vector<Candidate> candidates_;
    std::deque<Track> tracks_;  // stable: candidates point into it
    engine::Handle<engine::GameObject> target_;
    double nextTrace_ = 0.0;
};

}  // namespace autoplay
