// Small numeric helpers the scene effects share: gradient noise, a critically damped
// follow and an angle blend that takes the short way round.
#pragma once

namespace effects {

// Smooth gradient noise in [0, 1] over the plane; the same point always gives the same
// value, neighbouring points give neighbouring values (a lamp that wavers, not one that
// jumps). Integer lattice points give 0.5.
float PerlinNoise(float x, float y);

// Moves `current` toward `target` like a damped spring that settles in about
// `smoothTime` seconds without overshooting; `velocity` carries between calls.
// [Units: smoothTime s, deltaTime s] [Limit: smoothTime > 0]
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime);

// Blends two angles in degrees by t in [0, 1] (clamped), the short way round.
float LerpAngle(float a, float b, float t);

}  // namespace effects
