// Translates SDL's window events into the game's input (touches, keys, mouse).
// SDL's y axis points down; the game's points up, so positions are flipped here.
#pragma once

union SDL_Event;

namespace engine {

// Feeds one SDL event into Input. `width`/`height` are the window's drawable size
// in pixels. Returns true if the event was an input event.
bool FeedSdlEvent(const SDL_Event& event, int width, int height);

}  // namespace engine
