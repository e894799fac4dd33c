// The civilian's wander points and its start delay.
// Its behaviour arrives with the civilians feature.
#include "enemies/AI_CivilianScript.h"

HC_DEFINE_COMPONENT(AI_CivilianScript) {
    t.field("_Civilianpoint", &AI_CivilianScript::_Civilianpoint);
    t.op("DelayOnAlert", &AI_CivilianScript::DelayOnAlert);
}

engine::Routine AI_CivilianScript::DelayOnAlert(float _delay) {
    const engine::Handle<AI_CivilianScript> self(this);
    co_await engine::WaitForSeconds(_delay);
    if (!self) co_return;
    mb_StartMove = true;
}
