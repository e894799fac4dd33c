// SDL event translation for the desktop build.
// Touch events from SDL carry normalised coordinates; mouse events carry pixels.
#include "engine/input/SdlInput.h"

#include <SDL.h>

#include "engine/input/Input.h"

namespace engine {

namespace {
// Turns SDL events into calls on Input, which queues them for the next frame. FeedSdlEvent picks
// the call by event type, converts positions to pixels with y pointing up, and passes key codes
// through Translate. Letters, digits and function keys are mapped by offset, so their order in Key
// has to match SDL's consecutive codes: SDLK_c is Key::A plus 2. Keys without a mapping become
// Key::Unknown and are still forwarded.
Key Translate(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Num0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_SPACE: return Key::Space;
        case SDLK_ESCAPE: return Key::Escape;
        case SDLK_RETURN: return Key::Return;
        case SDLK_TAB: return Key::Tab;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_LSHIFT: return Key::LeftShift;
        case SDLK_RSHIFT: return Key::RightShift;
        case SDLK_LCTRL: return Key::LeftControl;
        case SDLK_RCTRL: return Key::RightControl;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_BACKQUOTE: return Key::BackQuote;
        default: return Key::Unknown;
    }
}
}  // namespace

bool FeedSdlEvent(const SDL_Event& e, int width, int height) {
    // With a height of 720, a y of 700 from the top becomes 20 from the bottom.
    auto flip = [&](float x, float y) { return Vec2(x, static_cast<float>(height) - y); };
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Repeats are dropped but still count as input events for the caller.
            if (e.key.repeat) return true;
            Input::KeyEvent(Translate(e.key.keysym.sym), e.type == SDL_KEYDOWN);
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Letting these through would add a second touch, kMouseFinger, next to the real
            // finger.
            if (e.button.which == SDL_TOUCH_MOUSEID) return true;  // the finger events carry it
            int b = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
            Input::MouseButton(b, e.type == SDL_MOUSEBUTTONDOWN,
                               flip(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            return true;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
            Input::MouseMove(flip(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            return true;
        case SDL_MOUSEWHEEL:
            Input::Scroll(Vec2(static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)));
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // SDL's finger ids are 64 bits wide; keeping the low 30 gives a non-negative int.
            int id = static_cast<int>(e.tfinger.fingerId & 0x3fffffff);
            // Scaled to pixels before the flip: y 0.25 at height 720 is 180 from the top, then 540
            // from the bottom.
            Vec2 p = flip(e.tfinger.x * static_cast<float>(width), e.tfinger.y * static_cast<float>(height));
            if (e.type == SDL_FINGERDOWN) Input::TouchDown(id, p);
            if (e.type == SDL_FINGERMOTION) Input::TouchMove(id, p);
            if (e.type == SDL_FINGERUP) Input::TouchUp(id, p);
            return true;
        }
        default: return false;
    }
}

}  // namespace engine
