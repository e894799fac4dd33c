// Screen layer maths: the reference-resolution scale rule, anchored rects,
// and the triangles of fills and 9-slices.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/UiGeometry.h"

using namespace engine::render;

namespace {

// Sum of the triangle areas: how much of the screen an image covers.
float Area(const std::vector<UiVertex>& v) {
    // Adds half the absolute cross product of two edges per triangle, so winding doesn't matter. A
    // 100 x 100 quad gives 5000 + 5000 = 10000. Overlapping triangles count twice, which lets an
    // exact total also rule out overlap.
    float a = 0.0f;
    // Written as i + 2 < size because size - 2 would wrap around for an empty list.
    for (std::size_t i = 0; i + 2 < v.size(); i += 3) {
        const glm::vec2 e1 = v[i + 1].position - v[i].position,
                        e2 = v[i + 2].position - v[i].position;
        a += std::abs(e1.x * e2.y - e1.y * e2.x) * 0.5f;
    }
    return a;
}

// Tests the point against the three edges of each triangle. It is inside when the signs don't
// disagree, which works for both windings, and a point exactly on an edge counts as covered.
bool Covered(const std::vector<UiVertex>& v, glm::vec2 p) {
    for (std::size_t i = 0; i + 2 < v.size(); i += 3) {
        const glm::vec2 a = v[i].position, b = v[i + 1].position, c = v[i + 2].position;
        const float d1 = (p.x - b.x) * (a.y - b.y) - (a.x - b.x) * (p.y - b.y);
        const float d2 = (p.x - c.x) * (b.y - c.y) - (b.x - c.x) * (p.y - c.y);
        const float d3 = (p.x - a.x) * (c.y - a.y) - (c.x - a.x) * (p.y - a.y);
        const bool neg = d1 < 0 || d2 < 0 || d3<0, pos = d1> 0 || d2 > 0 || d3 > 0;
        if (!(neg && pos)) return true;
    }
    return false;
}

}  // namespace

TEST(ScreenMetrics, ScalesUniformlyForAnyWindow) {
    struct Case {
        glm::ivec2 viewport;
        float match;
        float scale;
        glm::vec2 canvas;
    };
    // A match of 1 scales by height and 0 by width. For 2340 x 1080, height gives 1080 / 720 = 1.5
    // and a canvas 2340 / 1.5 = 1560 wide, while width gives 1.828 and a canvas about 590.8 high.
    // At 2560 x 1440 both ratios are 2, so a match of 0.5 also gives 2.
    const Case cases[] = {
        {{1280, 720}, 1.0f, 1.0f, {1280, 720}},
        {{2560, 1440}, 0.5f, 2.0f, {1280, 720}},
        {{2340, 1080}, 1.0f, 1.5f, {1560, 720}},  // 19.5:9 phone: wider canvas, same height
        {{2340, 1080}, 0.0f, 2340.0f / 1280.0f, {1280, 1080.0f / (2340.0f / 1280.0f)}},
        {{1024, 768}, 1.0f, 768.0f / 720.0f, {1024.0f / (768.0f / 720.0f), 720}},
    };
    for (const Case& c : cases) {
        const ScreenMetrics m =
            ScreenMetrics::Compute(ScreenScale{{1280, 720}, c.match}, c.viewport);
        SCOPED_TRACE(testing::Message()
                     << c.viewport.x << "x" << c.viewport.y << " match " << c.match);
        EXPECT_NEAR(m.scale, c.scale, 1e-4f);
        EXPECT_NEAR(m.canvasSize.x, c.canvas.x, 0.05f);
        EXPECT_NEAR(m.canvasSize.y, c.canvas.y, 0.05f);
        // The canvas always covers the window exactly: nothing letterboxed, nothing stretched.
        EXPECT_NEAR(m.canvasSize.x * m.scale, static_cast<float>(c.viewport.x), 0.01f);
        EXPECT_NEAR(m.canvasSize.y * m.scale, static_cast<float>(c.viewport.y), 0.01f);
    }
}

