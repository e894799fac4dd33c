// What a physics call did: the wrappers around Bullet answer with a status
// instead of throwing, and log why when they refuse.
#pragma once

namespace engine {

enum class PhysicsStatus {
    Ok,
    InvalidValue,  // NaN, infinity or out of range: refused and logged
    NotInWorld,    // the component is disabled, inactive or in a dormant scene
    Ignored,       // allowed but without effect, e.g. a force on a kinematic body
};

const char* PhysicsStatusName(PhysicsStatus s);

}  // namespace engine
