#include "menu/MenuTypes.h"

#include "menu/DailyBonusScript.h"
#include "menu/DailyBonusUIHandler.h"
#include "menu/SettingsPageHandler.h"
#include "mission/MetaGameTypes.h"

void RegisterMenuTypes() {
    (void)DailyBonusScript::StaticType();
    (void)DailyBonusUIHandler::StaticType();
    (void)SettingsPageHandler::StaticType();
    // The lives controller, top bar and achievements list sit in the menu scene too.
    RegisterMetaGameTypes();
}
