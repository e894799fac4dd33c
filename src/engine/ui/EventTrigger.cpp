#include "engine/ui/EventTrigger.h"

namespace engine::ui {

HC_DEFINE_COMPONENT(EventTrigger) {
    t.field("onPointerDown", &EventTrigger::onPointerDown)
        .field("onPointerUp", &EventTrigger::onPointerUp);
    t.op("OnPointerDown", &EventTrigger::OnPointerDown);
    t.op("OnPointerUp", &EventTrigger::OnPointerUp);
}

void EventTrigger::OnPointerDown() {
    if (!isActiveAndEnabled()) return;
    const std::vector<ButtonCall> calls = onPointerDown;  // a handler may edit the list
    for (const ButtonCall& call : calls) InvokeUiCall(call, name(), "touch area");
}

void EventTrigger::OnPointerUp() {
    // Also when disabled meanwhile: a control held down must always be let go.
    const std::vector<ButtonCall> calls = onPointerUp;
    for (const ButtonCall& call : calls) InvokeUiCall(call, name(), "touch area");
}

}  // namespace engine::ui
