// Keeps every component type of this folder in the program, so scene files can name them.
#pragma once

// See RegisterMissionTypes: the same reason, for the enemy kinds.
void RegisterEnemyTypes();
