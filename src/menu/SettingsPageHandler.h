// The settings page over the main menu: its items pop in one after another, the bottom bar
// slides up, and it serves the credits pop-up.
#pragma once

#include <string>
#include <vector>

#include "engine/runtime/Component.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Routine.h"

class SettingsPageHandler : public engine::Component {
    HC_COMPONENT(SettingsPageHandler, engine::Component)
public:
    engine::Handle<engine::GameObject> obj_Credits;             // the credits pop-up
    std::vector<engine::Handle<engine::GameObject>> obj_Scale;  // items that pop in, in order
    engine::Handle<engine::GameObject> obj_BottomBar;
    float _bottomBarPosY = 0.0f;  // [Units: reference units] the bar's rest y, taken on wake

    // The feel of the page.
    static constexpr float kItemScaleTime = 0.15f;
    static constexpr float kItemGap = 0.075f;
    static constexpr float kBarRise = 100.0f;
    static constexpr float kBarTime = 0.25f;
    static constexpr float kBarWait = 0.5f;

    void Awake() override;

    // Started by the menu controller; the entry ends in `Settings`, the exit in `Menu` with the
    // page deactivated.
    engine::Routine OnEntryAnimation(float delay);
    engine::Routine OnExitAnimation();
    // The credits buttons: "Credits" in `Settings`, "Close" in `Credits`.
    void OnButtonClick(std::string name);
    // The maker's developer page in the store.
    void OnMoreGames();
};
