// The bot's hands in a mission: picks the nearest living enemy it can see, drags on the aim
// area until the camera looks at its head (or body, when the head is too small to hit from
// there) and holds the fire button while the crosshair is on it. It reads the rig (camera,
// pivots, sensitivities, the weapon's clip) and the enemies' positions; it acts only through
// touches.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "autoplay/Fingers.h"
#include "autoplay/SniperPilot.h"
#include "autoplay/RocketPilot.h"
#include "autoplay/TrainPilot.h"
#include "autoplay/StealthPilot.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Handle.h"

class PlayerBehaviour;

namespace autoplay {

struct PilotSettings {
    // Fastest finger travel. [Units: screen pixels per second]
    float maxDragSpeed = 2400.0f;
    // The head is aimed at when it looks at least this big; further away the body is. A
    // round flies where the camera looks (its scatter builds up only within one physics
    // step), and the aim holds to a few hundredths of a degree. [Units: degrees of angular radius]
    float headShotMinAngle = 0.25f;
    // The fire button stays held this long after the crosshair leaves every enemy: a target
    // that steps out of the crosshair for a moment is not worth rising from cover again, a
    // longer hold spends rounds on walls. [Units: s]
    float fireGrace = 0.2f;
    // A new target must be this much nearer than a still-living current one to take over.
    float switchRatio = 0.6f;
};

class MissionPilot {
public:
    explicit MissionPilot(PilotSettings settings = {}) : settings_(settings) {}

    // One frame of play. Aims and fires while the screen is in play and the player may act;
    // lifts both fingers otherwise.
    void Step(Fingers& fingers);
    // Forgets the target (a new scene, a new mission).
    void Reset();

    // Notable decisions (a new target), as the fields of an "autoplay" event.
    std::function<void(nlohmann::json)> onDecision;

    // What the pilot looks at, for tests and the overlay.
    engine::GameObject* target() const { return rocket_.target() ? rocket_.target() : target_.Get(); }
    bool aimingAtHead() const { return head_; }

private:
    struct Candidate {
        engine::GameObject* root = nullptr;
        engine::Vec3 head{0.0f}, body{0.0f};
        bool hasHead = false;
        float headRadius = 0.0f;
        float distance = 0.0f;
        bool headVisible = false, bodyVisible = false;
        bool reachable = true;
    };
    void Collect(const PlayerBehaviour& player, engine::Vec3 eye);
    const Candidate* Choose();
    bool CrosshairOnEnemy(engine::Vec3 eye, engine::Vec3 forward) const;

    PilotSettings settings_;
    SniperPilot sniper_;  // flies the scoped rifle's missions
    RocketPilot rocket_;  // the launcher's own way of choosing and firing
    TrainPilot train_;    // leads the targets that pass the running train
    StealthPilot stealth_;  // sneaks from hiding spot to hiding spot
    std::vector<Candidate> candidates_;
    engine::Handle<engine::GameObject> target_;
    bool head_ = false;
    double lastOnTarget_ = -1e9;
    double nextTrace_ = 0.0;
};

// Whether the enemy whose root is `root` still fights (its death sequence not begun).
bool IsLivingEnemy(const engine::GameObject& root);
// The enemy root a struck collider's object belongs to (the first parent with an enemy tag),
// or null.
engine::GameObject* EnemyRootOf(engine::GameObject* struck);
// Whether a living civilian stands within `margin` metres of the line of fire from `eye` along
// `direction` (a unit vector): a round that strays or misses could find it.
bool CivilianInLineOfFire(engine::Vec3 eye, engine::Vec3 direction, float margin = 0.8f);

}  // namespace autoplay
