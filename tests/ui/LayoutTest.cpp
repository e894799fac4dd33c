// Rectangle layout: anchors against canvases of two aspect ratios, nested
// rectangles under scaled and turned parents, and elements outside canvases.
#include "UiTest.h"

namespace engine::ui::test {
namespace {

void ExpectRect(const Rect& r, Vec2 min, Vec2 max) {
    EXPECT_NEAR(r.min.x, min.x, 1e-3f);
    EXPECT_NEAR(r.min.y, min.y, 1e-3f);
    EXPECT_NEAR(r.max.x, max.x, 1e-3f);
    EXPECT_NEAR(r.max.y, max.y, 1e-3f);
}

TEST_F(UiTest, AnchorsFollowTheCanvasAtTwoAspectRatiosWithoutStretching) {
    GameObject& canvas = MakeCanvas();
    // A pause button in the top-right corner, 20 units in from both edges.
    GameObject& pause = MakeRect("Pause", canvas, {1, 1}, {1, 1}, {-20, -20}, {100, 50});
    // A bar along the bottom, 40 units in from each side.
    GameObject& bar = MakeRect("Bar", canvas, {0, 0}, {0.5f, 0}, {0, 10}, {0, 30});
    auto* brt = bar.GetComponent<RectTransform>();
    brt->anchorMax = {1, 0};
    brt->sizeDelta = {-80, 30};
    // A centred panel.
    GameObject& panel = MakeRect("Panel", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 300});

    struct Case {
        glm::ivec2 window;
        float canvasWidth;  // in reference units; the height stays 720
    };
    // 16:9 shows exactly the reference size; a 19.5:9 phone shows more width.
    for (const Case& c : {Case{{1280, 720}, 1280.0f}, Case{{2340, 1080}, 1560.0f}}) {
        SCOPED_TRACE(c.window.x);
        ui_->SetViewport(c.window);
        EXPECT_NEAR(canvas.GetComponent<Canvas>()->size().x, c.canvasWidth, 1e-3f);
        EXPECT_NEAR(canvas.GetComponent<Canvas>()->size().y, 720.0f, 1e-3f);
        ExpectRect(pause.GetComponent<RectTransform>()->canvasRect(), {c.canvasWidth - 120, 650},
                   {c.canvasWidth - 20, 700});
        ExpectRect(brt->canvasRect(), {40, 10}, {c.canvasWidth - 40, 40});
        ExpectRect(panel.GetComponent<RectTransform>()->canvasRect(),
                   {c.canvasWidth / 2 - 200, 210}, {c.canvasWidth / 2 + 200, 510});
        // The size is the same in every window: nothing is stretched.
        EXPECT_NEAR(pause.GetComponent<RectTransform>()->rect().size().x, 100.0f, 1e-3f);
    }
}

TEST_F(UiTest, MatchingWidthScalesByTheWindowWidth) {
    GameObject& canvas = MakeCanvas("Canvas", {1280, 720}, 0.0f);
    ui_->SetViewport({640, 640});
    EXPECT_NEAR(canvas.GetComponent<Canvas>()->scaleFactor(), 0.5f, 1e-4f);
    EXPECT_NEAR(canvas.GetComponent<Canvas>()->size().y, 1280.0f, 1e-3f);
}

TEST_F(UiTest, NestedRectanglesComposeParentsScaleRotationAndPivot) {
    GameObject& canvas = MakeCanvas();
    GameObject& panel = MakeRect("Panel", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 0}, {400, 200});
    GameObject& child = MakeRect("Child", panel, {0, 1}, {0, 1}, {10, -10}, {50, 20});
    // Unscaled: the child's top-left corner sits 10 in and 10 down from the panel's.
    ExpectRect(child.GetComponent<RectTransform>()->canvasRect(), {540 + 10, 460 - 10 - 20},
               {540 + 60, 450});

    // Doubling the panel about its centre (740, 360) doubles the child's offsets from it too.
    panel.transform().setLocalScale({2, 2, 1});
    ExpectRect(child.GetComponent<RectTransform>()->canvasRect(), {740 - 400 + 20, 360 + 200 - 60},
               {740 - 400 + 120, 360 + 200 - 20});
    EXPECT_NEAR(child.GetComponent<RectTransform>()->rect().size().x, 50.0f, 1e-3f)
        << "own size is before scale";

    // A quarter turn of the panel swings the child round the panel's centre.
    panel.transform().setLocalScale({1, 1, 1});
    panel.transform().setLocalEulerAngles({0, 0, 90});
    const Rect r = child.GetComponent<RectTransform>()->canvasRect();
    // Child centre was (-165, 80) from the panel centre; turned 90 degrees it is (-80, -165).
    EXPECT_NEAR(r.center().x, 740 - 80, 1e-2f);
    EXPECT_NEAR(r.center().y, 360 - 165, 1e-2f);
    EXPECT_NEAR(r.size().x, 20.0f, 1e-2f);
    EXPECT_NEAR(r.size().y, 50.0f, 1e-2f);
}

TEST_F(UiTest, PlainObjectsFillTheirParentAndStretchFills) {
    GameObject& canvas = MakeCanvas();
    GameObject& panel = MakeRect("Panel", canvas, {0, 0}, {0, 0}, {100, 100}, {300, 100});
    panel.GetComponent<RectTransform>()->pivot = {0, 0};
    GameObject& holder = scene().CreateObject("Holder", &panel);  // no RectTransform
    GameObject& inner = MakeRect("Inner", holder, {0, 0}, {0, 0}, {0, 0}, {0, 0});
    inner.GetComponent<RectTransform>()->Stretch();
    ExpectRect(ComputeElementTransform(holder).Bounds(), {100, 100}, {400, 200});
    ExpectRect(inner.GetComponent<RectTransform>()->canvasRect(), {100, 100}, {400, 200});
    EXPECT_EQ(inner.GetComponent<RectTransform>()->canvas(), canvas.GetComponent<Canvas>());
    // Outside any canvas a rectangle has only its own size.
    GameObject& loose = scene().CreateObject("Loose");
    loose.AddComponent<RectTransform>()->sizeDelta = {10, 10};
    EXPECT_EQ(loose.GetComponent<RectTransform>()->canvas(), nullptr);
    ExpectRect(loose.GetComponent<RectTransform>()->canvasRect(), {-5, -5}, {5, 5});
}

TEST_F(UiTest, MovingTheObjectMovesTheElement) {
    // Menus slide panels with position tweens: the anchored position is the local position.
    GameObject& canvas = MakeCanvas();
    GameObject& bar = MakeRect("TopBar", canvas, {0.5f, 1}, {0.5f, 1}, {0, 0}, {1280, 80});
    auto* rt = bar.GetComponent<RectTransform>();
    bar.transform().setLocalPosition({0, -52, 0});
    EXPECT_NEAR(rt->anchoredPosition().y, -52.0f, 1e-5f);
    EXPECT_NEAR(rt->canvasRect().max.y, 720 - 52, 1e-3f);  // the pivot is its top edge
    rt->setAnchoredPosition({5, 6});
    EXPECT_EQ(bar.transform().localPosition(), Vec3(5, 6, 0));
}

}  // namespace
}  // namespace engine::ui::test
