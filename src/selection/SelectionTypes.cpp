/*
 * Calls `StaticType()` on each selection component and discards the result, so a program that
 * never names these classes in code still refers to them.
 */
#include "selection/SelectionTypes.h"

#include "selection/GunDataLoader.h"
#include "selection/GunSelectionHandler.h"
#include "selection/LevelDetails.h"
#include "selection/LevelSelectionAnimationHandler.h"
#include "selection/LevelsButtonClick.h"

void RegisterSelectionTypes() {
    (void)LevelSelectionAnimationHandler::StaticType();
    (void)LevelDetails::StaticType();
    (void)LevelsButtonClick::StaticType();
    (void)GunSelectionHandler::StaticType();
    (void)GunDataLoader::StaticType();
}
