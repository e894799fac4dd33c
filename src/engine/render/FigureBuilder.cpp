// Body shapes of the standard figure, authored in each bone's rest-aligned
// frame. Sizes exaggerate shoulders, boots and helmet slightly so that
// silhouettes read on a phone screen at thirty metres.
#include "engine/render/FigureBuilder.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace engine::render {
namespace {

using B = HumanoidBone;

// Expands a figure's bone transforms into world-placed primitives from fixed shape tables. Build
// first rejects figures with non-finite bones, then runs the body, vest and headgear tables
// through Emit, which places a shape on its bone and colours it by slot. The gun comes last,
// placed by GunFrame relative to the right hand. Flash tints body and gun colours alike, so a hit
// flash covers the whole figure. Nothing is kept between calls; the results are appended to the
// caller's vector.
enum class Slot { Skin, Shirt, Trousers, Boots, Gear, Dark };

// One row of a shape table: center is an offset in the bone's own frame and size is the scale
// given to the primitive. The face, chest pouches and cap peak sit at negative z, so -Z is the
// figure's front.
struct Shape {
    B bone;
    Primitive primitive;
    glm::vec3 center;
    glm::vec3 size;
    Slot slot;
    // Tilt about the shape's own X axis, in degrees. The cap's peak is the one row that sets it.
    float rotXDeg = 0.0f;
};

// The body, every figure. Arms and legs are slightly tapered boxes (two
// boxes each) so the limbs don't look like sticks.
const Shape kBody[] = {
    {B::Pelvis, Primitive::Box, {0, 0.0f, 0.0f}, {0.34f, 0.19f, 0.21f}, Slot::Trousers},
    {B::Pelvis, Primitive::Box, {0, 0.085f, 0.0f}, {0.35f, 0.04f, 0.225f}, Slot::Boots},
    {B::Spine, Primitive::Box, {0, 0.10f, 0.0f}, {0.31f, 0.22f, 0.19f}, Slot::Shirt},
    {B::Chest, Primitive::Box, {0, 0.11f, 0.0f}, {0.39f, 0.25f, 0.22f}, Slot::Shirt},
    {B::Chest, Primitive::Box, {0, 0.205f, 0.01f}, {0.44f, 0.09f, 0.19f}, Slot::Shirt},
    {B::Neck, Primitive::Cylinder, {0, 0.04f, 0.0f}, {0.10f, 0.05f, 0.10f}, Slot::Skin},
    {B::Head, Primitive::Sphere, {0, 0.125f, 0.0f}, {0.235f, 0.27f, 0.255f}, Slot::Skin},
    {B::Head, Primitive::Box, {-0.05f, 0.13f, -0.118f}, {0.04f, 0.024f, 0.012f}, Slot::Dark},
    {B::Head, Primitive::Box, {0.05f, 0.13f, -0.118f}, {0.04f, 0.024f, 0.012f}, Slot::Dark},
    {B::Head, Primitive::Box, {0, 0.095f, -0.125f}, {0.04f, 0.055f, 0.03f}, Slot::Skin},
    {B::UpperArmL, Primitive::Box, {0, -0.13f, 0.0f}, {0.115f, 0.31f, 0.12f}, Slot::Shirt},
    {B::UpperArmR, Primitive::Box, {0, -0.13f, 0.0f}, {0.115f, 0.31f, 0.12f}, Slot::Shirt},
    {B::LowerArmL, Primitive::Box, {0, -0.12f, 0.0f}, {0.085f, 0.27f, 0.09f}, Slot::Skin},
    {B::LowerArmR, Primitive::Box, {0, -0.12f, 0.0f}, {0.085f, 0.27f, 0.09f}, Slot::Skin},
    {B::HandL, Primitive::Box, {0, -0.05f, 0.0f}, {0.07f, 0.10f, 0.09f}, Slot::Skin},
    {B::HandR, Primitive::Box, {0, -0.05f, 0.0f}, {0.07f, 0.10f, 0.09f}, Slot::Skin},
    {B::UpperLegL, Primitive::Box, {0, -0.21f, 0.0f}, {0.16f, 0.46f, 0.17f}, Slot::Trousers},
    {B::UpperLegR, Primitive::Box, {0, -0.21f, 0.0f}, {0.16f, 0.46f, 0.17f}, Slot::Trousers},
    {B::LowerLegL, Primitive::Box, {0, -0.15f, 0.0f}, {0.125f, 0.32f, 0.135f}, Slot::Trousers},
    {B::LowerLegR, Primitive::Box, {0, -0.15f, 0.0f}, {0.125f, 0.32f, 0.135f}, Slot::Trousers},
    {B::LowerLegL, Primitive::Box, {0, -0.33f, 0.0f}, {0.14f, 0.13f, 0.155f}, Slot::Boots},
    {B::LowerLegR, Primitive::Box, {0, -0.33f, 0.0f}, {0.14f, 0.13f, 0.155f}, Slot::Boots},
    {B::FootL, Primitive::Box, {0, -0.03f, -0.05f}, {0.125f, 0.08f, 0.26f}, Slot::Boots},
    {B::FootR, Primitive::Box, {0, -0.03f, -0.05f}, {0.125f, 0.08f, 0.26f}, Slot::Boots},
};

// The vest boxes are a little larger than the shirt boxes they cover (0.41 against 0.39 wide at
// the chest, 0.26 against 0.22 deep), so the shirt doesn't show through or flicker against them.
const Shape kVest[] = {
    {B::Chest, Primitive::Box, {0, 0.09f, 0.0f}, {0.41f, 0.24f, 0.26f}, Slot::Gear},
    {B::Chest, Primitive::Box, {-0.09f, 0.03f, -0.135f}, {0.09f, 0.09f, 0.04f}, Slot::Gear},
    {B::Chest, Primitive::Box, {0.09f, 0.03f, -0.135f}, {0.09f, 0.09f, 0.04f}, Slot::Gear},
    {B::Spine, Primitive::Box, {0, 0.14f, 0.0f}, {0.33f, 0.12f, 0.22f}, Slot::Gear},
};

const Shape kHelmet[] = {
    {B::Head, Primitive::Sphere, {0, 0.185f, 0.005f}, {0.29f, 0.22f, 0.31f}, Slot::Gear},
    {B::Head, Primitive::Box, {0, 0.155f, 0.005f}, {0.30f, 0.03f, 0.32f}, Slot::Gear},
};

// At -8 degrees the peak's front edge, 0.06 ahead of its centre, drops by about 0.008, so the peak
// slopes down over the eyes.
const Shape kCap[] = {
    {B::Head, Primitive::Cylinder, {0, 0.215f, 0.0f}, {0.255f, 0.05f, 0.27f}, Slot::Gear},
    {B::Head, Primitive::Box, {0, 0.185f, -0.16f}, {0.21f, 0.02f, 0.12f}, Slot::Gear, -8.0f},
};

const Shape kBeret[] = {
    {B::Head, Primitive::Sphere, {0.025f, 0.23f, 0.0f}, {0.27f, 0.10f, 0.28f}, Slot::Gear},
};

// Dark ignores the style, so the eyes look the same on every figure.
Color SlotColor(const FigureStyle& s, Slot slot) {
    switch (slot) {
        case Slot::Skin:
            return s.skin;
        case Slot::Shirt:
            return s.shirt;
        case Slot::Trousers:
            return s.trousers;
        case Slot::Boots:
            return s.boots;
        case Slot::Gear:
            return s.gear;
        case Slot::Dark:
            return Color{0.08f, 0.07f, 0.06f, 1.0f};
    }
    // Reached only by a value outside the enum, since the switch returns for each named slot.
    return s.shirt;
}

// The flash's alpha is the strength of the blend, not an opacity: white at 0.25 over a channel of
// 0.2 gives 0.4. The part keeps its own alpha.
Color Flash(Color c, const Color& flash) {
    const float k = std::clamp(flash.a, 0.0f, 1.0f);
    return Color(glm::mix(glm::vec3(c), glm::vec3(flash), k), c.a);
}

bool Finite(const glm::mat4& m) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            if (!std::isfinite(m[c][r])) return false;
    return true;
}

