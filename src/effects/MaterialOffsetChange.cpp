// The offset is a function of game time, not a sum of steps, so it never drifts.
#include "effects/MaterialOffsetChange.h"

#include "engine/runtime/Time.h"

HC_DEFINE_COMPONENT(MaterialOffsetChange) {
    using M = MaterialOffsetChange;
    t.field("scrollSpeed", &M::scrollSpeed);
    t.field("Xaxis", &M::Xaxis);
    t.field("Yaxis", &M::Yaxis);
    t.field("DownToTop", &M::DownToTop);
    t.field("_goRot", &M::_goRot);
}

void MaterialOffsetChange::Start() { renderer_ = gameObject().GetComponent<engine::MeshRenderer>(); }

void MaterialOffsetChange::Update() {
    // Per frame on purpose: the spin was tuned that way on the target phones.
    if (engine::GameObject* spun = _goRot.Get())
        spun->transform().Rotate(engine::Vec3(0.0f, 0.8f, 0.0f));
    const float scrolled = static_cast<float>(engine::Time::time()) * scrollSpeed;
    if (Xaxis) {
        offsetX_ = scrolled;
    } else if (Yaxis) {
        offsetY_ = DownToTop ? -scrolled : scrolled;
    }
    if (engine::MeshRenderer* r = renderer_.Get())
        r->SetTextureOffset("_MainTex", engine::Vec2(offsetX_, offsetY_));
}
