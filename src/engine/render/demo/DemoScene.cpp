// The demo street. Everything here follows the art direction in README.md:
// warm dusty slum colours, hard sun with cool shadows, soldiers that read by
// silhouette and colour, and a slate-and-amber HUD.
#include "engine/render/demo/DemoScene.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/HumanoidPose.h"

namespace engine::render {
namespace {

// Fills a RenderFrame with a small animated street scene, or with a line-up of figure poses. The
// constructor paints a handful of pictures and two meshes in code and hands them to the renderer;
// the destructor gives the handles back. Build clears the frame, sets camera and light, then lets
// the street, cast, effects and HUD steps append their draws, while BuildGallery fills a frame on
// its own. No animation state is kept between frames: movement is worked out from the time passed
// in, and scatter comes from generators reseeded on each call, so equal time, options and viewport
// give an equal frame.
constexpr float kPi = std::numbers::pi_v<float>;

// Fixed-seed generator: the demo is the same picture every run.
struct Rng {
    // Must be seeded with a non-zero value: shifts and xors of zero give zero, so a zero state
    // would never leave it.
    std::uint32_t s;
    // One xorshift step; the new state is also the result. Every draw moves the sequence on, so
    // adding, removing or reordering a draw changes whatever is taken from the same generator
    // afterwards.
    std::uint32_t Next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return s;
    }
    // Keeps the low 24 bits, which a float holds exactly, and divides by the largest such value,
    // 2^24 - 1. Both 0 and 1 can therefore come out.
    float Unit() { return static_cast<float>(Next() & 0xFFFFFFu) / 16777215.0f; }
    float Range(float a, float b) { return a + (b - a) * Unit(); }
};

Color C(float r, float g, float b, float a = 1.0f) {
    return {r, g, b, a};
}

const Color kSand = C(0.80f, 0.69f, 0.52f);
const Color kOchre = C(0.80f, 0.60f, 0.40f);
const Color kTerracotta = C(0.68f, 0.38f, 0.26f);
const Color kPlasterLight = C(0.88f, 0.80f, 0.66f);
const Color kTeal = C(0.27f, 0.50f, 0.50f);
const Color kRust = C(0.55f, 0.30f, 0.18f);
const Color kTin = C(0.56f, 0.55f, 0.50f);
const Color kSandbag = C(0.70f, 0.62f, 0.44f);
const Color kWood = C(0.58f, 0.42f, 0.25f);

const Color kSlate = C(0.10f, 0.13f, 0.16f, 0.88f);
const Color kSlateLight = C(0.18f, 0.22f, 0.26f, 0.92f);
const Color kAmber = C(1.00f, 0.66f, 0.12f);
const Color kWhite = C(1.0f, 1.0f, 1.0f);

// Builds translate * yaw * pitch * roll * scale, so a point is scaled along the mesh's own axes
// first, then rolled, pitched, turned about the vertical and finally moved. `size` is therefore
// measured before the rotations: a capsule rolled by 90 degrees has its y size lying sideways.
glm::mat4 Place(glm::vec3 pos, glm::vec3 size, float yawDeg = 0.0f, float pitchDeg = 0.0f,
                float rollDeg = 0.0f) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), pos);
    m = glm::rotate(m, glm::radians(yawDeg), glm::vec3(0, 1, 0));
    if (pitchDeg != 0.0f) m = glm::rotate(m, glm::radians(pitchDeg), glm::vec3(1, 0, 0));
    if (rollDeg != 0.0f) m = glm::rotate(m, glm::radians(rollDeg), glm::vec3(0, 0, 1));
    return glm::scale(m, size);
}

// Shortcut for a draw that needs no more than a colour and a texture. Since it returns nothing,
// draws that are unlit, transparent, double-sided or without shadow fill in their own MeshDraw.
void Add(RenderFrame& f, Primitive p, const glm::mat4& world, Color color, TextureHandle tex = {}) {
    MeshDraw d;
    d.mesh = PrimitiveMesh(p);
    d.world = world;
    d.material.color = color;
    d.material.texture = tex;
    f.meshes.push_back(d);
}

Image MakeCrateImage() {
    Image img(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // A border six pixels wide plus one diagonal brace along x = y, seven pixels across
            // (differences -3 to 3).
            const bool frame = x < 6 || x > 57 || y < 6 || y > 57 || std::abs(x - y) < 4;
            const bool seam = (y % 16) == 0;
            float v = frame ? 0.78f : 1.0f;
            // Plank seams fall on every sixteenth row but stop at the frame, so the frame reads as
            // lying on top of the planks.
            if (seam && !frame) v = 0.7f;
            // The grain factor runs from 0.84 to 1.0, so v never exceeds 1 and the casts to eight
            // bits below can't overflow. A frame pixel at its darkest has v = 0.78 * 0.84, about
            // 0.655, giving a red of 167.
            v *= 0.92f +
                 0.08f * std::sin(static_cast<float>(x) * 0.9f + static_cast<float>(y) * 0.13f);
            img.SetPixel(x, y,
                         {static_cast<std::uint8_t>(255 * v), static_cast<std::uint8_t>(235 * v),
                          static_cast<std::uint8_t>(205 * v), 255});
        }
    return img;
}

Image MakeBannerImage() {
    Image img(64, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 64; ++x) {
            // Diagonal bands eight pixels wide, repeating every 16 pixels. Both sides of the
            // picture, 64 and 16, are multiples of 16, so it tiles without a visible joint; keep
            // that when changing the size, as the banner in BuildStreet repeats and scrolls it.
            const bool stripe = ((x + y) / 8) % 2 == 0;
            img.SetPixel(x, y,
                         stripe ? glm::u8vec4{235, 190, 60, 255} : glm::u8vec4{40, 40, 44, 255});
        }
    return img;
}

// Grey only, from 0.9 to full brightness, so the hue of a wall is left to the colour that
// BuildStreet sets beside this texture.
Image MakePlasterImage() {
    Image img(64, 64);
    Rng rng{1234u};
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            float v = 0.9f + 0.1f * rng.Unit();
            if (y > 52) v *= 0.85f;  // dirt line along the foot of the wall
            const auto c = static_cast<std::uint8_t>(255.0f * v);
            img.SetPixel(x, y, {c, c, c, 255});
        }
    return img;
}

