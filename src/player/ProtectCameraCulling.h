// On a camera: no per-layer culling, so the far streets of a protect mission's shots show.
#pragma once

#include "engine/runtime/Component.h"

class ProtectCameraCulling : public engine::Component {
    HC_COMPONENT(ProtectCameraCulling, engine::Component)
public:
    void Start() override;
};
