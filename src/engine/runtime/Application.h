// Process-level requests the game makes of its host: quitting, mostly.
// The app's main loop reads these; nothing here touches the window or the OS directly.
#pragma once

namespace engine {

class Application {
public:
    // Ends the run after the current frame.
    static void Quit() { quitRequested_ = true; }
    static bool IsQuitRequested() { return quitRequested_; }
    static void ResetQuit() { quitRequested_ = false; }
    // False while running headless (no window, no sound card).
    static bool HasWindow() { return hasWindow_; }
    static void SetHasWindow(bool v) { hasWindow_ = v; }

private:
    static inline bool quitRequested_ = false;
    static inline bool hasWindow_ = false;
};

}  // namespace engine
