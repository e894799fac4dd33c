// The arithmetic of aiming by finger: which way a direction points, how far the camera is off
// a target, and how many pixels of drag turn it there. Pure functions, so they are tested alone.
#pragma once

#include "engine/runtime/Math.h"

namespace autoplay {

// Heading of a direction about world up, the way the camera's yaw counts it: 0 along +Z,
// positive toward +X. [Units: degrees, -180..180]
float YawOf(engine::Vec3 direction);
// Elevation the way the camera's pitch counts it: positive looks down. [Units: degrees, -90..90]
float PitchOf(engine::Vec3 direction);

// How far the camera must turn to look along `wanted` instead of `forward`.
struct AimError {
    float yaw = 0.0f;    // [Units: degrees, -180..180] positive: turn right
    float pitch = 0.0f;  // [Units: degrees] positive: look further down
    // The angle between the two directions. [Units: degrees, 0..180]
    float total = 0.0f;
};
AimError ErrorBetween(engine::Vec3 forward, engine::Vec3 wanted);

// How a drag on the aim area turns the camera. The controller turns finger travel into a turn
// input of `pixels × sensitivity × frame time`, which the camera multiplies by its own
// sensitivity; drags up (screen y grows upward) lower the pitch, i.e. look up.
struct DragResponse {
    float controllerSensitivityX = 8.0f;  // turn rate per pixel per second
    float controllerSensitivityY = 8.0f;
    float cameraSensitivity = 1.5f;       // the camera's multiplier
    // Degrees of yaw / pitch one pixel of drag gives in a frame of `dt` seconds.
    float YawPerPixel(float dt) const { return controllerSensitivityX * cameraSensitivity * dt; }
    float PitchPerPixel(float dt) const { return controllerSensitivityY * cameraSensitivity * dt; }
};

// The finger travel (screen pixels, y up) that asks the camera for `yawTurn` and `pitchTurn`
// degrees in a frame of `dt` seconds, each axis limited to `maxPixels` so the finger moves as
// a hand could. A zero response or frame time gives no travel.
engine::Vec2 DragFor(float yawTurn, float pitchTurn, float dt, const DragResponse& response,
                     float maxPixels);

// Angular radius of a sphere of `radius` seen from `distance` away. [Units: degrees]
float AngularRadius(float radius, float distance);

}  // namespace autoplay