// A soldier's portrait for the HUD: helmet, face, shoulders on slate.
Image MakePortraitImage() {
    Image img(64, 64, {38, 46, 54, 255});
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const float fx = static_cast<float>(x) - 32.0f, fy = static_cast<float>(y);
            // The shapes are painted from back to front, and a later one overwrites an earlier
            // one. The shoulders widen downwards: half-width 20 at row 49, 25.6 at row 63.
            const bool shoulders = fy > 48 && std::abs(fx) < 26 - (64 - fy) * 0.4f;
            const bool face = (fx * fx) / 120.0f + ((fy - 30) * (fy - 30)) / 200.0f < 1.0f;
            // A wider ellipse than the face, centred eight rows higher and cut off after row 24,
            // which leaves a straight brim across the forehead.
            const bool helmet =
                (fx * fx) / 170.0f + ((fy - 22) * (fy - 22)) / 120.0f < 1.0f && fy < 25;
            if (shoulders) img.SetPixel(x, y, {60, 78, 88, 255});
            if (face) img.SetPixel(x, y, {196, 146, 108, 255});
            if (helmet) img.SetPixel(x, y, {70, 78, 52, 255});
            // Two eyes of three by three pixels: rows 28 to 30, at 4 to 6 pixels on either side of
            // the middle column.
            if (face && !helmet && std::abs(fy - 29) < 1.5f && std::abs(std::abs(fx) - 5) < 2)
                img.SetPixel(x, y, {30, 24, 20, 255});
        }
    return img;
}

// An anti-aliased ring for round gauges (reload, cooldowns).
Image MakeRingImage() {
    Image img(128, 128);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            // The half pixel moves the sample to the pixel's centre, so the ring is symmetric
            // about the middle of a picture with an even size.
            const float dx = static_cast<float>(x) + 0.5f - 64.0f,
                        dy = static_cast<float>(y) + 0.5f - 64.0f;
            const float r = std::sqrt(dx * dx + dy * dy);
            // Distance to the nearer edge of the band between radii 44 and 62, turned into a ramp
            // one pixel wide. Alpha is 0 up to r = 43.5, 0.5 at r = 44, and 1 from 44.5 to 61.5.
            // The ring ends at 62.5, inside the picture's half-size of 64, so its outer edge isn't
            // cut.
            const float a = std::clamp(std::min(r - 44.0f, 62.0f - r) + 0.5f, 0.0f, 1.0f);
            img.SetPixel(x, y, {255, 255, 255, static_cast<std::uint8_t>(a * 255.0f)});
        }
    return img;
}

// Rounded slate panel with a lighter rim: for 9-slicing with 8 px borders.
Image MakePanelImage() {
    Image img(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // Distance past the inner square that spans 6 to 25, zero within it. Along a side just
            // one of dx and dy is non-zero, and in a corner both are, which makes d a radius there
            // and rounds the corner.
            const float dx =
                std::max({0.0f, 6.0f - static_cast<float>(x), static_cast<float>(x) - 25.0f});
            const float dy =
                std::max({0.0f, 6.0f - static_cast<float>(y), static_cast<float>(y) - 25.0f});
            const float d = std::sqrt(dx * dx + dy * dy);
            // Pixels outside the rounded corner keep the value the image was created with. For
            // pixel (0, 0), dx = dy = 6 and d is about 8.5, so it is skipped; pixel (0, 10) has d
            // = 6 and is painted. The arc stays within the outer 8 pixels, which is what lets an 8
            // px slice border keep the corners unstretched.
            if (d > 6.5f) continue;
            const bool rim = d > 4.5f || x < 2 || y < 2 || x > 29 || y > 29;
            img.SetPixel(x, y,
                         rim ? glm::u8vec4{255, 255, 255, 255} : glm::u8vec4{205, 215, 225, 255});
        }
    return img;
}

// Forty by forty separate quads of 5 units, reaching from -100 to 100 on both axes at y = 0. Each
// quad has its own slightly varied colour, which breaks up the flat plane without a texture.
MeshData MakeGround() {
    MeshData m;
    Rng rng{99u};
    const int n = 40;
    const float cell = 5.0f, half = cell * static_cast<float>(n) * 0.5f;
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x) {
            const float x0 = static_cast<float>(x) * cell - half,
                        z0 = static_cast<float>(z) * cell - half;
            const float v = rng.Range(0.93f, 1.04f);
            Color c{kSand.r * v, kSand.g * v, kSand.b * v, 1.0f};
            // A packed-earth street down the middle.
            if (std::abs(x0 + cell * 0.5f) < 6.0f) c = Color{0.70f * v, 0.58f * v, 0.44f * v, 1.0f};
            // Corners run counter-clockwise seen from above; MakeRoof uses the same order.
            // Reversing it would turn the surface to face down.
            m.AddQuad({x0, 0, z0 + cell}, {x0 + cell, 0, z0 + cell}, {x0 + cell, 0, z0},
                      {x0, 0, z0}, c);
        }
    return m;
}

// A corrugated roof sheet: ridges along its length.
MeshData MakeRoof() {
    MeshData m;
    const int ridges = 10;
    for (int i = 0; i < ridges; ++i) {
        const float x0 = -0.5f + static_cast<float>(i) / ridges, x1 = x0 + 0.5f / ridges,
                    x2 = x0 + 1.0f / ridges;
        m.AddQuad({x0, 0.0f, 0.5f}, {x1, 0.03f, 0.5f}, {x1, 0.03f, -0.5f}, {x0, 0.0f, -0.5f});
        m.AddQuad({x1, 0.03f, 0.5f}, {x2, 0.0f, 0.5f}, {x2, 0.0f, -0.5f}, {x1, 0.03f, -0.5f});
    }
    return m;
}

}  // namespace

// Uploads each shared mesh and picture once, so building a frame copies handles and doesn't paint
// or upload anything.
DemoScene::DemoScene(Renderer& renderer, const DemoSceneOptions& options)
    : renderer_(renderer), options_(options) {
    ground_ = renderer_.CreateMesh(MakeGround());
    roof_ = renderer_.CreateMesh(MakeRoof());
    crate_ = renderer_.CreateTexture(MakeCrateImage());
    TextureOptions noMips;
    noMips.mipmaps = false;
    banner_ = renderer_.CreateTexture(MakeBannerImage());
    plaster_ = renderer_.CreateTexture(MakePlasterImage());
    portrait_ = renderer_.CreateTexture(MakePortraitImage(), noMips);
    // Starts as a copy of noMips, so mipmaps are off here too. Without repeat, filtering at the
    // border of the panel and ring can't pull in texels from the opposite side. The banner must
    // not use these options, since its offset runs past the end of the picture.
    TextureOptions clamp = noMips;
    clamp.repeat = false;
    panel_ = renderer_.CreateTexture(MakePanelImage(), clamp);
    ring_ = renderer_.CreateTexture(MakeRingImage(), clamp);
}

