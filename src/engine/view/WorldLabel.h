// A line of text floating in the world, facing the camera: a cover's
// read-out. Drawn at the object's position plus `offset`.
#pragma once

#include <string>

#include "engine/runtime/Component.h"
#include "engine/view/DrawRegistry.h"

namespace engine {

class WorldLabel : public Component {
    HC_COMPONENT(WorldLabel, Component)

public:
    std::string text;
    float height = 0.25f;  // line height [Units: m]
    Vec3 offset{0.0f};
    Color color{1.0f};
    bool bold = true;
    Color outlineColor{0.0f, 0.0f, 0.0f, 0.8f};  // alpha 0: none
    bool depthTest = true;

    void OnEnable() override;
    void OnDisable() override;

private:
    template <class>
    friend class view::DrawRegistry;
    int drawSlot_ = -1;
};

}  // namespace engine
