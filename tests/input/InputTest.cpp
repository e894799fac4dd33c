// Touch phases, quick taps, the mouse as a finger, and key edges.
// Input is applied once per frame, so every test steps BeginFrame like the frame loop does.
#include <gtest/gtest.h>

#include "engine/input/Input.h"

using engine::Input;
using engine::TouchPhase;
using engine::Vec2;

// Feeds raw touch, mouse and key events to the static Input class and checks what a frame step
// makes of them. Events wait until BeginFrame applies them, so a test sends its events, steps once
// and then reads the result. Input is shared by the whole process, so it is reset before each
// test; otherwise a finger or key left down would leak into the next one.
class InputTest : public ::testing::Test {
protected:
    void SetUp() override { Input::Reset(); }
};

TEST_F(InputTest, TouchGoesThroughBeganMovedStationaryEnded) {
    Input::TouchDown(7, {10, 20});
    Input::BeginFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 7);

    // From (10, 20) by way of (15, 18) to (25, 10): measured from the last frame, x is 25 - 10 =
    // 15 and y is 10 - 20 = -10. The last move alone would give (10, -8).
    Input::TouchMove(7, {15, 18});
    Input::TouchMove(7, {25, 10});
    Input::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(15, -10));  // both moves add up

    Input::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(0, 0));

    Input::TouchUp(7, {25, 10});
    Input::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // An ended touch stays readable for one frame, then leaves the list.
    Input::BeginFrame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, TapBetweenTwoFramesIsSeenAsBeganThenEnded) {
    Input::TouchDown(1, {5, 5});
    Input::TouchUp(1, {5, 5});
    Input::BeginFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Input::BeginFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Input::BeginFrame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, SeveralFingersKeepTheOrderTheyWentDown) {
    Input::TouchDown(3, {1, 1});
    Input::TouchDown(9, {2, 2});
    Input::BeginFrame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 9);
    Input::TouchUp(3, {1, 1});
    // The first step reports finger 3 as ended, still in its slot; the second drops it, so finger
    // 9 moves from index 1 to 0.
    Input::BeginFrame();
    Input::BeginFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 9);
}

TEST_F(InputTest, LeftMouseButtonActsAsAFinger) {
    Input::MouseButton(0, true, {100, 50});
    Input::BeginFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, Input::kMouseFinger);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    Input::MouseMove({110, 50});
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(10, 0));
    // Ten units of travel read as 1.0 on the axis.
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 1.0f);
    Input::MouseButton(0, false, {110, 50});
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(InputTest, KeyEdgesLastOneFrameAndAQuickPressIsNotLost) {
    Input::KeyEvent(engine::Key::R, true);
    Input::KeyEvent(engine::Key::R, false);
    Input::BeginFrame();
    // Unlike a tap, which is spread over two frames, a quick key press shows down, held and up in
    // the same frame.
    EXPECT_TRUE(Input::GetKeyDown(engine::Key::R));
    EXPECT_TRUE(Input::GetKey(engine::Key::R));
    EXPECT_TRUE(Input::GetKeyUp(engine::Key::R));
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetKeyDown(engine::Key::R));
    EXPECT_FALSE(Input::GetKey(engine::Key::R));

    Input::KeyEvent(engine::Key::Right, true);
    Input::BeginFrame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("NoSuchAxis"), 0.0f);
}
