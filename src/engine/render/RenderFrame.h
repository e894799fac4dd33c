// One frame described as plain data: camera, lights, sky and fog, and every
// mesh, figure, particle, decal, world-space bar and screen element to draw.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/render/Camera.h"
#include "engine/render/HumanoidSkeleton.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/ScreenLayer.h"

namespace engine::render {

// The one directional light. `direction` is the way the light travels (from
// the sun towards the ground); it need not be normalised.
struct SunLight {
    glm::vec3 direction{-0.4f, -1.0f, -0.3f};
    Color color{1.0f, 0.96f, 0.88f, 1.0f};
    float intensity = 1.0f;
    bool shadows = true;
    float shadowDistance = 45.0f;  // shadows are drawn this far from the camera [Units: m]
};

// Linear distance fog between `start` and `end` (metres from the camera).
struct Fog {
    bool enabled = true;
    Color color{0.78f, 0.72f, 0.62f, 1.0f};
    float start = 40.0f;
    float end = 220.0f;
};

// A vertical gradient behind the world, from `horizon` at eye level to `top`
// straight up; below the horizon it fades to `ground`.
struct Sky {
    bool enabled = true;
    Color top{0.36f, 0.55f, 0.78f, 1.0f};
    Color horizon{0.86f, 0.80f, 0.70f, 1.0f};
    Color ground{0.55f, 0.50f, 0.44f, 1.0f};
    float sunGlow = 0.35f;  // brightness of the haze around the sun [Limit: 0..1]
};

// A point light fading smoothly to nothing at `range`. Up to kMaxPointLights
// are used per frame, the strongest near the camera first.
struct PointLight {
    glm::vec3 position{0.0f};
    Color color{1.0f, 0.8f, 0.5f, 1.0f};
    float intensity = 1.0f;
    float range = 6.0f;  // [Units: m] [Limit: > 0]
};
inline constexpr int kMaxPointLights = 16;

// How a surface is coloured: colour x tint x texture, lit unless `unlit`.
struct Material {
    Color color{1.0f};
    TextureHandle texture{};  // none: plain colour
    // Multiplies colour and alpha; transparent effects such as a guard's
    // vision cone change only this ("_TintColor").
    Color tint{1.0f};
    // Placement of the main texture ("_MainTex"): uv * scale + offset. Move
    // the offset every frame to scroll a texture.
    glm::vec2 textureOffset{0.0f};
    glm::vec2 textureScale{1.0f};
    bool unlit = false;
    bool transparent = false;  // alpha-blended, drawn after the opaque world
    bool doubleSided = false;
    bool smoothShading = false;  // use the mesh's normals instead of faceted ones
};

struct MeshDraw {
    MeshHandle mesh{};
    glm::mat4 world{1.0f};
    Material material;
    std::uint8_t layer = 0;  // [Limit: 0..31]
    bool castShadows = true;
    bool receiveShadows = true;
};

// A camera-facing square of `size` metres, turned by `rotationDegrees` in the view plane.
struct ParticleDraw {
    glm::vec3 position{0.0f};
    float size = 0.2f;
    Color color{1.0f};
    float rotationDegrees = 0.0f;
    TextureHandle texture = BuiltinTextureHandle(BuiltinTexture::SoftDot);
    BlendMode blend = BlendMode::Alpha;
};

// A picture laid on a surface, such as a bullet hole or a scorch mark.
struct DecalDraw {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};  // the surface's outward normal
    glm::vec2 size{0.15f};               // [Units: m]
    float rotationDegrees = 0.0f;        // about the normal
    TextureHandle texture = BuiltinTextureHandle(BuiltinTexture::BulletHole);
    Color color{1.0f};
    float alpha = 1.0f;  // fades the decal out [Limit: 0..1]
};

// A life bar that floats in the world and always faces the camera.
struct WorldBar {
    glm::vec3 position{0.0f};     // centre of the bar
    glm::vec2 size{0.8f, 0.09f};  // [Units: m]
    float fill = 1.0f;            // [Limit: 0..1], filled from the left
    Color fillColor{0.85f, 0.16f, 0.12f, 1.0f};
    Color backgroundColor{0.05f, 0.05f, 0.05f, 0.75f};
    Color borderColor{0.0f, 0.0f, 0.0f, 0.9f};
    float border = 0.012f;  // frame around the bar [Units: m]; 0 for none
    bool depthTest = true;  // hidden behind walls like the object it belongs to
};

// A line of text floating in the world facing the camera (a cover's read-out).
struct WorldText {
    glm::vec3 position{0.0f};  // centre of the text
    std::string text;
    float height = 0.25f;  // line height [Units: m]
    Color color{1.0f};
    FontFace font = FontFace::Bold;
    Color outlineColor{0.0f, 0.0f, 0.0f, 0.8f};  // alpha 0: none
    bool depthTest = true;
};

enum class HeadGear : std::uint8_t { None, Helmet, Cap, Beret };

// The colours of a figure.
struct FigureStyle {
    Color skin{0.76f, 0.57f, 0.42f, 1.0f};
    Color shirt{0.42f, 0.45f, 0.30f, 1.0f};
    Color trousers{0.33f, 0.31f, 0.24f, 1.0f};
    Color boots{0.16f, 0.13f, 0.11f, 1.0f};
    Color gear{0.30f, 0.33f, 0.24f, 1.0f};  // helmet, cap or beret, and the vest
    HeadGear headGear = HeadGear::Helmet;
    bool vest = true;
};

// An articulated low-poly character drawn from bone world transforms (see
// HumanoidSkeleton for the conventions and HumanoidPose to make them). A
// uniform scale in the bone transforms scales the whole figure.
struct FigureDraw {
    BoneTransforms bones{};
    FigureStyle style;
    GunKind gun = GunKind::None;  // held in the right hand
    Color flash{0.0f};  // mixed over every colour by its alpha: a hit flash, a guard turning red
    std::uint8_t layer = 0;
    bool castShadows = true;
};

struct RenderFrame {
    Camera camera;
    SunLight sun;
    Color ambient{0.42f, 0.40f, 0.40f, 1.0f};
    Fog fog;
    Sky sky;
    std::vector<PointLight> pointLights;
    std::vector<MeshDraw> meshes;
    std::vector<FigureDraw> figures;
    std::vector<ParticleDraw> particles;
    std::vector<DecalDraw> decals;
    std::vector<WorldBar> worldBars;
    std::vector<WorldText> worldTexts;
    ScreenLayer screen;

    // Empties every list but keeps its storage, so a steady frame allocates
    // nothing; camera, lights and settings stay as they were.
    void ClearDraws();
};

}  // namespace engine::render
