// Opacity and touch rules for a whole subtree: alphas multiply down the
// tree; a group that is not interactable disables every button below it;
// one that does not block raycasts lets touches through all of it.
#pragma once

#include "engine/runtime/Component.h"
#include "engine/runtime/Tween.h"
#include "engine/ui/UiTypes.h"

namespace engine::ui {

class CanvasGroup : public Component, public ColorTarget {
    HC_COMPONENT(CanvasGroup, Component)

public:
    float alpha = 1.0f;  // [Limit: 0..1]
    bool interactable = true;
    bool blocksRaycasts = true;
    // Start afresh: groups above do not apply to this subtree.
    bool ignoreParentGroups = false;

    // ColorTarget: colour tweens drive the alpha only. Fade a group with
    // includeChildren off, or the images below fade twice.
    Color GetTweenColor() const override { return {1.0f, 1.0f, 1.0f, alpha}; }
    void SetTweenColor(const Color& c) override { alpha = c.a; }
    bool CarriesGroupAlpha() const override { return true; }

    // The combined rules of every group on and above an object.
    struct Rules {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    static Rules Combined(const GameObject& go);
};

}  // namespace engine::ui
