// Designer data of a cover point.
#include "player/TargetPositionDirectionFacing.h"

HC_DEFINE_COMPONENT(TargetPositionDirectionFacing) {
    t.field("_isMirrorAnimation", &TargetPositionDirectionFacing::_isMirrorAnimation);
}
