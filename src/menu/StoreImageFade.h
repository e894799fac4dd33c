// An image that cycles through its pictures with slow fades, for as long as it is enabled.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/runtime/Component.h"
#include "engine/runtime/Routine.h"
#include "engine/runtime/Tween.h"
#include "engine/ui/Image.h"

class StoreImageFade : public engine::Component {
    HC_COMPONENT(StoreImageFade, engine::Component)
public:
    engine::Handle<engine::ui::Image> _ChangeImg;
    std::vector<std::string> _Sprs;  // the pictures (content paths)
    std::int32_t spriteVal = 1;      // index of the next picture
    float delayTime = 0.0f;          // [Units: s] added to every fade and wait

    void OnEnable() override;
    void OnDisable() override;

    // Tween callback: the image's colour becomes (1, 1, 1, value).
    void FadeValues(float value);

private:
    engine::Routine Cycle();

    engine::TweenId fade_ = 0;
};
