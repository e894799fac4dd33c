// The rectangle of a screen-layer element: anchored to its parent's
// rectangle, placed by its object's local position, scaled and turned by its
// object's local scale and z rotation (so position, scale and rotation tweens
// move screen elements too).
#pragma once

#include "engine/runtime/Component.h"
#include "engine/ui/UiTypes.h"

namespace engine::ui {

class Canvas;

class RectTransform : public Component {
    HC_COMPONENT(RectTransform, Component)

public:
    // Fractions of the parent's rectangle, (0,0) bottom-left .. (1,1) top-right.
    Vec2 anchorMin{0.5f};
    Vec2 anchorMax{0.5f};
    // The point of this rectangle that the position places and that scale
    // and rotation turn about, as a fraction of its size.
    Vec2 pivot{0.5f};
    // Added to the span between the anchors: with both anchors at one point
    // it is the whole size. [Units: reference units]
    Vec2 sizeDelta{100.0f, 100.0f};

    // The pivot's offset from the anchor point: the object's local x and y.
    Vec2 anchoredPosition() const;
    void setAnchoredPosition(Vec2 p);
    // The rectangle in its own space, the pivot at the origin, before scale.
    Rect rect() const;
    // The whole parent rectangle this one is laid out in (own space of the parent).
    Rect parentRect() const;
    // The rectangle's bounds in its canvas's reference units (scale and
    // rotation of it and its parents applied; a turned rectangle gives its
    // bounding box).
    Rect canvasRect() const;
    // The closest canvas above (or on) this object; null outside any canvas.
    Canvas* canvas() const;

    // Sets both anchors to the parent's corners and the size delta to zero:
    // the rectangle fills its parent.
    void Stretch();
};

// The 2D placement of an element in its canvas: canvas point = m * local point.
struct ElementTransform {
    glm::mat3 m{1.0f};
    Rect local;  // the element's own rectangle (RectTransform::rect())

    Vec2 ToCanvas(Vec2 p) const { return Vec2(m * glm::vec3(p, 1.0f)); }
    Vec2 ToLocal(Vec2 p) const { return Vec2(glm::inverse(m) * glm::vec3(p, 1.0f)); }
    // Accumulated scale of each axis and turn (degrees, counter-clockwise).
    Vec2 Scale() const;
    float RotationDegrees() const;
    Rect Bounds() const;
};

// The placement of any object inside a canvas (objects without a
// RectTransform fill their parent). The canvas's own rectangle is its root.
ElementTransform ComputeElementTransform(const GameObject& go);
// The placement of `child` given its parent's placement.
ElementTransform ChildTransform(const ElementTransform& parent, const GameObject& child);

}  // namespace engine::ui
