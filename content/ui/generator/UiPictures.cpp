// Draws the screen layer's starter pictures (panels, buttons, bars, icons,
// stars, locks, coins, lives, gun silhouettes) from signed distance shapes,
// anti-aliased, and writes them as PNGs. Run by make_pictures.sh; the
// pictures are checked in, so a fresh clone never needs to run it.
//
// Style: tintable pieces (icons, buttons, bars, guns) are white so one
// picture serves every colour the screens give it; pictures that carry
// meaning by colour (stars, coins, lives, locks) are drawn in their colours.
// Every icon has a soft dark shadow so it reads over the world.
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

// Shapes here are functions that map a point in pixels to its signed distance from an outline. The
// primitives build them, and the combinators nest them into larger ones by copying their operands.
// A Picture evaluates a shape at each pixel centre, turns the distance into coverage and blends a
// colour over what is already there, so the order of the paint calls is the stacking order.
// Finished pictures go through one writer, which adds the output folder, counts the file and ends
// the program on a failure. The drawing groups do not depend on each other, but the output folder
// has to be set before the first of them runs.
struct V2 {
    float x = 0, y = 0;
};
V2 operator+(V2 a, V2 b) {
    return {a.x + b.x, a.y + b.y};
}
V2 operator-(V2 a, V2 b) {
    return {a.x - b.x, a.y - b.y};
}
V2 operator*(V2 a, float s) {
    return {a.x * s, a.y * s};
}
float Dot(V2 a, V2 b) {
    return a.x * b.x + a.y * b.y;
}
float Len(V2 a) {
    return std::sqrt(Dot(a, a));
}
// With y pointing down, a positive angle turns clockwise on screen: {0, -r} turned by 90 becomes
// {r, 0}, so up goes to right.
V2 Rot(V2 p, float deg) {
    const float r = deg * 3.14159265f / 180.0f, c = std::cos(r), s = std::sin(r);
    return {c * p.x - s * p.y, s * p.x + c * p.y};
}

struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;
};

// A signed distance in pixels: negative inside.
using Sdf = std::function<float(V2)>;

