// A button. Its name is its object's name; a press calls the screen's
// handler by name through the operation table, with the button's name as
// the argument ("Pause", "Resume", "Retry"...), e.g.
//   "onClick": [{"target": "Canvas/InGameUI", "method": "OnButtonClick"}]
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/runtime/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiTypes.h"

namespace engine::ui {

// One handler call of a button: an operation of a component on `target`.
// An operation taking a string gets `argument`, or the button's name when
// `argument` is empty; one taking an int, float or bool gets `argument`
// parsed; one taking nothing is called with nothing.
struct ButtonCall {
    Handle<GameObject> target;
    std::string method;
    std::string argument;

    static void Describe(StructBuilder<ButtonCall>& s) {
        s.field("target", &ButtonCall::target)
            .field("method", &ButtonCall::method)
            .field("argument", &ButtonCall::argument);
    }
};

// Makes one such call for a screen element named `element` (`what` names its kind in errors).
void InvokeUiCall(const ButtonCall& call, const std::string& element, const char* what);

class Button : public Component {
    HC_COMPONENT(Button, Component)

public:
    bool interactable = true;
    ButtonTransition transition = ButtonTransition::ColorTint;
    // The picture the tint colours; by default the Image on the button's object.
    Handle<Graphic> targetGraphic;
    Color normalColor{1.0f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    std::vector<ButtonCall> onClick;

    const std::string& buttonName() const { return name(); }
    // Enabled, active, interactable, and no group above turns touches off.
    bool IsInteractable() const;
    // Handlers in code (tests, tools); called after the scene's calls.
    void AddListener(std::function<void(const std::string& buttonName)> listener);
    void RemoveAllListeners() { listeners_.clear(); }

    // A press, as a finished tap on the button gives it: logs the "button"
    // event and, when interactable, calls every handler. Returns whether it acted.
    bool Press();

    // The graphic that is tinted and hit-tested for this button.
    Graphic* graphic() const;
    // Held down by a finger right now (the pressed tint shows).
    bool isHeld() const { return held_ > 0; }

private:
    friend class UiSystem;
    void InvokeCall(const ButtonCall& call);
    std::vector<std::function<void(const std::string&)>> listeners_;
    int held_ = 0;
};

// Makes the button on `holder` pressable or dead: its enabled and interactable flags, and
// whether the holder's picture takes touches (a dead button lets a tap through to what lies
// below, e.g. the strip it sits on). Objects without a button or picture are left alone.
void SetButtonLive(GameObject& holder, bool live);

}  // namespace engine::ui
