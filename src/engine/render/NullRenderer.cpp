// Headless rendering. Texture files are still decoded, so a headless run
// reports the same missing pictures a windowed one would.
#include "engine/render/NullRenderer.h"

#include <cmath>

#include <spdlog/spdlog.h>

#include "engine/render/BuiltinTextures.h"

namespace engine::render {

// Does a renderer's bookkeeping without drawing: mesh ids map to triangle counts and texture ids
// to pixel sizes, while the pixels themselves are dropped. The constructor registers the built-in
// textures below kFirstUserId, and ids made at run time count up from there. Render reduces a
// frame to the lengths of its lists in stats_, and MeasureText does real text layout with fonts
// created on first use.
std::unique_ptr<Renderer> CreateNullRenderer(glm::ivec2 viewport) {
    return std::make_unique<NullRenderer>(viewport, /*keepLastFrame=*/false);
}

NullRenderer::NullRenderer(glm::ivec2 viewport, bool keepLastFrame)
    : viewport_(glm::max(viewport, glm::ivec2(1))), keepLastFrame_(keepLastFrame) {
    // BuiltinTextureHandle adds 1 to the enum value, so t = 0..4 fills ids 1..5; each picture is
    // generated only to learn its size.
    for (int t = 0; t < kBuiltinTextureCount; ++t) {
        const Image img = BuiltinTextures::Make(static_cast<BuiltinTexture>(t));
        textures_.emplace(BuiltinTextureHandle(static_cast<BuiltinTexture>(t)).id,
                          glm::ivec2(img.Width(), img.Height()));
    }
}

MeshHandle NullRenderer::CreateMesh(const MeshData& data, std::string* error) {
    std::string why;
    if (!data.Validate(&why)) {
        spdlog::error("renderer: mesh refused: {}", why);
        if (error) *error = why;
        return {};
    }
    const std::uint32_t id = nextMesh_++;
    // Only the triangle count is kept: 36 indices are stored as 12.
    meshes_.emplace(id, static_cast<int>(data.indices.size() / 3));
    return MeshHandle{id};
}

void NullRenderer::DestroyMesh(MeshHandle mesh) {
    meshes_.erase(mesh.id);
}

TextureLoad NullRenderer::LoadTexture(const std::string& path, const TextureOptions& options) {
    Image img;
    TextureLoad result;
    result.status = Image::LoadFile(path, img);
    if (!result.status) {
        spdlog::error("renderer: {}; showing the fallback texture", result.status.message);
        ++failedLoads_;
        result.texture = BuiltinTextureHandle(BuiltinTexture::Fallback);
        return result;
    }
    result.texture = CreateTexture(img, options);
    return result;
}

TextureHandle NullRenderer::CreateTexture(const Image& image, const TextureOptions&) {
    // An empty picture gets the shared fallback handle and uses up no new id.
    if (image.Empty()) return BuiltinTextureHandle(BuiltinTexture::Fallback);
    const std::uint32_t id = nextTexture_++;
    textures_.emplace(id, glm::ivec2(image.Width(), image.Height()));
    return TextureHandle{id};
}

bool NullRenderer::UpdateTexture(TextureHandle texture, const Image& image) {
    auto it = textures_.find(texture.id);
    // Built-in ids are in the map too, so the kFirstUserId test is what keeps their sizes from
    // being changed.
    if (it == textures_.end() || texture.id < kFirstUserId || image.Empty()) return false;
    it->second = {image.Width(), image.Height()};
    return true;
}

void NullRenderer::DestroyTexture(TextureHandle texture) {
    // Failed loads hand out the shared fallback, so a caller may destroy whatever handle it was
    // given without removing a built-in.
    if (texture.id >= kFirstUserId) textures_.erase(texture.id);
}

glm::ivec2 NullRenderer::TextureSize(TextureHandle texture) const {
    auto it = textures_.find(texture.id);
    return it == textures_.end() ? glm::ivec2(0) : it->second;
}

glm::vec2 NullRenderer::MeasureText(const std::string& text, FontFace font, float size,
                                    float wrapWidth) {
    if (!fonts_) fonts_ = std::make_unique<FontLibrary>();
    // Rounds to whole pixels before limiting the size, so 15.5 asks for 16.
    const int px = FontLibrary::ClampSize(static_cast<int>(std::lround(size)));
    return TextLayout::Layout(*fonts_, text, font, px, wrapWidth, 1.0f, glyphs_, lines_);
}

void NullRenderer::Render(const RenderFrame& frame) {
    // Saved first because the reset below clears the running frame count along with the per-frame
    // numbers.
    const std::uint64_t frames = stats_.frames + 1;
    stats_ = RenderStats{};
    stats_.frames = frames;
    // Nothing is culled here, so the drawn counts equal the submitted ones.
    stats_.meshesSubmitted = stats_.meshesDrawn = static_cast<int>(frame.meshes.size());
    stats_.figuresSubmitted = stats_.figuresDrawn = static_cast<int>(frame.figures.size());
    stats_.particles = static_cast<int>(frame.particles.size());
    stats_.decals = static_cast<int>(frame.decals.size());
    stats_.worldBars = static_cast<int>(frame.worldBars.size());
    stats_.worldTexts = static_cast<int>(frame.worldTexts.size());
    stats_.pointLights = static_cast<int>(frame.pointLights.size());
    stats_.uiImages = frame.screen.ImageCount();
    stats_.uiTexts = frame.screen.TextCount();
    if (keepLastFrame_) last_ = frame;  // copy-assignment reuses last_'s storage once warmed up
}

RenderStatus NullRenderer::ReadPixels(Image& out) {
    // Emptied so that the caller cannot mistake an earlier picture for this frame.
    out = Image{};
    return RenderStatus::Error("the null renderer has no pixels");
}

}  // namespace engine::render
