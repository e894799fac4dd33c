// The layer follows the pointer with a soft lag and stays inside its clamp range.
#include "effects/ParallaxMenu.h"

#include <algorithm>

#include "effects/EffectMath.h"
#include "engine/input/Input.h"
#include "engine/runtime/Math.h"
#include "engine/runtime/Time.h"

HC_DEFINE_COMPONENT(ParallaxMenu) {
    using P = ParallaxMenu;
    t.field("canvas", &P::canvas);
    t.field("smoothTime", &P::smoothTime);
    t.field("minMaxXAxis", &P::minMaxXAxis);
    t.field("minMaxYAxis", &P::minMaxYAxis);
    t.field("mouseSensitivity", &P::mouseSensitivity);
}

void ParallaxMenu::Awake() {
    // The menu needs a free, visible pointer. The engine never locks or hides it (no scene
    // of this game captures the mouse), so there is nothing to undo here.
}

namespace {
// A designer who typed the range the wrong way round still gets a range.
float ClampRange(float v, const engine::Vec2& range) {
    return std::clamp(v, std::min(range.x, range.y), std::max(range.x, range.y));
}
}  // namespace

void ParallaxMenu::Update() {
    const float k = mouseSensitivity * 0.02f;
    target_.x -= engine::Input::GetAxis("Mouse X") * k;
    target_.y -= engine::Input::GetAxis("Mouse Y") * k;
    target_.y = ClampRange(target_.y, minMaxYAxis);
    target_.x = ClampRange(target_.x, minMaxXAxis);
    const float dt = engine::Time::deltaTime();
    shown_.x = effects::SmoothDamp(shown_.x, target_.x, velocity_.x, smoothTime, dt);
    shown_.y = effects::SmoothDamp(shown_.y, target_.y, velocity_.y, smoothTime, dt);
    engine::GameObject* layer = canvas.Get();
    if (!layer) return;
    layer->transform().setLocalPosition(engine::Vec3(shown_.x, shown_.y, 0.0f));
    layer->transform().setLocalEulerAngles(engine::Vec3(shown_.y / 7.0f, shown_.x / 7.0f, 0.0f));
}
