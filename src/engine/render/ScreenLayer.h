// The screen layer of a frame: rectangles, pictures and texts in reference
// units, drawn in order over the world, with group opacity and clip masks.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include <glm/glm.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/render/RenderTypes.h"

namespace engine::render {

// An axis-aligned rectangle in reference units: `position` is its top-left
// corner, x right and y down from the top-left corner of the canvas.
struct UiRect {
    glm::vec2 position{0.0f};
    glm::vec2 size{0.0f};

    glm::vec2 Min() const { return position; }
    glm::vec2 Max() const { return position + size; }
    glm::vec2 Center() const { return position + size * 0.5f; }
    bool Contains(glm::vec2 p) const {
        return p.x >= position.x && p.y >= position.y && p.x < position.x + size.x &&
               p.y < position.y + size.y;
    }

    // The usual anchored layout: anchors and pivot are fractions of the
    // parent (0,0 top-left .. 1,1 bottom-right); `offset` moves the pivot from
    // the anchor point; `sizeDelta` is added to the anchored span (so it is
    // the whole size when both anchors coincide).
    static UiRect Anchored(const UiRect& parent, glm::vec2 anchorMin, glm::vec2 anchorMax,
                           glm::vec2 pivot, glm::vec2 offset, glm::vec2 sizeDelta);
};

enum class FillMethod : std::uint8_t { None, Horizontal, Vertical, Radial360 };
// Where a fill starts. Horizontal uses Left/Right, vertical Bottom/Top, radial
// any of the four (Top means "from twelve o'clock").
enum class FillOrigin : std::uint8_t { Left, Right, Bottom, Top };

// A filled rectangle, optionally with a picture.
struct UiImage {
    UiRect rect;
    Color color{1.0f};
    TextureHandle texture{};               // none: a flat colour
    glm::vec4 uv{0.0f, 0.0f, 1.0f, 1.0f};  // u0, v0, u1, v1 inside the texture (v0 = top)
    // 9-slice: border widths of the picture in texture pixels (left, top,
    // right, bottom) and how big they are drawn, in reference units. All zero
    // draws the picture stretched.
    glm::vec4 sliceBorder{0.0f};
    glm::vec4 sliceDrawn{0.0f};
    FillMethod fill = FillMethod::None;
    float fillAmount = 1.0f;  // [Limit: 0..1]
    FillOrigin fillOrigin = FillOrigin::Left;
    bool fillClockwise = true;     // radial only
    float rotationDegrees = 0.0f;  // about the rectangle's centre, clockwise on screen
};

enum class TextAlignH : std::uint8_t { Left, Center, Right };
enum class TextAlignV : std::uint8_t { Top, Middle, Bottom };
enum class FontFace : std::uint8_t { Regular, Bold };

// A text laid out inside `rect`.
struct UiText {
    UiRect rect;
    std::string text;  // UTF-8; '\n' breaks lines
    FontFace font = FontFace::Regular;
    float size = 24.0f;  // font size (em), as a UI text's font size [Units: reference units]
    Color color{1.0f};
    TextAlignH alignH = TextAlignH::Left;
    TextAlignV alignV = TextAlignV::Top;
    bool wrap = true;                    // break lines at spaces to fit the rect's width
    float lineSpacing = 1.0f;            // multiple of the font's line height
    Color shadowColor{0.0f};             // alpha 0: no drop shadow
    glm::vec2 shadowOffset{2.0f, 2.0f};  // [Units: reference units]
};

// Multiplies the alpha of everything up to the matching PopOpacity.
struct UiPushOpacity {
    float opacity = 1.0f;
};
// Clips everything up to the matching PopClip to `rect` (intersected with any outer clip).
struct UiPushClip {
    UiRect rect;
};
struct UiPopOpacity {};
struct UiPopClip {};

using UiCommand = std::variant<UiImage, UiText, UiPushOpacity, UiPopOpacity, UiPushClip, UiPopClip>;

// How reference units map to window pixels: the canvas is uniformly scaled
// so that it matches the window's width (match 0), its height (match 1) or a
// blend of both in log space; the canvas then spans the whole window, so a
// wider screen shows more reference units across, never stretched ones.
struct ScreenScale {
    glm::vec2 referenceResolution{1280.0f, 720.0f};
    float matchWidthOrHeight = 1.0f;  // [Limit: 0..1]
    // The whole reference rectangle always fits: where matching would cut it off (a portrait
    // or 4:3 window for a canvas matched on its height), the scale shrinks until it fits, and
    // the window shows more reference units the other way.
    bool expand = false;
};

// The scale worked out for one window size.
struct ScreenMetrics {
    float scale = 1.0f;          // window pixels per reference unit
    glm::vec2 canvasSize{0.0f};  // the whole window in reference units
    glm::ivec2 viewport{0};      // window pixels

    static ScreenMetrics Compute(const ScreenScale& rule, glm::ivec2 viewport);
    glm::vec2 ToPixels(glm::vec2 referencePoint) const { return referencePoint * scale; }
    glm::vec2 ToReference(glm::vec2 pixel) const { return pixel / scale; }
};

// The commands of one frame's screen layer, drawn in the order given.
class ScreenLayer {
public:
    ScreenScale scale;

    void Image(const UiImage& image) { commands_.emplace_back(image); }
    void Rect(const UiRect& rect, Color color);
    void Text(const UiText& text) { commands_.emplace_back(text); }
    void Text(UiText&& text) { commands_.emplace_back(std::move(text)); }
    void PushOpacity(float opacity) { commands_.emplace_back(UiPushOpacity{opacity}); }
    void PopOpacity() { commands_.emplace_back(UiPopOpacity{}); }
    void PushClip(const UiRect& rect) { commands_.emplace_back(UiPushClip{rect}); }
    void PopClip() { commands_.emplace_back(UiPopClip{}); }

    const std::vector<UiCommand>& Commands() const { return commands_; }
    bool Empty() const { return commands_.empty(); }
    // Keeps the storage so a steady frame allocates nothing.
    void Clear() { commands_.clear(); }

    int ImageCount() const;
    int TextCount() const;

private:
    std::vector<UiCommand> commands_;
};

}  // namespace engine::render
