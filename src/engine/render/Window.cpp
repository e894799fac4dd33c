// Window and context creation. SDL's video subsystem is reference counted,
// so every Window initialises it and gives it back when it closes.
#include "engine/render/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <spdlog/spdlog.h>

namespace engine::render {

// Opens an SDL window with an OpenGL 3.3 core context and wraps later calls on the pair. Create
// works in a fixed order: video subsystem, context attributes, window, context, version check,
// then vsync, which acts on the current context. The partly built Window owns whatever exists so
// far, so a failed step drops it and the destructor undoes the earlier ones.
std::unique_ptr<Window> Window::Create(const WindowOptions& options, std::string* error) {
    auto fail = [&](const std::string& why) -> std::unique_ptr<Window> {
        if (error) *error = why;
        spdlog::error("window: {}", why);
        return nullptr;
    };
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return fail(std::string("video could not start: ") + SDL_GetError());

    // SDL reads these attributes while creating the window and the context, so they have to be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;

    // From here on the destructor gives back the subsystem reference taken above. The earlier
    // failure returns without a Window, which keeps SDL's count balanced.
    std::unique_ptr<Window> w(new Window());
    w->window_ =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         std::max(options.width, 1), std::max(options.height, 1), flags);
    if (!w->window_) {
        // The text is copied before the reset, because the SDL calls in the destructor can replace
        // the last error.
        const std::string why = std::string("window could not be created: ") + SDL_GetError();
        w.reset();
        return fail(why);
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        const std::string why = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        w.reset();
        return fail(why);
    }
    SDL_GL_MakeCurrent(w->window_, w->context_);
    // epoxy reports major * 10 + minor, so 3.3 reads as 33. It asks the current context, hence
    // MakeCurrent first and the reset only after the message is built.
    if (epoxy_gl_version() < 33) {
        const std::string why =
            "OpenGL " + std::to_string(epoxy_gl_version()) + " is older than 3.3";
        w.reset();
        return fail(why);
    }
    w->fullscreen_ = options.fullscreen;
    w->SetVsync(options.vsync);
    spdlog::info("window: {}x{} on '{}', {} / {}", options.width, options.height, w->VideoDriver(),
                 reinterpret_cast<const char*>(glGetString(GL_VERSION)),
                 reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    return w;
}

Window::~Window() {
    // The context goes before its window. The null checks cover a Create that stopped halfway.
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

glm::ivec2 Window::DrawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

glm::ivec2 Window::Size() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {w, h};
}

void Window::SetSize(int width, int height) {
    SDL_SetWindowSize(window_, std::max(width, 1), std::max(height, 1));
}

// fullscreen_ changes only once SDL has accepted the switch, so after a refusal Fullscreen() still
// reports the old mode.
bool Window::SetFullscreen(bool on) {
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        spdlog::warn("window: fullscreen {} refused: {}", on ? "on" : "off", SDL_GetError());
        return false;
    }
    fullscreen_ = on;
    return true;
}

// Interval -1 asks for adaptive vsync; if that is refused, 1 asks for the plain kind. False means
// the driver took neither, which Create tolerates by ignoring the result.
bool Window::SetVsync(bool on) {
    // Adaptive vsync first where offered; some drivers (offscreen) have none at all.
    if (on && SDL_GL_SetSwapInterval(-1) == 0) return true;
    return SDL_GL_SetSwapInterval(on ? 1 : 0) == 0;
}

void Window::SetTitle(const std::string& title) {
    SDL_SetWindowTitle(window_, title.c_str());
}

void Window::Swap() {
    SDL_GL_SwapWindow(window_);
}

void Window::MakeCurrent() {
    SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
}

std::string Window::VideoDriver() const {
    const char* d = SDL_GetCurrentVideoDriver();
    // SDL returns null when no video driver is running, and a std::string must not be built from
    // null.
    return d ? d : "";
}

}  // namespace engine::render
