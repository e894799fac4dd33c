// The bridge from the running scene to the renderer: each frame, in the
// world's render phase, it gathers the main camera, the lights and
// environment, every enabled mesh, figure, particle, decal, world bar and
// label, plus the screen layer, into one RenderFrame and has it drawn.
// Headless runs give it the null renderer; the same code runs.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/render/Renderer.h"
#include "engine/runtime/World.h"

namespace engine::view {

// What the last frame gathered and what it cost (the developer overlay shows it).
struct ViewStats {
    double collectMs = 0.0;  // building the frame description [Units: ms]
    double renderMs = 0.0;   // the renderer's Render call [Units: ms]
    int meshes = 0;
    int figures = 0;
    int particles = 0;
    int decals = 0;
    int worldBars = 0;
    int worldLabels = 0;
    int pointLights = 0;
    bool hasCamera = false;
};

class ViewSystem : public WorldSystem {
public:
    SystemOrder order() const override { return SystemOrder::View; }
    // `renderer` must outlive the system. Adds itself to the world.
    explicit ViewSystem(render::Renderer& renderer);
    ~ViewSystem() override;
    ViewSystem(const ViewSystem&) = delete;
    ViewSystem& operator=(const ViewSystem&) = delete;

    // Adds the screen layer (and the world-space canvases) after the world is
    // gathered: the screen layer's components draw themselves through this.
    // `viewport` in pixels.
    using ScreenSource = std::function<void(render::RenderFrame& frame, glm::ivec2 viewport)>;
    void SetScreenSource(ScreenSource source) { screenSource_ = std::move(source); }
    // Runs after the frame was rendered, before it is shown (the developer overlay).
    void SetAfterRender(std::function<void()> hook) { afterRender_ = std::move(hook); }
    // Gathers and renders only every n-th frame, starting with the first (1: every frame).
    // Headless runs, where nobody sees the picture, keep the drawing path exercised at a
    // fraction of its cost.
    void SetFrameInterval(int frames) { frameInterval_ = frames < 1 ? 1 : frames; }

    // Builds the frame description from the running scenes (no drawing).
    void Collect(render::RenderFrame& frame);
    // Collect, then Render; the world calls this in its render phase.
    void OnRender() override;
    void OnSceneUnloading(Scene&) override;

    const render::RenderFrame& LastFrame() const { return frame_; }
    const ViewStats& Stats() const { return stats_; }
    render::Renderer& renderer() { return renderer_; }

    // A picture by name: a built-in one ("White", "SoftDot", "Flare",
    // "BulletHole") or a file under the content folder, loaded once. Names
    // that leave the content folder are refused (the fallback picture shows).
    render::TextureHandle Texture(const std::string& name);

private:
    render::MeshHandle CustomMesh(const std::shared_ptr<const render::MeshData>& data);
    void CollectMeshes(render::RenderFrame& frame);
    void CollectFigures(render::RenderFrame& frame);
    void CollectEffects(render::RenderFrame& frame);

    render::Renderer& renderer_;
    render::RenderFrame frame_;
    ViewStats stats_;
    ScreenSource screenSource_;
    std::function<void()> afterRender_;
    int frameInterval_ = 1;
    std::uint64_t id_ = 0;  // tells this view's picture handles from another's
    long long framesSeen_ = 0;
    std::unordered_map<std::string, render::TextureHandle> textures_;
    struct CustomEntry {
        std::weak_ptr<const render::MeshData> data;
        render::MeshHandle handle;
    };
    std::unordered_map<const render::MeshData*, CustomEntry> customMeshes_;
    std::shared_ptr<const render::MeshData> quad_;
};

}  // namespace engine::view
