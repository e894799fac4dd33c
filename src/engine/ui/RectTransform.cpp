// Anchored layout of screen elements in their canvas's reference units.
#include "engine/ui/RectTransform.h"

#include <cmath>

#include "engine/runtime/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {

// Places an element by climbing its parents to the layout root and composing one placement per
// level on the way back down. The rectangle queries all go through that climb and cache nothing,
// so they reflect current anchors and transforms but cost more the deeper the object sits. The
// per-level step is shared with UiSystem's layout pass, which keeps both in agreement.
HC_DEFINE_COMPONENT(RectTransform) {
    t.field("anchorMin", &RectTransform::anchorMin)
        .field("anchorMax", &RectTransform::anchorMax)
        .field("pivot", &RectTransform::pivot)
        .field("sizeDelta", &RectTransform::sizeDelta);
}

Vec2 RectTransform::anchoredPosition() const {
    return Vec2(transform().localPosition());
}

void RectTransform::setAnchoredPosition(Vec2 p) {
    // The object's z is kept, since only x and y belong to the layout.
    const Vec3 cur = transform().localPosition();
    transform().setLocalPosition({p.x, p.y, cur.z});
}

namespace {
Rect LocalRectOf(const GameObject& go);
}

Rect RectTransform::rect() const {
    return LocalRectOf(gameObject());
}

Rect RectTransform::parentRect() const {
    Transform* parent = transform().parent();
    if (!parent) return {};
    return LocalRectOf(parent->gameObject());
}

Rect RectTransform::canvasRect() const {
    return ComputeElementTransform(gameObject()).Bounds();
}

Canvas* RectTransform::canvas() const {
    return Canvas::Of(gameObject());
}

void RectTransform::Stretch() {
    anchorMin = Vec2(0.0f);
    anchorMax = Vec2(1.0f);
    sizeDelta = Vec2(0.0f);
}

Vec2 ElementTransform::Scale() const {
    // Column lengths are never negative, so a mirrored axis of scale -2 reads as 2.
    return {glm::length(Vec2(m[0])), glm::length(Vec2(m[1]))};
}

float ElementTransform::RotationDegrees() const {
    return glm::degrees(std::atan2(m[0].y, m[0].x));
}

Rect ElementTransform::Bounds() const {
    const Vec2 c[4] = {ToCanvas(local.min), ToCanvas({local.max.x, local.min.y}),
                       ToCanvas(local.max), ToCanvas({local.min.x, local.max.y})};
    // Starting from a real corner, not zero, keeps the origin out of the box; a 100 x 100 square
    // turned by 45 degrees gives about 141 x 141.
    Rect r{c[0], c[0]};
    for (const Vec2& p : c) {
        r.min = glm::min(r.min, p);
        r.max = glm::max(r.max, p);
    }
    return r;
}

namespace {

// The root of the layout: the outermost canvas above the object.
bool IsLayoutRoot(const GameObject& go) {
    const Canvas* c = go.GetComponent<Canvas>();
    return c && Canvas::Of(go) == c;
}

// Where a child's rectangle lies in its parent's: the anchors' span and the rectangle around
// the pivot. The rectangle depends on the parent's rectangle alone, not on any placement.
struct Anchored {
    Vec2 aMin, aMax, pivot;
    Rect local;
};

Anchored Anchor(const Rect& parentLocal, const GameObject& child) {
    const RectTransform* rt = child.GetComponent<RectTransform>();
    // Plain objects inside a layout fill their parent.
    const Vec2 anchorMin = rt ? rt->anchorMin : Vec2(0.0f);
    const Vec2 anchorMax = rt ? rt->anchorMax : Vec2(1.0f);
    const Vec2 pivot = rt ? rt->pivot : Vec2(0.5f);
    const Vec2 sizeDelta = rt ? rt->sizeDelta : Vec2(0.0f);
    const Vec2 psize = parentLocal.size();
    Anchored a;
    a.aMin = parentLocal.min + anchorMin * psize;
    a.aMax = parentLocal.min + anchorMax * psize;
    a.pivot = pivot;
    const Vec2 size = (a.aMax - a.aMin) + sizeDelta;
    a.local = {-pivot * size, (Vec2(1.0f) - pivot) * size};
    return a;
}

// rect() needs only the chain of rectangles: no turns and scales worked out up the tree.
Rect LocalRectOf(const GameObject& go) {
    if (IsLayoutRoot(go)) return {Vec2(0.0f), go.GetComponent<Canvas>()->size()};
    const Transform* parent = go.transform().parent();
    return Anchor(parent ? LocalRectOf(parent->gameObject()) : Rect{}, go).local;
}

}  // namespace

ElementTransform ChildTransform(const ElementTransform& parent, const GameObject& child) {
    const Anchored a = Anchor(parent.local, child);
    const Vec2 aMin = a.aMin, aMax = a.aMax, pivot = a.pivot;
    const Transform& tr = child.transform();
    const Vec2 pivotPos = aMin + (aMax - aMin) * pivot + Vec2(tr.localPosition());

    ElementTransform out;
    out.local = a.local;
    const float rot = glm::radians(tr.localEulerAngles().z);
    const Vec2 s = Vec2(tr.localScale());
    const float cs = std::cos(rot), sn = std::sin(rot);
    glm::mat3 local(1.0f);
    local[0] = glm::vec3(cs * s.x, sn * s.x, 0.0f);
    local[1] = glm::vec3(-sn * s.y, cs * s.y, 0.0f);
    local[2] = glm::vec3(pivotPos, 1.0f);
    out.m = parent.m * local;
    return out;
}

ElementTransform ComputeElementTransform(const GameObject& go) {
    // The climb ends here with an identity matrix, so the canvas object's own position, rotation
    // and scale do not enter the result.
    if (IsLayoutRoot(go)) {
        ElementTransform root;
        root.local = {Vec2(0.0f), go.GetComponent<Canvas>()->size()};
        return root;
    }
    const Transform* parent = go.transform().parent();
    if (!parent) {
        // Outside any canvas: laid out against nothing, so only its own size counts.
        return ChildTransform(ElementTransform{}, go);
    }
    return ChildTransform(ComputeElementTransform(parent->gameObject()), go);
}

}  // namespace engine::ui
