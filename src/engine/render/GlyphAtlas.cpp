// Shelf packing is plenty here: a phone HUD uses a handful of sizes of one
// or two fonts. When the atlas fills up it is emptied and refilled.
#include "engine/render/GlyphAtlas.h"

#include <spdlog/spdlog.h>

namespace engine::render {

// Rasterises glyphs on demand into one single-channel texture and remembers where each landed,
// keyed by face, size and code point. Get fills shelves left to right, top to bottom; when a glyph
// does not fit it raises full_, after which new glyphs get null while cached ones are still
// served. BeginFrame does the emptying, so UVs handed out during a frame stay valid until the next
// one begins. A GL context must be current for construction, destruction and Get.
GlyphAtlas::GlyphAtlas(FontLibrary& fonts, int size) : fonts_(fonts), size_(size) {
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, size_, size_, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Coverage in red; read as white with that alpha so text shares the UI shader.
    const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    Reset();
}

GlyphAtlas::~GlyphAtlas() {
    if (texture_) glDeleteTextures(1, &texture_);
}

// Clearing the map invalidates the pointers Get has returned.
void GlyphAtlas::Reset() {
    glyphs_.clear();
    shelfX_ = 1;
    shelfY_ = 1;
    shelfH_ = 0;
    full_ = false;
}

void GlyphAtlas::BeginFrame() {
    if (full_) {
        spdlog::debug("glyph atlas full, starting over");
        Reset();
    }
}

const AtlasGlyph* GlyphAtlas::Get(FontFace face, int pixelSize, char32_t cp) {
    const int size = FontLibrary::ClampSize(pixelSize);
    const std::uint64_t key = (static_cast<std::uint64_t>(face) << 48) |
                              (static_cast<std::uint64_t>(size) << 32) |
                              static_cast<std::uint64_t>(cp);
    auto it = glyphs_.find(key);
    if (it != glyphs_.end()) return &it->second;
    if (full_) return nullptr;

    AtlasGlyph g;
    if (fonts_.Rasterize(face, size, cp, scratch_)) {
        const int w = scratch_.width, h = scratch_.height;
        // With size_ 2048, shelfX_ 2040 and a glyph 20 wide, 2061 exceeds 2048, so a new shelf
        // opens below the tallest glyph of this one.
        if (shelfX_ + w + 1 > size_) {
            shelfX_ = 1;
            shelfY_ += shelfH_ + 1;
            shelfH_ = 0;
        }
        if (w + 2 > size_ || shelfY_ + h + 1 > size_) {
            full_ = true;
            return nullptr;
        }
        glBindTexture(GL_TEXTURE_2D, texture_);
        // The bitmap rows are packed bytes; at GL's default alignment of 4, a row 5 wide would be
        // read as 8 bytes.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, shelfX_, shelfY_, w, h, GL_RED, GL_UNSIGNED_BYTE,
                        scratch_.alpha.data());
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        const float inv = 1.0f / static_cast<float>(size_);
        g.uv = {static_cast<float>(shelfX_) * inv, static_cast<float>(shelfY_) * inv,
                static_cast<float>(shelfX_ + w) * inv, static_cast<float>(shelfY_ + h) * inv};
        g.width = w;
        g.height = h;
        g.offsetX = scratch_.offsetX;
        g.offsetY = scratch_.offsetY;
        g.blank = false;
        shelfX_ += w + 1;
        shelfH_ = std::max(shelfH_, h);
    }
    // A glyph that did not rasterise is stored too, still blank, so it is not tried again until a
    // reset.
    return &glyphs_.emplace(key, g).first->second;
}

}  // namespace engine::render
