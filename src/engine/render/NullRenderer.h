// The headless backend: draws nothing, but keeps what every frame asked for
// so tests can check "this bar was shown, that text said 'Mission Failed'".
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/FontLibrary.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextLayout.h"

namespace engine::render {

class NullRenderer final : public Renderer {
public:
    // `keepLastFrame` off: LastFrame() stays empty, and a frame costs no copy (the headless
    // game and the benchmarks, which only see a Renderer, never read it).
    explicit NullRenderer(glm::ivec2 viewport, bool keepLastFrame = true);

    RendererKind Kind() const override { return RendererKind::Null; }
    MeshHandle CreateMesh(const MeshData& data, std::string* error = nullptr) override;
    void DestroyMesh(MeshHandle mesh) override;
    TextureLoad LoadTexture(const std::string& path, const TextureOptions& options = {}) override;
    TextureHandle CreateTexture(const Image& image, const TextureOptions& options = {}) override;
    bool UpdateTexture(TextureHandle texture, const Image& image) override;
    void DestroyTexture(TextureHandle texture) override;
    glm::ivec2 TextureSize(TextureHandle texture) const override;
    glm::vec2 MeasureText(const std::string& text, FontFace font, float size,
                          float wrapWidth) override;
    void Render(const RenderFrame& frame) override;
    void Present() override { ++presented_; }
    // There are no pixels: the status says so.
    RenderStatus ReadPixels(Image& out) override;
    glm::ivec2 ViewportSize() const override { return viewport_; }
    const RenderStats& Stats() const override { return stats_; }

    // Pretends the window was resized.
    void SetViewportSize(glm::ivec2 size) { viewport_ = glm::max(size, glm::ivec2(1)); }
    // A copy of the last frame given to Render (when kept).
    const RenderFrame& LastFrame() const { return last_; }
    int PresentCount() const { return presented_; }
    int LiveMeshes() const { return static_cast<int>(meshes_.size()); }
    int LiveTextures() const { return static_cast<int>(textures_.size()); }
    int FailedTextureLoads() const { return failedLoads_; }

private:
    glm::ivec2 viewport_;
    RenderStats stats_;
    RenderFrame last_;
    bool keepLastFrame_ = true;
    int presented_ = 0;
    int failedLoads_ = 0;
    std::uint32_t nextMesh_ = kFirstUserId;
    std::uint32_t nextTexture_ = kFirstUserId;
    std::unordered_map<std::uint32_t, int> meshes_;
    std::unordered_map<std::uint32_t, glm::ivec2> textures_;
    std::unique_ptr<FontLibrary> fonts_;
    std::vector<PlacedGlyph> glyphs_;
    std::vector<TextLine> lines_;
};

}  // namespace engine::render
