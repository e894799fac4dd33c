// The bot's two fingers on the screen: one drags on the aim area, one holds the fire button.
// Everything goes through Input's touch queue, exactly as the window's touches do; the bot
// never calls the controller itself.
#pragma once

#include <optional>

#include "engine/runtime/GameObject.h"
#include "engine/runtime/Handle.h"
#include "engine/runtime/Math.h"

namespace autoplay {

// The centre of a screen-layer element in window pixels (origin bottom-left, y up, the way
// touches come), and its size in pixels. Nothing for an object outside a screen canvas.
struct ScreenRect {
    engine::Vec2 center{0.0f};
    engine::Vec2 size{0.0f};
};
std::optional<ScreenRect> ScreenRectOf(const engine::GameObject& go);
// Whether a touch at `pixel` would land on `go` (or one of its children) rather than on
// something drawn over it. True when no screen layer runs to ask (the touch is sent anyway).
bool TouchReaches(const engine::GameObject& go, engine::Vec2 pixel);

class Fingers {
public:
    // Finger ids far from the window's (0.., the mouse's 1000) so both can be used at once.
    static constexpr int kAimFingerA = 7001;
    static constexpr int kAimFingerB = 7002;
    static constexpr int kFireFinger = 7010;
    static constexpr int kTapFinger = 7020;

    // Keeps a finger on the aim area and moves it by `pixels` this frame. A finger that nears
    // the area's edge is lifted and put back near the middle on the next frame, the way a
    // thumb runs out of room; the turn of that frame is lost, and the caller's closed loop
    // makes up for it.
    void Drag(const engine::GameObject& aimArea, engine::Vec2 pixels);
    // Keeps the aim finger still (down, no travel).
    void HoldAim(const engine::GameObject& aimArea) { Drag(aimArea, engine::Vec2(0.0f)); }
    void LiftAim();
    // Presses the fire button with the second finger, or keeps it held.
    void HoldFire(const engine::GameObject& fireButton);
    void LiftFire();
    // A quick tap with a third finger: it lands at `pixel` now and leaves on the next frame's
    // LiftTap (or LiftAll).
    void Tap(engine::Vec2 pixel);
    void LiftTap();
    void LiftAll() {
        LiftAim();
        LiftFire();
        LiftTap();
    }
    bool aimDown() const { return aim_.down; }
    bool fireDown() const { return fire_.down; }
    bool tapDown() const { return tap_.down; }
    engine::Vec2 aimPosition() const { return aim_.pos; }

private:
    struct Finger {
        int id = 0;
        bool down = false;
        engine::Vec2 pos{0.0f};
    };
    Finger aim_{kAimFingerA};
    Finger fire_{kFireFinger};
    Finger tap_{kTapFinger};
    bool lifting_ = false;  // the aim finger was lifted to be put back; it waits a frame
};

}  // namespace autoplay
