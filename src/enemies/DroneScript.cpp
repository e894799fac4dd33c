// The drone's configuration fields and its start delay.
// Its flight and combat arrive with the drone feature.
#include "enemies/DroneScript.h"

HC_DEFINE_COMPONENT(DroneScript) {
    t.field("mtStartPos", &DroneScript::mtStartPos);
    t.field("mtEndpos", &DroneScript::mtEndpos);
    t.field("mfLifeTIme", &DroneScript::mfLifeTIme);
    t.op("DelayOnAlert", &DroneScript::DelayOnAlert);
}

engine::Routine DroneScript::DelayOnAlert(float _delay) {
    const engine::Handle<DroneScript> self(this);
    co_await engine::WaitForSeconds(_delay);
    if (!self) co_return;
    mb_StartMove = true;
}
