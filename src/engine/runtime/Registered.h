// One component registered per interface, held weakly: the slot reads empty once the component
// is destroyed. For seams through which a lower layer reaches a provider that lives above it
// (the mission's answers to the rig, the menu's controller to the meta-game screens).
#pragma once

#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"

namespace engine {

template <class Interface>
class Registered {
public:
    static Interface* Get() { return dynamic_cast<Interface*>(slot_.Get()); }
    // `c` must also derive from Interface; a later registration replaces an earlier one.
    static void Set(Component* c) { slot_ = c; }
    static void ClearIf(const Component* c) {
        if (slot_.Get() == c) slot_.Reset();
    }
    static void Clear() { slot_.Reset(); }

private:
    static inline Handle<Component> slot_;
};

}  // namespace engine