Sdf Circle(V2 c, float r) {
    return [=](V2 p) { return Len(p - c) - r; };
}
// The radius is taken out of the box, not added to it, so the straight sides stay at `half`. With
// half 46 and radius 16, a point 46 to the right of the centre has q.x = 16, and 16 - 16 = 0 puts
// it on the edge. Keep the radius within the smaller half size, or the corners stop being quarter
// circles.
Sdf Box(V2 c, V2 half, float radius = 0) {
    return [=](V2 p) {
        const V2 q{std::fabs(p.x - c.x) - half.x + radius, std::fabs(p.y - c.y) - half.y + radius};
        const V2 o{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
        // The first term measures points outside the inner box. The second is negative only when
        // both parts of q are, which gives the depth for points inside it.
        return Len(o) + std::min(std::max(q.x, q.y), 0.0f) - radius;
    };
}
// A line with round ends: the point is projected on the line and the clamp holds it between the
// ends. The ends must differ, because the squared length is the divisor.
Sdf Segment(V2 a, V2 b, float r) {
    return [=](V2 p) {
        const V2 pa = p - a, ba = b - a;
        const float h = std::clamp(Dot(pa, ba) / Dot(ba, ba), 0.0f, 1.0f);
        return Len(pa - ba * h) - r;
    };
}
// Takes the points in either winding and closes the outline itself. It needs at least one point,
// and neighbouring points must differ. Unlike the radius of Box, `round` grows the shape outward:
// a left edge at x 40 with round 5 is drawn at 35.
Sdf Polygon(std::vector<V2> v, float round = 0) {
    return [=](V2 p) {
        float d = Dot(p - v[0], p - v[0]);
        float s = 1.0f;
        // j trails i by one and starts at the last point, so the closing edge is handled like the
        // others.
        for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
            const V2 e = v[j] - v[i], w = p - v[i];
            const V2 b = w - e * std::clamp(Dot(w, e) / Dot(e, e), 0.0f, 1.0f);
            // Distances stay squared through the loop, so a single square root at the end is
            // enough.
            d = std::min(d, Dot(b, b));
            // One comparison includes equality and the other does not, so a corner exactly level
            // with p is not counted for both of its edges.
            const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
            // Each edge crossed by a horizontal ray from p flips the sign. An odd number of
            // crossings leaves it negative, which means inside.
            if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
        }
        return s * std::sqrt(d) - round;
    };
}
// The width is split evenly about the radius: r 36 with width 15 covers radii 28.5 to 43.5.
Sdf Ring(V2 c, float r, float width) {
    return [=](V2 p) { return std::fabs(Len(p - c) - r) - width * 0.5f; };
}
Sdf Union(Sdf a, Sdf b) {
    return [=](V2 p) { return std::min(a(p), b(p)); };
}
// The edge is exact, but max and min give only a bound on the distance away from it, which can
// show in wide shadows or large Grow steps.
Sdf Cut(Sdf a, Sdf b) {
    return [=](V2 p) { return std::max(a(p), -b(p)); };
}
// A negative `by` shrinks the shape.
Sdf Grow(Sdf a, float by) {
    return [=](V2 p) { return a(p) - by; };
}
// Moving the shape by `by` means looking it up at the point moved the opposite way.
Sdf Move(Sdf a, V2 by) {
    return [=](V2 p) { return a(p - by); };
}
// Keeps the part of `a` whose angle about `c` (degrees, 0 = right, y down =
// clockwise) lies outside [from, to].
Sdf CutWedge(Sdf a, V2 c, float from, float to) {
    return [=](V2 p) {
        const V2 d = p - c;
        // atan2 gives -180 to 180, and the next line lifts this to 0 to 360. The bounds must use
        // that range with from <= to, so a wedge cannot span 0 degrees in one call.
        float ang = std::atan2(d.y, d.x) * 180.0f / 3.14159265f;
        if (ang < 0) ang += 360.0f;
        const bool inWedge = ang >= from && ang <= to;
        // A distance of 2 gives no coverage in Fill, so the cut is a hard edge without
        // anti-aliasing. A shadow of softness 5 still gets 0.5 - 2/5 = 0.1 there, squared to 0.01,
        // which is barely visible.
        return inWedge ? std::max(a(p), 2.0f) : a(p);
    };
}
// Ten corners, 36 degrees apart, alternate between the two radii, starting with a tip straight up.
// Rounding adds to the reach: outer 58 with round 6 extends 64 above the centre.
Sdf Star(V2 c, float outer, float inner, float round = 0) {
    std::vector<V2> v;
    for (int i = 0; i < 10; ++i) {
        const float r = i % 2 ? inner : outer;
        v.push_back(c + Rot({0, -r}, 36.0f * static_cast<float>(i)));
    }
    return Polygon(v, round);
}

// Two round lobes over a point, about 110 pixels across at size 1.
Sdf Heart(V2 c, float size) {
    const Sdf lobes = Union(Circle(c + V2{-25, -16} * size, 29 * size),
                            Circle(c + V2{25, -16} * size, 29 * size));
    // The top edge, grown by 4, lies at -8 at size 1, while the lobes part at about -1 on the
    // middle line. The overlap leaves no hole between the three parts.
    const Sdf point =
        Polygon({c + V2{-51, -4} * size, c + V2{51, -4} * size, c + V2{0, 48} * size}, 4 * size);
    return Union(lobes, point);
}

