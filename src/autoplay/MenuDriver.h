// The bot's way through the menus, as a new player goes: close the welcome, claim the daily
// bonus, open the mission strip, take the highest open mission, pass the gun page with Play.
// At a theme's lock that its stars do not open yet it replays the open mission with the fewest
// stars, as a player would, to earn the rest. It decides from the screen state, the buttons on
// screen and what the screens show (lives, coins, a tile's stars), and presses buttons only.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>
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
        // Game time now. [Units: s]
        double now = 0.0;
        // Whether a mission can be played at all (its layout exists); unset: every one can.
        std::function<bool(int)> playable;
        // The stars a mission's tile shows (0 to 3); unset: none anywhere.
        std::function<int(int)> stars;
        // The lives on the top bar and what Play on the gun page costs; -1: not shown.
        int lives = -1;
        int livesNeeded = -1;
        // The coins on the top bar; -1: not shown.
        int coins = -1;
    };
    struct Step {
        std::string button;  // empty: nothing to press this frame
        std::string why;
        // The driver is done: its missions are played and the mission strip shows where that
        // left the player (success), or it cannot go on (no lives even after the videos, the
        // coins and the refill timer; the next mission cannot be played yet; a theme stays
        // locked with no star left to earn).
        bool finish = false;
        bool success = false;
        // Waiting on purpose (for the refill timer): the screen does not change, and that is
        // not being stuck.
        bool waiting = false;
    };

    // Tiles of the mission strip.
    static constexpr int kMissionCount = StaticVariables::i_TotalLevels;
    // The main page may put a pop-up up this long after it opens; the bot waits for it.
    static constexpr double kPopUpGrace = 3.0;  // [Units: s]
    // Lives videos tried in one visit of the lives pop-up (each pays two lives when it plays; a
    // tap before the next video has loaded shows nothing).
    static constexpr int kLivesVideos = 6;
    // While it waits for the refill timer, the gun page goes back to the lives pop-up this
    // often, for the videos loaded since. [Units: s]
    static constexpr double kVideoRetry = 60.0;
    // Visits of the lives pop-up for one play of a mission, with the lives it needs, before the
    // driver gives up on it: the pop-up coming back then means the lives never came.
    static constexpr int kLivesVisits = 4;
    // Longest wait on the gun page for the refill timer: three lives at the slowest interval.
    static constexpr double kRefillWait = 3 * 600.0 + 60.0;  // [Units: s]
    // The strip is read this long after it comes to rest before the driver says where a run
    // that played all its missions ended (the tiles fill in as the page opens).
    static constexpr double kStripRead = 2.0;  // [Units: s]
    // Replays of one mission for stars that earned none before it is left alone.
    static constexpr int kStarReplays = 1;

    // `goalReached`: every mission the bot set out to play is won.
    Step Decide(ePOPUP_STATE state, const View& view, bool goalReached);
    // The outcome of a mission the driver sent the player into.
    // `starsNow`: the stars its tile shows now.
    void OnOutcome(int mission, bool won, int starsNow);
    // Whether that mission was already won in this run.
    bool WonBefore(int mission) const { return won_.count(mission) > 0; }
    // The mission picked last is a replay for stars (a loss in it is not retried).
    bool PickedForStars() const { return forStars_; }
    // Different missions won in this run.
    int MissionsWon() const { return static_cast<int>(won_.size()); }
    // The mission the driver picked last (0: none yet).
    int picked() const { return picked_; }
    // The last mission won (0: none yet).
    int lastWon() const { return lastWon_; }
    void Reset() { *this = MenuDriver(); }

    // The highest mission whose tile button is open, 0 when none is.
    static int HighestOpenMission(const View& view);
    static std::string TileButton(int mission);
    // The stars that open the theme starting after `mission`, when `mission` is the last of a
    // theme with a lock (15, 35); nullopt otherwise.
    static std::optional<int> StarsToPassAfter(int mission);

private:
    Step Strip(const View& view, bool goalReached);
    Step Lives(const View& view);
    Step Gun(const View& view);
    // The open mission a player would replay for stars: the fewest stars, the earliest first.
    int ReplayForStars(const View& view, int highest) const;

    int picked_ = 0;
    int starsAtPick_ = 0;
    bool forStars_ = false;
    int lastWon_ = 0;
    bool detoured_ = false;  // went back to the main page once for the daily bonus
    std::set<int> won_;
    // Replays for stars that earned none, per mission.
    std::map<int, int> barrenReplays_;
    // The lives pop-up for the mission picked: visits, and videos in the current visit.
    int livesVisits_ = 0;
    int idleVisits_ = 0;  // visits that found the lives to start (or could not see them)
    int livesVideos_ = 0;
    bool inLives_ = false;
    // Since when the gun page waits for the refill timer, in all and since it last went back to
    // the lives pop-up (negative: not waiting).
    double shortSince_ = -1.0;
    double waitingSince_ = -1.0;
};

}  // namespace autoplay
