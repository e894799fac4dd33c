// The low-poly guns a figure can hold, built from boxes and cylinders, and
// the grip points the pose code needs to put hands on them.
#pragma once

#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/render/RenderTypes.h"

namespace engine::render {

// One piece of a model: a primitive placed in its owner's frame.
struct ModelPart {
    Primitive primitive = Primitive::Box;
    glm::mat4 transform{1.0f};  // placement in the owner's frame (world, once built)
    Color color{1.0f};
};

// A gun's frame has the right hand's grip at the origin, the muzzle along -Z
// and the top of the gun along +Y.
struct GunGeometry {
    std::vector<ModelPart> parts;
    glm::vec3 foregrip{0.0f};  // where the left hand holds it
    glm::vec3 magazine{0.0f};  // where the left hand goes when reloading
    glm::vec3 muzzle{0.0f};    // tip of the barrel (muzzle flashes, tracers)
    float stockEnd = 0.3f;     // z of the butt; it rests against the shoulder when aiming
    bool onShoulder = false;   // carried over the shoulder (rocket launcher)
};

class GunModel {
public:
    // Built once per kind; None has no parts.
    static const GunGeometry& Get(GunKind kind);
    // From the right hand bone's frame to the gun's frame.
    static glm::mat4 HandToGun();
};

}  // namespace engine::render
