// The component types of the enemies folder, listed once.
#include "enemies/EnemyTypes.h"

#include "enemies/AI_ActionsScript.h"
#include "enemies/AI_BehaviuorScript.h"
#include "enemies/AI_BodyguardScript.h"
#include "enemies/AI_BossScript.h"
#include "enemies/AI_CivilianScript.h"
#include "enemies/AI_GunScripts.h"
#include "enemies/AI_JeepArmy.h"
#include "enemies/AI_PatrollingScript.h"
#include "enemies/AI_PositionDetails.h"
#include "enemies/AI_RobotScript.h"
#include "enemies/AI_bulletScript.h"
#include "enemies/AI_managerScripts.h"
#include "enemies/Ai_HealthBarScaling.h"
#include "enemies/BossGuardScript.h"
#include "enemies/ChopperScript.h"
#include "enemies/DroneScript.h"
#include "enemies/IKHandler.h"
#include "enemies/JeepMovement_Script.h"
#include "enemies/TrainMovement_Script.h"
#include "enemies/testFlight.h"

// Names the static type information of each listed enemy component type in one loop, which gives
// the program a direct reference to every one of them. The loop does nothing with the pointers:
// the reference itself is the point, since a linker may leave out an object file of a static
// library that nothing refers to. A component class added to this folder needs its own entry in
// the list as well as its include above.
void RegisterEnemyTypes() {
    for (const engine::TypeInfo* t :
         {&AI_managerScripts::StaticType(),   &AI_ActionsScript::StaticType(),
          &AI_PositionDetails::StaticType(),  &AI_BehaviuorScript::StaticType(),
          &AI_PatrollingScript::StaticType(), &DroneScript::StaticType(),
          &AI_RobotScript::StaticType(),      &AI_BossScript::StaticType(),
          &testFlight::StaticType(),          &ChopperScript::StaticType(),
          &JeepMovement_Script::StaticType(), &AI_JeepArmy::StaticType(),
          &BossGuardScript::StaticType(),     &AI_BodyguardScript::StaticType(),
          &AI_CivilianScript::StaticType(),   &TrainMovement_Script::StaticType(),
          &AI_bulletScript::StaticType(),     &AI_GunScripts::StaticType(),
          &Ai_HealthBarScaling::StaticType(), &IKHandler::StaticType()})
        (void)t;
}
