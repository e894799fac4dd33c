// The small moves the mission screens are staged with: fades, scale-ins, count-ups, the
// summary time format. Each takes a possibly missing object and then does nothing.
#pragma once

#include <functional>
#include <string>

#include "engine/runtime/Ease.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Math.h"
#include "engine/ui/Text.h"

namespace screen_steps {

// Alpha of the object's group if it has one, else of its own and its children's pictures
// and texts.
void SetAlpha(engine::GameObject* go, float alpha);
// From `from` to `to` over `seconds`; a group fades alone so its children are not faded twice.
void Fade(engine::GameObject* go, float from, float to, float seconds,
          engine::Ease ease = engine::Ease::Linear);
// Starts at `factor` times the object's own scale and returns to it.
void ScaleIn(engine::GameObject* go, float factor, float seconds, engine::Ease ease);
// A white picture, invisible, at `factor` times its scale: the title before it drops in.
// Returns the scale it rests at.
engine::Vec3 PrepareTitle(engine::GameObject* go, float factor);
// Local y to `y` (x and z kept).
void MoveLocalY(engine::GameObject* go, float y, float seconds, engine::Ease ease);
void SetActive(engine::GameObject* go, bool active);
// Plays the particle systems on and under the object.
void PlayParticles(engine::GameObject* go);
// A jitter of the position that ends at rest.
void Shake(engine::GameObject* go, const engine::Vec3& amount, float seconds);
// Counts a text from `from` to `to` over `seconds` (linear), written by `format` each step.
void CountUp(engine::GameObject* owner, engine::ui::Text* text, float from, float to, float seconds,
             std::function<std::string(int)> format);

// The summary's time: minutes without leading zeros, two-digit seconds ("2:05").
std::string FormatMinutesSeconds(int seconds);
std::string FormatPlain(int value);
std::string FormatPercent(int value);

}  // namespace screen_steps

#include <vector>

#include "audio/SoundsHandler.h"
#include "engine/runtime/Routine.h"

struct MissionTextControl;

namespace screen_steps {

// A condition row: the slot's line into its second child's text; under its first child the
// tick (child 0) shows when the slot is completed, else the cross (child 1).
void WriteConditionRow(engine::GameObject* row, const MissionTextControl& slot);

// What the completion and failure pages open with, in that order: the title drops in, the
// page's sound plays with its particles and a shake of the background, then the heading and
// the summary fade in. [Units: s]
struct PageOpening {
    engine::Handle<engine::GameObject> title, particle, background, heading, summary;
    engine::Vec3 titleRest{1.0f};
    eEffectSoundSource sound;
};
engine::Routine PlayPageOpening(PageOpening page);

// The bottom bar's slider elements dip one after another, for as long as the owner runs it.
// [Units: local y, s]
engine::Routine BottomBarLoop(std::vector<engine::Handle<engine::GameObject>> elements, float restY,
                              float moveTime);

}  // namespace screen_steps
