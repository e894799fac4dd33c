// The coin shop page: a watch-a-video offer for coins, its items popping in and its bottom bar
// rising. Opened by the menu's "Shop" and whenever a price cannot be paid.
#pragma once

#include <string>
#include <vector>

#include "engine/runtime/Component.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Routine.h"
#include "engine/ui/Text.h"
#include "state/StaticVariables.h"

class ShopHandler : public engine::Component {
    HC_COMPONENT(ShopHandler, engine::Component)
public:
    static inline engine::Handle<ShopHandler> Instance;  // set when it wakes

    // ---- designer values ----------------------------------------------------------------------
    std::vector<engine::Handle<engine::GameObject>> obj_Scale;  // items that pop in, in order
    engine::Handle<engine::GameObject> obj_BottomBar;
    float _bottomBarPosY = 0.0f;                     // [Units: reference units] rest y, taken on wake
    engine::Handle<engine::ui::Text> _WatchVideoCost;  // label of the video offer (optional)

    // ---- the feel of the page [Units: s, reference units] -------------------------------------
    static constexpr float kItemScaleTime = 0.1f;
    static constexpr float kItemGap = 0.05f;
    static constexpr float kBarRise = 100.0f;
    static constexpr float kBarInTime = 0.25f;
    static constexpr float kBarInWait = 0.35f;
    static constexpr float kBarOutTime = 0.2f;
    static constexpr float kBarOutWait = 0.5f;

    void Awake() override;
    void OnEnable() override;

    // "WatchVideo": a video for the coins the offer shows (reward key 1). Other names nothing.
    void OnButtonClick(std::string name);
    // Started by the menu controller: ends by setting `state`.
    engine::Routine OnEntryAnimation(ePOPUP_STATE state, float delay);
    // Ends by deactivating the page.
    engine::Routine OnExitAnimation();
};