// Holds the pixels row by row as premultiplied floats, transparent at first. Painting only adds
// layers, and the conversion to bytes waits until Save, so stacking many faint layers loses
// nothing to rounding.
class Picture {
public:
    Picture(int w, int h) : w_(w), h_(h), px_(static_cast<size_t>(w * h)) {}
    // Paints `shape` in `color` over what is there (anti-aliased over one pixel).
    void Fill(const Sdf& shape, Rgba color) {
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) {
                const float d = shape({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
                // Coverage is full half a pixel inside the edge, one half on the edge and zero
                // half a pixel outside.
                const float cov = std::clamp(0.5f - d, 0.0f, 1.0f);
                if (cov > 0) Over(x, y, color, cov);
            }
    }
    // A soft shadow of the shape, offset and blurred by `soft` pixels.
    void Shadow(const Sdf& shape, V2 offset, float soft, float alpha) {
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) {
                const float d =
                    shape(V2{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f} - offset);
                // The fade is centred on the edge and `soft` pixels wide, so softness 5 reaches
                // 2.5 pixels beyond the shape. `soft` must be above zero.
                const float cov = std::clamp(0.5f - d / soft, 0.0f, 1.0f);
                // Squaring makes the outer part fade faster: on the edge 0.5 becomes 0.25, and
                // with alpha 0.45 the black there is about 0.11 opaque.
                if (cov > 0) Over(x, y, {0, 0, 0, alpha}, cov * cov);
            }
    }
    // A vertical gradient from `top` to `bottom` inside the shape.
    void Gradient(const Sdf& shape, Rgba top, Rgba bottom) {
        for (int y = 0; y < h_; ++y) {
            // The ramp spans the whole picture, not the shape. A button face from y 5 to 85 in a
            // 96 pixel picture therefore gets only about 0.05 to 0.89 of it. The height must be at
            // least 2.
            const float t = static_cast<float>(y) / static_cast<float>(h_ - 1);
            const Rgba c{top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t,
                         top.b + (bottom.b - top.b) * t, top.a + (bottom.a - top.a) * t};
            for (int x = 0; x < w_; ++x) {
                const float d = shape({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
                const float cov = std::clamp(0.5f - d, 0.0f, 1.0f);
                if (cov > 0) Over(x, y, c, cov);
            }
        }
    }
    bool Save(const std::string& path) const {
        std::vector<unsigned char> out(px_.size() * 4);
        for (size_t i = 0; i < px_.size(); ++i) {
            const Rgba& p = px_[i];
            // Straight (not premultiplied) alpha, as the renderer loads it.
            const float a = p.a;
            // Clamps before scaling, so float error just above 1 cannot wrap round in the byte.
            auto ch = [&](float v) {
                return static_cast<unsigned char>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
            };
            // Undoes the premultiplying, so a white edge pixel at half coverage is saved as full
            // white with alpha 128. Empty pixels are written as black instead of dividing by zero.
            out[i * 4 + 0] = ch(a > 0 ? p.r / a : 0);
            out[i * 4 + 1] = ch(a > 0 ? p.g / a : 0);
            out[i * 4 + 2] = ch(a > 0 ? p.b / a : 0);
            out[i * 4 + 3] = ch(a);
        }
        // The last argument is the length of a row in bytes.
        return stbi_write_png(path.c_str(), w_, h_, 4, out.data(), w_ * 4) != 0;
    }
    int w() const { return w_; }
    int h() const { return h_; }

private:
    // Premultiplied "over".
    void Over(int x, int y, Rgba c, float cov) {
        Rgba& d = px_[static_cast<size_t>(y * w_ + x)];
        // Coverage only scales the colour's own alpha, so edges and translucent colours share one
        // formula.
        const float a = c.a * cov;
        d.r = c.r * a + d.r * (1 - a);
        d.g = c.g * a + d.g * (1 - a);
        d.b = c.b * a + d.b * (1 - a);
        // Over an opaque pixel the result stays opaque: slate at 0.92 over the rim gives 0.92 + 1
        // * 0.08 = 1.
        d.a = a + d.a * (1 - a);
    }
    int w_, h_;
    std::vector<Rgba> px_;
};

const Rgba kWhite{1, 1, 1, 1};
const Rgba kSlate{0.10f, 0.13f, 0.16f, 0.92f};
const Rgba kRim{0.32f, 0.38f, 0.44f, 1.0f};
const Rgba kAmber{1.00f, 0.66f, 0.12f, 1};
const Rgba kAmberDark{0.78f, 0.45f, 0.05f, 1};
const Rgba kGold{1.00f, 0.80f, 0.22f, 1};
const Rgba kGoldDark{0.66f, 0.42f, 0.05f, 1};
const Rgba kRed{0.85f, 0.16f, 0.12f, 1};
const Rgba kInk{0.10f, 0.12f, 0.14f, 1};
const Rgba kSteel{0.62f, 0.65f, 0.68f, 1};

// Nothing here creates the folder, so it must already exist.
std::string g_out = ".";
int g_written = 0;
// The first failure ends the run with status 1, so a calling script can notice it. Pictures
// written earlier stay on disk.
void Write(const Picture& p, const std::string& name) {
    const std::string path = g_out + "/" + name + ".png";
    if (!p.Save(path)) {
        std::fprintf(stderr, "could not write %s\n", path.c_str());
        std::exit(1);
    }
    ++g_written;
}

// A white icon with a soft shadow, on a 128 x 128 picture.
void Icon(const std::string& name, const Sdf& shape) {
    Picture p(128, 128);
    // The shadow goes first so that the white covers it. It can extend 4 + 2.5 = 6.5 pixels below
    // the shape.
    p.Shadow(shape, {0, 4}, 5.0f, 0.45f);
    p.Fill(shape, kWhite);
    Write(p, "icon_" + name);
}

void Panels() {
    // 9-sliced: the border of every panel and button picture is 24 pixels.
    {
        Picture p(96, 96);
        // The corners end 2 + 16 = 18 pixels in, within the 24 pixel border, so slicing does not
        // stretch them.
        const Sdf outer = Box({48, 48}, {46, 46}, 16);
        p.Fill(outer, kRim);
        // Half size and radius both shrink by 3, which keeps the rim equally wide round the
        // corners.
        p.Fill(Box({48, 48}, {43, 43}, 13), kSlate);
        p.Fill(Box({48, 20}, {38, 1}, 1), Rgba{1, 1, 1, 0.06f});  // a faint sheen under the top rim
        Write(p, "panel");
    }
    {
        // The dimming backdrop behind pop-ups: a plain rounded dark square.
        Picture p(96, 96);
        p.Fill(Box({48, 48}, {46, 46}, 16), Rgba{0.04f, 0.05f, 0.06f, 0.85f});
        Write(p, "panel_dark");
    }
    // Buttons: white (tinted by the image colour) and amber, with a darker lip.
    for (int amber = 0; amber < 2; ++amber) {
        Picture p(96, 96);
        const Rgba face = amber ? kAmber : kWhite;
        const Rgba lip = amber ? kAmberDark : Rgba{0.72f, 0.72f, 0.72f, 1};
        // Shadow, lip and face are stacked in that order. The lip ends at y 92 and the face at 85,
        // so 7 pixels of lip show below.
        p.Shadow(Box({48, 50}, {44, 42}, 16), {0, 3}, 4.0f, 0.35f);
        p.Fill(Box({48, 50}, {44, 42}, 16), lip);
        // For white the brightening clamps back to 1 and the face stays flat, so only amber gets a
        // visible gradient, its green going from about 0.71 to 0.66.
        p.Gradient(Box({48, 45}, {44, 40}, 16),
                   Rgba{std::min(face.r * 1.05f, 1.0f), std::min(face.g * 1.08f, 1.0f),
                        std::min(face.b * 1.1f + 0.05f, 1.0f), 1},
                   face);
        Write(p, amber ? "button_amber" : "button");
    }
    {
        // Bars: a dark frame and a white fill (tinted green, red, amber); border 8.
        Picture f(48, 24);
        f.Fill(Box({24, 12}, {23, 11}, 8), Rgba{0.03f, 0.04f, 0.05f, 0.9f});
        Write(f, "bar_frame");
        Picture b(48, 24);
        // The fill leaves 1 pixel of the frame's shape free at the sides and 2 above and below.
        b.Gradient(Box({24, 12}, {22, 9}, 6), Rgba{1, 1, 1, 1}, Rgba{0.80f, 0.80f, 0.80f, 1});
        Write(b, "bar_fill");
    }
    {
        Picture c(128, 128);
        c.Fill(Circle({64, 64}, 62), kWhite);
        Write(c, "circle");
        Picture g(128, 128);
        // Nested discs from radius 62 down to 4.5 pile up towards the middle. The rim has alpha
        // 0.045 and the centre 1 - 0.955^24, about 0.67.
        for (int i = 0; i < 24; ++i)
            g.Fill(Circle({64, 64}, 62.0f - static_cast<float>(i) * 2.5f), Rgba{1, 1, 1, 0.045f});
        Write(g, "glow");
    }
}

void Icons() {
    Icon("pause", Union(Box({44, 64}, {11, 36}, 5), Box({84, 64}, {11, 36}, 5)));
    Icon("play", Polygon({{40, 24}, {104, 64}, {40, 104}}, 5));
    Icon("next", Union(Polygon({{30, 28}, {80, 64}, {30, 100}}, 4), Box({94, 64}, {8, 36}, 4)));
    // The door reaches y 113 and the wall ends at 112, so the cut runs out through the bottom
    // edge.
    Icon("home", Cut(Union(Polygon({{64, 16}, {116, 60}, {12, 60}}, 3), Box({64, 82}, {36, 30}, 3)),
                     Box({64, 96}, {11, 17}, 2)));
    {
        // Removes the arc from straight up to 30 degrees above the right, where the arrow head
        // then sits.
        const Sdf arc = CutWedge(Ring({64, 66}, 36, 15), {64, 66}, 270, 330);
        const Sdf head = Polygon({{84, 10}, {104, 38}, {70, 44}}, 2);
        Icon("retry", Union(arc, head));
    }
    Icon("close", Union(Segment({32, 32}, {96, 96}, 10), Segment({96, 32}, {32, 96}, 10)));
    Icon("back", Union(Segment({30, 64}, {102, 64}, 10),
                       Union(Segment({30, 64}, {62, 32}, 10), Segment({30, 64}, {62, 96}, 10))));
    Icon("plus", Union(Segment({64, 24}, {64, 104}, 11), Segment({24, 64}, {104, 64}, 11)));
    {
        const Sdf speaker = Union(Box({30, 64}, {12, 16}, 3),
                                  Polygon({{36, 48}, {66, 22}, {66, 106}, {36, 80}}, 2));
        // The waves are wanted on the right, across 0 degrees, so the wedge removes the other
        // side, 50 to 310.
        const Sdf waves =
            Union(CutWedge(CutWedge(Ring({62, 64}, 24, 9), {62, 64}, 50, 310), {62, 64}, 0, 0),
                  CutWedge(Ring({62, 64}, 44, 9), {62, 64}, 50, 310));
        Icon("sound_on", Union(speaker, waves));
        Icon("sound_off", Union(speaker, Union(Segment({82, 48}, {112, 80}, 7),
                                               Segment({112, 48}, {82, 80}, 7))));
    }
    {
        Sdf gear = Circle({64, 64}, 34);
        for (int i = 0; i < 8; ++i) {
            const float a = 45.0f * static_cast<float>(i);
            // Teeth span 30 to 50 pixels from the centre and overlap the disc of radius 34, so no
            // seam shows.
            const V2 c = V2{64, 64} + Rot({0, -40}, a);
            // Turning the point back by -a has the effect of turning the tooth by a. The union
            // holds a copy of the previous gear, so assigning to `gear` does not make it refer to
            // itself.
            gear = Union(gear, [=](V2 p) { return Box({0, 0}, {9, 10}, 2)(Rot(p - c, -a)); });
        }
        Icon("settings", Cut(gear, Circle({64, 64}, 14)));
    }
    {
        const Sdf cam = Union(Box({52, 64}, {38, 28}, 8),
                              Polygon({{86, 56}, {118, 36}, {118, 92}, {86, 72}}, 2));
        Icon("video", Cut(cam, Polygon({{40, 48}, {66, 64}, {40, 80}}, 1)));
    }
    {
        const Sdf cup = Polygon({{30, 18}, {98, 18}, {90, 58}, {64, 76}, {38, 58}}, 3);
        const Sdf handles = Union(Ring({30, 36}, 14, 7), Ring({98, 36}, 14, 7));
        const Sdf foot = Union(Box({64, 86}, {7, 12}, 2), Box({64, 106}, {28, 8}, 3));
        // A wedge has no outer limit, so each one also reaches the opposite handle. Together they
        // leave only the ring halves below y 36.
        Icon("trophy",
             Union(Union(cup, CutWedge(CutWedge(handles, {30, 36}, 270, 360), {98, 36}, 180, 270)),
                   foot));
    }
    Icon("alert",
         Cut(Polygon({{64, 10}, {122, 114}, {6, 114}}, 6),
             Union(Polygon({{58, 42}, {70, 42}, {67, 80}, {61, 80}}, 2), Circle({64, 96}, 7))));
    // The four lines run through the ring, whose middle is 34 from the centre, and stop 28 from
    // it, before their round caps.
    Icon("crosshair",
         Union(Union(Ring({64, 64}, 34, 7), Circle({64, 64}, 5)),
               Union(Union(Segment({64, 8}, {64, 36}, 4), Segment({64, 92}, {64, 120}, 4)),
                     Union(Segment({8, 64}, {36, 64}, 4), Segment({92, 64}, {120, 64}, 4)))));
    {
        // Head shot: a skull.
        const Sdf head = Union(Circle({64, 54}, 40), Box({64, 92}, {22, 16}, 6));
        const Sdf eyes = Union(Circle({48, 58}, 11), Circle({80, 58}, 11));
        const Sdf nose = Polygon({{64, 72}, {70, 84}, {58, 84}}, 1);
        // These are gaps, cut out below. They reach y 110, past the jaw's end at 108, so they open
        // at the bottom.
        const Sdf teeth = Union(Box({54, 104}, {2, 6}, 1), Box({74, 104}, {2, 6}, 1));
        Icon("headshot", Cut(head, Union(Union(eyes, nose), teeth)));
    }
    Icon("lives", Heart({64, 64}, 0.92f));
}

void Pictures() {
    // Stars: earned (gold) and still to earn (dark with a rim).
    {
        Picture p(128, 128);
        const Sdf s = Star({64, 68}, 58, 26, 6);
        p.Shadow(s, {0, 4}, 5, 0.45f);
        p.Fill(s, kGoldDark);
        p.Gradient(Star({64, 68}, 50, 22, 4), Rgba{1.0f, 0.92f, 0.45f, 1}, kGold);
        // A star minus its own copy moved down and right leaves a thin highlight along the upper
        // left edges.
        p.Fill(Cut(Star({64, 68}, 50, 22, 4), Move(Star({64, 68}, 50, 22, 4), {6, 6})),
               Rgba{1, 1, 1, 0.25f});
        Write(p, "star");
        Picture e(128, 128);
        // Uses the same outline as the earned star, so swapping the two pictures does not shift
        // the shape.
        e.Shadow(s, {0, 4}, 5, 0.35f);
        e.Fill(s, Rgba{0.45f, 0.48f, 0.52f, 1});
        e.Fill(Star({64, 68}, 48, 21, 4), Rgba{0.14f, 0.17f, 0.20f, 1});
        Write(e, "star_empty");
    }
    {
        Picture p(128, 128);
        p.Shadow(Circle({64, 64}, 56), {0, 4}, 5, 0.45f);
        p.Fill(Circle({64, 64}, 56), kGoldDark);
        p.Gradient(Circle({64, 64}, 50), Rgba{1.0f, 0.90f, 0.42f, 1}, kGold);
        p.Fill(Ring({64, 64}, 40, 4), Rgba{0.80f, 0.55f, 0.10f, 1});
        // An embossed star in the middle.
        p.Fill(Star({64, 66}, 26, 11, 2), Rgba{0.85f, 0.60f, 0.12f, 1});
        // The same subtraction on a disc gives a crescent, painted last so that it lies over the
        // gold and the ring.
        p.Fill(Cut(Circle({64, 64}, 50), Move(Circle({64, 64}, 50), {5, 7})), Rgba{1, 1, 1, 0.30f});
        Write(p, "coin");
    }
    {
        Picture p(128, 128);
        const Sdf heart = Heart({64, 64}, 1.0f);
        p.Shadow(heart, {0, 4}, 5, 0.45f);
        p.Fill(heart, Rgba{0.55f, 0.08f, 0.06f, 1});
        // Shrinking a union shrinks each part by itself, so the lobes go from radius 29 to 23 and
        // a dark border stays visible.
        p.Gradient(Grow(heart, -6), Rgba{0.98f, 0.32f, 0.26f, 1}, kRed);
        p.Fill(Circle({40, 40}, 9), Rgba{1, 1, 1, 0.45f});
        Write(p, "heart");
    }
    {
        Picture p(128, 128);
        // With y down, 0 to 180 degrees is the lower half, so the arch remains.
        const Sdf shackle = CutWedge(Ring({64, 50}, 26, 12), {64, 50}, 0, 180);
        // The legs match the ring's width, x 32 to 44 and 84 to 96. They bridge the gap from the
        // arch's end at y 50 to the body's top at 54 and run on behind the body.
        const Sdf legs = Union(Box({38, 58}, {6, 10}), Box({90, 58}, {6, 10}));
        const Sdf body = Box({64, 86}, {42, 32}, 8);
        // One shadow for the joined shape keeps the shackle and body from casting shadows on each
        // other.
        const Sdf all = Union(Union(shackle, legs), body);
        p.Shadow(all, {0, 4}, 5, 0.45f);
        p.Fill(Union(shackle, legs), kSteel);
        // Painted after the steel so that the body hides the ends of the legs.
        p.Fill(body, Rgba{0.58f, 0.42f, 0.14f, 1});
        p.Gradient(Box({64, 86}, {37, 27}, 6), Rgba{0.98f, 0.74f, 0.25f, 1},
                   Rgba{0.85f, 0.55f, 0.10f, 1});
        p.Fill(Union(Circle({64, 80}, 9), Polygon({{58, 84}, {70, 84}, {73, 104}, {55, 104}}, 1)),
               kInk);
        Write(p, "lock");
    }
}

// Gun silhouettes, white, 256 x 96, muzzle to the right.
void Guns() {
    // Parts are joined before this call, so overlaps need no care and the whole gun casts a single
    // shadow.
    auto gun = [](const std::string& name, const Sdf& shape) {
        Picture p(256, 96);
        p.Shadow(shape, {0, 3}, 4, 0.45f);
        p.Fill(shape, kWhite);
        Write(p, "gun_" + name);
    };
    {
        Sdf s = Box({120, 40}, {62, 11}, 3);                                           // receiver
        s = Union(s, Box({210, 38}, {34, 4}, 2));                                      // barrel
        s = Union(s, Box({244, 38}, {4, 6}, 1));                                       // muzzle
        s = Union(s, Polygon({{58, 32}, {14, 38}, {10, 62}, {22, 64}, {58, 52}}, 2));  // stock
        s = Union(s, Polygon({{100, 50}, {118, 50}, {112, 84}, {94, 84}},
                             3));  // magazine, curved forward
        s = Union(s, Polygon({{70, 50}, {86, 50}, {80, 78}, {64, 76}}, 3));  // grip
        s = Union(s, Box({122, 24}, {22, 5}, 2));                            // sight rail
        s = Union(s, Box({166, 46}, {16, 6}, 3));                            // hand guard
        gun("assault", s);
    }
    {
        Sdf s = Box({110, 44}, {46, 9}, 3);
        s = Union(s, Box({200, 42}, {50, 3}, 1.5f));
        s = Union(s, Polygon({{64, 36}, {10, 40}, {8, 64}, {26, 66}, {64, 54}}, 3));
        s = Union(s, Polygon({{86, 52}, {100, 52}, {96, 76}, {80, 74}}, 3));
        s = Union(s, Box({116, 22}, {30, 8}, 7));  // scope
        // Joins the scope, which ends at y 30, to the receiver, which starts at 35.
        s = Union(s, Box({116, 32}, {6, 4}));
        s = Union(s, Segment({150, 54}, {160, 80}, 2.5f));  // bipod
        s = Union(s, Segment({150, 54}, {140, 80}, 2.5f));
        gun("sniper", s);
    }
    {
        Sdf s = Box({128, 42}, {92, 10}, 4);                          // tube
        s = Union(s, Polygon({{212, 26}, {250, 42}, {212, 58}}, 3));  // warhead
        // A collar over the joint between the tube's end at x 220 and the back of the warhead.
        s = Union(s, Box({212, 42}, {6, 16}, 3));
        s = Union(s, Polygon({{100, 50}, {116, 50}, {110, 80}, {94, 80}}, 3));   // grip
        s = Union(s, Polygon({{140, 50}, {154, 50}, {150, 74}, {136, 74}}, 3));  // front grip
        s = Union(s, Box({112, 26}, {10, 6}, 2));                                // sight
        s = Union(s, Box({34, 42}, {10, 14}, 3));                                // rear flare
        gun("rpg", s);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) g_out = argv[1];
    Panels();
    Icons();
    Pictures();
    Guns();
    // Reached only when every write succeeded, since a failed one has already ended the program.
    std::printf("%d pictures written to %s\n", g_written, g_out.c_str());
    return 0;
}
