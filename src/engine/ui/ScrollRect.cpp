// Dragged strips: the content follows the finger inside the viewport's
// edges and glides on after a flick, slowing by decelerationRate per second.
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/runtime/GameObject.h"
#include "engine/runtime/Time.h"

namespace engine::ui {

HC_DEFINE_COMPONENT(ScrollRect) {
    t.field("content", &ScrollRect::content)
        .field("viewport", &ScrollRect::viewport)
        .field("horizontal", &ScrollRect::horizontal)
        .field("vertical", &ScrollRect::vertical)
        .field("inertia", &ScrollRect::inertia)
        .field("decelerationRate", &ScrollRect::decelerationRate);
}

RectTransform* ScrollRect::Viewport() const {
    if (RectTransform* v = viewport.Get()) return v;
    return gameObject().GetComponent<RectTransform>();
}

namespace {
// Canvas units per unit of the content's own position (its parent's scale).
Vec2 ParentScale(const RectTransform& rt) {
    const Transform* p = rt.transform().parent();
    if (!p) return Vec2(1.0f);
    const Vec2 s = ComputeElementTransform(p->gameObject()).Scale();
    return glm::max(s, Vec2(1e-6f));
}
}  // namespace

void ScrollRect::Range(Vec2& lo, Vec2& hi) const {
    lo = hi = Vec2(0.0f);
    RectTransform* c = content.Get();
    RectTransform* v = Viewport();
    if (!c || !v) return;
    const Rect cb = c->canvasRect();
    const Rect vb = v->canvasRect();
    const Vec2 s = ParentScale(*c);
    // x: a wider strip may move between its right edge at the viewport's right
    // and its left edge at the viewport's left; a narrower one stays at the left.
    if (cb.width() > vb.width()) {
        lo.x = (vb.max.x - cb.max.x) / s.x;
        hi.x = (vb.min.x - cb.min.x) / s.x;
    } else {
        lo.x = hi.x = (vb.min.x - cb.min.x) / s.x;
    }
    // y: a shorter strip stays at the top.
    if (cb.height() > vb.height()) {
        lo.y = (vb.max.y - cb.max.y) / s.y;
        hi.y = (vb.min.y - cb.min.y) / s.y;
    } else {
        lo.y = hi.y = (vb.max.y - cb.max.y) / s.y;
    }
}

void ScrollRect::Clamp() {
    RectTransform* c = content.Get();
    if (!c) return;
    Vec2 lo, hi;
    Range(lo, hi);
    Vec2 move(0.0f);
    if (horizontal) move.x = glm::clamp(0.0f, lo.x, hi.x);
    if (vertical) move.y = glm::clamp(0.0f, lo.y, hi.y);
    if (move.x != 0.0f) velocity_.x = 0.0f;
    if (move.y != 0.0f) velocity_.y = 0.0f;
    c->setAnchoredPosition(c->anchoredPosition() + move);
}

void ScrollRect::Drag(Vec2 delta) {
    RectTransform* c = content.Get();
    if (!c || !std::isfinite(delta.x) || !std::isfinite(delta.y)) return;
    dragging_ = true;
    velocity_ = Vec2(0.0f);
    const Vec2 s = ParentScale(*c);
    Vec2 d = delta / s;
    if (!horizontal) d.x = 0.0f;
    if (!vertical) d.y = 0.0f;
    c->setAnchoredPosition(c->anchoredPosition() + d);
    Clamp();
}

void ScrollRect::Release(Vec2 v) {
    dragging_ = false;
    if (!inertia || !std::isfinite(v.x) || !std::isfinite(v.y)) return StopMovement();
    velocity_ = Vec2(horizontal ? v.x : 0.0f, vertical ? v.y : 0.0f);
}

Vec2 ScrollRect::normalizedPosition() const {
    RectTransform* c = content.Get();
    if (!c) return Vec2(0.0f);
    Vec2 lo, hi;
    Range(lo, hi);
    // With the left (bottom) edge showing, the content cannot move further
    // right (up): hi is 0. At the other end lo is 0.
    Vec2 out(0.0f);
    for (int i = 0; i < 2; ++i) {
        const float span = hi[i] - lo[i];
        out[i] = span > 1e-4f ? glm::clamp(hi[i] / span, 0.0f, 1.0f) : 0.0f;
    }
    return out;
}

void ScrollRect::setNormalizedPosition(Vec2 p) {
    RectTransform* c = content.Get();
    if (!c) return;
    Vec2 lo, hi;
    Range(lo, hi);
    Vec2 move(0.0f);
    for (int i = 0; i < 2; ++i) {
        const bool axis = i == 0 ? horizontal : vertical;
        if (!axis) continue;
        const float t = glm::clamp(p[i], 0.0f, 1.0f);
        move[i] = glm::mix(hi[i], lo[i], t);
    }
    c->setAnchoredPosition(c->anchoredPosition() + move);
    velocity_ = Vec2(0.0f);
}

void ScrollRect::Update() {
    if (dragging_ || velocity_ == Vec2(0.0f)) return;
    RectTransform* c = content.Get();
    if (!c) return StopMovement();
    const float dt = Time::deltaTime();
    const Vec2 s = ParentScale(*c);
    c->setAnchoredPosition(c->anchoredPosition() + velocity_ * dt / s);
    velocity_ *= std::pow(glm::clamp(decelerationRate, 0.0f, 1.0f), dt);
    if (glm::length(velocity_) < 1.0f) velocity_ = Vec2(0.0f);
    Clamp();
}

}  // namespace engine::ui
