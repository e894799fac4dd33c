// A picture laid on a surface at the object's position (a bullet hole, a
// scorch mark). The object's forward axis is the surface's outward normal, so
// a hit places it with LookRotation(hit.normal).
#pragma once

#include <string>

#include "engine/runtime/Component.h"
#include "engine/view/DrawRegistry.h"

namespace engine {

class Decal : public Component {
    HC_COMPONENT(Decal, Component)

public:
    Vec2 size{0.15f, 0.15f};  // [Units: m], times the object's scale
    std::string texture =
        "BulletHole";  // a built-in picture by name or a file under the content folder
    Color color{1.0f};
    float alpha = 1.0f;     // fades the decal out [Limit: 0..1]
    float rotation = 0.0f;  // degrees about the normal

    void OnEnable() override;
    void OnDisable() override;

private:
    template <class>
    friend class view::DrawRegistry;
    int drawSlot_ = -1;
};

}  // namespace engine
