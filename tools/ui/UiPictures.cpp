// Draws the screen layer's starter pictures (panels, buttons, bars, icons,
// stars, locks, coins, lives, gun silhouettes) from signed distance shapes,
// anti-aliased, and writes them as PNGs into content/ui/. Run by make_pictures.sh; the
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
Sdf Box(V2 c, V2 half, float radius = 0) {
    return [=](V2 p) {
        const V2 q{std::fabs(p.x - c.x) - half.x + radius, std::fabs(p.y - c.y) - half.y + radius};
        const V2 o{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
        return Len(o) + std::min(std::max(q.x, q.y), 0.0f) - radius;
    };
}
Sdf Segment(V2 a, V2 b, float r) {
    return [=](V2 p) {
        const V2 pa = p - a, ba = b - a;
        const float h = std::clamp(Dot(pa, ba) / Dot(ba, ba), 0.0f, 1.0f);
        return Len(pa - ba * h) - r;
    };
}
Sdf Polygon(std::vector<V2> v, float round = 0) {
    return [=](V2 p) {
        float d = Dot(p - v[0], p - v[0]);
        float s = 1.0f;
        for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
            const V2 e = v[j] - v[i], w = p - v[i];
            const V2 b = w - e * std::clamp(Dot(w, e) / Dot(e, e), 0.0f, 1.0f);
            d = std::min(d, Dot(b, b));
            const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
            if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
        }
        return s * std::sqrt(d) - round;
    };
}
Sdf Ring(V2 c, float r, float width) {
    return [=](V2 p) { return std::fabs(Len(p - c) - r) - width * 0.5f; };
}
Sdf Union(Sdf a, Sdf b) {
    return [=](V2 p) { return std::min(a(p), b(p)); };
}
Sdf Cut(Sdf a, Sdf b) {
    return [=](V2 p) { return std::max(a(p), -b(p)); };
}
Sdf Grow(Sdf a, float by) {
    return [=](V2 p) { return a(p) - by; };
}
Sdf Move(Sdf a, V2 by) {
    return [=](V2 p) { return a(p - by); };
}
// Keeps the part of `a` whose angle about `c` (degrees, 0 = right, y down =
// clockwise) lies outside [from, to].
Sdf CutWedge(Sdf a, V2 c, float from, float to) {
    return [=](V2 p) {
        const V2 d = p - c;
        float ang = std::atan2(d.y, d.x) * 180.0f / 3.14159265f;
        if (ang < 0) ang += 360.0f;
        const bool inWedge = ang >= from && ang <= to;
        return inWedge ? std::max(a(p), 2.0f) : a(p);
    };
}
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
    const Sdf point =
        Polygon({c + V2{-51, -4} * size, c + V2{51, -4} * size, c + V2{0, 48} * size}, 4 * size);
    return Union(lobes, point);
}

