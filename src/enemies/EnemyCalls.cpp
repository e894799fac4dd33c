// Operation calls by name on a single component, for the receivers that live in folders the
// enemies do not link: the player's body and the star tracker's counters.
#include "enemies/EnemyCalls.h"

#include <set>
#include <string>
#include <utility>

#include "engine/runtime/GameObject.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/TypeRegistry.h"

namespace enemies {

bool CallOperation(engine::Component& target, std::string_view op, const engine::Arg& arg) {
    const engine::TypeInfo& type = target.type();
    const engine::OpInfo* info = type.FindOp(op);
    const bool fits =
        info && (info->arg == engine::KindOf(arg) || (info->arg == engine::ArgKind::Float &&
                                                      engine::KindOf(arg) == engine::ArgKind::Int));
    if (!fits) {
        static std::set<std::pair<std::string, std::string>> reported;
        if (reported.emplace(type.name, std::string(op)).second)
            engine::LogError("{} on '{}' has no operation '{}' taking {}", type.name,
                             target.gameObject().name(), op,
                             engine::ArgKindName(engine::KindOf(arg)));
        return false;
    }
    info->invoke(*info, target, arg);
    return true;
}

engine::Component* FindComponentInParentByName(const engine::GameObject& object,
                                               std::string_view typeName) {
    const engine::TypeInfo* type = engine::TypeRegistry::Find(typeName);
    return type ? object.FindComponentInParent(*type) : nullptr;
}

}  // namespace enemies
