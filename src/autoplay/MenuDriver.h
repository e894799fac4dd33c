// The bot's way through the menus, as a new player goes: close the welcome, claim the daily
// bonus, open the mission strip, take the highest open mission, pass the gun page with Play.
// It decides from the screen state and the buttons on screen only, and presses buttons only.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "state/StaticVariables.h"

namespace autoplay {

class MenuDriver {
public:
    // What the driver reads of the screen.
    struct View {
        // Whether a button of that name is on screen and takes presses.
        std::function<bool(std::string_view)> open;
        // The daily bonus can be claimed and was not yet (the menu offers it each time the
        // main page opens).
        bool dailyBonusWaiting = false;
        // Seconds the screen state has rested.
        double sinceScreenChange = 0.0;
        // Whether a mission can be played at all (its layout exists); unset: every one can.
        std::function<bool(int)> playable;
    };
    struct Step {
        std::string button;  // empty: nothing to press this frame
        std::string why;
        // The driver is done: its missions are played and the mission strip shows the next
        // one open (success), or it cannot go on (no lives left after the videos, or the next
        // mission cannot be played yet).
        bool finish = false;
        bool success = false;
    };

    // Tiles of the mission strip.
    static constexpr int kMissionCount = StaticVariables::i_TotalLevels;
    // The main page may put a pop-up up this long after it opens; the bot waits for it.
    static constexpr double kPopUpGrace = 3.0;  // [Units: s]
    // Lives videos tried before giving up on a mission that costs more lives than are left.
    static constexpr int kLivesVideos = 2;

    // `goalReached`: every mission the bot set out to play is won; `lastWon` is the number of
    // the last one won (0: none).
    Step Decide(ePOPUP_STATE state, const View& view, bool goalReached, int lastWon);
    // The mission the driver picked last (0: none yet).
    int picked() const { return picked_; }
    void Reset() { *this = MenuDriver(); }

    // The highest mission whose tile button is open, 0 when none is.
    static int HighestOpenMission(const View& view);
    static std::string TileButton(int mission);

private:
    int picked_ = 0;
    bool detoured_ = false;  // went back to the main page once for the daily bonus
    int livesVideos_ = 0;
    int livesRefusals_ = 0;
};

}  // namespace autoplay
