// No fields, no operations: scenes may name it and it does nothing.
#include "effects/csAnimationPlay.h"

HC_DEFINE_COMPONENT(csAnimationPlay) {}
