// Keeps the meta-game components (lives, achievements, top bar, coin counter) registered in
// programs that load them from scene data only.
#pragma once

void RegisterMetaGameTypes();
