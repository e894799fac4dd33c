// What the helicopters and the drone share: the play gate, the hover drift, the explosion at
// their fall and the pieces thrown apart when they come down.
#pragma once

#include <span>

#include "engine/runtime/GameObject.h"
#include "engine/runtime/Handle.h"
#include "engine/runtime/Math.h"

namespace aircraft {

// Aircraft fly, hover and fire only while the game is being played.
bool InGame();

// One drift of a hovering aircraft: over `seconds` (ease in and out) the roll goes to `roll`
// and the pitch to `pitch` (the heading stays), and x and y of the position to the hover centre
// plus a uniform draw within +-`reach` each (z stays). [Units: degrees, m, s]
void Drift(engine::GameObject& aircraft, const engine::Vec3& centre, float reach, float roll,
           float pitch, float seconds);

// The explosion copied at `at`, under `parent` when one is given (it then falls with it); null
// without a template.
engine::GameObject* Explode(const engine::GameObject* tmpl, const engine::Vec3& at,
                            engine::GameObject* parent);

// How hard the pieces of a wreck fly: each impulse takes whole numbers from [-impulse, impulse)
// on x and z (none up), each torque whole numbers from [-torque, torque) on all three axes, or
// with `spinOnly` one uniform draw in [-torque, torque] about y alone. [Units: N·s, N·m·s]
struct Throw {
    int impulse = 1;
    int torque = 1;
    bool spinOnly = false;
};

// Gives every piece still there a dynamic body (a new one where it has none) and throws it.
void ThrowApart(std::span<const engine::Handle<engine::GameObject>> pieces, const Throw& how);

}  // namespace aircraft