// The renderer that made the handles must still be alive here. Frames filled by this scene hold
// the same handles, so they must not be drawn after it is gone.
DemoScene::~DemoScene() {
    renderer_.DestroyMesh(ground_);
    renderer_.DestroyMesh(roof_);
    for (TextureHandle t : {crate_, banner_, plaster_, portrait_, panel_, ring_})
        renderer_.DestroyTexture(t);
}

UiRect DemoScene::LifeBarRect() {
    return UiRect{{120.0f, 38.0f}, {300.0f, 22.0f}};
}
// Given for a canvas 1280 units wide. BuildHud moves the button with the right edge, so on a wider
// or narrower canvas this is not where it is drawn.
UiRect DemoScene::PauseButtonRect() {
    return UiRect{{1150.0f, 24.0f}, {110.0f, 52.0f}};
}
UiRect DemoScene::ScoreTextRect() {
    return UiRect{{120.0f, 66.0f}, {300.0f, 34.0f}};
}
Color DemoScene::PauseButtonColor() {
    return kAmber;
}

// Clears first, because the steps below append to the frame's lists; without that, a reused frame
// would grow on each call. The scene itself isn't changed.
void DemoScene::Build(float time, RenderFrame& frame) const {
    frame.ClearDraws();
    Camera& cam = frame.camera;
    // Replaces the whole camera, so the field of view and far plane have to be set after it.
    cam = Camera::LookAt({1.05f, 2.0f, 3.3f}, {-0.3f, 1.05f, -12.0f});
    cam.fovYDegrees = 55.0f;
    cam.farPlane = 400.0f;
    frame.sun.direction = {0.5f, -0.75f, -0.3f};
    frame.sun.color = C(1.0f, 0.92f, 0.78f);
    frame.sun.intensity = 1.05f;
    frame.sun.shadows = true;
    frame.sun.shadowDistance = 50.0f;
    frame.ambient = C(0.44f, 0.43f, 0.50f);
    frame.fog = Fog{true, C(0.88f, 0.80f, 0.67f), 35.0f, 190.0f};
    frame.sky =
        Sky{true, C(0.36f, 0.56f, 0.80f), C(0.92f, 0.84f, 0.70f), C(0.70f, 0.62f, 0.50f), 0.4f};
    BuildStreet(time, frame);
    BuildCast(time, frame);
    BuildEffects(time, frame);
    if (options_.hud) BuildHud(time, frame);
}

