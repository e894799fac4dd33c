// Calls into components this folder does not link against (or whose operation may not be
// written yet): by the operation's registered name, on one component only.
#pragma once

#include <string_view>

#include "engine/runtime/Component.h"
#include "engine/runtime/Message.h"

namespace enemies {

// Calls `op` on `target` alone, through its type's operation table (so overrides still
// apply). False when the type has no such operation or the argument does not fit it; the
// first such miss per type and operation is logged as an error.
bool CallOperation(engine::Component& target, std::string_view op, const engine::Arg& arg = {});

// The first component on `object` or one of its parents whose type is registered under
// `typeName` (or derives from it); null when no such type is registered or none is found.
engine::Component* FindComponentInParentByName(const engine::GameObject& object,
                                               std::string_view typeName);

}  // namespace enemies
