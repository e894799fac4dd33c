// The rig's component types, listed once.
#include "player/PlayerWeaponTypes.h"

#include "player/CameraBehaviour.h"
#include "player/Controller.h"
#include "player/DeductHealth.h"
#include "player/HUDBehaviour.h"
#include "player/HitEffectHandler.h"
#include "player/LookIkHandler.h"
#include "player/PlayerBehaviour.h"
#include "player/PlayerIKHandler.h"
#include "player/TargetPositionDirectionFacing.h"
#include "player/TouchAreaHandler.h"
#include "player/WeaponBase.h"
#include "player/WeaponManager.h"

// The loop does no work on the types: naming each StaticType() in code that is called is what ties
// the component's object file into the program. A new rig component belongs in this list, or scene
// files may fail to find it by name.
void RegisterPlayerWeaponTypes() {
    for (const engine::TypeInfo* t :
         {&PlayerBehaviour::StaticType(), &Controller::StaticType(),
          &TouchAreaHandler::StaticType(), &DeductHealth::StaticType(), &WeaponBase::StaticType(),
          &HitEffectHandler::StaticType(), &PlayerIKHandler::StaticType(),
          &WeaponManager::StaticType(), &LookIkHandler::StaticType(),
          &CameraBehaviour::StaticType(), &HUDBehaviour::StaticType(),
          &TargetPositionDirectionFacing::StaticType()})
        (void)t;
}
