// Turns screen-layer images into triangles: plain, 9-sliced, filled
// horizontally, vertically or radially, and rotated. No GL here, so the
// shapes can be checked without a context.
#pragma once

#include <vector>

#include <glm/glm.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/render/ScreenLayer.h"

namespace engine::render {

struct UiVertex {
    glm::vec2 position;  // [Units: px] from the top-left corner
    glm::vec2 uv;
    glm::vec4 color;
};

class UiGeometry {
public:
    // Appends the triangles (three vertices each) of `image` at `scale` px per
    // reference unit, its alpha multiplied by `opacity`. `textureSize` is
    // needed for 9-slice borders given in texture pixels.
    static void AppendImage(const UiImage& image, float scale, float opacity,
                            glm::ivec2 textureSize, std::vector<UiVertex>& out);
    // Appends one axis-aligned quad.
    static void AppendQuad(glm::vec2 min, glm::vec2 max, glm::vec4 uv, glm::vec4 color,
                           std::vector<UiVertex>& out);
};

}  // namespace engine::render
