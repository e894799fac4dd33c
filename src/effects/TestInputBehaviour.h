// A placeholder left on some test objects; it has no behaviour of its own, and exists so
// that scenes naming it load.
#pragma once

#include "engine/runtime/Component.h"

class TestInputBehaviour : public engine::Component {
    HC_COMPONENT(TestInputBehaviour, engine::Component)
};
