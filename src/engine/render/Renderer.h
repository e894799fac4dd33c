// The renderer interface the game submits frames to. Two backends: OpenGL
// (a real window or an offscreen context) and null (headless runs and tests),
// which draws nothing but records what it was asked to draw.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include <glm/vec2.hpp>

#include "engine/render/Image.h"
#include "engine/render/MeshData.h"
#include "engine/render/RenderFrame.h"

namespace engine::render {

class Window;

struct TextureOptions {
    bool repeat = true;    // wrap (scrolling, tiled walls) instead of clamping at the edges
    bool mipmaps = true;   // smoother far away; off for screen pictures drawn 1:1
    bool nearest = false;  // blocky magnification (pixel-art pictures)
};

// What LoadTexture gives back. On failure `texture` is the built-in fallback
// (a loud checker), so the caller can draw it anyway.
struct TextureLoad {
    TextureHandle texture{};
    RenderStatus status;
};

// What the last frame asked for and what it cost. Submitted counts are the
// frame description's; drawn counts are what survived culling.
struct RenderStats {
    std::uint64_t frames = 0;
    int meshesSubmitted = 0;
    int meshesDrawn = 0;
    int figuresSubmitted = 0;
    int figuresDrawn = 0;
    int particles = 0;
    int decals = 0;
    int worldBars = 0;
    int worldTexts = 0;
    int pointLights = 0;
    int uiImages = 0;
    int uiTexts = 0;
    int drawCalls = 0;
    int glErrors = 0;  // GL errors raised during the frame (always 0 when healthy)
};

enum class RendererKind : std::uint8_t { OpenGL, Null };

// What a frame may cost: the graphics settings pick these (engine/render has no presets).
struct RenderQuality {
    int shadowMapSize = 2048;  // [Units: px] the sun's shadow map's side; 0: no shadows [Limit: 0, 256..4096]
    float renderScale = 1.0f;  // the world is drawn at this share of the window's size and stretched to it; the screen layer always at full size [Limit: 0.25..1]
    int particleBudget = 0;    // most particles drawn in a frame, the nearest kept; 0: no limit
    bool operator==(const RenderQuality&) const = default;
};

class Renderer {
public:
    virtual ~Renderer() = default;
    virtual RendererKind Kind() const = 0;

    // Meshes for level geometry and props. Invalid data gives an invalid
    // handle and the reason in `error`; nothing is drawn for it.
    virtual MeshHandle CreateMesh(const MeshData& data, std::string* error = nullptr) = 0;
    virtual void DestroyMesh(MeshHandle mesh) = 0;

    // A PNG or JPEG from disk. A file that is missing or broken is logged,
    // reported in the status, and stands in as the fallback texture.
    virtual TextureLoad LoadTexture(const std::string& path,
                                    const TextureOptions& options = {}) = 0;
    // A picture made in memory (width x height RGBA8, rows top first).
    virtual TextureHandle CreateTexture(const Image& image, const TextureOptions& options = {}) = 0;
    // Replaces a texture's pixels (a downloaded picture arriving); false for an unknown handle.
    virtual bool UpdateTexture(TextureHandle texture, const Image& image) = 0;
    virtual void DestroyTexture(TextureHandle texture) = 0;
    // Size in pixels; zero for an unknown handle.
    virtual glm::ivec2 TextureSize(TextureHandle texture) const = 0;

    // Size of a text as UiText would lay it out (reference units, same
    // wrapping rules); wrapWidth <= 0 means no wrapping.
    virtual glm::vec2 MeasureText(const std::string& text, FontFace font, float size,
                                  float wrapWidth) = 0;

    // Draws one frame into the back buffer. Does not show it: call Present.
    virtual void Render(const RenderFrame& frame) = 0;
    // Shows the frame drawn by Render.
    virtual void Present() = 0;

    // The pixels of the last rendered frame (read before Present).
    virtual RenderStatus ReadPixels(Image& out) = 0;
    // ReadPixels, then write the picture as a PNG at `path`.
    RenderStatus Screenshot(const std::string& path);

    // Size of what is drawn into, in pixels.
    virtual glm::ivec2 ViewportSize() const = 0;
    virtual const RenderStats& Stats() const = 0;

    // Takes effect from the next Render. Out-of-range values are brought into range.
    virtual void SetQuality(const RenderQuality& quality) { quality_ = Clamped(quality); }
    const RenderQuality& Quality() const { return quality_; }
    static RenderQuality Clamped(RenderQuality q);

protected:
    RenderQuality quality_;
};

// The OpenGL backend drawing into `window` (which must outlive it). Returns
// null, with the reason in `error`, when the context cannot do what it needs.
std::unique_ptr<Renderer> CreateGlRenderer(Window& window, std::string* error = nullptr);

// The headless backend: no window, no GL. `viewport` is the size it pretends
// to draw into (what screen scaling and camera helpers see). It keeps no copy of
// the frames (a test that reads them makes a NullRenderer itself).
std::unique_ptr<Renderer> CreateNullRenderer(glm::ivec2 viewport = {1280, 720});

}  // namespace engine::render
