// The game window: an SDL2 window with an OpenGL 3.3 core context. Works on
// a desktop, under Xvfb and with SDL's offscreen driver (no display at all).
#pragma once

#include <memory>
#include <string>

#include <glm/vec2.hpp>

struct SDL_Window;

namespace engine::render {

struct WindowOptions {
    std::string title = "Hardcover";
    int width = 1280;  // [Units: screen points]
    int height = 720;
    bool fullscreen = false;  // desktop-sized borderless fullscreen
    bool resizable = true;
    bool vsync = true;    // off for benchmarks and fixed-step headless runs
    bool hidden = false;  // create without showing (tools, tests under Xvfb)
};

class Window {
public:
    // Opens the window and its context. Returns null when either cannot be
    // made (no video driver, no GL 3.3); `error` then says why.
    static std::unique_ptr<Window> Create(const WindowOptions& options,
                                          std::string* error = nullptr);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // The GL drawable in pixels (can differ from the window size on high-DPI screens).
    glm::ivec2 DrawableSize() const;
    glm::ivec2 Size() const;
    void SetSize(int width, int height);
    bool SetFullscreen(bool on);
    bool Fullscreen() const { return fullscreen_; }
    bool SetVsync(bool on);
    void SetTitle(const std::string& title);
    // Shows the finished frame. Read pixels before this, not after.
    void Swap();
    // Makes this window's context current (after another context was used).
    void MakeCurrent();

    SDL_Window* Handle() const { return window_; }
    // "offscreen", "x11", "wayland"...
    std::string VideoDriver() const;

private:
    Window() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool fullscreen_ = false;
};

}  // namespace engine::render
