// The size of what the game draws into, in pixels, as the game reads it
// (Screen::width and Screen::height). Set by the view system each frame.
#pragma once

#include <glm/vec2.hpp>

namespace engine {

class Screen {
public:
    static int width() { return size_.x; }
    static int height() { return size_.y; }
    static glm::ivec2 size() { return size_; }
    // The frame loop's side: the renderer's viewport.
    static void SetSize(glm::ivec2 s) { size_ = glm::max(s, glm::ivec2(1)); }

private:
    static inline glm::ivec2 size_{1280, 720};
};

}  // namespace engine
