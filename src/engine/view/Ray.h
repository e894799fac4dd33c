// A ray in the game's world space, as taps are turned into.
#pragma once

#include "engine/runtime/Math.h"

namespace engine {

struct Ray {
    Vec3 origin{0.0f};
    Vec3 direction{0.0f, 0.0f, 1.0f};  // unit length

    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
