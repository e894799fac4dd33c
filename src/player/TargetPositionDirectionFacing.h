// Marks a cover point the player runs to, and whether the mirrored cover pose is used there.
#pragma once

#include "engine/runtime/Component.h"

class TargetPositionDirectionFacing : public engine::Component {
    HC_COMPONENT(TargetPositionDirectionFacing, engine::Component)
public:
    // The cover is on the player's left: the cover pose and the shoulder are mirrored.
    bool _isMirrorAnimation = false;
};
