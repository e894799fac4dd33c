// The click of a mission tile's button: selects the mission and moves on to gun selection.
#pragma once

#include "engine/runtime/Component.h"

class LevelsButtonClick : public engine::Component {
    HC_COMPONENT(LevelsButtonClick, engine::Component)
public:
    // Listens to the Button on its own object.
    void Awake() override;
    // Only in `LevelSelection`: stores the mission of the parent tile ("Level<n>") as the
    // selected one and presses "GunSelect" on the menu controller.
    void TaskOnClick();
};
