// The developer overlay (Dear ImGui): frame times, what the last frame drew,
// the screen state and an object inspector with editable fields. Off by
// default; F1 (or --overlay) shows it. Draws over the finished frame, so
// screenshots taken with it hidden never show it.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "engine/runtime/Handle.h"

union SDL_Event;
struct SDL_Window;

namespace engine {
class GameObject;
}
namespace engine::render {
struct RenderStats;
}

namespace engine::view {

struct ViewStats;

class DevOverlay {
public:
    // For the window whose GL context is current. Null when the overlay is
    // not built in (no Dear ImGui) or cannot start; `error` says why.
    static std::unique_ptr<DevOverlay> Create(SDL_Window* window, std::string* error = nullptr);
    ~DevOverlay();
    DevOverlay(const DevOverlay&) = delete;
    DevOverlay& operator=(const DevOverlay&) = delete;

    // Gives the event to the overlay; true when the overlay took it (typing in
    // a field, the pointer over a panel) and the game should not see it.
    bool ProcessEvent(const SDL_Event& event);

    bool visible() const { return visible_; }
    void SetVisible(bool v) { visible_ = v; }
    void Toggle() { visible_ = !visible_; }

    // The screen state shown in the overlay (the game's, set by the app; the
    // engine knows nothing of it).
    void SetScreenStateSource(std::function<std::string()> source) {
        screenState_ = std::move(source);
    }
    // One frame's wall time, for the graph [Units: ms].
    void RecordFrameTime(float ms);
    // Draws the overlay over the current frame, when visible.
    void Draw(const ViewStats& view, const render::RenderStats& render);

private:
    DevOverlay() = default;
    void DrawStats(const ViewStats& view, const render::RenderStats& render);
    void DrawInspector();

    SDL_Window* window_ = nullptr;
    bool visible_ = false;
    std::function<std::string()> screenState_;
    std::array<float, 240> frameMs_{};
    int frameIndex_ = 0;
    int frameCount_ = 0;
    Handle<GameObject> selected_;
    std::string editError_;
};

}  // namespace engine::view
