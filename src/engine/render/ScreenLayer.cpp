// Screen-layer helpers: the reference-resolution scale rule and anchored
// rectangles, kept apart from any backend so tests can check them alone.
#include "engine/render/ScreenLayer.h"

#include <algorithm>
#include <cmath>

namespace engine::render {

// Places rectangles inside a parent, derives the scale between reference units and window pixels,
// and counts recorded screen commands by kind. Equal anchors give a rectangle of exactly
// sizeDelta; anchors 0 and 1 stretch it to the parent's size plus sizeDelta.
UiRect UiRect::Anchored(const UiRect& parent, glm::vec2 anchorMin, glm::vec2 anchorMax,
                        glm::vec2 pivot, glm::vec2 offset, glm::vec2 sizeDelta) {
    const glm::vec2 aMin = parent.position + parent.size * anchorMin;
    const glm::vec2 aMax = parent.position + parent.size * anchorMax;
    UiRect r;
    r.size = (aMax - aMin) + sizeDelta;
    const glm::vec2 anchorPoint = aMin + (aMax - aMin) * pivot;
    r.position = anchorPoint + offset - r.size * pivot;
    return r;
}

ScreenMetrics ScreenMetrics::Compute(const ScreenScale& rule, glm::ivec2 viewport) {
    ScreenMetrics m;
    // At least one pixel per side keeps the logarithms finite and the scale above zero.
    m.viewport = glm::max(viewport, glm::ivec2(1));
    const glm::vec2 ref = glm::max(rule.referenceResolution, glm::vec2(1.0f));
    const float match = std::clamp(rule.matchWidthOrHeight, 0.0f, 1.0f);
    const float logW = std::log2(static_cast<float>(m.viewport.x) / ref.x);
    const float logH = std::log2(static_cast<float>(m.viewport.y) / ref.y);
    // Blending logarithms makes opposite ratios cancel: 2 and 0.5 with match 0.5 give 1, where a
    // plain average gives 1.25.
    m.scale = std::exp2(logW + (logH - logW) * match);
    // Takes the smaller ratio, so the canvas is no smaller than the reference on either axis.
    if (rule.expand)
        m.scale = std::min({m.scale, static_cast<float>(m.viewport.x) / ref.x,
                            static_cast<float>(m.viewport.y) / ref.y});
    m.canvasSize = glm::vec2(m.viewport) / m.scale;
    return m;
}

void ScreenLayer::Rect(const UiRect& rect, Color color) {
    UiImage img;
    img.rect = rect;
    img.color = color;
    commands_.emplace_back(img);
}

// Walks the whole command list on every call.
int ScreenLayer::ImageCount() const {
    return static_cast<int>(
        std::count_if(commands_.begin(), commands_.end(),
                      [](const UiCommand& c) { return std::holds_alternative<UiImage>(c); }));
}

int ScreenLayer::TextCount() const {
    return static_cast<int>(
        std::count_if(commands_.begin(), commands_.end(),
                      [](const UiCommand& c) { return std::holds_alternative<UiText>(c); }));
}

}  // namespace engine::render
