// A single seeded generator; everything random in the game draws from it.
// Draws are defined in terms of the raw 64-bit stream so results do not vary with the library.
#include "engine/runtime/Random.h"

#include <cmath>

namespace engine {

std::mt19937_64& Random::Engine() {
    static std::mt19937_64 engine(seed_);
    return engine;
}

void Random::InitState(uint64_t seed) {
    seed_ = seed;
    Engine().seed(seed);
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Rejection sampling keeps every value equally likely.
    uint64_t limit = UINT64_MAX - (UINT64_MAX % span);
    uint64_t r;
    do {
        r = Engine()();
    } while (r >= limit);
    return static_cast<int>(minInclusive + static_cast<int64_t>(r % span));
}

float Random::value() {
    // 24 random bits over 2^24 - 1 reaches both 0 and 1 exactly.
    uint64_t bits = Engine()() >> 40;
    return static_cast<float>(static_cast<double>(bits) / 16777215.0);
}

float Random::Range(float a, float b) {
    if (a > b) std::swap(a, b);
    float v = a + (b - a) * value();
    return v > b ? b : v;
}

Vec3 Random::insideUnitSphere() {
    for (;;) {
        Vec3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

Vec2 Random::insideUnitCircle() {
    for (;;) {
        Vec2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

}  // namespace engine
