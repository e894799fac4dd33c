// Touch routing, as phones do it: a finger that goes down on a button and
// comes up over the same button presses it; one that slides more than the
// drag threshold on a scroll strip drags the strip instead. Touches that
// start over the screen layer are not the game's (Input::IsPointerOverUi).
#include <algorithm>

#include "engine/runtime/GameObject.h"
#include "engine/runtime/Time.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

namespace {
const MessageId kPointerDown{"OnPointerDown"};
const MessageId kPointerUp{"OnPointerUp"};

// Press feedback components (a shrink on touch) listen for these on the button's object.
void Notify(GameObject* go, const MessageId& message) {
    if (go && go->activeInHierarchy())
        go->SendMessage(message, {}, SendMessageOptions::DontRequireReceiver);
}
}  // namespace

UiSystem::Pointer* UiSystem::FindPointer(int fingerId) {
    for (Pointer& p : pointers_)
        if (p.fingerId == fingerId) return &p;
    return nullptr;
}

bool UiSystem::IsTouchOverUi(int fingerId) const {
    for (const Pointer& p : pointers_)
        if (p.fingerId == fingerId) return p.overUi;
    return false;
}

void UiSystem::OnInput() {
    // Most gameplay frames have no finger down: nothing to route.
    if (Input::touches().empty() && pointers_.empty()) {
        Input::SetPointerOverUi(false);
        return;
    }
    Layout();
    for (Pointer& p : pointers_) p.alive = false;
    bool anyOver = false;
    for (const Touch& t : Input::touches()) {
        Pointer* p = FindPointer(t.fingerId);
        switch (t.phase) {
            case TouchPhase::Began:
                if (p) Ended(*p, t, true);
                if (!p) {
                    pointers_.emplace_back();
                    p = &pointers_.back();
                }
                *p = Pointer{};
                p->fingerId = t.fingerId;
                Began(*p, t);
                break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                if (!p) continue;
                Moved(*p, t);
                break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled:
                if (!p) continue;
                Ended(*p, t, t.phase == TouchPhase::Canceled);
                p->alive = false;
                anyOver =
                    anyOver || p->overUi;  // the lifting finger still belongs to the screen layer
                continue;
        }
        p->alive = true;
        anyOver = anyOver || p->overUi;
    }
    // Fingers that ended, or vanished without an end (a scene change, a reset).
    for (Pointer& p : pointers_) {
        if (p.alive || p.fingerId == -1) continue;
        if (Button* b = p.button.Get()) b->held_ = std::max(0, b->held_ - 1);
        p.button.Reset();
        p.fingerId = -1;
    }
    std::erase_if(pointers_, [](const Pointer& p) { return p.fingerId == -1; });
    Input::SetPointerOverUi(anyOver);
}

void UiSystem::Began(Pointer& p, const Touch& t) {
    const UiHit hit = RaycastCached(t.position);
    p.start = p.last = t.position;
    p.overUi = static_cast<bool>(hit);
    if (!hit) return;
    p.scale = std::max(hit.canvas->scaleFactor(), 1e-6f);
    p.pressed = &hit.graphic->gameObject();
    if (hit.button && hit.button->IsInteractable()) {
        p.button = hit.button;
        hit.button->held_++;
    }
    if (ScrollRect* s = hit.graphic->gameObject().GetComponentInParent<ScrollRect>();
        s && s->enabled()) {
        p.scroll = s;
        s->StopMovement();
    }
    Notify(hit.button ? &hit.button->gameObject() : p.pressed.Get(), kPointerDown);
}

void UiSystem::Moved(Pointer& p, const Touch& t) {
    const Vec2 delta = t.position - p.last;
    p.last = t.position;
    const float dt = std::max(Time::deltaTime(), 1e-4f);
    // Smoothed so the release speed is the flick's, not the last frame's.
    p.velocity = glm::mix(p.velocity, delta / p.scale / dt, 0.5f);
    ScrollRect* scroll = p.scroll.Get();
    if (!scroll) return;
    if (!p.dragging && glm::length(t.position - p.start) > dragThreshold) {
        p.dragging = true;
        // A drag is not a press: let go of the button it started on.
        if (Button* b = p.button.Get()) b->held_ = std::max(0, b->held_ - 1);
        p.button.Reset();
        scroll->Drag((t.position - p.start) / p.scale);
        return;
    }
    if (p.dragging) scroll->Drag(delta / p.scale);
}

void UiSystem::Ended(Pointer& p, const Touch& t, bool canceled) {
    Button* button = p.button.Get();
    if (button) button->held_ = std::max(0, button->held_ - 1);
    p.button.Reset();
    if (ScrollRect* s = p.scroll.Get(); s && p.dragging)
        s->Release(canceled ? Vec2(0.0f) : p.velocity);
    Notify(button ? &button->gameObject() : p.pressed.Get(), kPointerUp);
    if (canceled || p.dragging || !button) return;
    const UiHit hit = RaycastCached(t.position);
    if (hit.button != button) return;
    button->Press();
    // The handler may have opened or closed a page: later touches see the new screen.
    Layout();
}

}  // namespace engine::ui
