// The friend's wait-and-move routine as the level manager starts it.
// Its movement arrives with the protect-missions feature.
#include "player/ProtectPlayerNavmeshHandler.h"

HC_DEFINE_COMPONENT(ProtectPlayerNavmeshHandler) {
    t.field("mb_goToLast", &ProtectPlayerNavmeshHandler::mb_goToLast);
    t.op("MoveToNextPosition", &ProtectPlayerNavmeshHandler::MoveToNextPosition);
}

engine::Routine ProtectPlayerNavmeshHandler::MoveToNextPosition(float delay) {
    co_await engine::WaitForSeconds(delay);
}
