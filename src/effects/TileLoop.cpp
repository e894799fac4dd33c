// Tiles are measured in the strip's own frame, so a strip laid along any heading loops the same.
#include "effects/TileLoop.h"

#include "engine/runtime/Transform.h"

HC_DEFINE_COMPONENT(TileLoop) {
    t.field("follow", &TileLoop::follow);
    t.field("tileLength", &TileLoop::tileLength);
    t.field("behind", &TileLoop::behind);
}

void TileLoop::LateUpdate() {
    const engine::GameObject* rider = follow.Get();
    if (!rider || tileLength <= 0.0f) return;
    engine::Transform& strip = transform();
    const auto& tiles = strip.children();
    if (tiles.empty()) return;
    const float rowLength = tileLength * static_cast<float>(tiles.size());
    const float at = strip.InverseTransformPoint(rider->transform().position()).z;
    for (engine::GameObject* tile : tiles) {
        engine::Vec3 p = tile->transform().localPosition();
        // One step a frame is plenty at any speed a train goes; a long frame catches up later.
        if (p.z + tileLength * 0.5f < at - behind) {
            p.z += rowLength;
            tile->transform().setLocalPosition(p);
            ++moves_;
        }
    }
}
