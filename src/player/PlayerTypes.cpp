// The component types of the player folder, listed once.
#include "player/PlayerTypes.h"

#include "player/CoverScript.h"
#include "player/PlayerNavmeshController.h"
#include "player/PlayerWeaponTypes.h"
#include "player/ProtectPlayerNavmeshHandler.h"
#include "player/SniperRpgTypes.h"
#include "player/StealthNavmeshController.h"

void RegisterPlayerTypes() {
    for (const engine::TypeInfo* t :
         {&CoverScript::StaticType(), &PlayerNavmeshController::StaticType(),
          &ProtectPlayerNavmeshHandler::StaticType(), &StealthNavmeshController::StaticType()})
        (void)t;
    // The rig's own types, so one call keeps the whole folder.
    RegisterPlayerWeaponTypes();
    RegisterSniperRpgTypes();
}
