// Mesh drawing component: designer table and sign-in with the view system.
#include "engine/view/MeshRenderer.h"

namespace engine {

HC_DEFINE_COMPONENT(MeshRenderer) {
    t.field("mesh", &MeshRenderer::mesh)
        .field("material", &MeshRenderer::material)
        .field("castShadows", &MeshRenderer::castShadows)
        .field("receiveShadows", &MeshRenderer::receiveShadows);
}

void MeshRenderer::OnEnable() {
    view::DrawRegistry<MeshRenderer>::Get().Add(this, drawSlot_);
}
void MeshRenderer::OnDisable() {
    view::DrawRegistry<MeshRenderer>::Get().Remove(drawSlot_);
}

}  // namespace engine
