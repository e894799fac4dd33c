// The tile's button is wired in code rather than in the scene, so the 55 tiles need no
// per-tile click data: the mission comes from the tile's own name.
#include "selection/LevelsButtonClick.h"

#include "engine/runtime/GameObject.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Transform.h"
#include "engine/ui/Button.h"
#include "meta/MenuSeams.h"
#include "selection/LevelDetails.h"
#include "state/StaticVariables.h"

using SV = StaticVariables;

HC_DEFINE_COMPONENT(LevelsButtonClick) {
    t.op("TaskOnClick", &LevelsButtonClick::TaskOnClick);
}

void LevelsButtonClick::Awake() {
    auto* button = gameObject().GetComponent<engine::ui::Button>();
    if (!button) {
        engine::LogError("LevelsButtonClick on '{}' has no Button to listen to",
                         gameObject().name());
        return;
    }
    // The listener captures a handle instead of `this`, so a click that finds the component gone
    // does nothing.
    engine::Handle<LevelsButtonClick> self(this);
    button->AddListener([self](const std::string&) {
        if (LevelsButtonClick* c = self.Get()) c->TaskOnClick();
    });
}

void LevelsButtonClick::TaskOnClick() {
    // The page's entry animation ends in this state, so a tile pressed before then selects
    // nothing.
    if (SV::mPopUpState != ePOPUP_STATE::LevelSelection) return;
    engine::Transform* parent = transform().parent();
    // The number is read from the name because the tile's `_iLevelNo` becomes theme-relative once
    // set up. A button without a parent gets 0 and takes the same error path as a misnamed tile.
    const int level = parent ? LevelDetails::LevelNumberFromName(parent->gameObject().name()) : 0;
    if (level == 0) {
        engine::LogError("mission button '{}' is not under a tile named '{}<n>'; nothing selected",
                         gameObject().name(), LevelDetails::kNamePrefix);
        return;
    }
    // Stored before the menu is told, so the new mission is already in place when "GunSelect" is
    // handled.
    SV::iSelectedLevel(level);
    if (IMenuController* menu = IMenuController::Instance()) menu->OnButtonClick("GunSelect");
}
