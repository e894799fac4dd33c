// The top bar over the menu and over a mission's pause and result pages: stars, reached
// achievements, lives, and a highlight while an achievement waits to be claimed.
#pragma once

#include "engine/runtime/Component.h"
#include "engine/runtime/GameObject.h"
#include "engine/ui/Text.h"

class TopBarScript : public engine::Component {
    HC_COMPONENT(TopBarScript, engine::Component)
public:
    engine::Handle<engine::ui::Text> txt_StarCount;
    engine::Handle<engine::ui::Text> txt_MissionCount;
    engine::Handle<engine::ui::Text> text_AvaliableHealth;
    engine::Handle<engine::GameObject> obj_HighlightMission;  // optional

    void OnEnable() override;
    // Stars total, reached achievements as "n/25", lives as "n/10", then the highlight.
    void UpdateText();
    // Shows the highlight while at least one achievement is reached and not claimed.
    void CheckForClaim();

    // Refreshes every top bar of the running scenes (there may be none).
    static void RefreshAll();
    // Whether any achievement is reached and not yet claimed.
    static bool AnyClaimable();
};
