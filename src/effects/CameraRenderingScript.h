// Draw distances per layer: small props, foliage and far scenery stop being drawn well
// before the far plane, which keeps the big levels light on phones.
#pragma once

#include "engine/runtime/Component.h"

class CameraRenderingScript : public engine::Component {
    HC_COMPONENT(CameraRenderingScript, engine::Component)
public:
    void Start() override;
};
