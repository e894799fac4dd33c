// Fill and 9-slice geometry. Radial fills are exact wedges of the rectangle
// (corners included), so a cooldown ring never shows a cut-off corner.
#include "engine/render/UiGeometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace engine::render {
namespace {

// Turns a screen image into a triangle list. AppendImage builds one quad, or up to nine for a
// sliced picture, in pixels from the rectangle's own corner, cuts them to the fill amount, and
// only then rotates and moves the result into place. Each quad carries its own texture range, and
// every texture coordinate is interpolated from it, so a cut hides part of the picture instead of
// squeezing it. Vertices are appended, and those already in the output are left as they are.
struct Quad {
    glm::vec2 min, max;  // local px, relative to the rect's top-left
    glm::vec4 uv;        // u0 v0 u1 v1
};

glm::vec2 UvAt(const Quad& q, glm::vec2 p) {
    // The tiny minimum avoids dividing by zero on a quad without width or height.
    const glm::vec2 size = glm::max(q.max - q.min, glm::vec2(1e-6f));
    const glm::vec2 t = (p - q.min) / size;
    return {q.uv.x + (q.uv.z - q.uv.x) * t.x, q.uv.y + (q.uv.w - q.uv.y) * t.y};
}

// Clips a quad to [lo, hi] (local px) keeping its texture mapping.
bool Clip(Quad& q, glm::vec2 lo, glm::vec2 hi) {
    const glm::vec2 nmin = glm::max(q.min, lo), nmax = glm::min(q.max, hi);
    if (nmin.x >= nmax.x || nmin.y >= nmax.y) return false;
    // Both coordinates are read before `q` is overwritten, since they depend on its old bounds. A
    // quad 0..100 wide with u 0..1, cut to 0..25, keeps u 0..0.25.
    const glm::vec2 uv0 = UvAt(q, nmin), uv1 = UvAt(q, nmax);
    q = Quad{nmin, nmax, {uv0.x, uv0.y, uv1.x, uv1.y}};
    return true;
}

void Tri(std::vector<UiVertex>& out, glm::vec2 a, glm::vec2 b, glm::vec2 c, const Quad& q,
         glm::vec4 color) {
    out.push_back({a, UvAt(q, a), color});
    out.push_back({b, UvAt(q, b), color});
    out.push_back({c, UvAt(q, c), color});
}

void Emit(std::vector<UiVertex>& out, const Quad& q, glm::vec4 color) {
    // Corners run clockwise on screen from the top left, and the two triangles share the diagonal
    // from `a` to `c`.
    const glm::vec2 a = q.min, b{q.max.x, q.min.y}, c = q.max, d{q.min.x, q.max.y};
    Tri(out, a, b, c, q, color);
    Tri(out, a, c, d, q, color);
}

// The wedge of the rect from `originDeg` (clockwise from twelve o'clock)
// sweeping `sweepDeg` (negative: anticlockwise), as a fan around the centre.
void Radial(std::vector<UiVertex>& out, const Quad& q, float originDeg, float sweepDeg,
            glm::vec4 color) {
    const glm::vec2 c = (q.min + q.max) * 0.5f;
    const glm::vec2 half = (q.max - q.min) * 0.5f;
    if (half.x <= 0.0f || half.y <= 0.0f || sweepDeg == 0.0f) return;
    auto edgePoint = [&](float deg) {
        const float a = glm::radians(deg);
        const glm::vec2 d{std::sin(a), -std::cos(a)};
        // A ray from the centre leaves the rectangle at whichever side it meets first, hence the
        // smaller of the two distances. A ray parallel to a side never meets it and gets a huge
        // distance instead of a division by zero. With half size 50 x 25, 90 degrees gives 50 to
        // the right.
        const float tx = std::abs(d.x) > 1e-6f ? half.x / std::abs(d.x) : 1e30f;
        const float ty = std::abs(d.y) > 1e-6f ? half.y / std::abs(d.y) : 1e30f;
        return c + d * std::min(tx, ty);
    };
    // Angle of the top right corner from twelve o'clock, 45 degrees for a square; the other three
    // follow by symmetry.
    const float corner = glm::degrees(std::atan2(half.x, half.y));
    const std::array<float, 4> corners = {corner, 180.0f - corner, 180.0f + corner,
                                          360.0f - corner};
    // Sweep points: start, every corner strictly inside, end.
    std::array<float, 12> angles{};
    std::size_t n = 0;
    angles[n++] = originDeg;
    const float lo = std::min(originDeg, originDeg + sweepDeg);
    const float hi = std::max(originDeg, originDeg + sweepDeg);
    std::array<float, 12> inside{};
    std::size_t m = 0;
    // Sweeps can run below 0 or past 360 degrees, so each corner is tried one turn back and one
    // turn on as well. On a square, from 270 sweeping 180, the corners found are 315 and 45 + 360
    // = 405, giving three triangles that cover the upper half.
    for (int k = -1; k <= 1; ++k)
        for (float cd : corners) {
            const float a = cd + 360.0f * static_cast<float>(k);
            if (a > lo && a < hi && m < inside.size()) inside[m++] = a;
        }
    std::sort(inside.begin(), inside.begin() + static_cast<std::ptrdiff_t>(m));
    // The points must follow the direction of the sweep, or the fan would fold over itself.
    if (sweepDeg < 0.0f)
        std::reverse(inside.begin(), inside.begin() + static_cast<std::ptrdiff_t>(m));
    for (std::size_t i = 0; i < m && n + 1 < angles.size(); ++i) angles[n++] = inside[i];
    angles[n++] = originDeg + sweepDeg;
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const glm::vec2 p0 = edgePoint(angles[i]), p1 = edgePoint(angles[i + 1]);
        Tri(out, c, p0, p1, q, color);
    }
}

}  // namespace

