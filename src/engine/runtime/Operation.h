// Calling one component's operation by its registered name, for a receiver whose kind may not
// offer that operation (a friend without health yet): unlike a named message it reaches one
// component only, and a miss is reported once per type and operation, not on every call.
#pragma once

#include <string_view>

#include "engine/runtime/Message.h"

namespace engine {

class Component;

// Calls `op` on `target` through its type's operation table (so overrides still apply).
// False when the type has no such operation or the argument does not fit it; the first such
// miss per type and operation is logged as an error.
bool CallOperation(Component& target, std::string_view op, const Arg& arg = {});

}  // namespace engine
