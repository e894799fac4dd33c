// Buttons: a finished tap (or a headless press) calls the screen's handler
// by name. Every press is recorded as a "button" event, acted or not.
#include "engine/ui/Button.h"

#include <charconv>
#include <cstdlib>

#include "engine/runtime/EventLog.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

// Carries a press from a button to its handlers. Press records the event, then runs the designer's
// calls and after them the listeners added in code. Each designer call goes through InvokeUiCall,
// which looks the method up by name on the target's components and converts the argument text to
// the type the operation takes. Handlers may change or destroy nearly anything, so the loops run
// over copies and handles.
HC_DEFINE_COMPONENT(Button) {
    t.field("interactable", &Button::interactable)
        .field("transition", &Button::transition)
        .field("targetGraphic", &Button::targetGraphic)
        .field("normalColor", &Button::normalColor)
        .field("pressedColor", &Button::pressedColor)
        .field("disabledColor", &Button::disabledColor)
        .field("onClick", &Button::onClick);
}

bool Button::IsInteractable() const {
    return isActiveAndEnabled() && interactable && CanvasGroup::Combined(gameObject()).interactable;
}

void Button::AddListener(std::function<void(const std::string&)> listener) {
    if (listener) listeners_.push_back(std::move(listener));
}

Graphic* Button::graphic() const {
    // A target set by the designer wins; otherwise the graphic on the button's own object is used.
    if (Graphic* g = targetGraphic.Get()) return g;
    return gameObject().GetComponent<Graphic>();
}

bool Button::Press() {
    const bool acted = IsInteractable();
    const std::string buttonName = name();  // a handler may rename or destroy the object
    EventLog::Emit("button",
                   {{"name", buttonName}, {"state", CurrentScreenState()}, {"acted", acted}});
    if (!acted) return false;
    const Handle<Button> self(this);
    // Copies: a handler may change the calls or remove this button.
    const std::vector<ButtonCall> calls = onClick;
    for (const ButtonCall& call : calls) {
        // The handle is null once a handler has destroyed this button. Its members must not be
        // touched after that, and the press still counts as acted.
        if (!self) return true;
        InvokeCall(call);
    }
    if (!self) return true;
    // Copied while the button still exists; the loop below then uses only locals, so a listener
    // may destroy the button or clear the list.
    const auto listeners = listeners_;
    for (const auto& l : listeners) l(buttonName);
    return true;
}

namespace {

// The whole text must be consumed: for an Int "12" passes, while "12px" stops at 'p' and is
// refused. On false the caller's argument must not be used.
bool ParseArg(ArgKind kind, const std::string& text, Arg& out) {
    switch (kind) {
        case ArgKind::Int: {
            int v = 0;
            auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
            if (ec != std::errc() || p != text.data() + text.size()) return false;
            out = v;
            return true;
        }
        case ArgKind::Float: {
            char* end = nullptr;
            const float v = std::strtof(text.c_str(), &end);
            // With empty text the end pointer equals the end of the string, so that case needs its
            // own test.
            if (text.empty() || end != text.c_str() + text.size()) return false;
            out = v;
            return true;
        }
        case ArgKind::Bool:
            // The comma gives two results: the parsed value goes to `out`, and the returned true
            // says that parsing succeeded, also for "false".
            if (text == "true" || text == "1") return out = true, true;
            if (text == "false" || text == "0") return out = false, true;
            return false;
        default:
            return false;
    }
}

}  // namespace

void Button::InvokeCall(const ButtonCall& call) { InvokeUiCall(call, name(), "button"); }

void InvokeUiCall(const ButtonCall& call, const std::string& element, const char* what) {
    GameObject* target = call.target.Get();
    if (!target) {
        LogError("{} '{}': the handler object of '{}' is missing", what, element, call.method);
        return;
    }
    bool found = false;
    // Snapshot: the handler may add or remove components.
    std::vector<Handle<Component>> comps;
    for (const auto& c : target->components())
        if (c) comps.emplace_back(c.get());
    // There is no break after a match: every component that has the operation is called. A handle
    // reads null if an earlier handler removed its component.
    for (const Handle<Component>& h : comps) {
        Component* c = h.Get();
        if (!c) continue;
        const OpInfo* op = c->type().FindOp(call.method);
        if (!op) continue;
        // Set before the argument is parsed, so a bad argument is not also reported as a missing
        // operation.
        found = true;
        Arg arg;
        switch (op->arg) {
            case ArgKind::None:
                break;
            case ArgKind::String:
                arg = call.argument.empty() ? element : call.argument;
                break;
            case ArgKind::Int:
            case ArgKind::Float:
            case ArgKind::Bool:
                if (!ParseArg(op->arg, call.argument, arg)) {
                    LogError("{} '{}': '{}' takes {} but the argument is '{}'", what, element,
                             call.method, ArgKindName(op->arg), call.argument);
                    continue;
                }
                break;
            default:
                LogError("{} '{}': '{}' takes {}, which a {} cannot give", what, element,
                         call.method, ArgKindName(op->arg), what);
                continue;
        }
        op->invoke(*op, *c, arg);
    }
    // Reading the target's name is fine here: nothing was invoked, so no handler can have
    // destroyed it.
    if (!found)
        LogError("{} '{}': no operation '{}' on '{}'", what, element, call.method, target->name());
}

void SetButtonLive(GameObject& holder, bool live) {
    if (auto* button = holder.GetComponent<Button>()) {
        button->setEnabled(live);
        button->interactable = live;
    }
    // Acts on the holder's own graphic, even when the button's targetGraphic is on another object.
    if (auto* picture = holder.GetComponent<Graphic>()) picture->raycastTarget = live;
}

}  // namespace engine::ui
