/*
 * Forces the type records of six components into existence by calling StaticType on each.
 */
#include "mission/MetaGameTypes.h"

#include "mission/AchievementUIHandler.h"
#include "mission/AchievmentsHandler.h"
#include "mission/HealthPurchaseController.h"
#include "mission/MissionDetails.h"
#include "mission/TopBarScript.h"
#include "mission/UpdateCoinCount.h"

// The results are discarded, as the calls matter only for their side effect.
void RegisterMetaGameTypes() {
    // Building each type record also declares it by name (see HC_DEFINE_COMPONENT).
    (void)HealthPurchaseController::StaticType();
    (void)AchievmentsHandler::StaticType();
    (void)AchievementUIHandler::StaticType();
    (void)MissionDetails::StaticType();
    (void)TopBarScript::StaticType();
    (void)UpdateCoinCount::StaticType();
}
