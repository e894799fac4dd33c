// Window, events, drawing and screenshots for the host loop. Input events are
// gathered between frames and applied at the start of the next one, so every
// component sees the same touches for a whole frame.
#include "app/Frontend.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <iostream>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/SdlInput.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/World.h"
#include "engine/ui/Ui.h"
#include "engine/view/ViewSystem.h"
#include "menu/EscapeKey.h"
#include "state/GraphicsSettings.h"
#include "state/StaticVariables.h"
#ifdef HC_HAVE_IMGUI
#include "engine/view/DevOverlay.h"
#endif

namespace app {

namespace {

// Frames between two gathered frames in a headless run (60 frames are a second of game time).
constexpr int kHeadlessDrawInterval = 10;

// Applies the events that arrived since the last frame, at the frame's input phase.
class InputPump : public engine::WorldSystem {
public:
    engine::SystemOrder order() const override { return engine::SystemOrder::InputPump; }
    InputPump() { engine::World::Get().AddSystem(this); }
    ~InputPump() override { engine::World::Get().RemoveSystem(this); }
    void OnInput() override {
        engine::Input::BeginFrame();
        // Escape pauses a mission and asks before leaving from the main menu; closing the
        // window is how to quit at once.
        if (engine::Input::GetKeyDown(engine::Key::Escape)) escape_key::Handle();
    }
};

// The mouse reports window points; the game's screen is the drawable's
// pixels, which are more on a high-density display.
void ToDrawablePixels(SDL_Event& e, glm::ivec2 window, glm::ivec2 drawable) {
    if (window.x <= 0 || window.y <= 0 || window == drawable) return;
    const float sx = static_cast<float>(drawable.x) / static_cast<float>(window.x);
    const float sy = static_cast<float>(drawable.y) / static_cast<float>(window.y);
    auto scale = [](Sint32& v, float f) { v = static_cast<Sint32>(static_cast<float>(v) * f); };
    if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) {
        scale(e.button.x, sx);
        scale(e.button.y, sy);
    } else if (e.type == SDL_MOUSEMOTION) {
        scale(e.motion.x, sx);
        scale(e.motion.y, sy);
        scale(e.motion.xrel, sx);
        scale(e.motion.yrel, sy);
    }
}

// The presets of the settings page: what each lets a frame cost.
engine::render::RenderQuality QualityOf(eGRAPHICS_QUALITY q) {
    switch (q) {
        case eGRAPHICS_QUALITY::Low:
            return {.shadowMapSize = 0, .renderScale = 0.5f, .particleBudget = 150};
        case eGRAPHICS_QUALITY::Medium:
            return {.shadowMapSize = 1024, .renderScale = 0.75f, .particleBudget = 400};
        case eGRAPHICS_QUALITY::High:
            break;
    }
    return {.shadowMapSize = 2048, .renderScale = 1.0f, .particleBudget = 0};
}

// The first frames in a window are skipped (the first scene builds), then this many are judged.
constexpr int64_t kFirstJudgedFrame = 30;

bool HaveDisplay() {
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
}

}  // namespace

struct Frontend::Impl {
    Options options;
    std::unique_ptr<engine::render::Window> window;
    std::unique_ptr<engine::render::Renderer> renderer;
    std::unique_ptr<engine::view::ViewSystem> view;
    std::unique_ptr<InputPump> input;
    std::unique_ptr<engine::ui::UiSystem> ui;
#ifdef HC_HAVE_IMGUI
    std::unique_ptr<engine::view::DevOverlay> overlay;
#endif
    std::chrono::steady_clock::time_point lastFrame = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point frameStart = lastFrame;
    std::uint32_t appliedSettings = 0;  // GraphicsSettings::version() last applied
    // A window whose player never chose a preset: the first frames' times, for AutoDetect.
    bool judging = false;
    std::vector<double> judged;
    std::deque<double> recent;  // --frame-stats: the last frames' intervals [Units: s]

    void ApplySettings() {
        if (appliedSettings == GraphicsSettings::version()) return;
        appliedSettings = GraphicsSettings::version();
        renderer->SetQuality(QualityOf(GraphicsSettings::quality()));
        // Scripted runs go as fast as they can; play follows the settings.
        if (window && options.screenshot.empty() && !options.frames)
            window->SetVsync(GraphicsSettings::vsync());
    }
};

