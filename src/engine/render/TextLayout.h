// Breaks a UTF-8 text into lines that fit a width and places each glyph,
// so measuring and drawing a text always agree.
#pragma once

#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/render/FontLibrary.h"

namespace engine::render {

struct PlacedGlyph {
    char32_t cp = 0;
    float x = 0.0f;  // pen position from the line's left edge [Units: px]
    int line = 0;
};

struct TextLine {
    float width = 0.0f;  // [Units: px]
    int firstGlyph = 0;
    int glyphCount = 0;
};

class TextLayout {
public:
    // Lays `text` out at `pixelSize`. wrapWidth <= 0: break only at '\n'.
    // Results go into the reusable vectors; returns the block size in px.
    static glm::vec2 Layout(FontLibrary& fonts, std::string_view text, FontFace face, int pixelSize,
                            float wrapWidth, float lineSpacing, std::vector<PlacedGlyph>& glyphs,
                            std::vector<TextLine>& lines);
    // Height between line tops in px.
    static float LineAdvance(FontLibrary& fonts, FontFace face, int pixelSize, float lineSpacing);
    // Decodes UTF-8; malformed bytes become U+FFFD instead of being dropped.
    static void DecodeUtf8(std::string_view text, std::vector<char32_t>& out);
};

}  // namespace engine::render
