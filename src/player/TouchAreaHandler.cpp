// Remembers the finger that went down on the aim area and hands it to the controller.
#include "player/TouchAreaHandler.h"

#include "engine/input/Input.h"
#include "engine/runtime/GameObject.h"
#include "player/Controller.h"

// Pairs a press or release of the aim area with a finger id and passes both to the Controller
// found among its parents.
HC_DEFINE_COMPONENT(TouchAreaHandler) {
    t.field("mscript_controller", &TouchAreaHandler::mscript_controller);
    t.op("AimAreaInput", &TouchAreaHandler::AimAreaInput);
}

void TouchAreaHandler::Start() {
    if (!mscript_controller) mscript_controller = gameObject().GetComponentInParent<Controller>();
}

void TouchAreaHandler::AimAreaInput(bool isAim) {
    // The first touch that began this frame wins. If none did, as on a plain release, the id of
    // the earlier press is kept.
    for (const engine::Touch& touch : engine::Input::touches()) {
        if (touch.phase == engine::TouchPhase::Began) {
            mi_fingerID = touch.fingerId;
            break;
        }
    }
    if (!mscript_controller) mscript_controller = gameObject().GetComponentInParent<Controller>();
    if (Controller* c = mscript_controller.Get()) c->InputAtAimArea(isAim, mi_fingerID);
}
