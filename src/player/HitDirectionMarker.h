// The hit marker: an arrow on a ring round the crosshair that points to where the last round
// that hurt the player came from, and fades. Beside the red screen edge the body flashes on
// every hit, it tells a player which soldier to answer.
#pragma once

#include "engine/runtime/Component.h"
#include "engine/runtime/GameObject.h"
#include "engine/ui/Image.h"

class PlayerBehaviour;

class HitDirectionMarker : public engine::Component {
    HC_COMPONENT(HitDirectionMarker, engine::Component)
public:
    static constexpr float kShowFor = 1.2f;   // [Units: s] fully shown, then fading
    static constexpr float kFadeFor = 0.5f;   // [Units: s]

    engine::Handle<PlayerBehaviour> pB;
    engine::Handle<engine::GameObject> cam;  // its facing is "ahead" on the ring
    engine::Handle<engine::ui::Image> img_Arrow;
    float ringRadius = 150.0f;  // [Units: reference units] from the screen's middle

    void Update() override;

    // The arrow's angle on the ring for a shot from `from` seen by a camera at `eye` facing
    // `forward`: 0 straight ahead (top of the ring), 90 from the right, 180 from behind.
    // [Units: degrees, clockwise]
    static float BearingDegrees(engine::Vec3 eye, engine::Vec3 forward, engine::Vec3 from);

private:
    int seenHits_ = 0;
    float shownAt_ = -100.0f;
};
