// Applies the queued input events at the start of each frame, in the input pump's place of the
// frame, as the window loop does.
#pragma once

#include "engine/input/Input.h"
#include "engine/runtime/World.h"

namespace hc_test {

class InputPump : public engine::WorldSystem {
public:
    InputPump() { engine::World::Get().AddSystem(this); }
    ~InputPump() override { engine::World::Get().RemoveSystem(this); }
    InputPump(const InputPump&) = delete;
    InputPump& operator=(const InputPump&) = delete;
    engine::SystemOrder order() const override { return engine::SystemOrder::InputPump; }
    void OnInput() override { engine::Input::BeginFrame(); }
};

}  // namespace hc_test
