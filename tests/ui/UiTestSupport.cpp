// The handler component the screen-layer tests press buttons against.
#include "UiTest.h"

namespace engine::ui::test {

HC_DEFINE_COMPONENT(ScreenHandler) {
    t.op("OnButtonClick", &ScreenHandler::OnButtonClick)
        .op("Plain", &ScreenHandler::Plain)
        .op("Count", &ScreenHandler::Count);
}

HC_DEFINE_COMPONENT(PressProbe) {
    t.op("OnPointerDown", &PressProbe::OnPointerDown).op("OnPointerUp", &PressProbe::OnPointerUp);
}

}  // namespace engine::ui::test
