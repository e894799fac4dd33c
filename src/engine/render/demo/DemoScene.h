// A ready-made scene for the developer demo, the benchmark and the render
// tests: a slum street with cover, soldiers in every pose, effects and a HUD.
#pragma once

#include <cstdint>

#include "engine/render/RenderFrame.h"
#include "engine/render/Renderer.h"

namespace engine::render {

struct DemoSceneOptions {
    int extraProps = 0;  // additional boxes, crates and barrels scattered around the street
    bool propsInView =
        false;             // scatter them inside the camera's view (benchmarks: drawn, not culled)
    int extraFigures = 0;  // additional animated soldiers beyond the cast of the street
    int extraParticles = 0;  // additional dust and smoke particles
    bool hud = true;         // draw the screen layer
};

class DemoScene {
public:
    // Creates the scene's meshes and textures on `renderer`, which must outlive it.
    DemoScene(Renderer& renderer, const DemoSceneOptions& options);
    ~DemoScene();
    DemoScene(const DemoScene&) = delete;
    DemoScene& operator=(const DemoScene&) = delete;

    // Fills `frame` with the scene at `time` seconds (animations, flicker, scrolling).
    void Build(float time, RenderFrame& frame) const;
    // A line-up of soldiers in every pose, close to the camera, for judging figures.
    void BuildGallery(float time, RenderFrame& frame) const;

    // Where the HUD's known pieces are, in reference units, for tests.
    static UiRect LifeBarRect();
    static UiRect PauseButtonRect();
    static UiRect ScoreTextRect();
    static Color PauseButtonColor();

    TextureHandle PortraitTexture() const { return portrait_; }

private:
    void BuildStreet(float time, RenderFrame& frame) const;
    void BuildCast(float time, RenderFrame& frame) const;
    void BuildEffects(float time, RenderFrame& frame) const;
    void BuildHud(float time, RenderFrame& frame) const;

    Renderer& renderer_;
    DemoSceneOptions options_;
    MeshHandle ground_{};
    MeshHandle roof_{};
    TextureHandle crate_{}, banner_{}, portrait_{}, panel_{}, plaster_{}, ring_{};
};

}  // namespace engine::render
