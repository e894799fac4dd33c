// A strip the player drags (mission tiles, guns): dragging inside the
// viewport moves the content, kept within the viewport's edges, and a flick
// glides on and slows down. A drag never presses the button it started on.
#pragma once

#include "engine/runtime/Component.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

class ScrollRect : public Component {
    HC_COMPONENT(ScrollRect, Component)

public:
    Handle<RectTransform> content;
    // The visible window; by default this object's own rectangle.
    Handle<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = false;
    bool inertia = true;
    // Fraction of the glide speed kept after one second. [Limit: 0..1]
    float decelerationRate = 0.135f;

    // Moves the content by a drag of `delta` reference units (clamped to the edges).
    void Drag(Vec2 delta);
    // Lets go of a drag that moved at `velocity` reference units per second.
    void Release(Vec2 velocity);
    void StopMovement() { velocity_ = Vec2(0.0f); }
    Vec2 velocity() const { return velocity_; }
    // 0..1 across the scrollable range; 0 shows the content's left/bottom edge.
    Vec2 normalizedPosition() const;
    void setNormalizedPosition(Vec2 p);

    void Update() override;

private:
    RectTransform* Viewport() const;
    // How far the content may move: [min, max] of its anchored position.
    void Range(Vec2& lo, Vec2& hi) const;
    void Clamp();
    Vec2 velocity_{0.0f};
    bool dragging_ = false;
};

}  // namespace engine::ui
