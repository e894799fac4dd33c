// A bar floating in the world that always faces the camera: an enemy's life
// bar, a cover's health. Drawn at the object's position plus `offset`.
#pragma once

#include "engine/runtime/Component.h"
#include "engine/view/DrawRegistry.h"

namespace engine {

class WorldBar : public Component {
    HC_COMPONENT(WorldBar, Component)

public:
    float fillAmount = 1.0f;  // [Limit: 0..1], filled from the left
    Vec2 size{0.8f, 0.09f};   // [Units: m]
    Vec3 offset{0.0f};        // from the object, in world axes [Units: m]
    Color fillColor{0.85f, 0.16f, 0.12f, 1.0f};
    Color backgroundColor{0.05f, 0.05f, 0.05f, 0.75f};
    Color borderColor{0.0f, 0.0f, 0.0f, 0.9f};
    float border = 0.012f;  // [Units: m]; 0 for none
    bool depthTest = true;  // hidden behind walls

    void OnEnable() override;
    void OnDisable() override;

private:
    template <class>
    friend class view::DrawRegistry;
    int drawSlot_ = -1;
};

}  // namespace engine
