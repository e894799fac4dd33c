/*
 * Calls StaticType() on each menu component, then hands over to the meta-game registration, so
 * that one call covers the component types the menu scene uses.
 */
#include "menu/MenuTypes.h"

#include "menu/DailyBonusScript.h"
#include "menu/DailyBonusUIHandler.h"
#include "menu/MenuHandler.h"
#include "menu/MenuPageAnimationHandler.h"
#include "menu/PopUpAnimation.h"
#include "menu/SettingsPageHandler.h"
#include "menu/ShopHandler.h"
#include "menu/StoreImageFade.h"
#include "mission/MetaGameTypes.h"

// The returned types are discarded; the calls are made only for their effect.
void RegisterMenuTypes() {
    (void)DailyBonusScript::StaticType();
    (void)DailyBonusUIHandler::StaticType();
    (void)SettingsPageHandler::StaticType();
    (void)MenuHandler::StaticType();
    (void)ShopHandler::StaticType();
    (void)MenuPageAnimationHandler::StaticType();
    (void)PopUpAnimation::StaticType();
    (void)StoreImageFade::StaticType();
    // The lives controller, top bar and achievements list sit in the menu scene too.
    RegisterMetaGameTypes();
}
