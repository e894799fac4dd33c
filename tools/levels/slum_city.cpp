// Writes the slum district scene "Slum city_Baking": a dusty street of low-poly houses,
// static colliders for the navigation mesh, the sun and the sky, the covers the player runs
// between and the layouts of the seven missions played in it.
//
//   c++ -std=c++20 -O1 tools/levels/slum_city.cpp -o /tmp/slum_city
//   /tmp/slum_city content --rig AssaultPlayer --soldier AI_Soldier [--guard PatrolGuard]
//       > "content/scenes/Slum city_Baking.json"
//
// The first argument is the content folder: templates named in the scene (the player rigs,
// the soldier) are referenced only when their files exist there, so the scene always loads.
// Without the assault rig and the soldier the level manager is written disabled (its
// layouts still exist), so the scene runs cleanly before those templates are made.
// The layout is deterministic: the same program writes the same file.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

std::string Num(double v) {
    if (std::fabs(v) < 5e-7) v = 0.0;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", v);
    std::string s = buf;
    while (s.size() > 1 && s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    if (s == "-0") s = "0";
    return s;
}

struct V3 {
    double x = 0, y = 0, z = 0;
};
struct Col {
    double r, g, b, a = 1.0;
};

std::string Vec(V3 v) { return "[" + Num(v.x) + ", " + Num(v.y) + ", " + Num(v.z) + "]"; }
std::string Rgba(Col c) { return "[" + Num(c.r) + ", " + Num(c.g) + ", " + Num(c.b) + ", " + Num(c.a) + "]"; }
std::string Str(const std::string& s) { return "\"" + s + "\""; }

// Slum palette.
const Col kSand{0.80, 0.69, 0.52}, kEarth{0.70, 0.58, 0.44};
const Col kOchre{0.80, 0.60, 0.40}, kTerracotta{0.68, 0.38, 0.26}, kPlaster{0.88, 0.80, 0.66};
const Col kTeal{0.27, 0.50, 0.50}, kRust{0.55, 0.30, 0.18}, kTin{0.56, 0.55, 0.50};
const Col kWood{0.52, 0.40, 0.27}, kDarkWood{0.36, 0.26, 0.18}, kWindow{0.16, 0.15, 0.15};
const Col kSandbag{0.66, 0.58, 0.42}, kCharred{0.22, 0.20, 0.19}, kConcrete{0.62, 0.60, 0.56};

// A small deterministic generator, so the street looks hand-made but never changes.
struct Rng {
    std::uint32_t s;
    double Next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return static_cast<double>(s % 100000) / 100000.0;
    }
    double Range(double a, double b) { return a + (b - a) * Next(); }
    int Pick(int n) { return static_cast<int>(Next() * n) % n; }
};

