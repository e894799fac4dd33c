// Behaviour shared by every backend.
#include "engine/render/Renderer.h"

namespace engine::render {

RenderStatus Renderer::Screenshot(const std::string& path) {
    Image img;
    RenderStatus s = ReadPixels(img);
    if (!s) return s;
    return img.SavePng(path);
}

}  // namespace engine::render
