// Decal component: designer table and sign-in with the view system.
#include "engine/view/Decal.h"

namespace engine {

HC_DEFINE_COMPONENT(Decal) {
    t.field("size", &Decal::size)
        .field("texture", &Decal::texture)
        .field("color", &Decal::color)
        .field("alpha", &Decal::alpha)
        .field("rotation", &Decal::rotation);
}

void Decal::OnEnable() {
    view::DrawRegistry<Decal>::Get().Add(this, drawSlot_);
}
void Decal::OnDisable() {
    view::DrawRegistry<Decal>::Get().Remove(drawSlot_);
}

}  // namespace engine