Frontend::Frontend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Frontend::~Frontend() {
    if (!impl_) return;
#ifdef HC_HAVE_IMGUI
    impl_->overlay.reset();  // before the context it draws with
#endif
    impl_->view.reset();
    impl_->ui.reset();
    impl_->renderer.reset();
    impl_->window.reset();
    engine::Application::SetHasWindow(false);
}

std::unique_ptr<Frontend> Frontend::Create(const Options& o, std::string* error) {
    auto impl = std::make_unique<Impl>();
    impl->options = o;
    impl->input = std::make_unique<InputPump>();
    // After the input pump: the screen layer routes the touches it applied.
    impl->ui = std::make_unique<engine::ui::UiSystem>();
    engine::ui::SetScreenStateSource(
        [] { return std::string(ToString(StaticVariables::mPopUpState)); });
    if (o.headless) {
        impl->renderer = engine::render::CreateNullRenderer({o.width, o.height});
    } else {
        if (!HaveDisplay() && !std::getenv("SDL_VIDEODRIVER")) {
            // A scripted run (screenshots, CI) needs no display: SDL's offscreen driver gives real
            // GL.
            if (o.screenshot.empty() && !o.frames) {
                if (error)
                    *error =
                        "no display to open a window on (run with --headless, or --screenshot "
                        "FILE)";
                return nullptr;
            }
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
        }
        engine::render::WindowOptions wo;
        wo.title = "Hardcover";
        wo.width = o.width;
        wo.height = o.height;
        wo.fullscreen = o.fullscreen;
        // Scripted runs go as fast as they can; play follows the display.
        wo.vsync = o.screenshot.empty() && !o.frames;
        std::string why;
        impl->window = engine::render::Window::Create(wo, &why);
        if (!impl->window) {
            if (error) *error = "cannot open the window: " + why;
            return nullptr;
        }
        impl->renderer = engine::render::CreateGlRenderer(*impl->window, &why);
        if (!impl->renderer) {
            if (error) *error = "cannot draw in the window: " + why;
            return nullptr;
        }
        engine::Application::SetHasWindow(true);
#ifdef HC_HAVE_IMGUI
        std::string overlayWhy;
        impl->overlay = engine::view::DevOverlay::Create(impl->window->Handle(), &overlayWhy);
        if (impl->overlay) {
            impl->overlay->SetVisible(o.overlay);
            impl->overlay->SetScreenStateSource(
                [] { return std::string(ToString(StaticVariables::mPopUpState)); });
        } else if (o.overlay) {
            std::cerr << "hardcover: no developer overlay: " << overlayWhy << "\n";
        }
#endif
    }
    // A player's first run in a window picks its preset from how its first seconds go; scripted
    // runs (benchmarks, screenshots) draw as they were told.
    impl->judging = !o.headless && o.screenshot.empty() && !o.frames && !GraphicsSettings::qualityChosen();
    if (o.headless) {
        // Nothing shows a headless picture, so the screen layer lays itself out for touches at
        // the size a window would have, whether or not a frame is gathered.
        impl->ui->SetViewport({o.width, o.height});
        // A pure simulation gathers nothing for the null renderer.
        if (o.noDraw) return std::unique_ptr<Frontend>(new Frontend(std::move(impl)));
    }
    impl->view = std::make_unique<engine::view::ViewSystem>(*impl->renderer);
    // Otherwise a headless run gathers a frame a few times a second, so the drawing path still
    // runs, instead of at every frame (most of a headless frame's cost).
    if (o.headless) impl->view->SetFrameInterval(kHeadlessDrawInterval);
    {
        engine::ui::UiSystem* ui = impl->ui.get();
        engine::view::ViewSystem* view = impl->view.get();
        ui->SetTextureSource([view](const std::string& path) { return view->Texture(path); });
        ui->SetTextureSizeSource(
            [r = impl->renderer.get()](engine::render::TextureHandle t) { return r->TextureSize(t); });
        view->SetScreenSource([ui](engine::render::RenderFrame& frame, glm::ivec2 viewport) {
            ui->BuildScreenLayer(frame.screen, viewport);
            ui->CollectWorldCanvases(frame);
        });
    }
#ifdef HC_HAVE_IMGUI
    if (impl->overlay) {
        Impl* raw = impl.get();
        impl->view->SetAfterRender(
            [raw] { raw->overlay->Draw(raw->view->Stats(), raw->renderer->Stats()); });
    }
#endif
    return std::unique_ptr<Frontend>(new Frontend(std::move(impl)));
}

