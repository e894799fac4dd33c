// The sound switch of the settings page as the menu controller runs it: the toggle and the
// button's picture and label ("Sound On" / "Sound Off").
#pragma once

#include <string_view>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace SoundSwitch {
inline constexpr std::string_view kOnLabel = "Sound On";
inline constexpr std::string_view kOffLabel = "Sound Off";

// "Sound": flips the stored switch and the master volume through the scene's sound handler;
// without one nothing changes. Returns whether it toggled.
bool Toggle();
// Shows the stored switch: 1 is on; any other number is off.
void Refresh(engine::ui::Image* button, std::string_view onSprite, std::string_view offSprite,
             engine::ui::Text* label);
}  // namespace SoundSwitch
