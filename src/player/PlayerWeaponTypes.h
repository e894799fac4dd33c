// Keeps the player rig's component types in the program, so scene files can name them.
#pragma once

// Same reason as RegisterPlayerTypes, for the rig: input, weapons, hit effects, camera, HUD.
void RegisterPlayerWeaponTypes();
