// The HUD's cover bar, beside the player's health: the health of the cover the player is
// settled at, shown only while playing. The cover itself carries no floating read-out, which
// would sit over the crosshair and the enemies behind it.
#pragma once

#include <string>

#include "engine/runtime/Component.h"
#include "engine/runtime/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class CoverHealthReadout : public engine::Component {
    HC_COMPONENT(CoverHealthReadout, engine::Component)
public:
    engine::Handle<engine::GameObject> obj_Group;  // frame, fill and label together
    engine::Handle<engine::ui::Image> img_Fill;    // filled horizontally
    engine::Handle<engine::ui::Text> txt_Value;    // "COVER 75 %"

    void Update() override;

    // What the label reads for a cover at `current` of `max`.
    static std::string Label(float current, float max);
};
