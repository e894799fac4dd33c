// The vehicle's route and start delay, set by the factory.
// Its behaviour arrives with the vehicles feature.
#include "enemies/JeepMovement_Script.h"

HC_DEFINE_COMPONENT(JeepMovement_Script) {
    t.field("m_TargetList", &JeepMovement_Script::m_TargetList);
    t.field("f_StartDelay", &JeepMovement_Script::f_StartDelay);
}
