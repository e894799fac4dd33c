// World bar component: designer table and sign-in with the view system.
#include "engine/view/WorldBar.h"

namespace engine {

HC_DEFINE_COMPONENT(WorldBar) {
    t.field("fillAmount", &WorldBar::fillAmount)
        .field("size", &WorldBar::size)
        .field("offset", &WorldBar::offset)
        .field("fillColor", &WorldBar::fillColor)
        .field("backgroundColor", &WorldBar::backgroundColor)
        .field("borderColor", &WorldBar::borderColor)
        .field("border", &WorldBar::border)
        .field("depthTest", &WorldBar::depthTest);
}

// The registry is given drawSlot_ together with the bar, and OnDisable later removes by that slot
// alone, so nothing else may change drawSlot_ while the bar is enabled.
void WorldBar::OnEnable() {
    view::DrawRegistry<WorldBar>::Get().Add(this, drawSlot_);
}
void WorldBar::OnDisable() {
    view::DrawRegistry<WorldBar>::Get().Remove(drawSlot_);
}

}  // namespace engine
