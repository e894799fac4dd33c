/*
 * Drives an arrow from the player's hit counter: when hitsTaken changes, Update restarts the
 * timer, and the age sets the alpha. While the arrow is visible, the bearing to lastHitFrom is
 * worked out anew each frame, so it follows the camera's turning.
 */
#include "player/HitDirectionMarker.h"

#include <cmath>

#include "engine/runtime/Time.h"
#include "engine/ui/RectTransform.h"
#include "player/PlayerBehaviour.h"
#include "state/StaticVariables.h"

HC_DEFINE_COMPONENT(HitDirectionMarker) {
    t.field("pB", &HitDirectionMarker::pB);
    t.field("cam", &HitDirectionMarker::cam);
    t.field("img_Arrow", &HitDirectionMarker::img_Arrow);
    t.field("ringRadius", &HitDirectionMarker::ringRadius);
}

float HitDirectionMarker::BearingDegrees(engine::Vec3 eye, engine::Vec3 forward, engine::Vec3 from) {
    engine::Vec2 ahead(forward.x, forward.z);
    engine::Vec2 to(from.x - eye.x, from.z - eye.z);
    // A view straight up or down, or a shot from right above, has no ground direction to
    // normalize, so it reads as straight ahead.
    if (glm::length(ahead) < 1e-5f || glm::length(to) < 1e-5f) return 0.0f;
    ahead = glm::normalize(ahead);
    to = glm::normalize(to);
    // The world's right of "ahead" on the ground (y up, left-handed like the camera's).
    const engine::Vec2 right(ahead.y, -ahead.x);
    // Facing +z with the shot from +x: right is (1, 0) and to is (1, 0), so atan2(1, 0) gives 90;
    // from the left it is -90.
    return glm::degrees(std::atan2(glm::dot(to, right), glm::dot(to, ahead)));
}

void HitDirectionMarker::Update() {
    engine::ui::Image* arrow = img_Arrow.Get();
    PlayerBehaviour* body = pB.Get();
    if (!arrow || !body) return;
    const float now = static_cast<float>(engine::Time::time());
    if (body->hitsTaken != seenHits_) {
        seenHits_ = body->hitsTaken;
        shownAt_ = now;
    }
    const float age = now - shownAt_;
    float alpha = 0.0f;
    // Age 1.45 gives 1 - 0.25 / 0.5 = 0.5. shownAt_ starts at -100, so no arrow shows before the
    // first hit.
    if (StaticVariables::mPopUpState == ePOPUP_STATE::InGame && age < kShowFor + kFadeFor)
        alpha = age < kShowFor ? 1.0f : 1.0f - (age - kShowFor) / kFadeFor;
    arrow->color.a = alpha;
    if (alpha <= 0.0f) return;
    const engine::GameObject* eye = cam.Get();
    if (!eye) return;
    const float bearing =
        BearingDegrees(eye->transform().position(), eye->transform().forward(), body->lastHitFrom);
    const float rad = glm::radians(bearing);
    engine::Transform& t = arrow->transform();
    t.setLocalPosition(engine::Vec3(std::sin(rad) * ringRadius, std::cos(rad) * ringRadius, 0.0f));
    // The picture points up; the screen's turn is counter-clockwise.
    t.setLocalRotation(glm::angleAxis(glm::radians(-bearing), engine::Vec3(0, 0, 1)));
}
