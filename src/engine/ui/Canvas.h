// The root of a screen layout. A screen canvas spans the whole window in a
// reference resolution scaled to the window without stretching; a world
// canvas floats in the scene facing the camera (enemy life bars, cover health).
#pragma once

#include <vector>

#include "engine/runtime/Component.h"
#include "engine/ui/UiTypes.h"

namespace engine::ui {

class Canvas : public Component {
    HC_COMPONENT(Canvas, Component)

public:
    RenderMode renderMode = RenderMode::ScreenSpace;
    // The size the layout was made for. [Units: reference units]
    Vec2 referenceResolution{1280.0f, 720.0f};
    // 0: scale with the window's width, 1: with its height, between: a blend
    // in log space. [Limit: 0..1]
    float matchWidthOrHeight = 1.0f;
    // Never cut the reference rectangle off: a window narrower (or wider) than the layout shows
    // it whole, with room to spare the other way (render::ScreenScale::expand).
    bool expand = false;
    // Screen canvases are drawn lowest first; equal orders keep scene order.
    int sortingOrder = 0;
    // World canvases: metres per reference unit of the canvas. A 100 x 10
    // bar at 0.01 is one metre wide. [Units: m]
    float worldScale = 0.01f;

    bool isWorldSpace() const { return renderMode == RenderMode::WorldSpace; }
    // The canvas's whole rectangle in reference units: the window for a
    // screen canvas, its RectTransform's size for a world canvas.
    Vec2 size() const;
    // Window pixels per reference unit (screen canvases).
    float scaleFactor() const;
    // The closest canvas above (or on) this object; null outside any canvas.
    static Canvas* Of(const GameObject& go);

    // The window size every screen canvas lays out against, in pixels; the
    // screen-layer system sets it from the renderer's viewport each frame.
    static glm::ivec2 ScreenSize() { return screenSize_; }
    static void SetScreenSize(glm::ivec2 pixels);
    // Every enabled canvas of the running scenes, in the order they were enabled.
    static const std::vector<Canvas*>& Enabled() { return enabled_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override { OnDisable(); }

private:
    static inline glm::ivec2 screenSize_{1280, 720};
    static inline std::vector<Canvas*> enabled_;
};

}  // namespace engine::ui
