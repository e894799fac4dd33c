// Procedural pictures. The fallback is loud on purpose: a missing picture
// must be noticed in play, not look like a design choice.
#include "engine/render/BuiltinTextures.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::render {
namespace {

// Rounds to the nearest byte: 0.5 becomes 127.5, and the added 0.5 makes it 128. The clamp lets
// callers pass sums above 1, and keeps the cast in range, since converting an out-of-range float
// to an integer is undefined.
std::uint8_t U8(float v) {
    return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// Goes from 0 at e0 to 1 at e1 with a flat slope at both ends, so shapes built on it show no hard
// ring. e0 and e1 must differ, because their difference is the divisor.
float Smooth(float e0, float e1, float x) {
    const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// Cheap hash noise so the bullet hole's rim is ragged but the same every run.
float Hash(int x, int y) {
    // Unsigned arithmetic wraps on overflow, where signed would be undefined. Only the low 16 bits
    // are kept, so the result lies between 0 and 1 inclusive.
    unsigned h = static_cast<unsigned>(x) * 374761393u + static_cast<unsigned>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>(h & 0xffffu) / 65535.0f;
}

}  // namespace

Image BuiltinTextures::Make(BuiltinTexture which) {
    switch (which) {
        case BuiltinTexture::White:
            return Image(4, 4, {255, 255, 255, 255});
        case BuiltinTexture::Fallback: {
            Image img(64, 64);
            for (int y = 0; y < 64; ++y)
                for (int x = 0; x < 64; ++x) {
                    // Squares are 8 pixels wide: (0,0) sums to 0 and is magenta, (8,0) sums to 1
                    // and is dark, (8,8) sums to 2 and is magenta again.
                    const bool on = ((x / 8) + (y / 8)) % 2 == 0;
                    img.SetPixel(x, y,
                                 on ? glm::u8vec4{255, 0, 255, 255} : glm::u8vec4{20, 20, 20, 255});
                }
            return img;
        }
        case BuiltinTexture::SoftDot: {
            Image img(64, 64);
            for (int y = 0; y < 64; ++y)
                for (int x = 0; x < 64; ++x) {
                    // Samples pixel centres, so columns 0 and 63 land at -0.984 and +0.984 and the
                    // dot stays symmetric.
                    const float dx = (static_cast<float>(x) + 0.5f) / 32.0f - 1.0f;
                    const float dy = (static_cast<float>(y) + 0.5f) / 32.0f - 1.0f;
                    const float r = std::sqrt(dx * dx + dy * dy);
                    const float a = 1.0f - Smooth(0.2f, 1.0f, r);
                    // Squaring thins the outer part: at r = 0.6 the falloff is 0.5, giving alpha
                    // 64 rather than 128. Colour stays white throughout, so filtering at the edge
                    // brings in no dark fringe.
                    img.SetPixel(x, y, {255, 255, 255, U8(a * a)});
                }
            return img;
        }
        case BuiltinTexture::Flare: {
            Image img(64, 64);
            for (int y = 0; y < 64; ++y)
                for (int x = 0; x < 64; ++x) {
                    const float dx = (static_cast<float>(x) + 0.5f) / 32.0f - 1.0f;
                    const float dy = (static_cast<float>(y) + 0.5f) / 32.0f - 1.0f;
                    const float r = std::sqrt(dx * dx + dy * dy);
                    const float core = 1.0f - Smooth(0.0f, 0.25f, r);
                    const float halo = std::pow(std::max(0.0f, 1.0f - r), 3.0f);
                    // Near the centre the sum passes 1 and U8 cuts it to 255. By r = 0.5 the core
                    // is gone and the halo alone gives 0.125, or 32.
                    img.SetPixel(x, y, {255, 255, 255, U8(core * 0.6f + halo)});
                }
            return img;
        }
        case BuiltinTexture::BulletHole: {
            Image img(64, 64);
            for (int y = 0; y < 64; ++y)
                for (int x = 0; x < 64; ++x) {
                    const float dx = (static_cast<float>(x) + 0.5f) / 32.0f - 1.0f;
                    const float dy = (static_cast<float>(y) + 0.5f) / 32.0f - 1.0f;
                    const float angle = std::atan2(dy, dx);
                    // The angle picks one of 32 sectors (0 to 31), and all pixels in a sector
                    // share one offset of at most 0.08. Adding it to the radius pulls the edge
                    // inwards there.
                    const float ragged =
                        0.08f * Hash(static_cast<int>((angle + std::numbers::pi_v<float>)*5.0f), 7);
                    const float r = std::sqrt(dx * dx + dy * dy) + ragged;
                    const float hole = 1.0f - Smooth(0.18f, 0.26f, r);
                    const float rim = (1.0f - Smooth(0.3f, 0.85f, r)) * (0.7f + 0.3f * Hash(x, y));
                    const float shade = 0.05f + 0.25f * (1.0f - hole);
                    // The hole is opaque, while the speckled rim peaks at 0.85 and fades to
                    // nothing at r = 0.85, before the picture's border.
                    const float alpha = std::max(hole, rim * 0.85f);
                    img.SetPixel(x, y, {U8(shade), U8(shade * 0.95f), U8(shade * 0.9f), U8(alpha)});
                }
            return img;
        }
    }
    // Reached only by a value outside the cases above, which gets the same picture as White.
    return Image(4, 4, {255, 255, 255, 255});
}

}  // namespace engine::render
