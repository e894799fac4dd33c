// The bot's eye for targets that move past it: on the train the jeeps overtake the rider at
// several metres a second, and the camera, which eases towards where it is sent, trails a
// target it is sent straight at. The train pilot measures how the target moves against the
// eye and sends the camera that far ahead of it.
#pragma once

#include "engine/runtime/GameObject.h"
#include "engine/runtime/Handle.h"
#include "engine/runtime/Math.h"

namespace autoplay {

class TrainPilot {
public:
    // How far behind a moving target the camera falls: its pivots ease at ten times the frame
    // time a frame, a lag of a tenth of a second. [Units: s]
    static constexpr float kCameraLag = 0.1f;
    // A round goes where the camera looks at once, so the trigger is lifted almost as soon as
    // the crosshair leaves the target. [Units: s]
    static constexpr float kFireGrace = 0.05f;
    // A jeep is fired at from this close: further out it closes in fast, its gunner's head is a
    // speck and the rounds, which nothing refills on the train, go into the sand. [Units: m]
    static constexpr float kFireRange = 24.0f;

    // Whether the mission is fought from the running train.
    static bool Rides();
    // Where to aim at `point` of `target`, seen from `eye`, `dt` after the last call: ahead of
    // it by its motion against the eye. A new target starts without a lead.
    engine::Vec3 Lead(engine::GameObject* target, engine::Vec3 point, engine::Vec3 eye, float dt);
    void Reset();

private:
    engine::Handle<engine::GameObject> target_;
    engine::Vec3 last_{0.0f};      // the point against the eye at the last call
    engine::Vec3 velocity_{0.0f};  // its smoothed motion against the eye [Units: m/s]
    bool has_ = false;
};

}  // namespace autoplay
