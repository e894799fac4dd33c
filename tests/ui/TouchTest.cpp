// Touches: the topmost touch target takes a touch, raycast-target flags,
// groups and masks decide what can be hit, a tap reaches its button through
// Input, a drag on a strip scrolls it and presses nothing.
#include "UiTest.h"

namespace engine::ui::test {
namespace {

TEST_F(UiTest, HitTestFindsTheTopmostTargetAndSkipsThoseThatLetTouchesThrough) {
    GameObject& canvas = MakeCanvas();
    Image& back = MakeImage("Back", canvas, {200, 200}, {300, 300});
    Image& front = MakeImage("Front", canvas, {250, 250}, {100, 100});
    // Front covers 200..300 on both axes and lies wholly within Back's 50..350, so (250, 250) is
    // inside both and only the drawing order decides. At (100, 100) there is only Back.
    EXPECT_EQ(ui_->Raycast({250, 250}).graphic, &front) << "later siblings are drawn on top";
    EXPECT_EQ(ui_->Raycast({100, 100}).graphic, &back);
    EXPECT_FALSE(ui_->Raycast({600, 600})) << "nothing there";

    front.raycastTarget = false;
    EXPECT_EQ(ui_->Raycast({250, 250}).graphic, &back);

    // A label on a button passes touches to it by default; a label that is a
    // target still belongs to the button above it.
    Button& b = MakeButton("Play", canvas, {600, 300}, {200, 80}, nullptr);
    GameObject& label =
        MakeRect("Label", b.gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 80});
    Text* text = label.AddComponent<Text>();
    // The label covers the whole button, yet the hit is the button's own graphic, because a new
    // Text is not a touch target.
    EXPECT_EQ(ui_->Raycast({600, 300}).graphic, b.graphic());
    text->raycastTarget = true;
    const UiHit hit = ui_->Raycast({600, 300});
    EXPECT_EQ(hit.graphic, text);
    // The hit names the graphic that was touched and, separately, the button found above it in the
    // tree, so a press still works through a label that takes touches.
    EXPECT_EQ(hit.button, &b);

