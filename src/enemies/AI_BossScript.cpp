// The human boss's route, start delay and life.
// Its behaviour arrives with the ground-boss feature.
#include "enemies/AI_BossScript.h"

HC_DEFINE_COMPONENT(AI_BossScript) {
    t.field("BossPath", &AI_BossScript::BossPath);
    t.field("fDelayToStart", &AI_BossScript::fDelayToStart);
    t.field("mfLifeTIme", &AI_BossScript::mfLifeTIme);
}
