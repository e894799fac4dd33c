// hc_render_demo: renders the demo street and writes a screenshot, so the
// look can be judged without running the game.
// Usage: hc_render_demo [out.png] [width] [height] [time-seconds] [street|gallery]
#include <cstdio>
#include <cstdlib>
#include <string>

#include <spdlog/spdlog.h>

#include "engine/render/demo/DemoScene.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"

// Opens a hidden window, draws one frame of the demo scene and saves it as an image, then prints
// the frame's counts. The exit code is 1 when the window, the renderer or the screenshot fails, 2
// when the image was written but GL errors were counted, and 0 otherwise. Arguments are
// positional, so choosing the scene means giving the four before it as well. Locals are destroyed
// in reverse order, which lets the scene go before the renderer it refers to.
int main(int argc, char** argv) {
    using namespace engine::render;
    const std::string out = argc > 1 ? argv[1] : "render-demo.png";
    WindowOptions opt;
    opt.title = "Hardcover render demo";
    opt.width = argc > 2 ? std::atoi(argv[2]) : 1280;
    opt.height = argc > 3 ? std::atoi(argv[3]) : 720;
    const float time = argc > 4 ? static_cast<float>(std::atof(argv[4])) : 1.3f;
    opt.vsync = false;
    opt.hidden = true;
    // Without a display, use SDL's offscreen driver (EGL) rather than failing.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") &&
        !std::getenv("SDL_VIDEODRIVER"))
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::string error;
    // Has to stay below the driver choice: SDL reads that variable when its video starts, so
    // setting it later would change nothing.
    auto window = Window::Create(opt, &error);
    if (!window) {
        std::fprintf(stderr, "hc_render_demo: %s\n", error.c_str());
        return 1;
    }
    auto renderer = CreateGlRenderer(*window, &error);
    if (!renderer) {
        std::fprintf(stderr, "hc_render_demo: %s\n", error.c_str());
        return 1;
    }
    DemoScene scene(*renderer, DemoSceneOptions{});
    RenderFrame frame;
    // Only the exact word selects the line-up; a misspelling draws the street.
    if (argc > 5 && std::string(argv[5]) == "gallery")
        scene.BuildGallery(time, frame);
    else
        scene.Build(time, frame);
    renderer->Render(frame);
    const RenderStatus s = renderer->Screenshot(out);
    if (!s) {
        std::fprintf(stderr, "hc_render_demo: %s\n", s.message.c_str());
        return 1;
    }
    const RenderStats& st = renderer->Stats();
    std::printf(
        "wrote %s (%dx%d): %d/%d meshes, %d figures, %d particles, %d draw calls, %d GL errors\n",
        out.c_str(), renderer->ViewportSize().x, renderer->ViewportSize().y, st.meshesDrawn,
        st.meshesSubmitted, st.figuresDrawn, st.particles, st.drawCalls, st.glErrors);
    renderer->Present();
    return st.glErrors == 0 ? 0 : 2;
}
