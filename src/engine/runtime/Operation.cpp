// One component's operation by name, with each kind of miss reported once.
#include "engine/runtime/Operation.h"

#include <set>
#include <string>
#include <utility>

#include "engine/runtime/Component.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/TypeRegistry.h"

namespace engine {

// Finds the operation in the target type's table and invokes it if the argument's kind fits.
bool CallOperation(Component& target, std::string_view op, const Arg& arg) {
    const TypeInfo& type = target.type();
    const OpInfo* info = type.FindOp(op);
    // An int also fits a float operation; invoke then receives it still as an int.
    const bool fits = info && (info->arg == KindOf(arg) ||
                               (info->arg == ArgKind::Float && KindOf(arg) == ArgKind::Int));
    if (!fits) {
        static std::set<std::pair<std::string, std::string>> reported;
        // The key leaves out the argument kind, so a second miss with another kind stays silent.
        if (reported.emplace(type.name, std::string(op)).second)
            LogError("{} on '{}' has no operation '{}' taking {}", type.name,
                     target.gameObject().name(), op, ArgKindName(KindOf(arg)));
        return false;
    }
    info->invoke(*info, target, arg);
    return true;
}

}  // namespace engine
