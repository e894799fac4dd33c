// Names of the physics status codes, for logs and test messages.
// Kept next to the enumeration so a new code cannot be left unnamed.
#include "engine/physics/PhysicsStatus.h"

namespace engine {

const char* PhysicsStatusName(PhysicsStatus s) {
    switch (s) {
        case PhysicsStatus::Ok:
            return "Ok";
        case PhysicsStatus::InvalidValue:
            return "InvalidValue";
        case PhysicsStatus::NotInWorld:
            return "NotInWorld";
        case PhysicsStatus::Ignored:
            return "Ignored";
    }
    return "?";
}

}  // namespace engine
