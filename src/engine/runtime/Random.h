// The game's one source of chance, seedable so that runs repeat.
// Integer ranges exclude the upper bound; float ranges include both ends.
#pragma once

#include <cstdint>
#include <random>

#include "engine/runtime/Math.h"

namespace engine {

class Random {
public:
    static void InitState(uint64_t seed);
    static uint64_t Seed() { return seed_; }

    // [minInclusive, maxExclusive); gives minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // [minInclusive, maxInclusive]; the bounds may come in either order.
    static float Range(float minInclusive, float maxInclusive);
    // [0, 1].
    static float value();
    // A point inside (or on) the unit sphere, uniformly distributed.
    static Vec3 insideUnitSphere();
    // A point inside the unit circle, uniformly distributed.
    static Vec2 insideUnitCircle();

private:
    static std::mt19937_64& Engine();
    static inline uint64_t seed_ = 0x48617264636f7665ull;
};

}  // namespace engine