TEST(ScreenMetrics, DegenerateInputStaysFinite) {
    // A zero reference size, a match outside 0 to 1 and an empty or negative viewport all at once.
    // Dividing by these unguarded would produce infinity or NaN, and that would spread into the
    // layout.
    const ScreenMetrics m = ScreenMetrics::Compute(ScreenScale{{0, 0}, 7.0f}, {0, -5});
    EXPECT_TRUE(std::isfinite(m.scale));
    EXPECT_GT(m.scale, 0.0f);
}

TEST(UiRect, AnchoredLayout) {
    // The canvas of a 2340 x 1080 window at scale 1.5.
    const UiRect parent{{0, 0}, {1560, 720}};
    // Pinned to the top-right corner, 110 x 52, 20 in from the edges.
    UiRect r = UiRect::Anchored(parent, {1, 0}, {1, 0}, {1, 0}, {-20, 24}, {110, 52});
    // The anchor sits at x = 1560, the offset moves it to 1540, and a pivot of 1 puts the rect's
    // right edge there, so the left edge is 1540 - 110 = 1430.
    EXPECT_FLOAT_EQ(r.position.x, 1560 - 20 - 110);
    EXPECT_FLOAT_EQ(r.position.y, 24);
    EXPECT_FLOAT_EQ(r.size.x, 110);
    // Stretched across the bottom with 10 px margins.
    r = UiRect::Anchored(parent, {0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {-20, 60});
    // The anchors span the full width here, so the size is added to that span: 1560 - 20 = 1540.
    // The pivot of 0.5 centres it on 780, and 780 - 770 = 10.
    EXPECT_FLOAT_EQ(r.position.x, 10);
    EXPECT_FLOAT_EQ(r.size.x, 1540);
    // With a vertical pivot of 1 the offset places the bottom edge: 720 - 10 = 710.
    EXPECT_FLOAT_EQ(r.position.y + r.size.y, 710);
}

TEST(UiGeometry, LinearFillsCoverTheirShare) {
    struct Case {
        FillMethod method;
        FillOrigin origin;
        glm::vec2 inside, outside;
    };
    // Screen y grows downwards, so a fill from the bottom covers y = 90 and not y = 10. The sample
    // points lie 10 and 90 units from the starting edge, well to either side of the 30 unit limit.
    const Case cases[] = {
        {FillMethod::Horizontal, FillOrigin::Left, {10, 50}, {90, 50}},
        {FillMethod::Horizontal, FillOrigin::Right, {90, 50}, {10, 50}},
        {FillMethod::Vertical, FillOrigin::Bottom, {50, 90}, {50, 10}},
        {FillMethod::Vertical, FillOrigin::Top, {50, 10}, {50, 90}},
    };
    for (const Case& c : cases) {
        UiImage img;
        img.rect = {{0, 0}, {100, 100}};
        img.fill = c.method;
        img.fillOrigin = c.origin;
        img.fillAmount = 0.3f;
        std::vector<UiVertex> v;
        UiGeometry::AppendImage(img, 1.0f, 1.0f, {4, 4}, v);
        // 0.3 of 100 x 100 is 3000. The area alone would not notice a fill from the wrong side,
        // hence the two points below.
        EXPECT_NEAR(Area(v), 3000.0f, 1.0f);
        EXPECT_TRUE(Covered(v, c.inside));
        EXPECT_FALSE(Covered(v, c.outside));
    }
}

TEST(UiGeometry, RadialFillIsAClockwiseWedgeFromTheTop) {
    UiImage img;
    img.rect = {{0, 0}, {100, 100}};
    img.fill = FillMethod::Radial360;
    img.fillOrigin = FillOrigin::Top;
    // Fill amount is a share of the angle; at multiples of 45 degrees that is
    // also the share of a square's area, corners included.
    const float amounts[] = {0.125f, 0.25f, 0.375f, 0.5f, 0.625f, 0.875f};
    for (float amount : amounts) {
        img.fillAmount = amount;
        // AppendImage adds to the end of the list, so each amount needs an empty one.
        std::vector<UiVertex> v;
        UiGeometry::AppendImage(img, 1.0f, 1.0f, {4, 4}, v);
        // An amount of 0.125 is 45 degrees: the triangle from the centre to the middle of the top
        // edge and the top-right corner, with area 50 * 50 / 2 = 1250.
        EXPECT_NEAR(Area(v), 10000.0f * amount, 1.0f) << amount;
    }
    img.fillAmount = 0.25f;
    std::vector<UiVertex> v;
    UiGeometry::AppendImage(img, 1.0f, 1.0f, {4, 4}, v);
    EXPECT_TRUE(Covered(v, {80, 20}));   // top-right quadrant
    EXPECT_FALSE(Covered(v, {20, 20}));  // top-left
    EXPECT_FALSE(Covered(v, {80, 80}));  // bottom-right
    img.fillClockwise = false;
    // The clockwise wedge would otherwise stay in the list and keep the top-right point covered.
    v.clear();
    UiGeometry::AppendImage(img, 1.0f, 1.0f, {4, 4}, v);
    EXPECT_TRUE(Covered(v, {20, 20}));
    EXPECT_FALSE(Covered(v, {80, 20}));
}

TEST(UiGeometry, EmptyOrInvalidFillsDrawNothing) {
    UiImage img;
    img.rect = {{0, 0}, {100, 100}};
    img.fill = FillMethod::Horizontal;
    // NaN compares false with everything, so a plain test for amount <= 0 would let it through and
    // put NaN into the vertices.
    for (float amount : {0.0f, -1.0f, std::nanf("")}) {
        img.fillAmount = amount;
        std::vector<UiVertex> v;
        UiGeometry::AppendImage(img, 1.0f, 1.0f, {4, 4}, v);
        EXPECT_TRUE(v.empty()) << amount;
    }
}

TEST(UiGeometry, NineSliceKeepsBordersAtTheirDrawnSize) {
    UiImage img;
    img.rect = {{10, 10}, {200, 60}};
    // The border has two independent sizes: how much of the picture it takes, and how large it
    // appears on screen.
    img.sliceBorder = glm::vec4(8.0f);  // texture px of a 32 x 32 picture
    img.sliceDrawn = glm::vec4(12.0f);  // reference units
    std::vector<UiVertex> v;
    UiGeometry::AppendImage(img, 2.0f, 1.0f, {32, 32}, v);
    // Nine pieces of two triangles each, without shared vertices: 54 in total.
    ASSERT_EQ(v.size(), 9u * 6u);
    // The 200 x 60 rect at scale 2. An exact total means the pieces leave no gaps and don't
    // overlap.
    EXPECT_NEAR(Area(v), 400.0f * 120.0f, 1.0f);
    // The top-left corner piece: 24 px drawn (12 units at scale 2), showing texture 0..8/32.
    float maxX = 0, maxU = 0;
    // Relies on the top-left piece being written first, as the first six vertices.
    for (std::size_t i = 0; i < 6; ++i) {
        maxX = std::max(maxX, v[i].position.x);
        maxU = std::max(maxU, v[i].uv.x);
    }
    // The left edge is 10 * 2 = 20 and the border adds 12 * 2 = 24, so the piece ends at 44.
    EXPECT_FLOAT_EQ(maxX, 20.0f + 24.0f);
    EXPECT_FLOAT_EQ(maxU, 8.0f / 32.0f);
}

TEST(UiGeometry, OpacityMultipliesAlpha) {
    UiImage img;
    img.rect = {{0, 0}, {10, 10}};
    img.color = {1, 1, 1, 0.8f};
    std::vector<UiVertex> v;
    UiGeometry::AppendImage(img, 1.0f, 0.5f, {4, 4}, v);
    ASSERT_FALSE(v.empty());
    // 0.8 * 0.5 = 0.4: the opacity passed in scales the image's own alpha rather than replacing
    // it.
    EXPECT_FLOAT_EQ(v[0].color.a, 0.4f);
}