void DemoScene::BuildStreet(float time, RenderFrame& f) const {
    MeshDraw ground;
    ground.mesh = ground_;
    f.meshes.push_back(ground);

    // Shacks on both sides of the street.
    Rng rng{7u};
    const Color walls[] = {kOchre, kTerracotta, kPlasterLight, C(0.74f, 0.66f, 0.52f)};
    for (int side = -1; side <= 1; side += 2)
        for (int i = 0; i < 7; ++i) {
            const float z = -6.0f - static_cast<float>(i) * 8.5f + rng.Range(-1.0f, 1.0f);
            const float w = rng.Range(5.0f, 7.0f), h = rng.Range(2.8f, 4.6f),
                        d = rng.Range(5.0f, 7.0f);
            // Half the depth is added so that the wall facing the street, not the shack's centre,
            // is what lines up. With d = 6 and no jitter the centre is at 10.5 and the wall at
            // 7.5; whatever the depth, that wall lies between 7.5 and 9 from the middle.
            const float x = static_cast<float>(side) * (7.5f + d * 0.5f + rng.Range(0.0f, 1.5f));
            const Color wall = walls[rng.Next() % 4];
            MeshDraw body;
            body.mesh = PrimitiveMesh(Primitive::Box);
            body.world = Place({x, h * 0.5f, z}, {d, h, w});
            body.material.color = wall;
            body.material.texture = plaster_;
            body.material.textureScale = {2.0f, 1.0f};
            f.meshes.push_back(body);
            // Door and window facing the street.
            const float face = x - static_cast<float>(side) * (d * 0.5f + 0.02f);
            Add(f, Primitive::Box, Place({face, 1.0f, z - w * 0.2f}, {0.06f, 2.0f, 1.0f}),
                rng.Unit() < 0.5f ? kTeal : kRust);
            Add(f, Primitive::Box, Place({face, h * 0.62f, z + w * 0.22f}, {0.06f, 0.8f, 1.1f}),
                C(0.16f, 0.15f, 0.15f));
            // Tin roof, slightly overhanging and tilted.
            MeshDraw roof;
            roof.mesh = roof_;
            roof.world = Place({x, h + 0.12f, z}, {d + 0.8f, 1.0f, w + 0.6f}, 90.0f, 0.0f,
                               static_cast<float>(side) * 6.0f);
            roof.material.color = rng.Unit() < 0.5f ? kRust : kTin;
            roof.material.doubleSided = true;
            f.meshes.push_back(roof);
        }

    // Sandbag cover the player crouches behind, and low cover further up the street.
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < 5; ++i) {
            // The upper row is shifted by 0.27, about half the 0.55 spacing, so its bags lie over
            // the gaps of the lower row.
            const float x = -1.2f + static_cast<float>(i) * 0.55f + (row ? 0.27f : 0.0f);
            Add(f, Primitive::Capsule,
                Place({x, 0.17f + static_cast<float>(row) * 0.3f, -0.55f}, {0.34f, 0.3f, 0.34f}, 0,
                      0, 90),
                kSandbag * (0.94f + 0.03f * static_cast<float>(i % 3)));
        }
    // Four groups, 7 units apart from z = -10 to -31, switching sides each time: even ones on the
    // left at -3.4, odd ones on the right at 3.2.
    for (int i = 0; i < 4; ++i) {
        const float z = -10.0f - static_cast<float>(i) * 7.0f;
        const float x = (i % 2 ? 3.2f : -3.4f);
        Add(f, Primitive::Box,
            Place({x, 0.5f, z}, {1.0f, 1.0f, 1.0f}, 12.0f * static_cast<float>(i)), C(1, 1, 1),
            crate_);
        Add(f, Primitive::Box, Place({x + 0.9f, 0.35f, z + 0.3f}, {0.7f, 0.7f, 0.7f}, -20.0f),
            C(0.92f, 0.9f, 0.86f), crate_);
        Add(f, Primitive::Cylinder, Place({x - 1.0f, 0.45f, z - 0.4f}, {0.6f, 0.45f, 0.6f}),
            i % 2 ? C(0.22f, 0.36f, 0.52f) : C(0.62f, 0.22f, 0.16f));
    }

    // A water tower, a dead tree and power poles: skyline shapes.
    Add(f, Primitive::Cylinder, Place({-14.0f, 7.0f, -40.0f}, {3.0f, 1.4f, 3.0f}), kTin);
    Add(f, Primitive::Cone, Place({-14.0f, 8.4f, -40.0f}, {3.3f, 1.0f, 3.3f}), kRust);
    for (int leg = 0; leg < 4; ++leg) {
        // Starts at 45 degrees and goes on in quarter turns, which puts the legs at the corners of
        // a square, about 0.78 from the tower's axis in x and z.
        const float a = static_cast<float>(leg) * kPi * 0.5f + kPi * 0.25f;
        Add(f, Primitive::Box,
            Place({-14.0f + std::cos(a) * 1.1f, 2.8f, -40.0f + std::sin(a) * 1.1f},
                  {0.15f, 5.6f, 0.15f}),
            C(0.35f, 0.27f, 0.20f));
    }
    for (int i = 0; i < 5; ++i) {
        const float z = -4.0f - static_cast<float>(i) * 14.0f;
        Add(f, Primitive::Cylinder, Place({6.2f, 3.5f, z}, {0.18f, 3.5f, 0.18f}),
            C(0.36f, 0.28f, 0.2f));
        Add(f, Primitive::Box, Place({6.2f, 6.6f, z}, {1.6f, 0.1f, 0.1f}), C(0.36f, 0.28f, 0.2f));
    }
    // An acacia: leaning trunk, flat layered crown.
    Add(f, Primitive::Cylinder, Place({4.8f, 1.5f, -22.0f}, {0.3f, 1.5f, 0.3f}, 0, 0, 6),
        C(0.42f, 0.32f, 0.22f));
    Add(f, Primitive::Sphere, Place({4.6f, 3.3f, -22.0f}, {4.2f, 0.8f, 3.6f}, 20.0f),
        C(0.40f, 0.50f, 0.26f));
    Add(f, Primitive::Sphere, Place({5.2f, 3.8f, -21.6f}, {2.8f, 0.6f, 2.4f}, 50.0f),
        C(0.44f, 0.55f, 0.28f));

    // A striped shop awning with a slowly scrolling banner.
    MeshDraw banner;
    banner.mesh = PrimitiveMesh(Primitive::Box);
    banner.world = Place({-6.9f, 3.1f, -14.0f}, {0.1f, 0.6f, 4.0f});
    banner.material.texture = banner_;
    banner.material.textureScale = {4.0f, 1.0f};
    // The offset keeps growing with time and isn't wrapped here; it works because the texture
    // repeats.
    banner.material.textureOffset = {time * 0.25f, 0.0f};
    banner.material.unlit = true;
    f.meshes.push_back(banner);

    // A guard's vision cone: transparent, tinted, lying along the ground.
    MeshDraw cone;
    cone.mesh = PrimitiveMesh(Primitive::Cone);
    // The pitch of 90 degrees lays the cone's axis flat, then the yaw swings it by -30 degrees in
    // the ground plane. The y scale of 7 thus becomes its reach, and the z scale of 1.6 its
    // height, which keeps it low and wide.
    cone.world = Place({2.3f, 1.2f, -25.0f}, {4.0f, 7.0f, 1.6f}, -30.0f, 90.0f);
    cone.material.tint = C(1.0f, 0.85f, 0.2f, 0.28f);
    cone.material.transparent = true;
    cone.material.unlit = true;
    // It marks an area and isn't a solid thing, so it must not darken the ground it lies over.
    cone.castShadows = false;
    f.meshes.push_back(cone);

    // Street lamp with a flickering light.
    Add(f, Primitive::Cylinder, Place({-6.5f, 1.6f, -8.0f}, {0.1f, 1.6f, 0.1f}),
        C(0.2f, 0.2f, 0.2f));
    MeshDraw bulb;
    bulb.mesh = PrimitiveMesh(Primitive::Sphere);
    bulb.world = Place({-6.5f, 3.25f, -8.0f}, glm::vec3(0.25f));
    bulb.material.color = C(1.0f, 0.85f, 0.55f);
    bulb.material.unlit = true;
    bulb.castShadows = false;
    f.meshes.push_back(bulb);
    // Two sines of unrelated speed multiplied together, so the flicker shows no plain rhythm. The
    // factor stays between 0.7 and 1.0, which gives a strength of 0.98 to 1.4 below.
    const float flicker = 0.85f + 0.15f * std::sin(time * 23.0f) * std::sin(time * 7.3f);
    f.pointLights.push_back({{-6.5f, 3.0f, -8.0f}, C(1.0f, 0.72f, 0.40f), 1.4f * flicker, 7.0f});
    // Glow of the fire that BuildEffects draws with smoke, embers and a scorch mark at the same x
    // and z. The position is written out in each place, so move them together.
    f.pointLights.push_back({{-1.6f, 0.6f, -14.0f}, C(1.0f, 0.55f, 0.2f), 1.2f, 5.0f});

    // Scattered props (benchmark load): crates, barrels, rubble.
    Rng props{4242u};
    for (int i = 0; i < options_.extraProps; ++i) {
        float x = props.Range(-60.0f, 60.0f), z = props.Range(-120.0f, 10.0f);
        if (options_.propsInView) {
            // z is drawn before x because x depends on it: the sideways range is 0.45 of the
            // distance, a wedge that opens away from the origin. At z = -100 a prop lands between
            // -45 and 45.
            z = props.Range(-110.0f, -6.0f);
            x = props.Range(-0.45f, 0.45f) * -z;
        } else if (std::abs(x) < 5.0f && z > -8.0f) {
            // Keeps the space around the player and the camera free. A skipped prop isn't
            // replaced, so fewer than extraProps may be added in this mode.
            continue;
        }
        const float s = props.Range(0.4f, 1.3f);
        switch (props.Next() % 3) {
            case 0:
                Add(f, Primitive::Box, Place({x, s * 0.5f, z}, glm::vec3(s), props.Range(0, 90)),
                    C(1, 1, 1), crate_);
                break;
            case 1:
                Add(f, Primitive::Cylinder,
                    Place({x, s * 0.45f, z}, {s * 0.6f, s * 0.45f, s * 0.6f}),
                    C(0.25f, 0.38f, 0.5f));
                break;
            default:
                Add(f, Primitive::Sphere, Place({x, 0.1f, z}, {s, s * 0.4f, s}),
                    C(0.62f, 0.56f, 0.48f));
                break;
        }
    }
}

