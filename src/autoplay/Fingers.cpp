// The bot's touches, queued into Input between frames like the window's.
#include "autoplay/Fingers.h"

#include <array>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace autoplay {

namespace {

// How far from the aim area's middle the thumb may travel before it is put back.
// [Units: fraction of the area's half size]
constexpr float kAimRoom = 0.8f;

bool IsSelfOrChild(const engine::GameObject& hit, const engine::GameObject& go) {
    for (const engine::Transform* t = &hit.transform(); t; t = t->parent())
        if (&t->gameObject() == &go) return true;
    return false;
}

}  // namespace

std::optional<ScreenRect> ScreenRectOf(const engine::GameObject& go) {
    const engine::ui::Canvas* canvas = engine::ui::Canvas::Of(go);
    if (!canvas || canvas->isWorldSpace()) return std::nullopt;
    const engine::ui::ElementTransform et = engine::ui::ComputeElementTransform(go);
    const engine::ui::Rect bounds = et.Bounds();
    const float scale = canvas->scaleFactor();
    if (!std::isfinite(scale) || scale <= 0.0f) return std::nullopt;
    return ScreenRect{bounds.center() * scale, bounds.size() * scale};
}

bool TouchReaches(const engine::GameObject& go, engine::Vec2 pixel) {
    engine::ui::UiSystem* ui = engine::ui::UiSystem::Instance();
    if (!ui) return true;
    const engine::ui::UiHit hit = ui->Raycast(pixel);
    return hit && IsSelfOrChild(hit.graphic->gameObject(), go);
}

void Fingers::Drag(const engine::GameObject& aimArea, engine::Vec2 pixels) {
    if (lifting_) {
        // One frame with no finger, so the area sees the old finger leave before the new one
        // lands.
        lifting_ = false;
        return;
    }
    const std::optional<ScreenRect> area = ScreenRectOf(aimArea);
    if (!area || area->size.x <= 0.0f || area->size.y <= 0.0f) {
        LiftAim();
        return;
    }
    const engine::Vec2 half = area->size * 0.5f;
    if (!aim_.down) {
        // A thumb lands near the middle of the area; try a few spots in case a HUD element
        // sits over the middle.
        static constexpr std::array<engine::Vec2, 5> kSpots = {
            engine::Vec2{0.0f, 0.0f}, engine::Vec2{0.0f, -0.3f}, engine::Vec2{0.3f, 0.0f},
            engine::Vec2{-0.3f, 0.0f}, engine::Vec2{0.0f, 0.3f}};
        for (const engine::Vec2& spot : kSpots) {
            const engine::Vec2 p = area->center + spot * half;
            if (!TouchReaches(aimArea, p)) continue;
            aim_.pos = p;
            aim_.down = true;
            engine::Input::TouchDown(aim_.id, p);
            return;
        }
        return;  // the area is covered: nothing to press on this frame
    }
    if (pixels.x == 0.0f && pixels.y == 0.0f) return;
    const engine::Vec2 next = aim_.pos + pixels;
    const engine::Vec2 off = next - area->center;
    if (std::abs(off.x) > half.x * kAimRoom || std::abs(off.y) > half.y * kAimRoom) {
        LiftAim();
        lifting_ = true;
        aim_.id = aim_.id == kAimFingerA ? kAimFingerB : kAimFingerA;
        return;
    }
    aim_.pos = next;
    engine::Input::TouchMove(aim_.id, next);
}

void Fingers::LiftAim() {
    if (!aim_.down) return;
    engine::Input::TouchUp(aim_.id, aim_.pos);
    aim_.down = false;
}

void Fingers::HoldFire(const engine::GameObject& fireButton) {
    if (fire_.down) return;
    const std::optional<ScreenRect> r = ScreenRectOf(fireButton);
    if (!r || !TouchReaches(fireButton, r->center)) return;
    fire_.pos = r->center;
    fire_.down = true;
    engine::Input::TouchDown(fire_.id, fire_.pos);
}

void Fingers::LiftFire() {
    if (!fire_.down) return;
    engine::Input::TouchUp(fire_.id, fire_.pos);
    fire_.down = false;
}

void Fingers::Tap(engine::Vec2 pixel) {
    LiftTap();
    tap_.pos = pixel;
    tap_.down = true;
    engine::Input::TouchDown(tap_.id, pixel);
}

void Fingers::LiftTap() {
    if (!tap_.down) return;
    engine::Input::TouchUp(tap_.id, tap_.pos);
    tap_.down = false;
}

}  // namespace autoplay