bool Frontend::PumpEvents() {
    impl_->frameStart = std::chrono::steady_clock::now();
    impl_->ApplySettings();
    if (!impl_->window) return true;
    const glm::ivec2 size = impl_->window->DrawableSize();
    SDL_Event e;
    bool keepRunning = true;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) keepRunning = false;
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE)
            keepRunning = false;
#ifdef HC_HAVE_IMGUI
        if (impl_->overlay) {
            if (e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.sym == SDLK_F1) {
                impl_->overlay->Toggle();
                continue;
            }
            if (impl_->overlay->ProcessEvent(e))
                continue;  // typing into the inspector is not gameplay
        }
#endif
        ToDrawablePixels(e, impl_->window->Size(), size);
        engine::FeedSdlEvent(e, size.x, size.y);
    }
    if (!keepRunning) engine::Application::Quit();
    return keepRunning;
}

bool Frontend::FinishFrame(int64_t frame, bool ending) {
    const auto now = std::chrono::steady_clock::now();
#ifdef HC_HAVE_IMGUI
    if (impl_->overlay)
        impl_->overlay->RecordFrameTime(static_cast<float>(
            std::chrono::duration<double, std::milli>(now - impl_->lastFrame).count()));
#endif
    const Options& o = impl_->options;
    if (o.frameStats) {
        impl_->recent.push_back(std::chrono::duration<double>(now - impl_->lastFrame).count());
        if (static_cast<int64_t>(impl_->recent.size()) > *o.frameStats) impl_->recent.pop_front();
    }
    impl_->lastFrame = now;
    const bool last = ending || !o.frames || frame + 1 >= *o.frames;
    if (!o.screenshot.empty() && last) {
        const engine::render::RenderStatus s = impl_->renderer->Screenshot(o.screenshot);
        if (!s) {
            std::cerr << "hardcover: cannot write the screenshot: " << s.message << "\n";
            exitCode_ = 1;
            return false;
        }
        std::cout << "hardcover: wrote " << o.screenshot << " ("
                  << impl_->renderer->ViewportSize().x << "x" << impl_->renderer->ViewportSize().y
                  << ", frame " << frame + 1 << ")\n";
        impl_->renderer->Present();
        return false;
    }
    impl_->renderer->Present();
    if (impl_->judging && frame >= kFirstJudgedFrame) {
        // The frame's own work and its wait for the display, not the frame cap's pause.
        impl_->judged.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - impl_->frameStart).count());
        if (impl_->judged.size() >= GraphicsSettings::kFramesToJudge) {
            GraphicsSettings::AutoDetect(impl_->judged);
            impl_->judging = false;
        }
    }
    return true;
}

void Frontend::PrintFrameStats(std::ostream& out) const {
    if (!impl_->options.frameStats || impl_->recent.empty()) return;
    std::vector<double> ms;
    for (double s : impl_->recent) ms.push_back(s * 1000.0);
    std::sort(ms.begin(), ms.end());
    const double median = ms[ms.size() / 2];
    double sum = 0.0;
    for (double m : ms) sum += m;
    // The mean as well: a driver that queues frames and draws them in bursts shows a small
    // median but a large mean.
    const double mean = sum / static_cast<double>(ms.size());
    const double p90 = ms[std::min(ms.size() - 1, ms.size() * 9 / 10)];
    out << "hardcover: frame stats over the last " << ms.size() << " frames: median " << median
        << " ms (" << (median > 0.0 ? 1000.0 / median : 0.0) << " fps), mean " << mean << " ms ("
        << (mean > 0.0 ? 1000.0 / mean : 0.0) << " fps), 90th percentile " << p90
        << " ms, quality " << GraphicsSettings::Name(GraphicsSettings::quality()) << " (last frame: "
        << impl_->renderer->Stats().meshesDrawn << " meshes, " << impl_->renderer->Stats().figuresDrawn
        << " figures, " << impl_->renderer->Stats().drawCalls << " draw calls)\n";
}

}  // namespace app
