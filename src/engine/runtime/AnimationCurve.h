// A designer curve: a value over time drawn through keys, with smooth (Hermite) segments
// between them. Flight paths and other shaped motions are written as curves in the data.
#pragma once

#include <vector>

#include "engine/runtime/TypeRegistry.h"

namespace engine {

// One key of a curve. The tangents are slopes (value per unit of time) on either side of the
// key; equal tangents give a smooth pass through it.
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;

    static void Describe(StructBuilder<Keyframe>& b);
};

// Keys are expected in rising time. Before the first key the curve holds the first value, after
// the last key the last value; a curve without keys is 0 everywhere.
struct AnimationCurve {
    std::vector<Keyframe> keys;

    float Evaluate(float time) const;

    static void Describe(StructBuilder<AnimationCurve>& b);
};

}  // namespace engine
