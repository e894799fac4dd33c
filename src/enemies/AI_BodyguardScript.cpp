// The escort's side and its start and end positions, set by the factory.
// Its behaviour arrives with the escorted-target feature.
#include "enemies/AI_BodyguardScript.h"

HC_DEFINE_COMPONENT(AI_BodyguardScript) {
    t.field("SideLeft", &AI_BodyguardScript::SideLeft);
    t.field("StartPOs", &AI_BodyguardScript::StartPOs);
    t.field("EndPOs", &AI_BodyguardScript::EndPOs);
}
