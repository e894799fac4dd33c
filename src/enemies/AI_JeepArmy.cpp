// The jeep gunner's configuration from the jeep-gunner column of the difficulty table.
// Its combat arrives with the vehicles feature.
#include "enemies/AI_JeepArmy.h"

HC_DEFINE_COMPONENT(AI_JeepArmy) {
    t.field("mfLifeTIme", &AI_JeepArmy::mfLifeTIme);
    t.field("mfCurrrentLife", &AI_JeepArmy::mfCurrrentLife);
    t.op("SetAiConfigurationFunction", &AI_JeepArmy::SetAiConfigurationFunction);
}

void AI_JeepArmy::SetAiConfigurationFunction() {
    const AI_Difficulty d = JeepGunnerDifficulty(mi_AILevel);
    ApplyDifficulty(d);
    mfLifeTIme = d.life;
    mfCurrrentLife = mfLifeTIme;
    SetLevelLabel(mi_AILevel);
}
