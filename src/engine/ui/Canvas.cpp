// Canvas sizes: the window in reference units for screen canvases, the
// designer's rectangle for world canvases.
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/render/ScreenLayer.h"
#include "engine/runtime/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

// Computes canvas size and scale on demand from one shared window size, so a value given to
// SetScreenSize shows in the next call with nothing to refresh. Enabling and disabling maintain
// the shared list of canvases. Layout code finds its root through Of.
HC_DEFINE_COMPONENT(Canvas) {
    t.field("renderMode", &Canvas::renderMode)
        .field("referenceResolution", &Canvas::referenceResolution)
        .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .field("expand", &Canvas::expand)
        .field("sortingOrder", &Canvas::sortingOrder)
        .field("worldScale", &Canvas::worldScale);
}

namespace {
render::ScreenMetrics Metrics(const Canvas& c) {
    render::ScreenScale rule;
    // Zero or negative sides become 1 before the scale is worked out.
    rule.referenceResolution = glm::max(c.referenceResolution, Vec2(1.0f));
    rule.matchWidthOrHeight = glm::clamp(c.matchWidthOrHeight, 0.0f, 1.0f);
    rule.expand = c.expand;
    return render::ScreenMetrics::Compute(rule, Canvas::ScreenSize());
}
}  // namespace

Vec2 Canvas::size() const {
    if (isWorldSpace()) {
        const RectTransform* rt = gameObject().GetComponent<RectTransform>();
        return rt ? rt->sizeDelta : referenceResolution;
    }
    return Metrics(*this).canvasSize;
}

float Canvas::scaleFactor() const {
    return isWorldSpace() ? 1.0f : Metrics(*this).scale;
}

Canvas* Canvas::Of(const GameObject& go) {
    Canvas* found = nullptr;
    // Climbs to the top, each hit replacing the last, so the outermost of nested canvases wins;
    // IsLayoutRoot relies on this.
    for (const Transform* t = &go.transform(); t; t = t->parent())
        if (Canvas* c = t->gameObject().GetComponent<Canvas>()) found = c;
    return found;
}

void Canvas::OnEnable() {
    if (std::find(enabled_.begin(), enabled_.end(), this) == enabled_.end())
        enabled_.push_back(this);
}

void Canvas::OnDisable() {
    // Harmless when already removed, as OnDestroy also comes here.
    std::erase(enabled_, this);
}

void Canvas::SetScreenSize(glm::ivec2 pixels) {
    // A 0 x 0 window is stored as 1 x 1.
    screenSize_ = glm::max(pixels, glm::ivec2(1));
}

}  // namespace engine::ui