void DemoScene::BuildCast(float time, RenderFrame& f) const {
    FigureStyle player;
    player.shirt = C(0.22f, 0.31f, 0.38f);
    player.trousers = C(0.19f, 0.21f, 0.24f);
    player.gear = C(0.13f, 0.14f, 0.15f);
    player.headGear = HeadGear::Cap;
    FigureStyle enemy;
    enemy.shirt = C(0.58f, 0.52f, 0.37f);
    enemy.trousers = C(0.45f, 0.40f, 0.29f);
    enemy.gear = C(0.34f, 0.37f, 0.24f);
    // Copied once the enemy's colours are set, so the officer shares shirt and trousers; later
    // changes to `enemy` would not reach him.
    FigureStyle officer = enemy;
    officer.headGear = HeadGear::Beret;
    officer.gear = C(0.62f, 0.14f, 0.12f);
    officer.vest = false;
    FigureStyle civilian;
    civilian.shirt = C(0.85f, 0.82f, 0.74f);
    civilian.trousers = C(0.30f, 0.28f, 0.34f);
    civilian.headGear = HeadGear::None;
    civilian.vest = false;
    civilian.skin = C(0.60f, 0.42f, 0.30f);

    struct Actor {
        glm::vec3 pos;
        float yaw;
        PoseParams pose;
        FigureStyle style;
        // Also stored inside `pose`, where it shapes how the arms are held; this one picks the gun
        // that is drawn. Keep the two equal for each actor.
        GunKind gun;
        // Fill of the life bar. Zero (the dead soldier) and negative values (the civilian) mean
        // that no bar is shown.
        float life;
    };
    auto pose = [](PoseKind k, float phase, GunKind g, float pitch = 0.0f) {
        PoseParams p;
        p.kind = k;
        p.phase = phase;
        p.gun = g;
        p.aimPitchDegrees = pitch;
        return p;
    };
    // Phase for running figures, faster than plain time. What a phase stands for depends on the
    // pose: the looping ones get time or this value, Reload and Hit get a fraction from 0 up to 1
    // that starts over, and Death is held at 1, its end.
    const float cycle = time * 1.4f;
    const Actor cast[] = {
        {{-0.25f, 0, 0.25f},
         0.0f,
         pose(PoseKind::Cover, time, GunKind::AssaultRifle),
         player,
         GunKind::AssaultRifle,
         1.0f},
        {{-3.0f, 0, -12.0f},
         160.0f,
         pose(PoseKind::AimFire, time, GunKind::AssaultRifle, 6.0f),
         enemy,
         GunKind::AssaultRifle,
         0.8f},
        {{3.6f, 0, -17.0f},
         195.0f,
         pose(PoseKind::Crouch, time, GunKind::AssaultRifle),
         enemy,
         GunKind::AssaultRifle,
         0.55f},
        {{-1.5f, 0, -21.0f},
         140.0f,
         pose(PoseKind::Run, cycle, GunKind::AssaultRifle),
         enemy,
         GunKind::AssaultRifle,
         1.0f},
        {{1.0f, 0, -26.0f},
         180.0f,
         pose(PoseKind::Reload, std::fmod(time * 0.4f, 1.0f), GunKind::SniperRifle),
         officer,
         GunKind::SniperRifle,
         0.3f},
        {{-4.2f, 0, -30.0f},
         200.0f,
         pose(PoseKind::AimFire, time, GunKind::RocketLauncher, 4.0f),
         enemy,
         GunKind::RocketLauncher,
         1.0f},
        {{2.2f, 0, -9.0f},
         120.0f,
         pose(PoseKind::Death, 1.0f, GunKind::None),
         enemy,
         GunKind::None,
         0.0f},
        {{-5.2f, 0, -16.0f},
         90.0f,
         pose(PoseKind::Typing, time, GunKind::None),
         civilian,
         GunKind::None,
         -1.0f},
        {{0.4f, 0, -34.0f},
         170.0f,
         pose(PoseKind::Hit, std::fmod(time, 1.0f), GunKind::AssaultRifle),
         enemy,
         GunKind::AssaultRifle,
         0.4f},
        {{5.0f, 0, -38.0f},
         210.0f,
         pose(PoseKind::Idle, time, GunKind::AssaultRifle),
         enemy,
         GunKind::AssaultRifle,
         1.0f},
    };
    for (const Actor& a : cast) {
        FigureDraw fig;
        // Turns the figure about its own feet first and then moves it; the other way round, the
        // yaw would swing it around the world origin.
        const glm::mat4 root = glm::rotate(glm::translate(glm::mat4(1.0f), a.pos),
                                           glm::radians(a.yaw), glm::vec3(0, 1, 0));
        fig.bones = HumanoidPose::Make(a.pose).ToWorld(root);
        fig.style = a.style;
        fig.gun = a.gun;
        // Red flash that starts at alpha 0.5 and fades out within a second. It uses the same
        // fmod(time, 1) as the phase of the Hit actor, so colour and movement restart together.
        if (a.pose.kind == PoseKind::Hit)
            fig.flash = C(1.0f, 0.2f, 0.15f, 0.5f * (1.0f - std::fmod(time, 1.0f)));
        f.figures.push_back(fig);
        // The test on z leaves out the player, who stands at z = 0.25. With the dead soldier and
        // the civilian also left out, seven of the ten actors get a bar.
        if (a.life > 0.0f && a.pos.z < -1.0f) {
            WorldBar bar;
            // Bars hang at a fixed height above the feet, half a unit lower for a crouching
            // figure; they don't follow the head bone.
            bar.position = a.pos + glm::vec3(0, a.pose.kind == PoseKind::Crouch ? 1.65f : 2.15f, 0);
            bar.fill = a.life;
            f.worldBars.push_back(bar);
        }
    }
    // More soldiers patrolling the far street (benchmark load).
    Rng rng{31337u};
    for (int i = 0; i < options_.extraFigures; ++i) {
        const glm::vec3 pos{rng.Range(-6.0f, 6.0f), 0.0f, rng.Range(-70.0f, -12.0f)};
        const float yaw = rng.Range(0.0f, 360.0f);
        // The random lead of up to 3 keeps figures with the same pose from moving in step. Run and
        // Reload replace this phase below, as they need the faster cycle and a fraction below 1.
        PoseParams p = pose(static_cast<PoseKind>(rng.Next() % 6), time + rng.Unit() * 3.0f,
                            GunKind::AssaultRifle);
        if (p.kind == PoseKind::Run) p.phase = cycle + rng.Unit();
        // The random part is added before fmod, so the sum still wraps into 0 to 1. One reload
        // takes 2.5 seconds.
        if (p.kind == PoseKind::Reload) p.phase = std::fmod(time * 0.4f + rng.Unit(), 1.0f);
        FigureDraw fig;
        fig.bones = HumanoidPose::Make(p).ToWorld(glm::rotate(
            glm::translate(glm::mat4(1.0f), pos), glm::radians(yaw), glm::vec3(0, 1, 0)));
        fig.style = enemy;
        fig.gun = GunKind::AssaultRifle;
        f.figures.push_back(fig);
    }

    WorldText readout;
    // Fixed above the sandbags: the same z as the bags, and x at the middle of the lower row,
    // which runs from -1.2 to 1.0.
    readout.position = {-0.1f, 0.95f, -0.55f};
    readout.text = "75%";
    readout.height = 0.14f;
    readout.color = C(1.0f, 0.85f, 0.3f);
    f.worldTexts.push_back(readout);
}

