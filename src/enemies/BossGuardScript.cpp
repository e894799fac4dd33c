// The escorted target's route, escorts and start delay.
// Its behaviour arrives with the escorted-target feature.
#include "enemies/BossGuardScript.h"

HC_DEFINE_COMPONENT(BossGuardScript) {
    t.field("_myPath", &BossGuardScript::_myPath);
    t.field("myGuards", &BossGuardScript::myGuards);
    t.field("fDelayToStart", &BossGuardScript::fDelayToStart);
}
