/*
 * Flips the sound through the scene's handler and, as a separate step, redraws the button from the
 * stored status.
 */
#include "menu/SoundSwitch.h"

#include <string>

#include "audio/SoundsHandler.h"
#include "state/StaticVariables.h"

namespace SoundSwitch {

bool Toggle() {
    SoundsHandler* s = SoundsHandler::Instance.Get();
    if (!s) return false;
    s->ChangeSoundState();
    return true;
}

// Toggle does not call this, so callers refresh afterwards; a null button or label is skipped.
void Refresh(engine::ui::Image* button, std::string_view onSprite, std::string_view offSprite,
             engine::ui::Text* label) {
    const bool on = StaticVariables::iSoundStatus() == 1;
    if (button) button->setSprite(std::string(on ? onSprite : offSprite));
    if (label) label->text = std::string(on ? kOnLabel : kOffLabel);
}

}  // namespace SoundSwitch
