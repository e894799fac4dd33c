// Designer curves: values at and between keys, flat outside them, tangents shaping a segment,
// and the curve as a designer writes it in a scene file.
#include <gtest/gtest.h>

#include "StubLoadContext.h"
#include "engine/runtime/AnimationCurve.h"

namespace {

using engine::AnimationCurve;
using engine::Keyframe;

TEST(AnimationCurveTest, PassesThroughItsKeysAndHoldsTheEndValuesOutside) {
    const AnimationCurve arc{{{0.0f, 0.0f}, {0.5f, 6.0f}, {1.0f, 2.0f}}};
    struct Case {
        float t, value;
    };
    for (const Case c : {Case{-1.0f, 0.0f}, Case{0.0f, 0.0f}, Case{0.5f, 6.0f}, Case{1.0f, 2.0f},
                         Case{3.0f, 2.0f}, Case{0.25f, 3.0f}, Case{0.75f, 4.0f}}) {
        SCOPED_TRACE(c.t);
        EXPECT_NEAR(arc.Evaluate(c.t), c.value, 1e-5f);
    }
    // Flat tangents: the rise eases in and out, steepest half way between the keys.
    EXPECT_LT(arc.Evaluate(0.05f), 0.6f);
    EXPECT_GT(arc.Evaluate(0.45f), 5.4f);
    EXPECT_EQ(AnimationCurve{}.Evaluate(0.3f), 0.0f) << "no keys: nothing added";
    EXPECT_EQ((AnimationCurve{{{0.2f, 4.0f}}}).Evaluate(0.9f), 4.0f) << "one key: a constant";
}

TEST(AnimationCurveTest, TangentsAreSlopesAcrossTheSegment) {
    // Both tangents at the line's own slope give the straight line back.
    const AnimationCurve line{{{0.0f, 1.0f, 0.0f, 4.0f}, {2.0f, 9.0f, 4.0f, 0.0f}}};
    for (float t = 0.0f; t <= 2.0f; t += 0.25f) EXPECT_NEAR(line.Evaluate(t), 1.0f + 4.0f * t, 1e-4f);
    // Keys out of order in bad data still give a finite value.
    const AnimationCurve muddled{{{0.0f, 0.0f}, {0.8f, 1.0f}, {0.4f, 5.0f}, {1.0f, 0.0f}}};
    for (float t = 0.0f; t <= 1.0f; t += 0.1f) EXPECT_TRUE(std::isfinite(muddled.Evaluate(t)));
}

TEST(AnimationCurveTest, LoadsAsDesignersWriteItAndRefusesAMisspeltKey) {
    using Traits = engine::FieldTraits<AnimationCurve>;
    hc_test::StubLoadContext ctx;
    AnimationCurve c;
    const auto good = engine::Json::parse(
        R"({"keys": [{"time": 0, "value": 0}, {"time": 0.5, "value": 8, "inTangent": 1, "outTangent": -1}]})");
    ASSERT_TRUE(Traits::Load(c, good, ctx, "/MyPathCurve/0"));
    ASSERT_EQ(c.keys.size(), 2u);
    EXPECT_FLOAT_EQ(c.keys[1].value, 8.0f);
    EXPECT_FLOAT_EQ(c.keys[1].outTangent, -1.0f);
    EXPECT_TRUE(ctx.errors.empty());
    const auto bad = engine::Json::parse(R"({"keys": [{"time": 0, "vaule": 3}]})");
    EXPECT_FALSE(Traits::Load(c, bad, ctx, "/MyPathCurve/0"));
    ASSERT_EQ(ctx.errors.size(), 1u);
    EXPECT_NE(ctx.errors[0].find("keys[0].vaule"), std::string::npos) << ctx.errors[0];
}

}  // namespace
