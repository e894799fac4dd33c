// Group opacity and touch rules, combined up the hierarchy.
#include "engine/ui/CanvasGroup.h"

#include "engine/runtime/GameObject.h"

namespace engine::ui {

// Combines the group rules that apply to an object by walking from it up to the root. Alphas
// multiply, so 0.5 inside 0.5 gives 0.25, while one false flag turns that permission off for good.
HC_DEFINE_COMPONENT(CanvasGroup) {
    t.field("alpha", &CanvasGroup::alpha)
        .field("interactable", &CanvasGroup::interactable)
        .field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

CanvasGroup::Rules CanvasGroup::Combined(const GameObject& go) {
    Rules r;
    for (const Transform* t = &go.transform(); t; t = t->parent()) {
        bool stop = false;
        for (const auto& c : t->gameObject().components()) {
            // A disabled group counts for nothing, its ignoreParentGroups included.
            if (!c || !c->enabled() || !c->type().IsA(CanvasGroup::StaticType())) continue;
            const auto& g = static_cast<const CanvasGroup&>(*c);
            r.alpha *= glm::clamp(g.alpha, 0.0f, 1.0f);
            r.interactable = r.interactable && g.interactable;
            r.blocksRaycasts = r.blocksRaycasts && g.blocksRaycasts;
            stop = stop || g.ignoreParentGroups;
        }
        // Tested after the object's whole component list, so this object's own groups still apply.
        if (stop) break;
    }
    return r;
}

}  // namespace engine::ui
