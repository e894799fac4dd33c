// Keeps the selection pages' components registered in programs that load them from scene
// data only (the menu scene).
#pragma once

void RegisterSelectionTypes();
