// A placeholder some showcase objects carry; it has no behaviour of its own, and exists so
// that scenes naming it load.
#pragma once

#include "engine/runtime/Component.h"

class csAnimationPlay : public engine::Component {
    HC_COMPONENT(csAnimationPlay, engine::Component)
};