Col Shade(Col c, double f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

// One scene object, written as JSON on demand.
struct Obj {
    std::string templ;  // when set, the object is a copy of this template
    std::string name;
    std::string tag;
    bool active = true;
    bool hasTransform = false;
    V3 pos, rot, scale{1, 1, 1};
    bool hasRot = false, hasScale = false;
    std::vector<std::string> components;  // JSON texts
    std::vector<Obj> children;

    Obj& At(V3 p) { pos = p; hasTransform = true; return *this; }
    Obj& Rot(V3 r) { rot = r; hasRot = hasTransform = true; return *this; }
    Obj& Scale(V3 s) { scale = s; hasScale = hasTransform = true; return *this; }
    Obj& Comp(const std::string& type, const std::string& fields = "", bool enabled = true) {
        std::string c = "{\"type\": " + Str(type);
        if (!enabled) c += ", \"enabled\": false";
        if (!fields.empty()) c += ", \"fields\": {" + fields + "}";
        components.push_back(c + "}");
        return *this;
    }
    Obj& Add(Obj child) { children.push_back(std::move(child)); return children.back(); }

    void Write(std::string& out, int depth) const {
        const std::string pad(static_cast<size_t>(depth) * 2, ' ');
        out += pad + "{";
        if (!templ.empty()) out += "\"template\": " + Str(templ) + ", ";
        out += "\"name\": " + Str(name);
        if (!tag.empty()) out += ", \"tag\": " + Str(tag);
        if (!active) out += ", \"active\": false";
        if (hasTransform) {
            out += ", \"transform\": {\"position\": " + Vec(pos);
            if (hasRot) out += ", \"rotation\": " + Vec(rot);
            if (hasScale) out += ", \"scale\": " + Vec(scale);
            out += "}";
        }
        if (!components.empty()) {
            out += ",\n" + pad + " \"components\": [";
            for (size_t i = 0; i < components.size(); ++i) out += (i ? ", " : "") + components[i];
            out += "]";
        }
        if (!children.empty()) {
            out += ",\n" + pad + " \"children\": [\n";
            for (size_t i = 0; i < children.size(); ++i) {
                children[i].Write(out, depth + 1);
                out += i + 1 < children.size() ? ",\n" : "\n";
            }
            out += pad + " ]";
        }
        out += "}";
    }
};

std::string MaterialJson(Col c, const std::string& extra = "") {
    return "\"material\": {\"color\": " + Rgba(c) + extra + "}";
}

// A drawn primitive; `solid` adds a static collider of the same extent.
Obj Shape(const std::string& name, const std::string& mesh, V3 at, V3 size, Col c, bool solid,
          V3 rot = {}, bool rotated = false) {
    Obj o;
    o.name = name;
    o.At(at).Scale(size);
    if (rotated) o.Rot(rot);
    o.Comp("MeshRenderer", "\"mesh\": " + Str(mesh) + ", " + MaterialJson(c));
    if (solid) o.Comp("BoxCollider");
    return o;
}
Obj Box(const std::string& name, V3 at, V3 size, Col c, bool solid) { return Shape(name, "Box", at, size, c, solid); }
// Cylinders are 2 m tall and 1 m across before scaling.
Obj Cylinder(const std::string& name, V3 base, double diameter, double height, Col c, bool solid) {
    return Shape(name, "Cylinder", {base.x, base.y + height / 2, base.z}, {diameter, height / 2, diameter}, c, solid);
}
Obj Empty(const std::string& name, V3 at) {
    Obj o;
    o.name = name;
    o.At(at);
    return o;
}

// Spots the people of the missions stand on or walk to; props keep away from them.
std::vector<V3> gKeepClear;
bool IsClear(V3 p, double r) {
    for (const V3& k : gKeepClear)
        if (std::hypot(k.x - p.x, k.z - p.z) < r) return false;
    return true;
}

// ---- the street ----

constexpr double kStreetHalf = 6.0;  // house fronts stand this far from the street's middle
constexpr double kStreetStart = -14.0, kStreetEnd = 132.0;

void AddHouse(Obj& row, Rng& rng, int index, double side, double z0, double width) {
    const double depth = rng.Range(6.0, 8.5);
    const double height = rng.Range(3.0, 7.2);
    const double front = side * kStreetHalf;
    const double cx = front + side * depth / 2;
    const double cz = z0 + width / 2;
    const Col walls[] = {kOchre, kTerracotta, kPlaster, Shade(kOchre, 0.92), Shade(kPlaster, 0.94)};
    const Col wall = Shade(walls[rng.Pick(5)], rng.Range(0.93, 1.04));

    Obj house = Box("House " + std::to_string(index), {cx, height / 2, cz}, {depth, height, width}, wall, true);
    house.Scale({1, 1, 1});
    // The walls are a child so the house's own transform stays unscaled for its details.
    house.components.clear();
    house.Comp("BoxCollider", "\"size\": " + Vec({depth, height, width}));
    house.Add(Box("Walls", {0, 0, 0}, {depth, height, width}, wall, false));
    // A plinth of darker plaster along the street.
    house.Add(Box("Plinth", {-side * (depth / 2 - 0.02), -height / 2 + 0.3, 0}, {0.1, 0.6, width}, Shade(wall, 0.78), false));

    // Tin roof: slightly tilted towards the street, overhanging the front.
    const Col roof = rng.Next() < 0.55 ? Shade(kRust, rng.Range(0.9, 1.1)) : Shade(kTin, rng.Range(0.9, 1.05));
    const double tilt = side * rng.Range(4.0, 8.0);
    // Lifted by the tilt's rise over half the depth, so no wall edge pokes through the tin.
    const double rise = (depth / 2 + 0.6) * std::tan(std::fabs(tilt) * 3.14159265358979 / 180.0);
    house.Add(Shape("Roof", "Box", {-side * 0.35, height / 2 + 0.1 + rise, 0}, {depth + 1.1, 0.12, width + 0.3}, roof, false,
                    {0, 0, tilt}, true));
    // A parapet of the wall's colour under the tin's high side closes the gap.
    house.Add(Box("Parapet", {0, height / 2 + rise / 2, 0}, {depth - 0.02, rise, width - 0.02}, Shade(wall, 0.97), false));

    // Door and windows on the street face.
    const double face = -side * (depth / 2 + 0.04);
    const double doorZ = rng.Range(-width / 2 + 1.2, width / 2 - 1.2);
    const Col door = rng.Next() < 0.6 ? Shade(kTeal, rng.Range(0.85, 1.1)) : kDarkWood;
    house.Add(Box("Door", {face, -height / 2 + 1.05, doorZ}, {0.08, 2.1, 1.1}, door, false));
    for (int w = 0; w < 2; ++w) {
        const double wz = doorZ + (w == 0 ? -1.0 : 1.0) * rng.Range(1.6, 2.4);
        if (std::fabs(wz) > width / 2 - 0.7) continue;
        house.Add(Box("Window " + std::to_string(w), {face, -height / 2 + 1.6, wz}, {0.06, 0.9, 0.9}, kWindow, false));
        house.Add(Box("Sill " + std::to_string(w), {face - side * 0.05, -height / 2 + 1.1, wz}, {0.14, 0.08, 1.05},
                      Shade(wall, 0.8), false));
    }
    if (height > 5.0) {
        for (int w = 0; w < 2; ++w) {
            const double wz = (w == 0 ? -1.0 : 1.0) * width / 4;
            house.Add(Box("Upper Window " + std::to_string(w), {face, -height / 2 + 4.2, wz}, {0.06, 0.8, 0.8}, kWindow, false));
        }
    }
    // Some fronts carry a tin awning on two poles over the door.
    if (rng.Next() < 0.45) {
        const double out = 1.4;
        house.Add(Shape("Awning", "Box", {face - side * out / 2, -height / 2 + 2.45, doorZ}, {out, 0.06, 2.2}, kTin, false,
                        {0, 0, -side * 10.0}, true));
        for (int p = -1; p <= 1; p += 2)
            house.Add(Cylinder("Awning Pole", {face - side * (out - 0.1), -height / 2, doorZ + p * 1.0}, 0.08, 2.3, kDarkWood,
                               false));
    }
    // A water tank on some roofs, a satellite of the skyline.
    if (rng.Next() < 0.35)
        house.Add(Cylinder("Water Tank", {side * depth / 5, height / 2 + 0.15, rng.Range(-width / 4, width / 4)}, 1.2, 1.3,
                           rng.Next() < 0.5 ? kWindow : Shade(kTeal, 0.7), false));
    row.Add(std::move(house));
}

void AddHouseRow(Obj& street, Rng& rng, double side, int& index) {
    Obj row = Empty(side < 0 ? "Houses Left" : "Houses Right", {});
    double z = kStreetStart;
    while (z < kStreetEnd) {
        const double width = rng.Range(5.5, 9.5);
        AddHouse(row, rng, index++, side, z, std::min(width, kStreetEnd - z));
        z += width;
        // An alley now and then, closed by a tin fence so the street stays the only way on.
        if (rng.Next() < 0.3 && z < kStreetEnd - 6) {
            const double gap = rng.Range(1.6, 2.6);
            row.Add(Box("Alley Fence " + std::to_string(index), {side * (kStreetHalf + 3.0), 1.0, z + gap / 2},
                        {0.08, 2.0, gap}, rng.Next() < 0.5 ? kRust : kTin, true));
            z += gap;
        }
    }
    street.Add(std::move(row));
}

// The skyline behind the rows: taller blocks, drawn only.
void AddBackdrop(Obj& street, Rng& rng) {
    Obj back = Empty("Backdrop", {});
    int i = 0;
    for (double side : {-1.0, 1.0}) {
        for (double z = kStreetStart - 10; z < kStreetEnd + 10; z += rng.Range(7, 12)) {
            const double h = rng.Range(6, 13);
            const Col walls[] = {kOchre, kTerracotta, kPlaster};
            back.Add(Box("Block " + std::to_string(i++), {side * rng.Range(20, 27), h / 2, z}, {rng.Range(7, 10), h, rng.Range(6, 10)},
                         Shade(walls[rng.Pick(3)], 0.9), false));
        }
    }
    // The far end and the start of the street are closed by tall walls of houses.
    back.Add(Box("End Block", {0, 5, kStreetEnd + 4}, {26, 10, 8}, Shade(kTerracotta, 0.95), true));
    back.Add(Box("Start Block", {0, 2.5, kStreetStart - 4}, {26, 5, 8}, Shade(kOchre, 0.9), true));
    street.Add(std::move(back));
}

void AddProps(Obj& street, Rng& rng) {
    Obj props = Empty("Props", {});
    // Power poles every 16 m, alternating sides, with a cross arm.
    int i = 0;
    for (double z = -6; z < kStreetEnd - 4; z += 16, ++i) {
        const double x = (i % 2 ? 1 : -1) * (kStreetHalf - 0.6);
        Obj pole = Cylinder("Power Pole " + std::to_string(i), {x, 0, z}, 0.22, 7.5, kDarkWood, true);
        props.Add(std::move(pole));
        props.Add(Box("Cross Arm " + std::to_string(i), {x, 7.0, z}, {1.6, 0.12, 0.12}, kDarkWood, false));
    }
    // Sagging wires from pole to pole, two per span.
    for (int k = 0; k + 1 < i; ++k) {
        const double z0 = -6 + k * 16.0, x0 = (k % 2 ? 1 : -1) * (kStreetHalf - 0.6), x1 = -x0;
        const double dx = x1 - x0, dz = 16.0, len = std::sqrt(dx * dx + dz * dz);
        const double yaw = std::atan2(dx, dz) * 180.0 / 3.14159265358979;
        for (int w = 0; w < 2; ++w)
            props.Add(Shape("Wire " + std::to_string(k) + " " + std::to_string(w), "Box",
                            {(x0 + x1) / 2 + (w ? 0.5 : -0.5), 6.55 - w * 0.25, z0 + dz / 2}, {0.03, 0.03, len}, kWindow, false,
                            {0, yaw, 0}, true));
    }
    // Worn patches on the road: darker ruts and lighter drifts of sand.
    for (int k = 0; k < 34; ++k) {
        const double z = rng.Range(kStreetStart + 2, kStreetEnd - 2);
        const double x = rng.Range(-kStreetHalf + 1.5, kStreetHalf - 1.5);
        const bool rut = rng.Next() < 0.5;
        props.Add(Shape("Patch " + std::to_string(k), "Box", {x, 0.012 + k * 0.0002, z}, {rng.Range(1.2, 3.0), 0.004, rng.Range(2.0, 6.0)},
                        rut ? Shade(kEarth, 0.9) : Shade(kSand, 0.95), false, {0, rng.Range(-25, 25), 0}, true));
    }
    // Barrels and crates along the house fronts (out of the running line in the middle).
    for (int k = 0; k < 26; ++k) {
        const double side = k % 2 ? 1.0 : -1.0;
        const double z = rng.Range(kStreetStart + 4, kStreetEnd - 6);
        const double x = side * rng.Range(kStreetHalf - 1.4, kStreetHalf - 0.7);
        const bool clear = IsClear({x, 0, z}, 1.8);
        if (rng.Next() < 0.55) {
            const Col c = rng.Next() < 0.5 ? kRust : Shade(kTeal, 0.8);
            if (clear) props.Add(Cylinder("Barrel " + std::to_string(k), {x, 0, z}, 0.62, 0.9, c, true));
        } else {
            const double s = rng.Range(0.6, 0.9);
            const double yaw = rng.Range(-20, 20), shade = rng.Range(0.9, 1.1);
            if (clear) props.Add(Shape("Crate " + std::to_string(k), "Box", {x, s / 2, z}, {s, s, s}, Shade(kWood, shade), true,
                            {0, yaw, 0}, true));
        }
    }
    // Laundry lines across the street: a thin cord with a few coloured cloths.
    const Col cloths[] = {{0.85, 0.85, 0.80}, {0.75, 0.25, 0.20}, {0.25, 0.40, 0.65}, {0.90, 0.70, 0.20}};
    for (double z : {12.0, 47.0, 83.0, 111.0}) {
        props.Add(Box("Line " + Num(z), {0, 4.2, z}, {kStreetHalf * 2, 0.025, 0.025}, kWindow, false));
        for (int c = 0; c < 5; ++c)
            props.Add(Box("Cloth " + Num(z) + " " + std::to_string(c), {-4.5 + c * 2.1 + rng.Range(-0.3, 0.3), 3.8, z},
                          {0.6, 0.7, 0.02}, cloths[rng.Pick(4)], false));
    }
    street.Add(std::move(props));
}

// ---- covers and layouts ----

// A cover the player fights from: the intact model carries the "Cover" collider, the
// shattered one replaces it at zero health, and the floating read-out shows its health.
enum class CoverKind { Sandbags, Crates, Car, Wall };

Obj MakeCover(const std::string& name, V3 at, CoverKind kind) {
    Obj cover = Empty(name, at);
    cover.Comp("CoverScript",
               "\"f_CoverMaxHealth\": 100, \"obj_CoverNormal\": \"./Cover Normal\", \"obj_CoverHit\": \"./Cover Hit\", "
               "\"obj_Canvas\": \"./Cover Canvas\", \"UI_CoverText\": \"./Cover Canvas\", \"UI_CoverBar\": \"./Cover Canvas\"");
    Obj normal = Empty("Cover Normal", {});
    normal.tag = "Cover";
    Obj hit = Empty("Cover Hit", {});
    hit.tag = "Cover";
    double height = 1.1;
    switch (kind) {
        case CoverKind::Sandbags: {
            normal.Comp("BoxCollider", "\"center\": [0, 0.55, 0], \"size\": [2.6, 1.1, 0.7]");
            for (int row = 0; row < 3; ++row)
                for (int b = 0; b < 4 - (row == 2); ++b)
                    normal.Add(Shape("Bag", "Capsule", {-0.98 + b * 0.65 + row * 0.16, 0.2 + row * 0.36, 0}, {0.34, 0.32, 0.55},
                                     Shade(kSandbag, 0.92 + 0.04 * ((b + row) % 3)), false, {0, 0, 90}, true));
            hit.Comp("BoxCollider", "\"center\": [0, 0.25, 0], \"size\": [2.6, 0.5, 0.8]");
            for (int b = 0; b < 5; ++b)
                hit.Add(Shape("Torn Bag", "Capsule", {-1.0 + b * 0.5, 0.16, (b % 2) * 0.2 - 0.1}, {0.32, 0.28, 0.5},
                              Shade(kSandbag, 0.8), false, {0, b * 23.0, 90}, true));
            break;
        }
        case CoverKind::Crates:
            normal.Comp("BoxCollider", "\"center\": [0, 0.6, 0], \"size\": [2.4, 1.2, 1.0]");
            normal.Add(Box("Crate A", {-0.6, 0.6, 0}, {1.1, 1.2, 1.0}, kWood, false));
            normal.Add(Box("Crate B", {0.6, 0.45, 0.05}, {1.0, 0.9, 0.9}, Shade(kWood, 0.88), false));
            normal.Add(Box("Slat A", {-0.6, 0.6, -0.51}, {1.12, 0.1, 0.02}, kDarkWood, false));
            normal.Add(Box("Slat B", {0.6, 0.45, -0.41}, {1.02, 0.1, 0.02}, kDarkWood, false));
            hit.Comp("BoxCollider", "\"center\": [0, 0.25, 0], \"size\": [2.4, 0.5, 1.0]");
            for (int b = 0; b < 6; ++b)
                hit.Add(Shape("Plank", "Box", {-1.0 + b * 0.4, 0.1 + (b % 3) * 0.08, (b % 2) * 0.3 - 0.15}, {1.0, 0.06, 0.18},
                              Shade(kWood, 0.8), false, {0, b * 31.0, (b % 2) * 12.0}, true));
            break;
        case CoverKind::Car:
            // Below the rifle's muzzle (1.34 m): a taller cover stops every round at its face.
            height = 1.15;
            normal.Comp("BoxCollider", "\"center\": [0, 0.575, 0], \"size\": [4.0, 1.15, 1.8]");
            normal.Add(Box("Body", {0, 0.5, 0}, {4.0, 0.7, 1.8}, kCharred, false));
            normal.Add(Box("Cabin", {-0.3, 1.0, 0}, {2.0, 0.3, 1.6}, Shade(kRust, 0.6), false));
            for (int w = 0; w < 4; ++w)
                normal.Add(Shape("Wheel", "Cylinder", {w < 2 ? -1.3 : 1.3, 0.3, w % 2 ? 0.85 : -0.85}, {0.6, 0.1, 0.6},
                                 kWindow, false, {90, 0, 0}, true));
            hit.Comp("BoxCollider", "\"center\": [0, 0.4, 0], \"size\": [4.0, 0.8, 1.8]");
            hit.Add(Shape("Wreck", "Box", {0, 0.35, 0}, {4.0, 0.6, 1.8}, kCharred, false, {0, 0, 4}, true));
            hit.Add(Shape("Roof Panel", "Box", {1.2, 0.75, 0.3}, {1.6, 0.08, 1.2}, Shade(kRust, 0.5), false, {12, 20, 8}, true));
            break;
        case CoverKind::Wall:
            normal.Comp("BoxCollider", "\"center\": [0, 0.6, 0], \"size\": [3.0, 1.2, 0.5]");
            normal.Add(Box("Blocks", {0, 0.6, 0}, {3.0, 1.2, 0.5}, kConcrete, false));
            normal.Add(Box("Cap", {0, 1.23, 0}, {3.1, 0.08, 0.58}, Shade(kConcrete, 0.85), false));
            hit.Comp("BoxCollider", "\"center\": [0, 0.3, 0], \"size\": [3.0, 0.6, 0.5]");
            hit.Add(Shape("Stump", "Box", {-0.7, 0.3, 0}, {1.5, 0.6, 0.5}, kConcrete, false, {0, 0, 3}, true));
            hit.Add(Shape("Rubble", "Box", {0.8, 0.15, 0.25}, {1.0, 0.3, 0.6}, Shade(kConcrete, 0.8), false, {8, 25, 0}, true));
            break;
    }
    cover.Add(std::move(normal));
    cover.Add(std::move(hit));
    Obj canvas = Empty("Cover Canvas", {0, height + 0.55, 0});
    canvas.Comp("WorldLabel", "\"text\": \"100 %\", \"height\": 0.26, \"offset\": [0, 0.16, 0]");
    canvas.Comp("WorldBar",
                "\"fillAmount\": 1, \"size\": [1.1, 0.1], \"fillColor\": [0.38, 0.8, 0.3, 1], "
                "\"backgroundColor\": [0.1, 0.13, 0.16, 0.85]");
    cover.Add(std::move(canvas));
    return cover;
}

struct Spawn {
    int type;   // e_AI_TYPE
    int order;  // wave
    int cover;  // AICoverState
    V3 from, to;
    double delay = 1.0;
    int posture = 1;  // PosState of the volume at `to`
};
struct PointDef {
    V3 create;  // only used for the first point
    V3 shoot;
    double yaw = 0;
    bool mirror = false;
    int waves = 1;
    std::vector<Spawn> spawns;
    int xMax = 25, xMin = -20, yMax = 55, yMin = -55;
};
struct LayoutDef {
    int mission;
    int kind;  // eLEVEL_GUN_STATE
    int time;
    std::vector<PointDef> points;
    bool protect = false;
};

// Writes a layout: its points as children, with the spawn points of each wave beside them.
Obj MakeLayout(const LayoutDef& def, int index) {
    const std::string lname = "Level " + std::to_string(def.mission);
    Obj layout = Empty(lname, {});
    layout.active = false;  // the level manager enables the selected one
    std::string points;
    for (size_t p = 0; p < def.points.size(); ++p) {
        const PointDef& pt = def.points[p];
        const std::string pname = "Point " + std::to_string(p + 1);
        Obj point = Empty(pname, {});
        Obj create = Empty("Create", pt.create);
        create.Rot({0, pt.yaw, 0});
        point.Add(std::move(create));
        Obj shoot = Empty("Shoot", pt.shoot);
        shoot.Rot({0, pt.yaw, 0});
        shoot.Comp("TargetPositionDirectionFacing", std::string("\"_isMirrorAnimation\": ") + (pt.mirror ? "true" : "false"));
        point.Add(std::move(shoot));
        std::string entries;
        for (size_t s = 0; s < pt.spawns.size(); ++s) {
            const Spawn& sp = pt.spawns[s];
            const std::string an = "AI " + std::to_string(s + 1);
            Obj from = Empty(an + " Create", sp.from);
            from.Rot({0, 180, 0});
            point.Add(std::move(from));
            Obj to = Empty(an + " Cover", sp.to);
            to.Rot({0, 180, 0});
            if (sp.type == 1) {
                to.Comp("BoxCollider", "\"size\": [1.6, 2, 1.6], \"isTrigger\": true");
                to.Comp("AI_PositionDetails", "\"ePosState\": " + std::to_string(sp.posture) + ", \"eAiLevelState\": 1");
            }
            point.Add(std::move(to));
            const std::string base = "/Levels/" + lname + "/" + pname + "/" + an;
            entries += std::string(s ? ", " : "") + "{\"name\": " + Str(an) + ", \"i_AILevel\": 1, \"i_CreateOrder\": " +
                       std::to_string(sp.order) + ", \"m_AI_Type\": " + std::to_string(sp.type) + ", \"eCoverState\": " +
                       std::to_string(sp.cover) + ", \"obj_AiCreatePoint\": " + Str(base + " Create") +
                       ", \"obj_AiMoveToPoint\": " + Str(base + " Cover") + ", \"f_DelayTime\": " + Num(sp.delay) + "}";
        }
        const std::string pbase = "/Levels/" + lname + "/" + pname;
        std::string cover = "null";
        if (def.kind == 1) cover = Str("/Covers/Mission " + std::to_string(def.mission) + " Cover " + std::to_string(p + 1));
        points += std::string(p ? ",\n    " : "") + "{\"name\": " + Str("Character Point " + std::to_string(p + 1)) +
                  ", \"obj_CharacterCreatePoint\": " + Str(pbase + "/Create") + ", \"obj_CharacterShootPoint\": " +
                  Str(pbase + "/Shoot") + ", \"scr_Cover\": " + cover + ", \"xRotationMaximum\": " + std::to_string(pt.xMax) +
                  ", \"xRotationMinimum\": " + std::to_string(pt.xMin) + ", \"yRotationMaximum\": " + std::to_string(pt.yMax) +
                  ", \"yRotationMinimum\": " + std::to_string(pt.yMin) + ", \"mi_TotalDifferentAIInterval\": " +
                  std::to_string(pt.waves) + ", \"obj_enemyPoints\": [" + entries + "]}";
        layout.Add(std::move(point));
    }
    layout.Comp("LevelData", "\"mi_TimeForLevel\": " + std::to_string(def.time) + ", \"mLevelPlayer\": " +
                                 std::to_string(def.kind) + ", \"mb_IsTargetOnlyProtectPlayer\": " +
                                 (def.protect ? "true" : "false") + ",\n    \"levelPtData\": [" + points + "]");
    (void)index;
    return layout;
}

// Mission 1, "Assault Journey": four covers up the street, soldiers coming out of the far
// side streets to covers of their own 12-18 m ahead of the player.
LayoutDef Mission1() {
    LayoutDef d{1, 1, 240, {}};
    auto soldier = [](int order, V3 from, V3 to, int cover, int posture, double delay) {
        return Spawn{1, order, cover, from, to, delay, posture};
    };
    PointDef p1;
    p1.create = {0, 0, -9};
    p1.shoot = {-2.4, 0, 2.9};
    p1.waves = 2;
    p1.spawns = {soldier(1, {-3.5, 0, 30}, {-2.5, 0, 17.2}, 1, 1, 1.0), soldier(1, {3.5, 0, 31}, {3.2, 0, 19.2}, 2, 2, 1.5),
                 soldier(2, {0, 0, 34}, {0.6, 0, 21.2}, 3, 3, 1.0), soldier(2, {4.2, 0, 33}, {4.3, 0, 14.6}, 4, 4, 2.0)};
    PointDef p2;
    p2.shoot = {2.6, 0, 20.9};
    p2.mirror = true;
    p2.waves = 2;
    p2.spawns = {soldier(1, {-3.8, 0, 50}, {-2.2, 0, 36.2}, 1, 1, 1.0), soldier(1, {3.8, 0, 52}, {3.4, 0, 38.8}, 2, 2, 1.2),
                 soldier(1, {0, 0, 54}, {1.4, 0, 43.4}, 3, 3, 1.8), soldier(2, {-4, 0, 52}, {-4.3, 0, 33.6}, 4, 4, 1.0)};
    PointDef p3;
    p3.shoot = {-2.0, 0, 38.5};
    p3.waves = 2;
    p3.spawns = {soldier(1, {-3.5, 0, 68}, {-2.8, 0, 55.2}, 1, 1, 1.0), soldier(1, {3.5, 0, 70}, {4.6, 0, 61.4}, 2, 2, 1.4),
                 soldier(2, {0, 0, 72}, {-0.6, 0, 61.2}, 3, 3, 1.0), soldier(2, {-4, 0, 70}, {-4.4, 0, 52.4}, 4, 4, 1.3)};
    PointDef p4;
    p4.shoot = {2.4, 0, 56.9};
    p4.mirror = true;
    p4.waves = 1;
    p4.spawns = {soldier(1, {-3.5, 0, 86}, {-2.4, 0, 72.2}, 1, 1, 1.0), soldier(1, {3.5, 0, 88}, {3.2, 0, 74.8}, 2, 2, 1.3),
                 soldier(1, {0, 0, 90}, {0.2, 0, 76.2}, 3, 3, 1.6), soldier(1, {-4, 0, 88}, {-4.3, 0, 70.6}, 4, 4, 2.0)};
    d.points = {p1, p2, p3, p4};
    return d;
}

// The other missions of this scene keep their kinds and spots; their waves come later.
LayoutDef Placeholder(int mission, int kind, V3 create, V3 shoot, int waves, std::vector<Spawn> spawns, int time) {
    PointDef p;
    p.create = create;
    p.shoot = shoot;
    p.waves = waves;
    p.spawns = std::move(spawns);
    return LayoutDef{mission, kind, time, {p}};
}

bool HasTemplate(const std::filesystem::path& content, const std::string& name) {
    std::error_code ec;
    return std::filesystem::exists(content / "templates" / (name + ".json"), ec);
}

std::string TemplateRef(const std::filesystem::path& content, const std::string& name) {
    return HasTemplate(content, name) ? Str("@" + name) : "null";
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path content = "content";
    std::string rigName = "AssaultPlayer", soldierName = "CoverSoldier", guardName = "PatrolGuard";
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--rig" && i + 1 < argc) rigName = argv[++i];
        else if (a == "--soldier" && i + 1 < argc) soldierName = argv[++i];
        else if (a == "--guard" && i + 1 < argc) guardName = argv[++i];
        else if (!a.empty() && a[0] != '-') content = a;
        else {
            std::fprintf(stderr, "usage: slum_city [CONTENT_DIR] [--rig NAME] [--soldier NAME] [--guard NAME]\n");
            return 2;
        }
    }
    Rng rng{0x5107C17Du};

    std::vector<Obj> objects;

    Obj camera = Empty("Main Camera", {0, 2.2, -13});
    camera.tag = "MainCamera";
    camera.Rot({8, 0, 0});
    camera.Comp("Camera", "\"fieldOfView\": 55, \"farClipPlane\": 260");
    objects.push_back(camera);

    Obj sun = Empty("Sun", {0, 30, 0});
    sun.Rot({52, -38, 0});
    sun.Comp("Light", "\"type\": \"Directional\", \"color\": [1, 0.92, 0.78, 1], \"intensity\": 1.05, \"shadows\": true, "
                      "\"shadowDistance\": 70");
    objects.push_back(sun);

    Obj env = Empty("Environment", {});
    env.Comp("SceneEnvironment",
             "\"ambientColor\": [0.44, 0.43, 0.5, 1], \"fog\": true, \"fogColor\": [0.92, 0.84, 0.7, 1], "
             "\"fogStartDistance\": 35, \"fogEndDistance\": 190, \"sky\": true, \"skyTopColor\": [0.36, 0.56, 0.8, 1], "
             "\"skyHorizonColor\": [0.92, 0.84, 0.7, 1]");
    objects.push_back(env);

    // The seven missions of this scene in catalogue order: 1, 2, 3, 6, 7, 9, 10.
    const LayoutDef m1def = Mission1();
    std::vector<LayoutDef> layouts;
    layouts.push_back(m1def);
    const auto ahead = [](double z) { return Spawn{1, 1, 4, {0, 0, z + 12}, {1.5, 0, z}, 1.0, 4}; };
    layouts.push_back(Placeholder(2, 2, {0, 4.2, 62}, {0, 4.2, 62}, 1, {ahead(95)}, 180));
    layouts.push_back(Placeholder(3, 1, {0, 0, 70}, {2.4, 0, 80}, 1, {ahead(98)}, 240));
    layouts.push_back(Placeholder(6, 2, {0, 4.2, 20}, {0, 4.2, 20}, 1, {ahead(60)}, 180));
    layouts.push_back(Placeholder(7, 3, {0, 0, 10}, {0, 0, 10}, 1, {ahead(50)}, 180));
    layouts.push_back(Placeholder(9, 1, {0, 0, 90}, {-2.2, 0, 100}, 1, {ahead(118)}, 240));
    layouts.push_back(Placeholder(10, 0, {0, 0, -8}, {-4.5, 0, 10}, 1,
                                  {Spawn{2, 1, 0, {3, 0, 30}, {3, 0, 50}, 1.0, 0}}, 300));

    for (const LayoutDef& l : layouts)
        for (const PointDef& p : l.points) {
            gKeepClear.push_back(p.create);
            gKeepClear.push_back(p.shoot);
            for (const Spawn& sp : p.spawns) {
                gKeepClear.push_back(sp.from);
                gKeepClear.push_back(sp.to);
            }
        }

    // The street: ground, houses, props. The surface takes every static collider of the scene.
    Obj street = Empty("Slum Street", {});
    street.Comp("NavMeshSurface", "\"agentRadius\": 0.45, \"agentHeight\": 1.9, \"agentMaxClimb\": 0.35");
    Obj ground = Empty("Ground", {0, -0.25, 59});
    ground.Comp("BoxCollider", "\"size\": [70, 0.5, 180]");
    ground.Add(Box("Sand", {0, 0, 0}, {70, 0.5, 180}, kSand, false));
    street.Add(std::move(ground));
    street.Add(Box("Road", {0, 0.005, 59}, {kStreetHalf * 2 - 0.6, 0.01, kStreetEnd - kStreetStart}, kEarth, false));
    for (double side : {-1.0, 1.0})
        street.Add(Box(side < 0 ? "Gutter Left" : "Gutter Right", {side * (kStreetHalf - 0.25), 0.01, 59},
                       {0.5, 0.02, kStreetEnd - kStreetStart}, Shade(kEarth, 0.85), false));
    int houseIndex = 1;
    AddHouseRow(street, rng, -1.0, houseIndex);
    AddHouseRow(street, rng, 1.0, houseIndex);
    AddProps(street, rng);
    AddBackdrop(street, rng);
    objects.push_back(std::move(street));

    // Every point of an assault layout has a cover just in front of its spot (towards +Z,
    // where the soldiers come from), deep enough covers a little further out.
    Obj covers = Empty("Covers", {});
    const CoverKind kinds[] = {CoverKind::Sandbags, CoverKind::Crates, CoverKind::Car, CoverKind::Wall};
    for (const LayoutDef& l : layouts) {
        if (l.kind != 1) continue;
        for (size_t i = 0; i < l.points.size(); ++i) {
            const CoverKind kind = kinds[(i + static_cast<size_t>(l.mission) - 1) % 4];
            const double out = kind == CoverKind::Car ? 1.7 : 1.3;
            const V3 spot = l.points[i].shoot;
            covers.Add(MakeCover("Mission " + std::to_string(l.mission) + " Cover " + std::to_string(i + 1),
                                 {spot.x, 0, spot.z + out}, kind));
        }
    }
    objects.push_back(std::move(covers));

    Obj enemyCover = Empty("Enemy Cover", {});
    int ec = 0;
    for (const PointDef& p : m1def.points)
        for (const Spawn& s : p.spawns) {
            // Something to crouch behind, a step in front of each soldier's spot (towards the player).
            const V3 at{s.to.x, 0, s.to.z - 0.95};
            bool nearPlayer = false;
            for (const LayoutDef& l : layouts)
                for (const PointDef& q : l.points)
                    if (l.kind == 1 && std::hypot(q.shoot.x - at.x, q.shoot.z + 1.3 - at.z) < 3.2) nearPlayer = true;
            if (nearPlayer) {
                ++ec;
                continue;  // the player's own cover stands there
            }
            if (ec % 3 == 2)
                enemyCover.Add(Cylinder("Barrels " + std::to_string(ec), at, 0.7, 1.0, kRust, true));
            else
                enemyCover.Add(Box("Crates " + std::to_string(ec), {at.x, 0.5, at.z}, {1.3, 1.0, 0.8}, Shade(kWood, 0.9 + 0.05 * (ec % 3)),
                                   true));
            ++ec;
        }
    objects.push_back(std::move(enemyCover));

    Obj levels = Empty("Levels", {});
    std::string levelRefs;
    for (size_t i = 0; i < layouts.size(); ++i) {
        levels.Add(MakeLayout(layouts[i], static_cast<int>(i)));
        levelRefs += std::string(i ? ", " : "") + Str("/Levels/Level " + std::to_string(layouts[i].mission));
    }
    objects.push_back(std::move(levels));

    // Managers. Templates are named only when their files exist.
    // Mission 1 needs both the rig and the soldier; until both exist the manager stays off.
    const bool rigReady = HasTemplate(content, rigName) && HasTemplate(content, soldierName);
    Obj managers = Empty("Managers", {});
    Obj level = Empty("LevelManager", {});
    level.Comp("LevelManager",
               "\"obj_Levels\": [" + levelRefs + "],\n    \"obj_PlayerTemplates\": [" + TemplateRef(content, rigName) +
                   ", " + TemplateRef(content, "StealthPlayer") + ", " + TemplateRef(content, "RPGPlayer") + ", " +
                   TemplateRef(content, "SniperPlayer") + "], \"obj_AINormal\": " + TemplateRef(content, soldierName) +
                   ", \"obj_AIPatrolling\": " + TemplateRef(content, guardName),
               rigReady);
    managers.Add(std::move(level));
    Obj factory = Empty("AI Manager", {});
    factory.Comp("AI_managerScripts");
    managers.Add(std::move(factory));
    Obj outcome = Empty("GamePlayManager", {});
    outcome.Comp("GamePlayManager");
    managers.Add(std::move(outcome));
    // The sound handler, the HUD, pop-ups and result pages, and the pools the player's hits
    // draw from. The sound handler comes first: the HUD picks the mission's music as it wakes.
    for (const char* name : {"SoundsHandler", "MissionScreens", "HitEffectPool", "BloodEffectPool"}) {
        if (!HasTemplate(content, name)) continue;
        Obj placed;
        placed.templ = name;
        placed.name = name;
        managers.Add(std::move(placed));
    }
    objects.push_back(std::move(managers));

    std::string out = "{\n\"format\": 1,\n\"comment\": \"Generated by tools/levels/slum_city.cpp; edit the generator, not this file.\",\n"
                      "\"objects\": [\n";
    for (size_t i = 0; i < objects.size(); ++i) {
        objects[i].Write(out, 1);
        out += i + 1 < objects.size() ? ",\n" : "\n";
    }
    out += "]\n}\n";
    std::fputs(out.c_str(), stdout);
    return 0;
}
