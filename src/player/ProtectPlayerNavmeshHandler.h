// The friend of a protect mission, running from hiding spot to hiding spot.
// Only what the level manager sets and starts when the last guard is gone is here yet.
#pragma once

#include "engine/runtime/Component.h"

// The spots, waits, health, death and the friend's second chance arrive with the
// protect-missions feature.
class ProtectPlayerNavmeshHandler : public engine::Component {
    HC_COMPONENT(ProtectPlayerNavmeshHandler, engine::Component)
public:
    bool mb_goToLast = false;  // run straight to the last spot

    // The wait at a spot, or with mb_goToLast the run to the last spot.
    virtual engine::Routine MoveToNextPosition(float delay);
};