void UiGeometry::AppendQuad(glm::vec2 min, glm::vec2 max, glm::vec4 uv, glm::vec4 color,
                            std::vector<UiVertex>& out) {
    Emit(out, Quad{min, max, uv}, color);
}

void UiGeometry::AppendImage(const UiImage& image, float scale, float opacity,
                             glm::ivec2 textureSize, std::vector<UiVertex>& out) {
    const glm::vec2 size = image.rect.size * scale;
    // Written as a negated test so that a NaN size is turned away too.
    if (!(size.x > 0.0f && size.y > 0.0f)) return;
    const float amount =
        std::clamp(std::isfinite(image.fillAmount) ? image.fillAmount : 0.0f, 0.0f, 1.0f);
    // A NaN amount was turned into 0 above, so it draws nothing when a fill is set and has no
    // effect without one.
    if (image.fill != FillMethod::None && amount <= 0.0f) return;
    const glm::vec4 color{glm::vec3(image.color), image.color.a * std::clamp(opacity, 0.0f, 1.0f)};
    if (color.a <= 0.0f) return;
    // Marks where this image's vertices begin, so that the placing loop at the end moves no
    // others.
    const std::size_t first = out.size();

    // Build the pieces in local px (origin: the rect's top-left), then place them.
    std::array<Quad, 9> quads{};
    std::size_t count = 0;
    const glm::vec4 border = image.sliceBorder;
    const bool sliced = border.x > 0.0f || border.y > 0.0f || border.z > 0.0f || border.w > 0.0f;
    // Borders are given in texture pixels, so without a texture size they cannot become texture
    // coordinates and the picture is stretched whole.
    if (sliced && textureSize.x > 0 && textureSize.y > 0) {
        glm::vec4 drawn = image.sliceDrawn;
        if (drawn == glm::vec4(0.0f)) drawn = border;  // one texture pixel per reference unit
        drawn *= scale;
        // Borders wider than the rect shrink in proportion instead of overlapping.
        const float fx = drawn.x + drawn.z > size.x ? size.x / (drawn.x + drawn.z) : 1.0f;
        const float fy = drawn.y + drawn.w > size.y ? size.y / (drawn.y + drawn.w) : 1.0f;
        // Drawn borders of 30 and 30 on a width of 40 shrink by 2/3 to about 20 each, leaving no
        // real middle column. The texture cuts below don't shrink, so each border still shows in
        // full, only smaller.
        const float xs[4] = {0.0f, drawn.x * fx, size.x - drawn.z * fx, size.x};
        const float ys[4] = {0.0f, drawn.y * fy, size.y - drawn.w * fy, size.y};
        const glm::vec4 uv = image.uv;
        const float du = uv.z - uv.x, dv = uv.w - uv.y;
        // With u 0..1, a border of 16 on a texture 64 wide puts the cuts at 0.25 and 0.75.
        const float us[4] = {uv.x, uv.x + du * border.x / static_cast<float>(textureSize.x),
                             uv.z - du * border.z / static_cast<float>(textureSize.x), uv.z};
        const float vs[4] = {uv.y, uv.y + dv * border.y / static_cast<float>(textureSize.y),
                             uv.w - dv * border.w / static_cast<float>(textureSize.y), uv.w};
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 3; ++x)
                if (xs[x + 1] > xs[x] && ys[y + 1] > ys[y])
                    quads[count++] = Quad{{xs[x], ys[y]},
                                          {xs[x + 1], ys[y + 1]},
                                          {us[x], vs[y], us[x + 1], vs[y + 1]}};
    } else {
        quads[count++] = Quad{{0.0f, 0.0f}, size, image.uv};
    }

    // A full radial fill takes the other branch, where nothing is cut and the slices are kept.
    if (image.fill == FillMethod::Radial360 && amount < 1.0f) {
        float origin = 0.0f;
        switch (image.fillOrigin) {
            case FillOrigin::Top:
                origin = 0.0f;
                break;
            case FillOrigin::Right:
                origin = 90.0f;
                break;
            case FillOrigin::Bottom:
                origin = 180.0f;
                break;
            case FillOrigin::Left:
                origin = 270.0f;
                break;
        }
        // A radial fill works on the whole picture (slices would need per-piece wedges).
        const Quad whole{{0.0f, 0.0f}, size, image.uv};
        // Amount 0.25 clockwise from the top sweeps 0 to 90 degrees, the upper right quarter.
        Radial(out, whole, origin, (image.fillClockwise ? 1.0f : -1.0f) * amount * 360.0f, color);
    } else {
        // The window of the rectangle that stays visible; without a fill it is the whole of it. A
        // horizontal fill starts at the left unless the origin is Right, a vertical one at the
        // bottom unless it is Top. Width 200 filled 0.3 from the right keeps 140..200.
        glm::vec2 lo{0.0f}, hi = size;
        if (image.fill == FillMethod::Horizontal) {
            if (image.fillOrigin == FillOrigin::Right)
                lo.x = size.x * (1.0f - amount);
            else
                hi.x = size.x * amount;
        } else if (image.fill == FillMethod::Vertical) {
            if (image.fillOrigin == FillOrigin::Top)
                hi.y = size.y * amount;
            else
                lo.y = size.y * (1.0f - amount);
        }
        for (std::size_t i = 0; i < count; ++i) {
            Quad q = quads[i];
            // Pieces wholly outside the window are dropped, and the one on its edge is cut.
            if (Clip(q, lo, hi)) Emit(out, q, color);
        }
    }

    // Place: rotate about the centre (clockwise on screen), then move to the rect.
    const glm::vec2 origin = image.rect.position * scale;
    const glm::vec2 center = size * 0.5f;
    const float rad = glm::radians(image.rotationDegrees);
    const float cs = std::cos(rad), sn = std::sin(rad);
    for (std::size_t i = first; i < out.size(); ++i) {
        glm::vec2 p = out[i].position;
        if (image.rotationDegrees != 0.0f) {
            const glm::vec2 d = p - center;
            // As y points down, this turns clockwise on screen: at 90 degrees, a point 10 right of
            // the centre lands 10 below it. Turning after the cut makes the fill edge rotate with
            // the picture.
            p = center + glm::vec2(d.x * cs - d.y * sn, d.x * sn + d.y * cs);
        }
        out[i].position = p + origin;
    }
}

}  // namespace engine::render
