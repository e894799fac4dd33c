// SDL2_ttf behind a cache: a screen of HUD texts would otherwise ask FreeType
// for the same advances hundreds of times a frame.
#include "engine/render/FontLibrary.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <spdlog/spdlog.h>

#include <algorithm>

namespace engine::render {
namespace {
// Opens fonts on first use and answers glyph measurements and bitmaps from them. The public
// queries go through Font, which keeps one handle per face and clamped size, with null standing
// for a font that failed to open. Advance adds a cache of its own, keyed by this function's
// packing of face, size and code point: regular or bold above bit 48, size from bit 32, code point
// below. Rasterize caches nothing and hands back a cropped coverage bitmap. Without a font the
// measurements fall back to plain numbers, so layout still works.
std::uint64_t Key(FontFace face, int size, char32_t cp) {
    return (static_cast<std::uint64_t>(face) << 48) | (static_cast<std::uint64_t>(size) << 32) |
           static_cast<std::uint64_t>(cp);
}
}  // namespace

FontLibrary::FontLibrary(std::string fontDir) : dir_(std::move(fontDir)) {
    // TTF_Init counts its callers, so every library can start and stop it.
    ttfReady_ = TTF_Init() == 0;
    if (!ttfReady_) spdlog::error("fonts: SDL_ttf could not start: {}", TTF_GetError());
}

FontLibrary::~FontLibrary() {
    // Fonts must be closed before TTF_Quit, which tears down the library they belong to. Null
    // entries record failed opens and have nothing to close.
    for (auto& [key, font] : fonts_)
        if (font) TTF_CloseFont(font);
    if (ttfReady_) TTF_Quit();
}

// Out-of-range sizes share the entry of the nearest limit: 2 becomes 4 and 500 becomes 200.
int FontLibrary::ClampSize(int pixelSize) {
    return std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
}

// Returns a handle owned by this class, or null. Callers must not close it.
TTF_Font* FontLibrary::Font(FontFace face, int pixelSize) {
    if (!ttfReady_) return nullptr;
    const int size = ClampSize(pixelSize);
    const auto key = std::make_pair(static_cast<int>(face), size);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    const std::string path =
        dir_ + (face == FontFace::Bold ? "/DejaVuSans-Bold.ttf" : "/DejaVuSans.ttf");
    TTF_Font* font = TTF_OpenFont(path.c_str(), size);
    const int faceIndex = face == FontFace::Bold ? 1 : 0;
    // Sizes of a missing face fail one by one, so the flag is per face and the log gets one line,
    // not one per size.
    if (!font && !reportedMissing_[faceIndex]) {
        spdlog::error("fonts: cannot open '{}': {}; its texts are not drawn", path, TTF_GetError());
        reportedMissing_[faceIndex] = true;
    }
    if (font) TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    // A failed open is stored as null too, so the disk isn't tried again for that face and size.
    fonts_.emplace(key, font);
    return font;
}

bool FontLibrary::Available(FontFace face) {
    return Font(face, 16) != nullptr;
}

// A glyph without metrics, or a missing font, gets an advance of 0, and that 0 is cached as well.
float FontLibrary::Advance(FontFace face, int pixelSize, char32_t cp) {
    const int size = ClampSize(pixelSize);
    const std::uint64_t key = Key(face, size, cp);
    auto it = advances_.find(key);
    if (it != advances_.end()) return it->second;
    float adv = 0.0f;
    if (TTF_Font* f = Font(face, size)) {
        int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
        if (TTF_GlyphMetrics32(f, static_cast<Uint32>(cp), &minx, &maxx, &miny, &maxy, &advance) ==
            0)
            adv = static_cast<float>(advance);
    }
    advances_.emplace(key, adv);
    return adv;
}

float FontLibrary::Kerning(FontFace face, int pixelSize, char32_t prev, char32_t cp) {
    // Zero means there is no previous character, as at the start of a line.
    if (prev == 0) return 0.0f;
    TTF_Font* f = Font(face, pixelSize);
    if (!f) return 0.0f;
    return static_cast<float>(
        TTF_GetFontKerningSizeGlyphs32(f, static_cast<Uint32>(prev), static_cast<Uint32>(cp)));
}

// Without a font the clamped pixel size stands in, so lines still get a non-zero height.
int FontLibrary::LineSkip(FontFace face, int pixelSize) {
    TTF_Font* f = Font(face, pixelSize);
    return f ? TTF_FontLineSkip(f) : ClampSize(pixelSize);
}

int FontLibrary::Height(FontFace face, int pixelSize) {
    TTF_Font* f = Font(face, pixelSize);
    return f ? TTF_FontHeight(f) : ClampSize(pixelSize);
}

bool FontLibrary::Rasterize(FontFace face, int pixelSize, char32_t cp, GlyphBitmap& out) {
    // Clears whatever the caller's bitmap held, so a false return leaves it empty.
    out = GlyphBitmap{};
    TTF_Font* f = Font(face, pixelSize);
    if (!f) return false;
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* s = TTF_RenderGlyph32_Blended(f, static_cast<Uint32>(cp), white);
    if (!s) return false;
    // A known packed format lets the alpha be read as the top 8 bits of a 32-bit pixel on either
    // byte order.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    if (!argb) return false;
    SDL_LockSurface(argb);
    // Crop to the inked pixels so the atlas holds no empty margins.
    int x0 = argb->w, y0 = argb->h, x1 = -1, y1 = -1;
    auto alphaAt = [&](int x, int y) {
        // Rows are stepped by pitch, in bytes, because a surface may pad them beyond its width.
        const auto* row = static_cast<const Uint8*>(argb->pixels) + y * argb->pitch;
        return static_cast<std::uint8_t>(reinterpret_cast<const Uint32*>(row)[x] >> 24);
    };
    for (int y = 0; y < argb->h; ++y)
        for (int x = 0; x < argb->w; ++x)
            if (alphaAt(x, y) != 0) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    // The bounds start inverted, so a glyph with no ink leaves x1 at -1 and fails this test. Ink
    // in columns 2 to 6 gives a width of 5 and an offsetX of 2.
    bool inked = x1 >= x0 && y1 >= y0;
    if (inked) {
        out.width = x1 - x0 + 1;
        out.height = y1 - y0 + 1;
        out.offsetX = x0;
        out.offsetY = y0;
        out.alpha.resize(static_cast<std::size_t>(out.width * out.height));
        for (int y = 0; y < out.height; ++y)
            for (int x = 0; x < out.width; ++x)
                out.alpha[static_cast<std::size_t>(y * out.width + x)] = alphaAt(x0 + x, y0 + y);
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    return inked;
}

}  // namespace engine::render