    // A group that does not block raycasts lets touches through its whole subtree.
    b.gameObject().AddComponent<CanvasGroup>()->blocksRaycasts = false;
    // Neither the button nor its label can be hit now, and Back ends at 350, so nothing else lies
    // under this point.
    EXPECT_FALSE(ui_->Raycast({600, 300}));
    EXPECT_FALSE(ui_->IsOverUi({600, 300}));
}

TEST_F(UiTest, HigherSortingOrderCanvasesAreOnTopAndTurnedElementsHitByTheirShape) {
    GameObject& low = MakeCanvas("Low");
    GameObject& high = MakeCanvas("High");
    low.GetComponent<Canvas>()->sortingOrder = 5;  // made first, yet drawn last
    Image& a = MakeImage("A", low, {100, 100}, {100, 100});
    // B covers exactly the same square as A, so only the sorting order can decide the hit.
    MakeImage("B", high, {100, 100}, {100, 100});
    EXPECT_EQ(ui_->Raycast({100, 100}).graphic, &a);

    // A long bar turned upright is hit along its new length only.
    Image& bar = MakeImage("Bar", low, {600, 300}, {200, 20});
    bar.transform().setLocalEulerAngles({0, 0, 90});
    // Upright, the 200 x 20 bar covers x 590..610 and y 200..400. The first point is inside only
    // because of the turn; the second lies within the unturned length of 500..700 and has to miss.
    EXPECT_EQ(ui_->Raycast({600, 380}).graphic, &bar);
    EXPECT_FALSE(ui_->Raycast({680, 300}));
}

TEST_F(UiTest, MasksClipHitsLikeTheyClipDrawing) {
    GameObject& canvas = MakeCanvas();
    GameObject& strip = MakeRect("Strip", canvas, {0, 0}, {0, 0}, {300, 300}, {200, 100});
    // With the strip itself out of the hit test, a hit inside it can come only from the tile, and
    // a miss outside it only from the clipping.
    strip.AddComponent<Image>()->raycastTarget = false;
    strip.AddComponent<Mask>()->showMaskGraphic = false;
    // A tile half outside the strip (300..500): from 450 to 550.
    Image& tile = MakeImage("Tile", strip, {200, 50}, {100, 80});
    EXPECT_EQ(ui_->Raycast({470, 350}).graphic, &tile) << "inside the strip";
    EXPECT_FALSE(ui_->Raycast({520, 350})) << "outside the strip: clipped";

    render::ScreenLayer layer;
    ui_->BuildScreenLayer(layer, {1280, 720});
    // The strip itself is not drawn; its clip wraps the tile.
    ASSERT_EQ(layer.Commands().size(), 3u);
    // The commands come as push, image, pop: with the mask graphic hidden the strip adds no image,
    // and the pop has to follow the tile so that the clip does not reach later elements.
    const auto* clip = std::get_if<render::UiPushClip>(&layer.Commands()[0]);
    ASSERT_NE(clip, nullptr);
    // The strip's top edge is at 300 + 100 = 400 units up, so it is 320 pixels down from the top
    // of the window.
    EXPECT_EQ(clip->rect.position, glm::vec2(300, 720 - 400)) << "top-left, y down";
    EXPECT_EQ(clip->rect.size, glm::vec2(200, 100));
    EXPECT_TRUE(std::holds_alternative<render::UiImage>(layer.Commands()[1]));
    EXPECT_TRUE(std::holds_alternative<render::UiPopClip>(layer.Commands()[2]));
}

// Gives each tap test a canvas with one button wired to a handler that records the names of
// pressed buttons. The button covers x 540..740 and y 320..400, which tells which of the points
// used below lie on it.
class TapTest : public UiTest {
protected:
    void SetUp() override {
        // The base set-up has to run first, as the canvas and the objects below are made through
        // it.
        UiTest::SetUp();
        canvas = &MakeCanvas();
        h = &scene().CreateObject("MenuHandler");
        handler = h->AddComponent<ScreenHandler>();
        play = &MakeButton("Play", *canvas, {640, 360}, {200, 80}, h);
    }
    // Plays a whole touch with a frame after each step, so the screen layer handles down, move and
    // up one after another. The move is left out when both points are equal, which makes a pure
    // tap; different points make a slide or a drag.
    void Tap(Vec2 down, Vec2 up, int finger = 1) {
        Input::TouchDown(finger, down);
        Frames(1);
        if (up != down) {
            Input::TouchMove(finger, up);
            Frames(1);
        }
        Input::TouchUp(finger, up);
        Frames(1);
    }
    // These point to objects made in the scene and do not own them; SetUp fills them anew for each
    // test.
    GameObject* canvas = nullptr;
    GameObject* h = nullptr;
    ScreenHandler* handler = nullptr;
    Button* play = nullptr;
};

TEST_F(TapTest, ATapOnAButtonPressesItWhenTheFingerComesUpOverIt) {
    Input::TouchDown(1, {640, 360});
    Frames(1);
    EXPECT_TRUE(Input::IsPointerOverUi());
    EXPECT_TRUE(ui_->IsTouchOverUi(1));
    EXPECT_TRUE(play->isHeld());
    EXPECT_TRUE(handler->names.empty()) << "nothing happens until the finger lifts";
    // The finger lifts 10 units away from where it went down but still over the button, so a
    // slightly unsteady tap counts as a press.
    Input::TouchUp(1, {650, 370});
    Frames(1);
    EXPECT_EQ(handler->names, (std::vector<std::string>{"Play"}));
    EXPECT_FALSE(play->isHeld());
    // The lift has been handled by now; one further frame passes before the pointer has to count
    // as off the UI.
    Frames(1);
    EXPECT_FALSE(Input::IsPointerOverUi());
}

TEST_F(TapTest, SlidingOffTheButtonOrStartingBesideItPressesNothing) {
    // A press needs both ends of the touch on the button. The first touch has only its start
    // there, the second only its end.
    Tap({640, 360}, {900, 600});
    Tap({900, 600}, {640, 360});
    EXPECT_TRUE(handler->names.empty());
    EXPECT_FALSE(play->isHeld());
    // A touch beside every element is the game's, even when it slides over a button.
    Input::TouchDown(2, {100, 600});
    Frames(1);
    EXPECT_FALSE(Input::IsPointerOverUi());
    Input::TouchMove(2, {640, 360});
    Frames(1);
    // Whether a touch belongs to the UI is settled when it goes down and does not change as it
    // moves.
    EXPECT_FALSE(ui_->IsTouchOverUi(2));
    EXPECT_FALSE(play->isHeld());
}

TEST_F(TapTest, TapsOnButtonsThatCannotActAndTapsThroughCoversDoNothing) {
    play->interactable = false;
    Tap({640, 360}, {640, 360});
    EXPECT_TRUE(handler->names.empty());
    play->interactable = true;
    // A full-screen fade overlay on top takes the touch.
    Image& fade = MakeImage("Fade", *canvas, {640, 360}, {1280, 720}, Color(0, 0, 0, 0));
    // The overlay's alpha is 0, so it is not drawn, yet it still takes the touch: hits depend on
    // the raycastTarget flag and not on visibility.
    Tap({640, 360}, {640, 360});
    EXPECT_TRUE(handler->names.empty());
    fade.raycastTarget = false;
    Tap({640, 360}, {640, 360});
    // One name in total shows that the two earlier taps were dropped and not saved up until the
    // button could act.
    EXPECT_EQ(handler->names.size(), 1u);
}

TEST_F(TapTest, TapsFindButtonsOnScaledWindows) {
    ui_->SetViewport({2340, 1080});  // scale 1.5, canvas 1560 x 720
    // Both anchors go to the bottom-right corner, so the local position below is measured from
    // there.
    play->gameObject().GetComponent<RectTransform>()->anchorMin =
        play->gameObject().GetComponent<RectTransform>()->anchorMax = {1, 0};
    play->transform().setLocalPosition({-100, 40, 0});  // 100 from the right, 40 up
    Vec2 centre;
    ASSERT_TRUE(ui_->ButtonCenter(*play, centre));
    // ButtonCenter answers in window pixels with y up, the same space Input takes: (1460, 40)
    // units become (2190, 60), and the point can be passed straight to Tap.
    EXPECT_NEAR(centre.x, (1560 - 100) * 1.5f, 1e-2f);
    EXPECT_NEAR(centre.y, 40 * 1.5f, 1e-2f);
    Tap(centre, centre);
    EXPECT_EQ(handler->names.size(), 1u);
}

TEST_F(TapTest, DraggingAStripScrollsItAndPressesNothing) {
    // A 400-wide strip showing part of a 1000-wide row of tiles.
    GameObject& view = MakeRect("Strip", *canvas, {0, 0}, {0, 0}, {100, 100}, {400, 200});
    view.GetComponent<RectTransform>()->pivot = {0, 0};
    view.AddComponent<Image>()->color = Color(0.1f);
    view.AddComponent<RectMask>();
    GameObject& row = MakeRect("Row", view, {0, 0}, {0, 0}, {0, 0}, {1000, 200});
    row.GetComponent<RectTransform>()->pivot = {0, 0};
    Button& tile = MakeButton("Tile", row, {100, 100}, {150, 150}, h);
    auto* scroll = view.AddComponent<ScrollRect>();
    scroll->content = row.GetComponent<RectTransform>();
    // Without inertia the row stops with the finger, so its position can be compared exactly with
    // the distance dragged.
    scroll->inertia = false;

    Input::TouchDown(1, {200, 200});  // on the tile
    Frames(1);
    EXPECT_TRUE(tile.isHeld());
    Input::TouchMove(1, {150, 200});
    Frames(1);
    Input::TouchMove(1, {100, 200});
    Frames(1);
    EXPECT_FALSE(tile.isHeld()) << "a drag lets go of the button";
    Input::TouchUp(1, {100, 200});
    Frames(1);
    EXPECT_TRUE(handler->names.empty());
    // The finger went from 200 to 100, and the row follows by the full 100 units, including the
    // first part of the movement, before the drag had taken over from the button.
    EXPECT_NEAR(row.GetComponent<RectTransform>()->anchoredPosition().x, -100.0f, 1e-3f);

    // The row never leaves the strip's edges.
    Tap({300, 200}, {1200, 200});
    // The drag asks for 900 units to the right from -100, but the row stops at 0, where its left
    // edge meets the strip's.
    EXPECT_NEAR(row.GetComponent<RectTransform>()->anchoredPosition().x, 0.0f, 1e-3f);
    EXPECT_NEAR(scroll->normalizedPosition().x, 0.0f, 1e-4f);
    scroll->setNormalizedPosition({1, 0});
    // The far end is the strip's width minus the row's, 400 - 1000 = -600. Normalized 0 and 1
    // stand for the left and right ends.
    EXPECT_NEAR(row.GetComponent<RectTransform>()->anchoredPosition().x, -600.0f, 1e-3f);
    EXPECT_NEAR(scroll->normalizedPosition().x, 1.0f, 1e-4f);
    Tap({300, 200}, {0, 200});
    EXPECT_NEAR(row.GetComponent<RectTransform>()->anchoredPosition().x, -600.0f, 1e-3f);
}

TEST_F(TapTest, AVerticalListShorterThanItsViewportStaysAtTheTop) {
    GameObject& view = MakeRect("List", *canvas, {0, 0}, {0, 0}, {100, 100}, {300, 400});
    view.GetComponent<RectTransform>()->pivot = {0, 0};
    view.AddComponent<Image>();
    // The rows hang by their top-left corner from the list's top-left corner at (100, 500) and are
    // 150 units shorter than the list, so there is nothing to scroll.
    GameObject& rows = MakeRect("Rows", view, {0, 1}, {0, 1}, {0, 0}, {300, 250});
    auto* scroll = view.AddComponent<ScrollRect>();
    scroll->content = rows.GetComponent<RectTransform>();
    scroll->horizontal = false;
    scroll->vertical = true;
    scroll->inertia = false;
    Tap({200, 300}, {200, 100});
    // This drag goes up and also 200 units to the right, which tests both the top limit and the
    // switched-off horizontal axis.
    Tap({200, 200}, {400, 450});
    EXPECT_NEAR(rows.GetComponent<RectTransform>()->canvasRect().max.y, 500.0f, 1e-3f)
        << "top edges together";
    EXPECT_NEAR(rows.GetComponent<RectTransform>()->anchoredPosition().x, 0.0f, 1e-3f)
        << "x never moves";
}

TEST_F(TapTest, AFlickGlidesOnAndSlowsDown) {
    GameObject& view = MakeRect("Strip", *canvas, {0, 0}, {0, 0}, {100, 100}, {400, 200});
    view.GetComponent<RectTransform>()->pivot = {0, 0};
    view.AddComponent<Image>();
    // The row is 3600 units longer than the strip and the drag covers only 150, which leaves room
    // to glide on without being stopped at the end.
    GameObject& row = MakeRect("Row", view, {0, 0}, {0, 0}, {0, 0}, {4000, 200});
    row.GetComponent<RectTransform>()->pivot = {0, 0};
    auto* scroll = view.AddComponent<ScrollRect>();
    scroll->content = row.GetComponent<RectTransform>();
    Input::TouchDown(1, {450, 200});
    Frames(1);
    // Five moves of 30 units, one a frame, give the steady speed that is left over when the finger
    // lifts.
    for (int x = 420; x >= 300; x -= 30) {
        Input::TouchMove(1, {static_cast<float>(x), 200});
        Frames(1);
    }
    Input::TouchUp(1, {300, 200});
    Frames(1);
    const float atRelease = row.GetComponent<RectTransform>()->anchoredPosition().x;
    Frames(10);
    const float later = row.GetComponent<RectTransform>()->anchoredPosition().x;
    // The row moves left, so further on means a smaller x.
    EXPECT_LT(later, atRelease) << "it glides on";
    Frames(600);
    // The comparison is exact, so the slowing has to end at zero and not merely come close to it.
    EXPECT_EQ(scroll->velocity(), Vec2(0.0f)) << "and stops";
}

TEST_F(TapTest, PointerMessagesReachTheButtonForPressFeedback) {
    // This tap also presses Play once, which accounts for the single name checked at the end.
    Tap({640, 360}, {640, 360});  // no receiver yet: no error
    auto* probe = play->gameObject().AddComponent<PressProbe>();
    Input::TouchDown(1, {640, 360});
    Frames(1);
    // The probe hears the down once and no up while the finger is held, so feedback can start
    // before the press itself happens.
    EXPECT_EQ(probe->downs, 1);
    EXPECT_EQ(probe->ups, 0);
    Input::TouchUp(1, {900, 600});  // released elsewhere: still an up, but no press
    Frames(1);
    EXPECT_EQ(probe->ups, 1);
    // The count is still 1: the second touch sent its down and up messages but did not press the
    // button.
    EXPECT_EQ(handler->names.size(), 1u);
}

}  // namespace
}  // namespace engine::ui::test
