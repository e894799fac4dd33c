// Curve evaluation: cubic Hermite segments between keys, held flat outside them.
#include "engine/runtime/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Keyframe::Describe(StructBuilder<Keyframe>& b) {
    b.field("time", &Keyframe::time);
    b.field("value", &Keyframe::value);
    b.field("inTangent", &Keyframe::inTangent);
    b.field("outTangent", &Keyframe::outTangent);
}

void AnimationCurve::Describe(StructBuilder<AnimationCurve>& b) {
    b.field("keys", &AnimationCurve::keys);
}

float AnimationCurve::Evaluate(float time) const {
    if (keys.empty() || !std::isfinite(time)) return keys.empty() ? 0.0f : keys.front().value;
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // The first key after `time`; keys out of order in bad data still give a finite value.
    const auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                        [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& a = *(after - 1);
    const Keyframe& b = *after;
    const float span = b.time - a.time;
    if (!(span > 0.0f)) return b.value;
    const float s = (time - a.time) / span;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

}  // namespace engine
