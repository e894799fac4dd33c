// The stealth player's first hiding spot, set by the mission layout.
// Its movement arrives with the stealth-missions feature.
#include "player/StealthNavmeshController.h"

HC_DEFINE_COMPONENT(StealthNavmeshController) {
    t.field("_firstPosition", &StealthNavmeshController::_firstPosition);
}
