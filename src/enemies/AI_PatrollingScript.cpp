// The patrol guard's designer fields: its two patrol points and its pause.
// Its behaviour arrives with the patrol-guard feature.
#include "enemies/AI_PatrollingScript.h"

HC_DEFINE_COMPONENT(AI_PatrollingScript) {
    t.field("mtStartPos", &AI_PatrollingScript::mtStartPos);
    t.field("mtEndPos", &AI_PatrollingScript::mtEndPos);
    t.field("mfPatrollingDelay", &AI_PatrollingScript::mfPatrollingDelay);
}
