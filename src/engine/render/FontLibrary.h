// The game's two fonts (DejaVu Sans regular and bold) at any pixel size,
// with cached glyph advances and kerning, and glyph bitmaps for atlases.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/ScreenLayer.h"

struct _TTF_Font;

namespace engine::render {

// A glyph's coverage, cropped to its inked pixels. `offset` is from the pen
// position on the line's top edge to the bitmap's top-left corner.
struct GlyphBitmap {
    int width = 0;
    int height = 0;
    int offsetX = 0;
    int offsetY = 0;
    std::vector<std::uint8_t> alpha;
};

class FontLibrary {
public:
    // Fonts are looked up in `fontDir`; a missing font is logged once and its
    // texts are not drawn.
    explicit FontLibrary(std::string fontDir = "/usr/share/fonts/truetype/dejavu");
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    static constexpr int kMinPixelSize = 4;
    static constexpr int kMaxPixelSize = 200;
    static int ClampSize(int pixelSize);

    bool Available(FontFace face);
    float Advance(FontFace face, int pixelSize, char32_t cp);
    float Kerning(FontFace face, int pixelSize, char32_t prev, char32_t cp);
    int LineSkip(FontFace face, int pixelSize);
    int Height(FontFace face, int pixelSize);
    // False when the font is missing or has nothing to draw (a space).
    bool Rasterize(FontFace face, int pixelSize, char32_t cp, GlyphBitmap& out);

private:
    _TTF_Font* Font(FontFace face, int pixelSize);

    std::string dir_;
    bool ttfReady_ = false;
    bool reportedMissing_[2] = {false, false};
    std::map<std::pair<int, int>, _TTF_Font*> fonts_;
    std::unordered_map<std::uint64_t, float> advances_;
};

}  // namespace engine::render
