// The robot boss's route, start delay and life.
// Its behaviour arrives with the ground-boss feature.
#include "enemies/AI_RobotScript.h"

HC_DEFINE_COMPONENT(AI_RobotScript) {
    t.field("RobotPath", &AI_RobotScript::RobotPath);
    t.field("fDelayToStart", &AI_RobotScript::fDelayToStart);
    t.field("mfLifeTIme", &AI_RobotScript::mfLifeTIme);
    t.field("mfCurrrentLife", &AI_RobotScript::mfCurrrentLife);
    t.field("GunPointList", &AI_RobotScript::GunPointList);
    t.field("leftSideEffect", &AI_RobotScript::leftSideEffect);
    t.field("RightSideEffect", &AI_RobotScript::RightSideEffect);
}
