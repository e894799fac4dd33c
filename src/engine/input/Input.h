// Touches, keys, mouse and axes, as the game reads them each frame.
// Positions are screen pixels with the origin at the bottom left, y up.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/runtime/Math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position{0.0f};
    Vec2 deltaPosition{0.0f};  // movement since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

enum class Key : uint16_t {
    Unknown,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    Space, Escape, Return, Tab, Backspace, LeftShift, RightShift, LeftControl, RightControl,
    Up, Down, Left, Right, BackQuote,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count
};

class Input {
public:
    // ---- what the game reads ----
    static int touchCount();
    // The i-th touch of this frame, in the order fingers went down. [Limit: 0 <= i < touchCount()]
    static const Touch& GetTouch(int i);
    static const std::vector<Touch>& touches();
    static bool GetKey(Key k);
    static bool GetKeyDown(Key k);  // went down this frame
    static bool GetKeyUp(Key k);    // went up this frame
    // 0 left, 1 right, 2 middle.
    static bool GetMouseButton(int b);
    static bool GetMouseButtonDown(int b);
    static bool GetMouseButtonUp(int b);
    static Vec2 mousePosition();
    static Vec2 mouseScrollDelta();
    // "Horizontal" / "Vertical" (arrows and WASD, -1..1) and "Mouse X" / "Mouse Y"
    // (pointer movement this frame, in pixels / 10). Unknown names read 0.
    static float GetAxis(std::string_view name);
    // Whether the pointer or any touch is over a screen element that takes touches
    // (set by the screen layer each frame).
    static bool IsPointerOverUi() { return pointerOverUi_; }
    static void SetPointerOverUi(bool v) { pointerOverUi_ = v; }

    // ---- what the window (or a test, or the autoplay bot) feeds in, between frames ----
    static void TouchDown(int fingerId, Vec2 position);
    static void TouchMove(int fingerId, Vec2 position);
    static void TouchUp(int fingerId, Vec2 position);
    static void KeyEvent(Key k, bool down);
    // The mouse's left button also acts as finger kMouseFinger, so menus and aiming
    // work the same with a mouse as with a finger.
    static void MouseButton(int button, bool down, Vec2 position);
    static void MouseMove(Vec2 position);
    static void Scroll(Vec2 delta);
    static constexpr int kMouseFinger = 1000;

    // The frame loop applies what arrived since the last frame, once per frame.
    static void BeginFrame();
    static void Reset();

private:
    static inline bool pointerOverUi_ = false;
};

}  // namespace engine
