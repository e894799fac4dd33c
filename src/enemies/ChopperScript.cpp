// The helicopter's flight ends, set by the factory.
// Its behaviour arrives with the helicopter feature.
#include "enemies/ChopperScript.h"

HC_DEFINE_COMPONENT(ChopperScript) {
    t.field("mtStartPos", &ChopperScript::mtStartPos);
    t.field("mtEndpos", &ChopperScript::mtEndpos);
    t.field("fDelayToStart", &ChopperScript::fDelayToStart);
}
