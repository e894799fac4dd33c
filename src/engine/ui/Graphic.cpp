// Shared fields of drawn screen elements.
#include "engine/ui/Graphic.h"

#include "engine/runtime/GameObject.h"
#include "engine/ui/Ui.h"

namespace engine::ui {

HC_DEFINE_COMPONENT(Graphic) {
    t.field("color", &Graphic::color).field("raycastTarget", &Graphic::raycastTarget);
}

float Graphic::EffectiveAlpha() const {
    return drawnColor().a * CanvasGroup::Combined(gameObject()).alpha;
}

}  // namespace engine::ui
