// Behaviour shared by every backend.
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

namespace engine::render {

// Saves the frame as a PNG, stopping if the pixels cannot be read, and limits quality settings.
RenderStatus Renderer::Screenshot(const std::string& path) {
    Image img;
    RenderStatus s = ReadPixels(img);
    if (!s) return s;
    return img.SavePng(path);
}

RenderQuality Renderer::Clamped(RenderQuality q) {
    // Zero or less means no shadows, while 100 becomes 256.
    q.shadowMapSize = q.shadowMapSize <= 0 ? 0 : std::clamp(q.shadowMapSize, 256, 4096);
    // NaN would pass through std::clamp.
    q.renderScale = std::isfinite(q.renderScale) ? std::clamp(q.renderScale, 0.25f, 1.0f) : 1.0f;
    q.particleBudget = std::max(q.particleBudget, 0);
    return q;
}

}  // namespace engine::render
