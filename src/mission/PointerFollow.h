// A tutorial pointer that stands beside what it points at, wherever the screen's shape has put
// it: each frame it finds its target by name (on any canvas), sits `distance` from the target's
// edge on the side `from` names, turns its fingertip toward it and taps.
#pragma once

#include <string>

#include "engine/runtime/Component.h"
#include "engine/runtime/GameObject.h"

class PointerFollow : public engine::Component {
    HC_COMPONENT(PointerFollow, engine::Component)
public:
    std::string str_Target;              // the object pointed at, by name
    engine::Vec2 from{0.0f, 1.0f};       // the side the pointer comes from (up: above it)
    float distance = 10.0f;              // [Units: reference units] fingertip to the target's edge
    float tapAmplitude = 12.0f;          // [Units: reference units]
    float tapSeconds = 0.8f;             // [Units: s] one tap

    void LateUpdate() override;

    // Where the pointer's centre goes, in the pointer's parent (centre anchored, canvas units),
    // for a target centred at `target` with half size `half` and a pointer `length` long.
    static engine::Vec2 Place(engine::Vec2 target, engine::Vec2 half, engine::Vec2 from, float length,
                              float distance);

private:
    engine::Handle<engine::GameObject> target_;
    float phase_ = 0.0f;
};
