// The boss helicopter's route, life and the start of its route routine.
// The flight itself arrives with the helicopter feature.
#include "enemies/testFlight.h"

HC_DEFINE_COMPONENT(testFlight) {
    t.field("FLightPath", &testFlight::FLightPath);
    t.field("mfLifeTIme", &testFlight::mfLifeTIme);
    t.field("GunPointList", &testFlight::GunPointList);
    t.op("NextPontCheck", &testFlight::NextPontCheck);
}

engine::Routine testFlight::NextPontCheck(float delay) {
    const engine::Handle<testFlight> self(this);
    co_await engine::WaitForSeconds(delay);
    if (!self) co_return;
}
