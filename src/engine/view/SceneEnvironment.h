// The look of a scene around its objects: ambient light, distance fog and
// the sky. One per scene; the first enabled one counts, and a scene without
// one gets the defaults below (the slum's midday).
#pragma once

#include "engine/runtime/Component.h"
#include "engine/view/DrawRegistry.h"

namespace engine {

class SceneEnvironment : public Component {
    HC_COMPONENT(SceneEnvironment, Component)

public:
    Color ambientColor{0.44f, 0.43f, 0.50f, 1.0f};
    bool fog = true;
    Color fogColor{0.92f, 0.84f, 0.70f, 1.0f};
    float fogStartDistance = 35.0f;  // [Units: m]
    float fogEndDistance = 190.0f;   // [Units: m]
    bool sky = true;
    Color skyTopColor{0.36f, 0.56f, 0.80f, 1.0f};
    Color skyHorizonColor{0.92f, 0.84f, 0.70f, 1.0f};
    Color skyGroundColor{0.55f, 0.50f, 0.44f, 1.0f};
    float sunGlow = 0.35f;  // [Limit: 0..1]

    static SceneEnvironment* current();

    void OnEnable() override;
    void OnDisable() override;

private:
    template <class>
    friend class view::DrawRegistry;
    int drawSlot_ = -1;
};

}  // namespace engine