class Picture {
public:
    Picture(int w, int h) : w_(w), h_(h), px_(static_cast<size_t>(w * h)) {}
    // Paints `shape` in `color` over what is there (anti-aliased over one pixel).
    void Fill(const Sdf& shape, Rgba color) {
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) {
                const float d = shape({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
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
                const float cov = std::clamp(0.5f - d / soft, 0.0f, 1.0f);
                if (cov > 0) Over(x, y, {0, 0, 0, alpha}, cov * cov);
            }
    }
    // A vertical gradient from `top` to `bottom` inside the shape.
    void Gradient(const Sdf& shape, Rgba top, Rgba bottom) {
        for (int y = 0; y < h_; ++y) {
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
            auto ch = [&](float v) {
                return static_cast<unsigned char>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
            };
            out[i * 4 + 0] = ch(a > 0 ? p.r / a : 0);
            out[i * 4 + 1] = ch(a > 0 ? p.g / a : 0);
            out[i * 4 + 2] = ch(a > 0 ? p.b / a : 0);
            out[i * 4 + 3] = ch(a);
        }
        return stbi_write_png(path.c_str(), w_, h_, 4, out.data(), w_ * 4) != 0;
    }
    int w() const { return w_; }
    int h() const { return h_; }

private:
    // Premultiplied "over".
    void Over(int x, int y, Rgba c, float cov) {
        Rgba& d = px_[static_cast<size_t>(y * w_ + x)];
        const float a = c.a * cov;
        d.r = c.r * a + d.r * (1 - a);
        d.g = c.g * a + d.g * (1 - a);
        d.b = c.b * a + d.b * (1 - a);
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

std::string g_out = ".";
int g_written = 0;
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
    p.Shadow(shape, {0, 4}, 5.0f, 0.45f);
    p.Fill(shape, kWhite);
    Write(p, "icon_" + name);
}

void Panels() {
    // 9-sliced: the border of every panel and button picture is 24 pixels.
    {
        Picture p(96, 96);
        const Sdf outer = Box({48, 48}, {46, 46}, 16);
        p.Fill(outer, kRim);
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
        p.Shadow(Box({48, 50}, {44, 42}, 16), {0, 3}, 4.0f, 0.35f);
        p.Fill(Box({48, 50}, {44, 42}, 16), lip);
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
        b.Gradient(Box({24, 12}, {22, 9}, 6), Rgba{1, 1, 1, 1}, Rgba{0.80f, 0.80f, 0.80f, 1});
        Write(b, "bar_fill");
    }
    {
        Picture c(128, 128);
        c.Fill(Circle({64, 64}, 62), kWhite);
        Write(c, "circle");
        Picture g(128, 128);
        for (int i = 0; i < 24; ++i)
            g.Fill(Circle({64, 64}, 62.0f - static_cast<float>(i) * 2.5f), Rgba{1, 1, 1, 0.045f});
        Write(g, "glow");
    }
}

void Icons() {
    Icon("pause", Union(Box({44, 64}, {11, 36}, 5), Box({84, 64}, {11, 36}, 5)));
    Icon("play", Polygon({{40, 24}, {104, 64}, {40, 104}}, 5));
    Icon("next", Union(Polygon({{30, 28}, {80, 64}, {30, 100}}, 4), Box({94, 64}, {8, 36}, 4)));
    Icon("home", Cut(Union(Polygon({{64, 16}, {116, 60}, {12, 60}}, 3), Box({64, 82}, {36, 30}, 3)),
                     Box({64, 96}, {11, 17}, 2)));
    {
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
            const V2 c = V2{64, 64} + Rot({0, -40}, a);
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
        Icon("trophy",
             Union(Union(cup, CutWedge(CutWedge(handles, {30, 36}, 270, 360), {98, 36}, 180, 270)),
                   foot));
    }
    Icon("alert",
         Cut(Polygon({{64, 10}, {122, 114}, {6, 114}}, 6),
             Union(Polygon({{58, 42}, {70, 42}, {67, 80}, {61, 80}}, 2), Circle({64, 96}, 7))));
    Icon("crosshair",
         Union(Union(Ring({64, 64}, 34, 7), Circle({64, 64}, 5)),
               Union(Union(Segment({64, 8}, {64, 36}, 4), Segment({64, 92}, {64, 120}, 4)),
                     Union(Segment({8, 64}, {36, 64}, 4), Segment({92, 64}, {120, 64}, 4)))));
    {
        // Head shot: a skull.
        const Sdf head = Union(Circle({64, 54}, 40), Box({64, 92}, {22, 16}, 6));
        const Sdf eyes = Union(Circle({48, 58}, 11), Circle({80, 58}, 11));
        const Sdf nose = Polygon({{64, 72}, {70, 84}, {58, 84}}, 1);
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
        p.Fill(Cut(Star({64, 68}, 50, 22, 4), Move(Star({64, 68}, 50, 22, 4), {6, 6})),
               Rgba{1, 1, 1, 0.25f});
        Write(p, "star");
        Picture e(128, 128);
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
        p.Fill(Cut(Circle({64, 64}, 50), Move(Circle({64, 64}, 50), {5, 7})), Rgba{1, 1, 1, 0.30f});
        Write(p, "coin");
    }
    {
        Picture p(128, 128);
        const Sdf heart = Heart({64, 64}, 1.0f);
        p.Shadow(heart, {0, 4}, 5, 0.45f);
        p.Fill(heart, Rgba{0.55f, 0.08f, 0.06f, 1});
        p.Gradient(Grow(heart, -6), Rgba{0.98f, 0.32f, 0.26f, 1}, kRed);
        p.Fill(Circle({40, 40}, 9), Rgba{1, 1, 1, 0.45f});
        Write(p, "heart");
    }
    {
        Picture p(128, 128);
        const Sdf shackle = CutWedge(Ring({64, 50}, 26, 12), {64, 50}, 0, 180);
        const Sdf legs = Union(Box({38, 58}, {6, 10}), Box({90, 58}, {6, 10}));
        const Sdf body = Box({64, 86}, {42, 32}, 8);
        const Sdf all = Union(Union(shackle, legs), body);
        p.Shadow(all, {0, 4}, 5, 0.45f);
        p.Fill(Union(shackle, legs), kSteel);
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
        s = Union(s, Box({116, 32}, {6, 4}));
        s = Union(s, Segment({150, 54}, {160, 80}, 2.5f));  // bipod
        s = Union(s, Segment({150, 54}, {140, 80}, 2.5f));
        gun("sniper", s);
    }
    {
        Sdf s = Box({128, 42}, {92, 10}, 4);                          // tube
        s = Union(s, Polygon({{212, 26}, {250, 42}, {212, 58}}, 3));  // warhead
        s = Union(s, Box({212, 42}, {6, 16}, 3));
        s = Union(s, Polygon({{100, 50}, {116, 50}, {110, 80}, {94, 80}}, 3));   // grip
        s = Union(s, Polygon({{140, 50}, {154, 50}, {150, 74}, {136, 74}}, 3));  // front grip
        s = Union(s, Box({112, 26}, {10, 6}, 2));                                // sight
        s = Union(s, Box({34, 42}, {10, 14}, 3));                                // rear flare
        gun("rpg", s);
    }
    // Every gun of the list its own silhouette (gun_assault_1 .. _5, gun_sniper_1 .. _3,
    // gun_rpg_1 .. _2): the kind's outline with its own barrel, stock, magazine and sights,
    // longer and heavier down the list as the guns get dearer.
    struct Rifle {
        float barrel;   // extra barrel length
        bool curved;    // curved magazine (else straight and longer)
        bool scope;     // a scope instead of the plain rail
        bool launcher;  // a grenade tube under the barrel
        bool foldStock; // a skeleton stock
    };
    const Rifle rifles[] = {{0, true, false, false, false}, {14, false, false, false, true}, {10, true, true, false, false},
                            {22, false, false, true, false}, {30, false, true, true, true}};
    for (int i = 0; i < 5; ++i) {
        const Rifle& r = rifles[i];
        Sdf s = Box({120, 40}, {62, 11}, 3);
        s = Union(s, Box({210 + r.barrel / 2, 38}, {34 + r.barrel / 2, 4}, 2));
        s = Union(s, Box({std::min(244 + r.barrel, 250.0f), 38}, {4, 6}, 1));
        s = Union(s, r.foldStock ? Cut(Polygon({{58, 32}, {14, 36}, {12, 62}, {24, 64}, {58, 52}}, 2),
                                       Polygon({{48, 40}, {24, 42}, {24, 56}, {48, 48}}, 1))
                                 : Polygon({{58, 32}, {14, 38}, {10, 62}, {22, 64}, {58, 52}}, 2));
        s = Union(s, r.curved ? Polygon({{100, 50}, {118, 50}, {112, 84}, {94, 84}}, 3)
                              : Box({106, 70}, {8, 20}, 2));
        s = Union(s, Polygon({{70, 50}, {86, 50}, {80, 78}, {64, 76}}, 3));
        s = Union(s, r.scope ? Union(Box({124, 20}, {26, 7}, 6), Box({124, 29}, {5, 3}))
                             : Box({122, 24}, {22, 5}, 2));
        s = Union(s, Box({166, 46}, {16, 6}, 3));
        if (r.launcher) s = Union(s, Box({182, 56}, {22, 6}, 3));
        gun("assault_" + std::to_string(i + 1), s);
    }
    for (int i = 0; i < 3; ++i) {
        const float barrel = 10.0f * static_cast<float>(i);
        Sdf s = Box({110, 44}, {46, 9}, 3);
        s = Union(s, Box({200 + barrel / 2, 42}, {50 + barrel / 2, 3 + 0.5f * static_cast<float>(i)}, 1.5f));
        s = Union(s, Polygon({{64, 36}, {10, 40}, {8, 64}, {26, 66}, {64, 54}}, 3));
        s = Union(s, Polygon({{86, 52}, {100, 52}, {96, 76}, {80, 74}}, 3));
        s = Union(s, Box({116, 22}, {24 + 6.0f * static_cast<float>(i), 7 + static_cast<float>(i)}, 6));
        s = Union(s, Box({116, 32}, {6, 4}));
        if (i > 0) {
            s = Union(s, Segment({150, 54}, {160, 80}, 2.5f));
            s = Union(s, Segment({150, 54}, {140, 80}, 2.5f));
        }
        if (i == 2) s = Union(s, Box({std::min(252.0f + barrel / 2, 252.0f), 42}, {4, 6}, 2));  // muzzle brake
        gun("sniper_" + std::to_string(i + 1), s);
    }
    for (int i = 0; i < 2; ++i) {
        const float grow = 14.0f * static_cast<float>(i);
        Sdf s = Box({128 - grow / 2, 42}, {92 + grow / 2, 10 + 2 * static_cast<float>(i)}, 4);
        s = Union(s, i == 0 ? Polygon({{212, 26}, {250, 42}, {212, 58}}, 3)
                            : Union(Polygon({{206, 22}, {250, 42}, {206, 62}}, 4), Box({204, 42}, {8, 20}, 3)));
        s = Union(s, Box({212, 42}, {6, 16}, 3));
        s = Union(s, Polygon({{100, 50}, {116, 50}, {110, 80}, {94, 80}}, 3));
        s = Union(s, Polygon({{140, 50}, {154, 50}, {150, 74}, {136, 74}}, 3));
        s = Union(s, i == 0 ? Box({112, 26}, {10, 6}, 2) : Box({112, 22}, {18, 8}, 6));
        s = Union(s, Box({34 - grow, 42}, {10, 14 + 2 * static_cast<float>(i)}, 3));
        gun("rpg_" + std::to_string(i + 1), s);
    }
}


// ---- the menu scene's pictures ------------------------------------------------------------

// A flat-shaded landscape card for the campaign picture: sky, far and near silhouettes.
struct Layer {
    Sdf shape;
    Rgba color;
};
void Landscape(const std::string& name, Rgba skyTop, Rgba skyLow, const std::vector<Layer>& layers) {
    Picture p(480, 256);
    p.Gradient(Box({240, 128}, {240, 128}), skyTop, skyLow);
    for (const Layer& l : layers) p.Fill(l.shape, l.color);
    Write(p, name);
}
// A row of box houses along the ground line `base`, with roofs of `roof` colour.
Sdf Houses(float base, float x0, float x1, float seed, float minH, float maxH) {
    Sdf s = Box({-100, -100}, {1, 1});
    float x = x0;
    int i = 0;
    while (x < x1) {
        const float w = 36.0f + std::fmod(seed * 37.0f + static_cast<float>(i) * 23.0f, 40.0f);
        const float h = minH + std::fmod(seed * 53.0f + static_cast<float>(i) * 41.0f, maxH - minH);
        s = Union(s, Box({x + w * 0.5f, base - h * 0.5f}, {w * 0.5f, h * 0.5f}));
        x += w + 2.0f;
        ++i;
    }
    return s;
}
void CampaignPictures() {
    const Rgba sand{0.80f, 0.69f, 0.52f, 1}, earth{0.70f, 0.58f, 0.44f, 1};
    {
        // Slum: ochre and terracotta blocks under tin roofs, washing lines.
        std::vector<Layer> l;
        l.push_back({Houses(200, -10, 500, 1.3f, 40, 110), Rgba{0.72f, 0.62f, 0.52f, 1}});
        l.push_back({Houses(226, -20, 500, 2.7f, 60, 150), Rgba{0.80f, 0.60f, 0.40f, 1}});
        l.push_back({Union(Box({80, 96}, {46, 8}, 2), Box({330, 86}, {54, 8}, 2)), Rgba{0.55f, 0.30f, 0.18f, 1}});
        l.push_back({Union(Box({80, 160}, {40, 64}), Box({330, 156}, {48, 70})), Rgba{0.68f, 0.38f, 0.26f, 1}});
        l.push_back({Union(Box({70, 180}, {10, 20}), Box({340, 182}, {11, 22})), Rgba{0.27f, 0.50f, 0.50f, 1}});
        l.push_back({Segment({0, 70}, {480, 100}, 1.2f), Rgba{0.15f, 0.13f, 0.12f, 1}});
        for (int i = 0; i < 6; ++i)
            l.push_back({Box({60.0f + 75.0f * static_cast<float>(i), 88.0f + 5.0f * static_cast<float>(i)}, {9, 12}),
                         i % 2 ? Rgba{0.80f, 0.25f, 0.20f, 1} : Rgba{0.95f, 0.75f, 0.15f, 1}});
        l.push_back({Box({240, 244}, {240, 20}), sand});
        Landscape("campaign_slum", Rgba{0.36f, 0.56f, 0.80f, 1}, Rgba{0.92f, 0.84f, 0.70f, 1}, l);
    }
    {
        // Arabic city: whitewashed blocks, a dome and a minaret, palms.
        std::vector<Layer> l;
        l.push_back({Union(Circle({340, 120}, 44), Box({340, 160}, {52, 40})), Rgba{0.86f, 0.78f, 0.62f, 1}});
        l.push_back({Union(Box({120, 110}, {12, 90}), Circle({120, 24}, 14)), Rgba{0.86f, 0.78f, 0.62f, 1}});
        l.push_back({Houses(230, -10, 500, 4.1f, 50, 120), Rgba{0.93f, 0.91f, 0.86f, 1}});
        for (int i = 0; i < 6; ++i)
            l.push_back({Box({30.0f + 80.0f * static_cast<float>(i), 200}, {7, 9}), Rgba{0.16f, 0.32f, 0.55f, 1}});
        l.push_back({Box({340, 80}, {3, 14}), Rgba{0.80f, 0.62f, 0.25f, 1}});
        for (float x : {40.0f, 430.0f}) {
            l.push_back({Segment({x, 236}, {x + 6, 150}, 4), Rgba{0.45f, 0.33f, 0.20f, 1}});
            Sdf fronds = Box({-100, -100}, {1, 1});
            for (int k = 0; k < 5; ++k)
                fronds = Union(fronds, Segment({x + 6, 150}, V2{x + 6, 150} + Rot({34, 0}, -160.0f + 35.0f * static_cast<float>(k)), 5));
            l.push_back({fronds, Rgba{0.34f, 0.50f, 0.26f, 1}});
        }
        l.push_back({Box({240, 246}, {240, 16}), Rgba{0.82f, 0.76f, 0.64f, 1}});
        Landscape("campaign_arabic", Rgba{0.30f, 0.55f, 0.85f, 1}, Rgba{0.92f, 0.88f, 0.80f, 1}, l);
    }
    {
        // Dock: gantry crane, stacked containers, the sea.
        std::vector<Layer> l;
        l.push_back({Box({240, 210}, {240, 30}), Rgba{0.18f, 0.32f, 0.40f, 1}});
        const Sdf crane = Union(Union(Box({360, 120}, {6, 100}), Box({420, 120}, {6, 100})),
                                Union(Box({360, 26}, {110, 6}), Segment({300, 26}, {300, 90}, 1.5f)));
        l.push_back({crane, Rgba{0.95f, 0.75f, 0.15f, 1}});
        const Rgba cont[] = {{0.62f, 0.22f, 0.16f, 1}, {0.20f, 0.45f, 0.48f, 1}, {0.38f, 0.46f, 0.54f, 1}, {0.55f, 0.30f, 0.18f, 1}};
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 5 - r; ++c) {
                const float x = 30.0f + 64.0f * static_cast<float>(c) + 20.0f * static_cast<float>(r);
                const float y = 222.0f - 30.0f * static_cast<float>(r);
                l.push_back({Box({x + 30, y - 14}, {30, 14}, 1), cont[(r * 3 + c) % 4]});
                l.push_back({Box({x + 30, y - 14}, {26, 1}), Rgba{0, 0, 0, 0.18f}});
            }
        l.push_back({Box({240, 246}, {240, 14}), Rgba{0.48f, 0.50f, 0.52f, 1}});
        Landscape("campaign_dock", Rgba{0.45f, 0.58f, 0.70f, 1}, Rgba{0.72f, 0.76f, 0.78f, 1}, l);
    }
    {
        // Desert train line: mesas, the train, the rails.
        std::vector<Layer> l;
        l.push_back({Polygon({{0, 180}, {40, 110}, {130, 104}, {170, 180}}), Rgba{0.62f, 0.50f, 0.38f, 1}});
        l.push_back({Polygon({{280, 180}, {320, 90}, {430, 84}, {480, 150}, {480, 180}}), Rgba{0.70f, 0.56f, 0.42f, 1}});
        l.push_back({Box({240, 220}, {240, 40}), Rgba{0.86f, 0.76f, 0.58f, 1}});
        Sdf train = Box({110, 186}, {70, 22}, 3);
        train = Union(train, Box({250, 188}, {64, 20}, 3));
        train = Union(train, Box({384, 188}, {64, 20}, 3));
        train = Union(train, Box({40, 160}, {14, 10}, 2));
        l.push_back({train, Rgba{0.34f, 0.38f, 0.26f, 1}});
        for (int i = 0; i < 3; ++i)
            l.push_back({Box({110.0f + 137.0f * static_cast<float>(i), 180}, {48, 5}), Rgba{0.20f, 0.22f, 0.16f, 1}});
        l.push_back({Box({240, 212}, {240, 2}), Rgba{0.35f, 0.34f, 0.33f, 1}});
        Landscape("campaign_desert", Rgba{0.40f, 0.60f, 0.84f, 1}, Rgba{0.95f, 0.86f, 0.70f, 1}, l);
    }
    (void)earth;
}

// A pile of coins, `n` coins wide at the bottom, stacked into a pyramid.
void CoinPile(Picture& p, V2 base, int n, float r) {
    for (int row = 0; row < n; ++row)
        for (int i = 0; i < n - row; ++i) {
            const V2 c = base + V2{(static_cast<float>(i) - static_cast<float>(n - row - 1) * 0.5f) * r * 1.7f,
                                   -static_cast<float>(row) * r * 1.25f};
            p.Fill(Circle(c, r), kGoldDark);
            p.Fill(Circle(c + V2{0, -2}, r - 3), kGold);
            p.Fill(Star(c + V2{0, -1}, r * 0.45f, r * 0.2f, 1), Rgba{0.85f, 0.60f, 0.12f, 1});
        }
}
void SmallHeart(Picture& p, V2 c, float s) {
    p.Shadow(Heart(c, s), {0, 2}, 3, 0.4f);
    p.Fill(Heart(c, s), Rgba{0.55f, 0.08f, 0.06f, 1});
    p.Fill(Grow(Heart(c, s), -4 * s), kRed);
}
void DayPictures() {
    auto day = [](int n, const std::function<void(Picture&)>& draw) {
        Picture p(128, 128);
        draw(p);
        Write(p, "day_" + std::to_string(n));
    };
    day(1, [](Picture& p) { CoinPile(p, {64, 96}, 2, 18); });
    day(2, [](Picture& p) {
        CoinPile(p, {54, 98}, 3, 14);
        SmallHeart(p, {100, 40}, 0.32f);
    });
    day(3, [](Picture& p) {
        CoinPile(p, {60, 100}, 4, 12);
        SmallHeart(p, {100, 34}, 0.3f);
        SmallHeart(p, {26, 30}, 0.26f);
    });
    day(4, [](Picture& p) {
        // Upgrades at half price: a wrench with an arrow up.
        const Sdf wrench = Union(Segment({34, 96}, {80, 50}, 9),
                                 Cut(Circle({88, 42}, 22), Union(Box({96, 34}, {10, 7}), Circle({88, 42}, 8))));
        p.Shadow(wrench, {0, 4}, 5, 0.45f);
        p.Fill(wrench, kSteel);
        const Sdf arrow = Union(Polygon({{30, 14}, {52, 40}, {8, 40}}, 2), Box({30, 52}, {7, 14}, 2));
        p.Fill(arrow, Rgba{0.38f, 0.80f, 0.30f, 1});
    });
    day(5, [](Picture& p) {
        // Guns at half price: a rifle and a price tag.
        Sdf s = Box({60, 60}, {34, 7}, 2);
        s = Union(s, Box({108, 58}, {16, 3}, 1));
        s = Union(s, Polygon({{28, 56}, {6, 60}, {6, 74}, {28, 68}}, 2));
        s = Union(s, Polygon({{62, 66}, {72, 66}, {68, 86}, {58, 86}}, 2));
        s = Union(s, Polygon({{40, 66}, {50, 66}, {46, 82}, {36, 80}}, 2));
        p.Shadow(s, {0, 3}, 4, 0.45f);
        p.Fill(s, Rgba{0.20f, 0.22f, 0.24f, 1});
        const Sdf tag = Cut(Polygon({{70, 86}, {100, 86}, {118, 104}, {100, 122}, {70, 122}}, 3), Circle({104, 104}, 4));
        p.Fill(tag, kAmber);
    });
    day(6, [](Picture& p) {
        CoinPile(p, {52, 104}, 4, 11);
        // A stopwatch: an hour of free lives.
        p.Shadow(Circle({96, 44}, 24), {0, 3}, 4, 0.45f);
        p.Fill(Circle({96, 44}, 24), kWhite);
        p.Fill(Circle({96, 44}, 19), Rgba{0.22f, 0.31f, 0.38f, 1});
        p.Fill(Box({96, 16}, {5, 5}, 1), kWhite);
        p.Fill(Union(Segment({96, 44}, {96, 30}, 2.5f), Segment({96, 44}, {106, 48}, 2.5f)), kWhite);
    });
    day(7, [](Picture& p) {
        // The chest.
        const Sdf body = Box({64, 88}, {46, 26}, 4), lid = Box({64, 52}, {46, 14}, 8);
        p.Shadow(Union(body, lid), {0, 4}, 5, 0.5f);
        CoinPile(p, {64, 50}, 3, 10);
        p.Fill(body, Rgba{0.50f, 0.30f, 0.16f, 1});
        p.Fill(Box({64, 88}, {42, 22}, 3), Rgba{0.62f, 0.38f, 0.20f, 1});
        p.Fill(Box({64, 66}, {48, 6}, 2), kGoldDark);
        p.Fill(Union(Box({30, 88}, {5, 26}), Box({98, 88}, {5, 26})), kGold);
        p.Fill(Box({64, 80}, {9, 11}, 2), kGold);
        p.Fill(Circle({64, 79}, 3), kInk);
    });
}

// Pieces of the menu's frames and badges.
void MenuPieces() {
    {
        // Mission tiles, 9-sliced (border 24): open (slate with an amber rim) and locked (grey).
        for (int locked = 0; locked < 2; ++locked) {
            Picture p(96, 128);
            p.Shadow(Box({48, 64}, {44, 60}, 14), {0, 4}, 5, 0.45f);
            p.Fill(Box({48, 64}, {45, 61}, 14), locked ? Rgba{0.30f, 0.32f, 0.34f, 1} : kAmber);
            p.Gradient(Box({48, 64}, {41, 57}, 11), locked ? Rgba{0.20f, 0.21f, 0.23f, 1} : Rgba{0.17f, 0.21f, 0.26f, 1},
                       locked ? Rgba{0.12f, 0.13f, 0.14f, 1} : Rgba{0.08f, 0.10f, 0.13f, 1});
            Write(p, locked ? "tile_locked" : "tile_open");
        }
    }
    {
        // A glowing amber frame, the highlight of a chosen gun or of today's bonus (border 24).
        Picture p(96, 96);
        for (int i = 0; i < 6; ++i)
            p.Fill(Ring({48, 48}, 0, 1), Rgba{});  // keeps the picture fully transparent inside
        const Sdf frame = Cut(Box({48, 48}, {45, 45}, 16), Box({48, 48}, {38, 38}, 11));
        p.Shadow(frame, {0, 0}, 6, 0.6f);
        p.Fill(frame, Rgba{1.0f, 0.72f, 0.18f, 1});
        p.Fill(Cut(Box({48, 48}, {44, 44}, 15), Box({48, 48}, {41, 41}, 13)), Rgba{1.0f, 0.92f, 0.60f, 1});
        Write(p, "frame_glow");
    }
    {
        // A white banner with slanted ends and a darker band (theme plate, pop-up ribbon);
        // border 32 x 24 when sliced.
        Picture p(128, 64);
        const Sdf band = Polygon({{14, 6}, {128 - 14, 6}, {124, 32}, {128 - 14, 58}, {14, 58}, {4, 32}}, 2);
        p.Shadow(band, {0, 3}, 4, 0.4f);
        p.Fill(band, Rgba{0.80f, 0.80f, 0.80f, 1});
        p.Gradient(Polygon({{16, 9}, {112, 9}, {120, 30}, {112, 52}, {16, 52}, {8, 30}}, 1), kWhite, Rgba{0.90f, 0.90f, 0.90f, 1});
        Write(p, "banner");
    }
    {
        // The theme gate: a frame of hazard stripes around a see-through middle, tinted red
        // (locked) or green (open); the theme's picture shows through the middle. Border 24.
        Picture p(96, 96);
        const Sdf outer = Box({48, 48}, {46, 46}, 14), inner = Box({48, 48}, {28, 28}, 6);
        Sdf stripes = Box({-100, -100}, {1, 1});
        for (int i = -4; i < 8; ++i) {
            const float x = static_cast<float>(i) * 20.0f;
            stripes = Union(stripes, Polygon({{x, 96}, {x + 9, 96}, {x + 9 + 96, 0}, {x + 96, 0}}));
        }
        const Sdf band = Cut(outer, inner);
        p.Shadow(outer, {0, 4}, 5, 0.4f);
        p.Fill(band, kWhite);
        p.Fill([=](V2 q) { return std::max(stripes(q), band(q)); }, Rgba{0.50f, 0.50f, 0.50f, 1});
        p.Fill(Cut(Box({48, 48}, {30, 30}, 7), inner), Rgba{0.25f, 0.25f, 0.25f, 1});
        p.Fill(inner, Rgba{1, 1, 1, 0.22f});
        Write(p, "gate");
    }
    {
        // A soft horizontal shade: dark on the left, clear on the right (tint it).
        Picture p(256, 8);
        for (int x = 0; x < 256; ++x) {
            // Clear over the last columns, so a repeating sampler never bleeds the dark edge across.
            const float t = std::min(static_cast<float>(x) / 239.0f, 1.0f);
            p.Fill(Box({static_cast<float>(x) + 0.5f, 4}, {0.5f, 4}), Rgba{1, 1, 1, std::pow(1.0f - t, 2.4f)});
        }
        Write(p, "shade_left");
        Picture v(8, 256);
        for (int y = 0; y < 256; ++y) {
            const float t = std::max(static_cast<float>(y) - 16.0f, 0.0f) / 239.0f;
            v.Fill(Box({4, static_cast<float>(y) + 0.5f}, {4, 0.5f}), Rgba{1, 1, 1, std::pow(t, 1.5f)});
        }
        Write(v, "shade_bottom");
    }
    {
        // The game's emblem: a shield with a star over crossed rifles.
        Picture p(160, 160);
        Sdf rifles = Union(Segment({22, 128}, {138, 30}, 5), Segment({138, 128}, {22, 30}, 5));
        rifles = Union(rifles, Union(Box({30, 122}, {9, 5}, 2), Box({130, 122}, {9, 5}, 2)));
        const Sdf shield = Polygon({{80, 14}, {132, 30}, {128, 92}, {80, 148}, {32, 92}, {28, 30}}, 6);
        p.Shadow(Union(rifles, shield), {0, 4}, 6, 0.5f);
        p.Fill(rifles, Rgba{0.16f, 0.17f, 0.18f, 1});
        p.Fill(shield, kAmberDark);
        p.Gradient(Grow(shield, -6), Rgba{1.0f, 0.80f, 0.30f, 1}, kAmber);
        p.Fill(Grow(shield, -14), Rgba{0.12f, 0.15f, 0.19f, 1});
        p.Fill(Star({80, 76}, 34, 14, 2), kGold);
        p.Fill(Union(Box({80, 124}, {22, 3}), Box({80, 132}, {14, 3})), kAmber);
        Write(p, "emblem");
    }
    {
        // Emblem wings: three feathers, the left half and its mirror.
        for (int right = 0; right < 2; ++right) {
            Picture p(160, 80);
            auto X = [&](float x) { return right ? 160.0f - x : x; };
            Sdf w = Box({-100, -100}, {1, 1});
            for (int i = 0; i < 3; ++i) {
                const float y = 18.0f + 18.0f * static_cast<float>(i);
                const float len = 140.0f - 28.0f * static_cast<float>(i);
                w = Union(w, Polygon({{X(156), y - 8}, {X(156 - len), y - 2}, {X(156 - len + 14), y + 9}, {X(156), y + 9}}, 3));
            }
            p.Shadow(w, {0, 3}, 4, 0.45f);
            p.Fill(w, kAmberDark);
            p.Fill(Grow(w, -3), kAmber);
            Write(p, right ? "wing_right" : "wing_left");
        }
    }
    {
        // The shop's offer: a heap of coins.
        Picture p(256, 160);
        CoinPile(p, {128, 136}, 6, 20);
        Write(p, "shop_coins");
    }
}

// The sniper's scope over the whole screen: black all round a round lens with a duplex
// reticle (thick posts from the rim, fine lines through the middle, mil dots, a red centre
// dot), a soft shadow inside the rim. Four times as wide as high and shown at a fixed
// height, so the lens stays round and any phone's width is covered.
void Scope() {
    Picture p(2048, 512);
    const V2 c{1024, 256};
    const float r = 240;
    const Sdf lens = Circle(c, r);
    const Sdf outside = Cut(Box(c, {1024, 256}), lens);
    // The tube's own shade inside the rim, then the black all round.
    p.Shadow(outside, {0, 0}, 60.0f, 0.7f);
    p.Fill(outside, {0, 0, 0, 1});
    p.Fill(Ring(c, r - 3, 6), {0.08f, 0.08f, 0.09f, 1});
    const Rgba ink{0.02f, 0.02f, 0.02f, 0.95f};
    // Thick posts from the rim towards the middle, left, right and below; a thinner one above.
    const float gap = r * 0.36f;
    Sdf posts = Union(Box({c.x - (r + gap) / 2, c.y}, {(r - gap) / 2, 3.5f}),
                      Box({c.x + (r + gap) / 2, c.y}, {(r - gap) / 2, 3.5f}));
    posts = Union(posts, Box({c.x, c.y + (r + gap) / 2}, {3.5f, (r - gap) / 2}));
    posts = Union(posts, Box({c.x, c.y - (r + gap) / 2}, {2.0f, (r - gap) / 2}));
    p.Fill(posts, ink);
    // Fine lines through the middle.
    p.Fill(Union(Box(c, {gap, 0.8f}), Box(c, {0.8f, gap})), ink);
    // Mil dots along the fine lines.
    for (int i = 1; i <= 4; ++i) {
        const float d = gap * static_cast<float>(i) / 4.5f;
        for (V2 at : {V2{c.x - d, c.y}, V2{c.x + d, c.y}, V2{c.x, c.y - d}, V2{c.x, c.y + d}})
            p.Fill(Circle(at, 2.4f), ink);
    }
    p.Fill(Circle(c, 3.0f), {0.95f, 0.12f, 0.08f, 1});
    Write(p, "scope");
}

// The scope's zoom control: a magnifying glass with a plus.
void ZoomIcon() {
    const Sdf glass = Union(Ring({54, 54}, 30, 11), Segment({76, 76}, {108, 108}, 10));
    const Sdf plus = Union(Segment({54, 40}, {54, 68}, 5), Segment({40, 54}, {68, 54}, 5));
    Icon("zoom", Union(glass, plus));
}

// Being hit: a white chevron pointing up (the HUD turns it toward the shooter and tints it),
// and a red edge round the whole screen, clear in the middle, stretched over any shape.
void HurtPictures() {
    {
        Picture p(128, 128);
        const Sdf chevron = Union(Segment({64, 22}, {110, 82}, 12), Segment({64, 22}, {18, 82}, 12));
        p.Shadow(chevron, {0, 3}, 5.0f, 0.5f);
        p.Fill(chevron, kWhite);
        Write(p, "hit_arrow");
    }
    {
        Picture p(256, 256);
        const V2 c{128, 128};
        // Rings from the rim inwards, each adding a little red, so the edge is deep and the
        // middle stays clear (an ellipse once stretched to the screen).
        for (int i = 0; i < 40; ++i) {
            const float r = 182.0f - static_cast<float>(i) * 1.6f;
            p.Fill(Cut(Box(c, {128, 128}), Circle(c, r)), Rgba{0.75f, 0.02f, 0.02f, 0.07f});
        }
        Write(p, "hurt_edge");
    }
}

// The tutorial's pointer: a hand with its index finger up (the HUD turns it toward what it points
// at), white with a dark rim so it reads over the scene and over panels alike.
void Pointer() {
    Picture p(128, 160);
    // The index finger at the left, the three curled fingers as knuckles to its right, the
    // thumb tucked across the front: the common pointing-hand picture.
    const Sdf finger = Box({42, 46}, {13, 38}, 12);
    const Sdf palm = Box({70, 116}, {36, 32}, 16);
    const Sdf knuckles = Union(Union(Circle({64, 84}, 12), Circle({84, 86}, 12)), Circle({102, 90}, 11));
    const Sdf thumb = [](V2 q) { return Box({0, 0}, {20, 10}, 9)(Rot(q - V2{52, 112}, 20)); };
    const Sdf hand = Union(Union(finger, palm), knuckles);
    p.Shadow(hand, {0, 4}, 6.0f, 0.5f);
    p.Fill(Grow(hand, 5), kInk);
    p.Fill(hand, kWhite);
    p.Fill(Cut(Grow(thumb, 3), Grow(thumb, -1)), kInk);  // the tucked thumb's outline
    Write(p, "pointer");
}

void MenuIcons() {
    {
        // A boss: a skull under a beret.
        const Sdf head = Union(Circle({64, 64}, 36), Box({64, 98}, {20, 14}, 6));
        const Sdf beret = Union(Polygon({{22, 44}, {40, 20}, {92, 16}, {110, 36}, {100, 46}, {26, 50}}, 4), Circle({94, 22}, 6));
        const Sdf eyes = Union(Circle({50, 68}, 10), Circle({78, 68}, 10));
        const Sdf teeth = Union(Box({56, 108}, {2, 6}, 1), Box({72, 108}, {2, 6}, 1));
        Icon("boss", Union(Cut(Cut(head, beret), Union(eyes, teeth)), Cut(beret, Grow(head, -30))));
    }
    Icon("coins", Union(Union(Ring({48, 72}, 26, 10), Ring({80, 56}, 26, 10)), Circle({80, 56}, 8)));
    Icon("twitter", Union(Union(Circle({56, 68}, 30), Polygon({{70, 42}, {110, 24}, {98, 52}}, 3)),
                          Polygon({{30, 70}, {6, 50}, {40, 50}}, 3)));
    Icon("facebook", Union(Union(Box({72, 76}, {10, 42}, 3), Cut(Ring({92, 44}, 20, 20), Box({92, 80}, {40, 36}))),
                           Box({70, 62}, {26, 8}, 3)));
    Icon("instagram", Union(Union(Cut(Box({64, 64}, {46, 46}, 16), Box({64, 64}, {36, 36}, 10)), Ring({64, 64}, 18, 9)),
                            Circle({92, 36}, 6)));
    Icon("youtube", Cut(Box({64, 64}, {52, 36}, 16), Polygon({{52, 44}, {84, 64}, {52, 84}}, 2)));
    Icon("credits", Union(Union(Box({64, 34}, {40, 6}, 3), Box({64, 58}, {40, 6}, 3)), Union(Box({64, 82}, {40, 6}, 3), Box({52, 106}, {28, 6}, 3))));
    Icon("exit", Union(Cut(Box({46, 64}, {30, 46}, 6), Box({46, 64}, {20, 36}, 3)),
                       Union(Segment({60, 64}, {112, 64}, 8), Polygon({{94, 44}, {120, 64}, {94, 84}}, 2))));
    Icon("gift", Union(Union(Box({64, 86}, {40, 30}, 3), Box({64, 50}, {48, 10}, 3)),
                       Union(Ring({48, 30}, 12, 7), Ring({80, 30}, 12, 7))));
    Icon("calendar", Cut(Union(Box({64, 70}, {46, 42}, 8), Union(Box({40, 24}, {6, 12}, 3), Box({88, 24}, {6, 12}, 3))),
                         Union(Union(Box({64, 44}, {46, 3}), Box({44, 72}, {8, 8}, 2)), Union(Box({84, 72}, {8, 8}, 2), Box({64, 96}, {8, 8}, 2)))));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) g_out = argv[1];
    Panels();
    Icons();
    Pictures();
    Guns();
    CampaignPictures();
    DayPictures();
    MenuPieces();
    MenuIcons();
    Scope();
    ZoomIcon();
    HurtPictures();
    Pointer();
    std::printf("%d pictures written to %s\n", g_written, g_out.c_str());
    return 0;
}
