// One GL texture holding every glyph drawn recently, packed in shelves, so a
// whole screen of text is drawn from a single texture.
#pragma once

#include <cstdint>
#include <unordered_map>

#include <epoxy/gl.h>
#include <glm/vec4.hpp>

#include "engine/render/FontLibrary.h"

namespace engine::render {

struct AtlasGlyph {
    glm::vec4 uv{0.0f};  // u0 v0 u1 v1
    int width = 0;
    int height = 0;
    int offsetX = 0;
    int offsetY = 0;
    bool blank = true;  // nothing to draw (space)
};

class GlyphAtlas {
public:
    explicit GlyphAtlas(FontLibrary& fonts, int size = 2048);
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // The glyph, rasterised and packed on first use. Returns null when the
    // atlas is full this frame (it is emptied at the next BeginFrame).
    const AtlasGlyph* Get(FontFace face, int pixelSize, char32_t cp);
    void BeginFrame();
    GLuint Texture() const { return texture_; }

private:
    void Reset();

    FontLibrary& fonts_;
    int size_;
    GLuint texture_ = 0;
    int shelfX_ = 0, shelfY_ = 0, shelfH_ = 0;
    bool full_ = false;
    std::unordered_map<std::uint64_t, AtlasGlyph> glyphs_;
    GlyphBitmap scratch_;
};

}  // namespace engine::render
