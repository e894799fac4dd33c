// The lead is smoothed over a few frames: a jeep's gunner turns and bobs with the sand, and a
// lead that followed every frame's jolt would shake the aim more than it steadies it.
#include "autoplay/TrainPilot.h"

#include "player/PlayerLinks.h"

namespace autoplay {

bool TrainPilot::Rides() {
    return player_links::IsTrainLevel();
}

void TrainPilot::Reset() {
    target_ = {};
    has_ = false;
    velocity_ = engine::Vec3(0.0f);
}

engine::Vec3 TrainPilot::Lead(engine::GameObject* target, engine::Vec3 point, engine::Vec3 eye,
                              float dt) {
    const engine::Vec3 seen = point - eye;
    if (!target || target != target_.Get() || !has_ || dt <= 0.0f) {
        target_ = target;
        last_ = seen;
        velocity_ = engine::Vec3(0.0f);
        has_ = target != nullptr;
        return point;
    }
    const engine::Vec3 now = (seen - last_) / dt;
    last_ = seen;
    const float blend = glm::clamp(dt * 8.0f, 0.0f, 1.0f);
    velocity_ += (now - velocity_) * blend;
    return point + velocity_ * kCameraLag;
}

}  // namespace autoplay
