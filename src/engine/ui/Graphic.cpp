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

// Lives here on purpose: whatever links Image or Text (every screen does)
// pulls this file, and with it every screen-layer type, so scene files can
// name them all without the executable linking this library whole.
void RegisterComponents() {
    (void)RectTransform::StaticType();
    (void)Canvas::StaticType();
    (void)CanvasGroup::StaticType();
    (void)Graphic::StaticType();
    (void)Image::StaticType();
    (void)Text::StaticType();
    (void)Button::StaticType();
    (void)EventTrigger::StaticType();
    (void)Mask::StaticType();
    (void)RectMask::StaticType();
    (void)ScrollRect::StaticType();
}

}  // namespace engine::ui
