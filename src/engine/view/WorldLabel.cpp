// World label component: designer table and sign-in with the view system.
#include "engine/view/WorldLabel.h"

namespace engine {

HC_DEFINE_COMPONENT(WorldLabel) {
    t.field("text", &WorldLabel::text)
        .field("height", &WorldLabel::height)
        .field("offset", &WorldLabel::offset)
        .field("color", &WorldLabel::color)
        .field("bold", &WorldLabel::bold)
        .field("outlineColor", &WorldLabel::outlineColor)
        .field("depthTest", &WorldLabel::depthTest);
}

void WorldLabel::OnEnable() {
    view::DrawRegistry<WorldLabel>::Get().Add(this, drawSlot_);
}
void WorldLabel::OnDisable() {
    view::DrawRegistry<WorldLabel>::Get().Remove(drawSlot_);
}

}  // namespace engine
