// A scrolling texture (water, conveyor, clouds), optionally with an object spun alongside.
#pragma once

#include "engine/runtime/Component.h"
#include "engine/runtime/GameObject.h"
#include "engine/view/MeshRenderer.h"

class MaterialOffsetChange : public engine::Component {
    HC_COMPONENT(MaterialOffsetChange, engine::Component)
public:
    float scrollSpeed = 0.5f;  // texture offset units per second
    bool Xaxis = false;
    bool Yaxis = false;
    bool DownToTop = false;  // vertical scroll runs the other way
    engine::Handle<engine::GameObject> _goRot;  // optional, spun 0.8 degrees a frame

    void Start() override;
    void Update() override;

private:
    engine::Handle<engine::MeshRenderer> renderer_;
    float offsetX_ = 0.0f;
    float offsetY_ = 0.0f;
};