// The array length is deduced from the table, so rows can be added without keeping a count in
// step.
template <std::size_t N>
void Emit(const FigureDraw& f, const Shape (&shapes)[N], std::vector<ModelPart>& out) {
    for (const Shape& s : shapes) {
        // The matrices apply to the primitive in reverse order: scale, tilt, offset, then bone.
        // Scaling earlier in the chain would stretch the offset and shear tilted shapes.
        glm::mat4 m = glm::translate(f.bones[BoneIndex(s.bone)], s.center);
        if (s.rotXDeg != 0.0f) m = glm::rotate(m, glm::radians(s.rotXDeg), glm::vec3(1, 0, 0));
        ModelPart part;
        part.primitive = s.primitive;
        part.transform = glm::scale(m, s.size);
        part.color = Flash(SlotColor(f.style, s.slot), f.flash);
        out.push_back(part);
    }
}

}  // namespace

// Maps gun space to hand space and then to the world. Bones aren't checked for NaN here; Build has
// done that before it calls this.
glm::mat4 FigureBuilder::GunFrame(const FigureDraw& figure) {
    return figure.bones[BoneIndex(B::HandR)] * GunModel::HandToGun();
}

void FigureBuilder::Build(const FigureDraw& figure, std::vector<ModelPart>& out) {
    // Checking before the first append means a bad figure adds nothing, not half a body.
    for (const glm::mat4& m : figure.bones)
        if (!Finite(m)) return;
    // The body is 24 parts, the vest 4 and the largest headgear 2, which leaves 10 of kMaxParts
    // for the gun.
    Emit(figure, kBody, out);
    if (figure.style.vest) Emit(figure, kVest, out);
    switch (figure.style.headGear) {
        case HeadGear::Helmet:
            Emit(figure, kHelmet, out);
            break;
        case HeadGear::Cap:
            Emit(figure, kCap, out);
            break;
        case HeadGear::Beret:
            Emit(figure, kBeret, out);
            break;
        case HeadGear::None:
            break;
    }
    if (figure.gun != GunKind::None) {
        const glm::mat4 gun = GunFrame(figure);
        for (const ModelPart& p : GunModel::Get(figure.gun).parts) {
            ModelPart placed = p;
            // The model's parts are in gun space, so a copy is moved into the world and the model
            // stays untouched.
            placed.transform = gun * p.transform;
            placed.color = Flash(p.color, figure.flash);
            out.push_back(placed);
        }
    }
}

}  // namespace engine::render