void DemoScene::BuildEffects(float time, RenderFrame& f) const {
    // Muzzle flash of the firing soldier: additive flare plus sparks.
    const float flash = std::fmod(time * 9.0f, 1.0f) < 0.5f ? 1.0f : 0.6f;
    // Written out by hand for the firing soldier at {-3, 0, -12} in BuildCast and not taken from
    // his pose; if he is moved or turned, this has to be set again.
    const glm::vec3 muzzle{-2.75f, 1.42f, -12.75f};
    ParticleDraw p;
    p.texture = BuiltinTextureHandle(BuiltinTexture::Flare);
    p.blend = BlendMode::Additive;
    p.position = muzzle;
    p.size = 0.55f * flash;
    p.color = C(1.0f, 0.75f, 0.35f, 1.0f);
    f.particles.push_back(p);
    // Reseeded on every call, which gives spark i the same start offset and direction in each
    // frame. With a generator that ran on between frames the sparks would jump about instead of
    // flying.
    Rng rng{555u};
    for (int i = 0; i < 14; ++i) {
        // Copies the flare to take over its additive blending; texture, position, size and colour
        // are then replaced.
        ParticleDraw s = p;
        s.texture = BuiltinTextureHandle(BuiltinTexture::SoftDot);
        // Each spark lives half a second, from t = 0 at the muzzle to t = 1, where its alpha has
        // reached 0, so the jump back to the start isn't seen.
        const float t = std::fmod(time * 2.0f + rng.Unit(), 1.0f);
        s.position =
            muzzle +
            glm::vec3(rng.Range(-0.3f, 0.3f), rng.Range(0.0f, 0.5f), rng.Range(0.2f, 1.0f)) * t;
        s.size = 0.06f;
        s.color = C(1.0f, 0.8f, 0.4f, 1.0f - t);
        f.particles.push_back(s);
    }
    // Burning barrel: smoke column and embers.
    const glm::vec3 fire{-1.6f, 0.9f, -14.0f};
    // Extra particles make the column denser, not taller: puffs are spread evenly over one
    // four-second life. With the basic 40, one starts every 0.1 seconds.
    const int smokeCount = 40 + options_.extraParticles;
    for (int i = 0; i < smokeCount; ++i) {
        const float t =
            std::fmod(time * 0.25f + static_cast<float>(i) / static_cast<float>(smokeCount), 1.0f);
        ParticleDraw s;
        s.position = fire + glm::vec3(std::sin(static_cast<float>(i) * 2.3f) * 0.3f * t + t * 1.2f,
                                      t * 5.0f, std::cos(static_cast<float>(i) * 1.7f) * 0.3f * t);
        s.size = 0.5f + 1.8f * t;
        s.rotationDegrees = static_cast<float>(i) * 37.0f + time * 20.0f;
        // Fades in over the first eighth of the life and out towards the end, so alpha is 0 at
        // both ends and a puff never pops when t wraps. At t = 0.125 it is 0.55 * 0.875, about
        // 0.48.
        s.color = C(0.30f, 0.28f, 0.27f, 0.55f * (1.0f - t) * std::min(1.0f, t * 8.0f));
        f.particles.push_back(s);
    }
    for (int i = 0; i < 24; ++i) {
        const float t = std::fmod(time * 0.9f + static_cast<float>(i) * 0.13f, 1.0f);
        ParticleDraw e;
        e.blend = BlendMode::Additive;
        // The second vector scales the offset from the fire, not the fire's own position: x and z
        // shrink to half by the end, so the embers draw together as they rise from 0.2 below the
        // fire to 1.4 above it.
        e.position =
            fire + glm::vec3(std::sin(static_cast<float>(i) * 4.1f) * 0.4f, t * 1.6f - 0.2f,
                             std::cos(static_cast<float>(i) * 3.3f) * 0.4f) *
                       glm::vec3(1.0f - t * 0.5f, 1, 1.0f - t * 0.5f);
        e.size = 0.35f * (1.0f - t) + 0.1f;
        e.color = C(1.0f, 0.45f + 0.3f * (1.0f - t), 0.1f, 0.9f * (1.0f - t));
        f.particles.push_back(e);
    }
    // Bullet holes on the near shack wall and on the crate, one fading out.
    for (int i = 0; i < 6; ++i) {
        DecalDraw d;
        d.position = {-7.48f, 1.2f + 0.35f * std::sin(static_cast<float>(i) * 1.9f),
                      -5.0f - static_cast<float>(i) * 0.45f};
        d.normal = {1, 0, 0};
        d.size = glm::vec2(0.22f);
        d.rotationDegrees = static_cast<float>(i) * 47.0f;
        d.alpha = i == 5 ? 0.4f : 1.0f;
        f.decals.push_back(d);
    }
    DecalDraw scorch;
    // Lifted 0.01 off the ground plane at y = 0 so the two don't share a depth.
    scorch.position = {-1.6f, 0.01f, -14.0f};
    scorch.normal = {0, 1, 0};
    scorch.size = glm::vec2(2.2f);
    scorch.texture = BuiltinTextureHandle(BuiltinTexture::SoftDot);
    scorch.color = C(0.1f, 0.08f, 0.06f, 0.8f);
    f.decals.push_back(scorch);
}

