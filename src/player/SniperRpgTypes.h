// Keeps the sniper and rocket rigs' component types in the program, so scene files can name them.
#pragma once

void RegisterSniperRpgTypes();
