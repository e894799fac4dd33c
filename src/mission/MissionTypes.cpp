// The component types of the mission folder, listed once.
#include "mission/MissionTypes.h"

#include "mission/GamePlayManager.h"
#include "mission/GameTimerHandler.h"
#include "mission/InGameUIManager.h"
#include "mission/InstructionsHandler.h"
#include "mission/LevelCompletedAnimationHandler.h"
#include "mission/LevelFailedAnimationHandler.h"
#include "mission/LevelData.h"
#include "mission/LevelManager.h"
#include "mission/PausePageAnimationHandler.h"
#include "mission/StarRewardsManager.h"

void RegisterMissionTypes() {
    // The StaticType calls run while the braced list is being built, and that is what registers
    // the types. The loop body only consumes the pointers, so nothing is left unused. A new
    // component of this folder has to be added to the list to be registered here.
    for (const engine::TypeInfo* t :
         {&LevelManager::StaticType(), &LevelData::StaticType(), &GamePlayManager::StaticType(),
          &GameTimerHandler::StaticType(), &InGameUIManager::StaticType(),
          &StarRewardsManager::StaticType(), &InstructionsHandler::StaticType(),
          &LevelCompletedAnimationHandler::StaticType(), &LevelFailedAnimationHandler::StaticType(),
          &PausePageAnimationHandler::StaticType()})
        (void)t;
}