void DemoScene::BuildHud(float time, RenderFrame& f) const {
    // Commands are drawn in the order they are added, so each background below comes before what
    // lies on it.
    ScreenLayer& s = f.screen;
    s.scale = ScreenScale{{1280.0f, 720.0f}, 1.0f};
    // The scale rule matches the window's height, so the canvas is 720 units high and its width
    // varies: a 2400 by 1080 window gives 1600 by 720 units. That is why fixed y values are fine
    // here, while things on the right or in the centre are placed from the canvas size.
    const ScreenMetrics m = ScreenMetrics::Compute(s.scale, renderer_.ViewportSize());
    const float right = m.canvasSize.x;

    // Portrait and life bar, top left.
    UiImage panel;
    panel.rect = {{16.0f, 16.0f}, {420.0f, 96.0f}};
    panel.texture = panel_;
    panel.color = kSlate;
    panel.sliceBorder = glm::vec4(8.0f);
    panel.sliceDrawn = glm::vec4(10.0f);
    s.Image(panel);
    UiImage portrait;
    portrait.rect = {{26.0f, 26.0f}, {76.0f, 76.0f}};
    portrait.texture = portrait_;
    s.Image(portrait);
    // A dark rim of 3 units on each side: position moves by 3 and size grows by twice that, to 306
    // by 28.
    s.Rect(UiRect{LifeBarRect().position - glm::vec2(3.0f), LifeBarRect().size + glm::vec2(6.0f)},
           C(0.02f, 0.03f, 0.04f, 0.9f));
    s.Rect(LifeBarRect(), C(0.25f, 0.08f, 0.07f));
    UiImage life;
    life.rect = LifeBarRect();
    life.color = C(0.38f, 0.80f, 0.30f);
    life.fill = FillMethod::Horizontal;
    // Draws the left 216 of 300 units over the dark red bar, which stays visible as the missing
    // life.
    life.fillAmount = 0.72f;
    s.Image(life);
    UiText score;
    score.rect = ScoreTextRect();
    score.text = "SCORE 12,450";
    score.font = FontFace::Bold;
    score.size = 24.0f;
    score.color = kWhite;
    score.alignV = TextAlignV::Middle;
    score.shadowColor = C(0, 0, 0, 0.6f);
    s.Text(score);

    // Pause button, top right, anchored to the right edge of the canvas.
    UiRect pause = PauseButtonRect();
    // Keeps the distance to the right edge that the button has on a 1280 canvas. With a canvas of
    // 1600, x = 1600 - (1280 - 1150) = 1470, and the margin right of the button remains 20.
    pause.position.x = right - (1280.0f - pause.position.x);
    s.Rect(pause, kAmber);
    UiText pauseText;
    pauseText.rect = pause;
    pauseText.text = "PAUSE";
    pauseText.font = FontFace::Bold;
    pauseText.size = 22.0f;
    pauseText.color = C(0.10f, 0.12f, 0.14f);
    pauseText.alignH = TextAlignH::Center;
    pauseText.alignV = TextAlignV::Middle;
    s.Text(pauseText);

    // Mission line, top centre, in a fading group.
    s.PushOpacity(0.85f + 0.15f * std::sin(time * 2.0f));
    UiImage strip;
    strip.rect = {{right * 0.5f - 220.0f, 20.0f}, {440.0f, 44.0f}};
    strip.texture = panel_;
    strip.color = kSlate;
    strip.sliceBorder = glm::vec4(8.0f);
    s.Image(strip);
    UiText mission;
    mission.rect = strip.rect;
    mission.text = "WAVE 2/3  -  ENEMIES 5";
    mission.font = FontFace::Bold;
    mission.size = 20.0f;
    mission.color = kAmber;
    mission.alignH = TextAlignH::Center;
    mission.alignV = TextAlignV::Middle;
    s.Text(mission);
    s.PopOpacity();

    // Crosshair at the centre of the screen.
    const glm::vec2 c = m.canvasSize * 0.5f;
    // Each entry holds an offset from the centre in x, y and a size in z, w. The arms run from 5
    // to 14 units out, leaving a gap of 10 in the middle, and are 3 thick.
    for (const glm::vec4 r : {glm::vec4(-14, -1.5f, 9, 3), glm::vec4(5, -1.5f, 9, 3),
                              glm::vec4(-1.5f, -14, 3, 9), glm::vec4(-1.5f, 5, 3, 9)})
        s.Rect(UiRect{c + glm::vec2(r.x, r.y), {r.z, r.w}}, C(1, 1, 1, 0.9f));

    // Reload ring and ammo, bottom right.
    const glm::vec2 ring{right - 150.0f, 560.0f};
    UiImage ringBg;
    ringBg.rect = {ring, {120.0f, 120.0f}};
    ringBg.texture = ring_;
    ringBg.color = C(0.05f, 0.06f, 0.07f, 0.75f);
    s.Image(ringBg);
    // Copied after the rectangle and texture are set, so the amber part covers the dark ring
    // exactly.
    UiImage ringFill = ringBg;
    ringFill.color = kAmber;
    ringFill.fill = FillMethod::Radial360;
    ringFill.fillOrigin = FillOrigin::Top;
    // Runs from 0.2 to 1.0 and starts over about every 3.3 seconds; at time 1 it is 0.3 * 0.8 +
    // 0.2 = 0.44. The lower limit keeps a piece of the ring visible.
    ringFill.fillAmount = std::fmod(time * 0.3f, 1.0f) * 0.8f + 0.2f;
    s.Image(ringFill);
    UiText ammo;
    ammo.rect = {ring, {120.0f, 120.0f}};
    ammo.text = "24";
    ammo.font = FontFace::Bold;
    ammo.size = 34.0f;
    ammo.alignH = TextAlignH::Center;
    ammo.alignV = TextAlignV::Middle;
    s.Text(ammo);

    // A scrolling strip of hint cards, clipped to its window.
    const UiRect window{{24.0f, 610.0f}, {520.0f, 84.0f}};
    UiImage frameImg;
    frameImg.rect = window;
    frameImg.texture = panel_;
    frameImg.color = kSlate;
    frameImg.sliceBorder = glm::vec4(8.0f);
    s.Image(frameImg);
    // Clips 6 units inside the frame, so moving cards disappear before they cover its rim.
    s.PushClip(UiRect{window.position + glm::vec2(6.0f), window.size - glm::vec2(12.0f)});
    const char* hints[] = {"TAP TO FIRE", "HOLD TO AIM", "SWIPE TO LOOK", "RELOAD: DOUBLE TAP"};
    // Moves 40 units a second and wraps after 720, the length of four cards at a pitch of 180, so
    // one round takes 18 seconds.
    const float scroll = std::fmod(time * 40.0f, 4.0f * 180.0f);
    // The four hints are laid out twice. At the wrap, card 4 sits exactly where card 0 starts
    // again, with the same text and colour, so no jump shows, and the second set fills the window
    // while the first slides out. Changing the number of hints or the pitch means changing the
    // wrap length, this count and the modulo below together.
    for (int i = 0; i < 8; ++i) {
        const UiRect card{{window.position.x + 12.0f + static_cast<float>(i) * 180.0f - scroll,
                           window.position.y + 14.0f},
                          {168.0f, 56.0f}};
        s.Rect(card, i % 2 ? kSlateLight : C(0.24f, 0.20f, 0.12f, 0.95f));
        UiText t;
        t.rect = {card.position + glm::vec2(8.0f, 0.0f), card.size - glm::vec2(16.0f, 0.0f)};
        t.text = hints[i % 4];
        t.size = 15.0f;
        t.font = FontFace::Bold;
        t.color = i % 2 ? kWhite : kAmber;
        t.alignH = TextAlignH::Center;
        t.alignV = TextAlignV::Middle;
        s.Text(t);
    }
    s.PopClip();
}

}  // namespace engine::render

