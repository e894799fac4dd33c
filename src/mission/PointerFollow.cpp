/*
 * Places a tutorial pointer by measuring its target's canvas rectangle, converting it to the
 * pointer's own canvas units and passing centre and half size to Place. The tap is simply extra
 * distance in that same formula. The target handle and the tap phase carry over between frames.
 * When the parent, a canvas or the target is missing, the frame is skipped and the pointer keeps
 * its last pose.
 */
#include "mission/PointerFollow.h"

#include <cmath>

#include "engine/runtime/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

HC_DEFINE_COMPONENT(PointerFollow) {
    t.field("str_Target", &PointerFollow::str_Target);
    t.field("from", &PointerFollow::from);
    t.field("distance", &PointerFollow::distance);
    t.field("tapAmplitude", &PointerFollow::tapAmplitude);
    t.field("tapSeconds", &PointerFollow::tapSeconds);
}

engine::Vec2 PointerFollow::Place(engine::Vec2 target, engine::Vec2 half, engine::Vec2 from, float length,
                                  float distance) {
    const engine::Vec2 dir = glm::length(from) > 1e-5f ? glm::normalize(from) : engine::Vec2(0, 1);
    // The target's edge along `dir` (its rectangle seen from that side), then half the pointer.
    const float edge = std::abs(dir.x) * half.x + std::abs(dir.y) * half.y;
    // With half (50, 20), `from` (0, 1), distance 10 and length 60, the edge is 20 and the centre
    // lands 20 + 10 + 30 = 60 above the target's centre.
    return target + dir * (edge + distance + length * 0.5f);
}

void PointerFollow::LateUpdate() {
    auto* self = gameObject().GetComponent<engine::ui::RectTransform>();
    const engine::ui::Canvas* canvas = self ? self->canvas() : nullptr;
    auto* parent = gameObject().transform().parent()
                       ? gameObject().transform().parent()->gameObject().GetComponent<engine::ui::RectTransform>()
                       : nullptr;
    if (!canvas || !parent) return;
    // The name search runs only while the held target is gone or inactive, not in each frame.
    if (!target_ || !target_->activeInHierarchy()) target_ = engine::GameObject::Find(str_Target);
    const engine::GameObject* target = target_.Get();
    const auto* targetRect = target ? target->GetComponent<engine::ui::RectTransform>() : nullptr;
    const engine::ui::Canvas* targetCanvas = targetRect ? targetRect->canvas() : nullptr;
    if (!targetCanvas) return;
    // Screen pixels are what both canvases share.
    const engine::ui::Rect r = targetRect->canvasRect();
    // Multiplying by the target's scale gives pixels, dividing by the pointer's gives its units:
    // at scales 2 and 1, 100 units become 200.
    const float toOwn = targetCanvas->scaleFactor() / canvas->scaleFactor();
    const engine::ui::Rect p = parent->canvasRect();
    const engine::Vec2 centre = r.center() * toOwn - p.center();
    const engine::Vec2 half = r.size() * 0.5f * toOwn;
    phase_ += engine::Time::deltaTime();
    // Swings from 0 to tapAmplitude and back: with 12 and 0.8 s it adds 12 at 0.4 s and 0 at 0.8
    // s. A tapSeconds of 0 stops the tap and avoids the division.
    const float tap = tapSeconds > 0.0f
                          ? tapAmplitude * 0.5f * (1.0f - std::cos(phase_ / tapSeconds * 6.2831853f))
                          : 0.0f;
    const engine::Vec2 dir = glm::length(from) > 1e-5f ? glm::normalize(from) : engine::Vec2(0, 1);
    const engine::Vec2 at = Place(centre, half, dir, self->sizeDelta.y, distance + tap);
    gameObject().transform().setLocalPosition(engine::Vec3(at, 0.0f));
    // The picture's fingertip points up; turn it to point back along `dir`, at the target.
    const float angle = std::atan2(-dir.x, dir.y) + 3.14159265f;
    gameObject().transform().setLocalRotation(glm::angleAxis(angle, engine::Vec3(0, 0, 1)));
}
