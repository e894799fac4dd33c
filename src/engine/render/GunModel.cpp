// Gun shapes. Proportions are chosen to read at phone size from behind the
// shoulder: chunky receivers, long barrels, one furniture colour per gun.
#include "engine/render/GunModel.h"

#include <array>

#include <glm/gtc/matrix_transform.hpp>

namespace engine::render {
namespace {

// Builds fixed part lists for the guns and hands them out by kind. Part turns a centre, size and
// tilt into one matrix, Tube uses it to lay a cylinder along Z, and the gun functions combine such
// parts with the hand and muzzle points. Those points are plain numbers beside the parts, so
// moving a part means moving its point too. Get builds the whole table on its first call and
// returns references into it.
const Color kMetal{0.17f, 0.18f, 0.19f, 1.0f};
const Color kWood{0.45f, 0.28f, 0.15f, 1.0f};
const Color kOlive{0.31f, 0.33f, 0.23f, 1.0f};
const Color kLauncher{0.30f, 0.36f, 0.21f, 1.0f};
const Color kWarhead{0.24f, 0.27f, 0.19f, 1.0f};

ModelPart Part(Primitive p, glm::vec3 center, glm::vec3 size, Color c, float rotXDeg = 0.0f) {
    ModelPart part;
    part.primitive = p;
    part.color = c;
    // Scale applies first, then tilt, then the move, so size is measured along the primitive's own
    // axes and the tilt turns it about its centre.
    glm::mat4 m = glm::translate(glm::mat4(1.0f), center);
    if (rotXDeg != 0.0f) m = glm::rotate(m, glm::radians(rotXDeg), glm::vec3(1, 0, 0));
    part.transform = glm::scale(m, size);
    return part;
}

// A cylinder lying along the gun's Z axis, `length` long.
ModelPart Tube(glm::vec3 center, float diameter, float length, Color c) {
    // The 90 degree turn lays the cylinder's Y axis onto Z. Length is halved because a Y scale of
    // 1 stands for a cylinder 2 long.
    return Part(Primitive::Cylinder, center, {diameter, length * 0.5f, diameter}, c, 90.0f);
}

GunGeometry Rifle() {
    GunGeometry g;
    g.parts = {
        Part(Primitive::Box, {0, 0.05f, -0.08f}, {0.055f, 0.09f, 0.40f}, kMetal),
        Tube({0, 0.07f, -0.45f}, 0.025f, 0.34f, kMetal),
        Part(Primitive::Box, {0, 0.055f, -0.30f}, {0.065f, 0.075f, 0.17f}, kWood),
        Part(Primitive::Box, {0, -0.07f, -0.15f}, {0.04f, 0.17f, 0.07f}, kMetal, 18.0f),
        Part(Primitive::Box, {0, -0.03f, 0.02f}, {0.04f, 0.10f, 0.05f}, kWood, -15.0f),
        Part(Primitive::Box, {0, 0.03f, 0.20f}, {0.05f, 0.10f, 0.22f}, kWood),
        Part(Primitive::Box, {0, 0.11f, -0.02f}, {0.02f, 0.035f, 0.07f}, kMetal),
    };
    g.foregrip = {0, 0.02f, -0.30f};
    g.magazine = {0, -0.13f, -0.17f};
    // The barrel is centred at -0.45 and 0.34 long, so it ends at -0.62.
    g.muzzle = {0, 0.07f, -0.62f};
    g.stockEnd = 0.31f;
    return g;
}

GunGeometry Sniper() {
    GunGeometry g;
    g.parts = {
        Part(Primitive::Box, {0, 0.05f, -0.05f}, {0.055f, 0.08f, 0.45f}, kMetal),
        Tube({0, 0.06f, -0.58f}, 0.022f, 0.60f, kMetal),
        Tube({0, 0.145f, -0.06f}, 0.05f, 0.32f, kMetal),
        Part(Primitive::Box, {0, 0.10f, 0.04f}, {0.02f, 0.04f, 0.02f}, kMetal),
        Part(Primitive::Box, {0, 0.10f, -0.14f}, {0.02f, 0.04f, 0.02f}, kMetal),
        Part(Primitive::Box, {0, 0.02f, 0.22f}, {0.055f, 0.12f, 0.26f}, kOlive),
        Part(Primitive::Box, {0, -0.03f, 0.03f}, {0.04f, 0.10f, 0.05f}, kOlive, -15.0f),
        Part(Primitive::Box, {0, -0.03f, -0.10f}, {0.04f, 0.07f, 0.06f}, kMetal),
        Part(Primitive::Box, {0, 0.04f, -0.30f}, {0.06f, 0.07f, 0.22f}, kOlive),
    };
    g.foregrip = {0, 0.0f, -0.32f};
    g.magazine = {0, -0.07f, -0.10f};
    g.muzzle = {0, 0.06f, -0.88f};
    g.stockEnd = 0.35f;
    return g;
}

GunGeometry Launcher() {
    GunGeometry g;
    g.parts = {
        Tube({0, 0.10f, -0.05f}, 0.15f, 1.0f, kLauncher),
        Part(Primitive::Sphere, {0, 0.10f, -0.62f}, {0.15f, 0.15f, 0.24f}, kWarhead),
        Part(Primitive::Cone, {0, 0.10f, -0.72f}, {0.15f, 0.20f, 0.15f}, kWarhead, -90.0f),
        Tube({0, 0.10f, 0.47f}, 0.18f, 0.06f, kMetal),
        Part(Primitive::Box, {0, -0.05f, 0.0f}, {0.04f, 0.12f, 0.05f}, kMetal),
        Part(Primitive::Box, {0, -0.03f, -0.30f}, {0.04f, 0.10f, 0.05f}, kMetal),
        Part(Primitive::Box, {-0.07f, 0.16f, -0.15f}, {0.03f, 0.07f, 0.06f}, kMetal),
    };
    g.foregrip = {0, -0.03f, -0.30f};
    // Front end of the tube, -0.05 minus half its length of 1.0: this gun is loaded from the
    // front.
    g.magazine = {0, 0.10f, -0.55f};
    g.muzzle = {0, 0.10f, -0.82f};
    g.stockEnd = 0.2f;
    g.onShoulder = true;
    return g;
}

}  // namespace

const GunGeometry& GunModel::Get(GunKind kind) {
    // Slots are picked by the numeric value of GunKind, so the order here must follow the enum.
    static const std::array<GunGeometry, 4> kGuns = {GunGeometry{}, Rifle(), Sniper(), Launcher()};
    const auto i = static_cast<std::size_t>(kind);
    // A value outside the table gets the empty gun.
    return kGuns[i < kGuns.size() ? i : 0];
}

// The gun's frame is the hand's frame times this matrix; HoldGun uses the inverse to find the hand
// from the gun. The turn takes the gun's -Z to the hand's -Y and its +Y to the hand's -Z.
glm::mat4 GunModel::HandToGun() {
    // The grip sits in the middle of the palm; the fingers (the hand bone's
    // -Y) wrap under the gun, so the barrel runs along the hand's -Y axis.
    return glm::rotate(glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, -0.06f, 0.0f)),
                       glm::radians(-90.0f), glm::vec3(1.0f, 0.0f, 0.0f));
}

}  // namespace engine::render