namespace engine::render {

// Sets less than Build does: the sky, the sun's colour and strength and the far plane aren't
// assigned, so they stay as the frame has them after ClearDraws.
void DemoScene::BuildGallery(float time, RenderFrame& frame) const {
    frame.ClearDraws();
    frame.camera = Camera::LookAt({0.0f, 1.7f, 7.5f}, {0.0f, 0.8f, 0.0f});
    frame.camera.fovYDegrees = 50.0f;
    frame.sun.direction = {0.5f, -0.75f, -0.45f};
    frame.sun.shadowDistance = 25.0f;
    frame.ambient = C(0.44f, 0.43f, 0.50f);
    frame.fog = Fog{true, C(0.88f, 0.80f, 0.67f), 35.0f, 190.0f};
    MeshDraw ground;
    ground.mesh = ground_;
    frame.meshes.push_back(ground);
    const PoseKind kinds[] = {PoseKind::Idle,  PoseKind::Run,     PoseKind::Crouch,
                              PoseKind::Cover, PoseKind::AimFire, PoseKind::Reload,
                              PoseKind::Hit,   PoseKind::Death,   PoseKind::Typing};
    // Matched to `kinds` by index; both lists and the loop's count of 9 must change together.
    const GunKind guns[] = {GunKind::AssaultRifle, GunKind::AssaultRifle, GunKind::AssaultRifle,
                            GunKind::AssaultRifle, GunKind::SniperRifle,  GunKind::AssaultRifle,
                            GunKind::AssaultRifle, GunKind::None,         GunKind::None};
    for (int i = 0; i < 9; ++i) {
        PoseParams p;
        p.kind = kinds[i];
        p.gun = guns[i];
        // Poses that play once are frozen at a telling moment, such as 0.3 for Reload and 1.0 for
        // Death, so they can be compared at leisure; the others move with time.
        p.phase =
            kinds[i] == PoseKind::Run
                ? time * 1.4f
                : (kinds[i] == PoseKind::Reload
                       ? 0.3f
                       : (kinds[i] == PoseKind::Hit ? 0.25f
                                                    : (kinds[i] == PoseKind::Death ? 1.0f : time)));
        // Nine figures 1.2 apart, from -4.8 to 4.8, so the row is centred in front of the camera.
        const float x = -4.8f + static_cast<float>(i) * 1.2f;
        // Index 7 is the Death pose: it lies down, so it is turned differently and, below, moved
        // 0.9 towards the camera, out of the row. Reordering `kinds` means changing this index in
        // both places.
        const float yaw = (i == 7) ? 90.0f : -60.0f;
        FigureDraw fig;
        fig.bones = HumanoidPose::Make(p).ToWorld(
            glm::rotate(glm::translate(glm::mat4(1.0f), glm::vec3(x, 0, i == 7 ? 0.9f : 0.0f)),
                        glm::radians(yaw), glm::vec3(0, 1, 0)));
        fig.gun = guns[i];
        // Cycles through the enumerators with values 1, 2 and 3, so it depends on the order in
        // which HeadGear declares them.
        fig.style.headGear = static_cast<HeadGear>(1 + i % 3);
        frame.figures.push_back(fig);
    }
    // The rifleman's stances, a row in front.
    const PoseKind rifleman[] = {PoseKind::Prone, PoseKind::ProneReload, PoseKind::KneelAim,
                                 PoseKind::KneelReload};
    for (int i = 0; i < 4; ++i) {
        PoseParams p;
        p.kind = rifleman[i];
        p.gun = GunKind::SniperRifle;
        p.phase = (rifleman[i] == PoseKind::ProneReload || rifleman[i] == PoseKind::KneelReload)
                      ? 0.3f
                      : time;
        FigureDraw fig;
        fig.bones = HumanoidPose::Make(p).ToWorld(
            glm::rotate(glm::translate(glm::mat4(1.0f),
                                       glm::vec3(-3.6f + 2.4f * static_cast<float>(i), 0, 2.4f)),
                        glm::radians(-60.0f), glm::vec3(0, 1, 0)));
        fig.gun = GunKind::SniperRifle;
        fig.style.headGear = HeadGear::Cap;
        frame.figures.push_back(fig);
    }
    FigureDraw rpg;
    // No phase is set, so this figure holds still at the default one, behind the main row at z =
    // -2.5.
    PoseParams p;
    p.kind = PoseKind::AimFire;
    p.gun = GunKind::RocketLauncher;
    rpg.bones = HumanoidPose::Make(p).ToWorld(
        glm::rotate(glm::translate(glm::mat4(1.0f), glm::vec3(2.5f, 0, -2.5f)), glm::radians(60.0f),
                    glm::vec3(0, 1, 0)));
    rpg.gun = GunKind::RocketLauncher;
    frame.figures.push_back(rpg);
}

}  // namespace engine::render
