// A blast: throws the bodies around it, hurts everything in reach, plays one of its sounds
// and clears itself away after a while.
#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/runtime/Component.h"

class explosionForce : public engine::Component {
    HC_COMPONENT(explosionForce, engine::Component)
public:
    float radius = 5.0f;    // [Units: m]
    float power = 200.0f;   // explosion force at the centre
    float waitTime = 5.0f;  // [Units: s] until the blast object is removed
    float damage = 150.0f;  // sent with "Damage" to everything in reach
    // Candidate sounds; the first slot holds the one played last, which is never picked.
    std::vector<engine::AudioClipPtr> explodeSounds;
    engine::Vec3 myrotation{0.0f};  // Euler degrees given to the blast

    void Start() override;

private:
    void PlaySound();
};
