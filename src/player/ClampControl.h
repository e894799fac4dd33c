// The wrapped-angle clamp used for the camera's yaw limits.
#pragma once

namespace ClampControl {
// Clamps `angle` into the arc from `min` to `max` (degrees, any winding), comparing each
// half of the circle separately so limits across 0/360 work. Returns a value in [0, 360).
float ClampAngle(float angle, float min, float max);
}  // namespace ClampControl
