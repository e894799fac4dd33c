// The sniper and rocket rigs' types, listed once.
#include "player/SniperRpgTypes.h"

#include "player/ProjectileBase.h"
#include "player/RpgIKHandler.h"
#include "player/RpgMissileHandler.h"
#include "player/SniperIKHandler.h"

// Calling StaticType() is the whole effect: it ties each component's code into the program, and
// the loop discards the pointers it gets.
void RegisterSniperRpgTypes() {
    for (const engine::TypeInfo* t :
         {&SniperIKHandler::StaticType(), &RpgIKHandler::StaticType(),
          &RpgMissileHandler::StaticType(), &ProjectileBase::StaticType()})
        (void)t;
}
