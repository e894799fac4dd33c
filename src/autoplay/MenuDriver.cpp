// The menu flow of the autoplay bot: one decision per frame from the resting screen state.
#include "autoplay/MenuDriver.h"

#include <fmt/format.h>

namespace autoplay {

namespace {

MenuDriver::Step Press(std::string button, std::string why) {
    MenuDriver::Step s;
    s.button = std::move(button);
    s.why = std::move(why);
    return s;
}

MenuDriver::Step Stop(std::string why, bool success) {
    MenuDriver::Step s;
    s.finish = true;
    s.success = success;
    s.why = std::move(why);
    return s;
}

int TotalStars(const MenuDriver::View& view) {
    if (!view.stars) return 0;
    int total = 0;
    for (int n = 1; n <= MenuDriver::kMissionCount; ++n) total += view.stars(n);
    return total;
}

std::string LockedText(const MenuDriver::View& view, int last, int needed) {
    return fmt::format("mission {} stays locked: {} stars of the {} that open it", last + 1,
                       TotalStars(view), needed);
}

}  // namespace

std::string MenuDriver::TileButton(int mission) { return "LevelButton_" + std::to_string(mission); }

int MenuDriver::HighestOpenMission(const View& view) {
    if (!view.open) return 0;
    for (int n = kMissionCount; n >= 1; --n)
        if (view.open(TileButton(n))) return n;
    return 0;
}

std::optional<int> MenuDriver::StarsToPassAfter(int mission) {
    if (mission == StaticVariables::_iTheme2FirstLevel - 1)
        return StaticVariables::i_StarsToUnlockTheme2;
    if (mission == StaticVariables::_iTheme3FirstLevel - 1)
        return StaticVariables::i_StarsToUnlockTheme3;
    return std::nullopt;
}

void MenuDriver::OnOutcome(int mission, bool won, int starsNow) {
    // The mission started, so the lives came: a retry begins its count of pop-up visits afresh.
    livesVisits_ = idleVisits_ = 0;
    shortSince_ = -1.0;
    if (forStars_ && mission == picked_) {
        // A replay that earned no star is not tried again: the bot is no better at it the next
        // time. Nor does it count as a mission won: it only makes up the stars.
        if (starsNow <= starsAtPick_) ++barrenReplays_[mission];
    } else if (won) {
        won_.insert(mission);
    }
    if (won) lastWon_ = mission;
}

int MenuDriver::ReplayForStars(const View& view, int highest) const {
    int best = 0, bestStars = 3;
    for (int n = 1; n <= highest; ++n) {
        if (view.playable && !view.playable(n)) continue;
        const auto tried = barrenReplays_.find(n);
        if (tried != barrenReplays_.end() && tried->second >= kStarReplays) continue;
        const int s = view.stars ? view.stars(n) : 3;
        if (s < bestStars) {
            best = n;
            bestStars = s;
        }
    }
    return best;
}

MenuDriver::Step MenuDriver::Strip(const View& view, bool goalReached) {
    auto open = [&](std::string_view name) { return view.open && view.open(name); };
    const int highest = HighestOpenMission(view);
    if (highest == 0) return {};  // the strip is not filled in yet
    if (goalReached) {
        if (highest > lastWon_) return Stop("mission " + std::to_string(highest) + " open", true);
        // The strip may still be filling in: read it once it has rested.
        if (view.sinceScreenChange < kStripRead) return {};
        if (highest >= kMissionCount)
            return Stop(fmt::format("all {} missions done", kMissionCount), true);
        if (const auto needed = StarsToPassAfter(highest))
            return Stop(LockedText(view, highest, *needed), true);
        return Stop("mission " + std::to_string(highest) + " is the highest open", true);
    }
    if (view.dailyBonusWaiting && !detoured_ && open("Back")) {
        // The bonus is offered on the main page; one trip back collects it.
        detoured_ = true;
        return Press("Back", "daily bonus waits on the main page");
    }
    int mission = highest;
    std::string why = "highest open mission";
    if (WonBefore(highest)) {
        // Won, and the next tile is still locked: a theme that its stars do not open yet.
        const auto needed = StarsToPassAfter(highest);
        if (!needed)
            return Stop("mission " + std::to_string(highest + 1) + " does not open", false);
        mission = ReplayForStars(view, highest);
        if (mission == 0)
            return Stop(LockedText(view, highest, *needed) +
                            ", and no open mission has a star left to earn",
                        false);
        why = "replay for stars: " + LockedText(view, highest, *needed);
    }
    if (view.playable && !view.playable(mission)) {
        // The game would refuse it with its notice; the bot says so and stops rather than
        // waiting at the gun page for ever.
        return Stop("mission " + std::to_string(mission) + " cannot be played yet", false);
    }
    if (mission != picked_) livesVisits_ = idleVisits_ = 0;
    picked_ = mission;
    forStars_ = mission != highest || WonBefore(highest);
    starsAtPick_ = view.stars ? view.stars(mission) : 0;
    return Press(TileButton(mission), why);
}

MenuDriver::Step MenuDriver::Gun(const View& view) {
    const bool known = view.lives >= 0 && view.livesNeeded > 0;
    if (known && view.lives < view.livesNeeded && livesVisits_ > 0) {
        // The lives pop-up offered all it could; the refill timer brings the rest, and the
        // videos load again meanwhile.
        if (shortSince_ < 0.0) shortSince_ = view.now;
        if (waitingSince_ < 0.0) waitingSince_ = view.now;
        if (view.now - shortSince_ > kRefillWait)
            return Stop(
                fmt::format("no lives to start mission {}: {} of {} after {:.0f} s of waiting for "
                            "the refill",
                            picked_, view.lives, view.livesNeeded, view.now - shortSince_),
                false);
        if (view.now - waitingSince_ >= kVideoRetry) {
            waitingSince_ = -1.0;
            return Press("Play", "gun page: the lives pop-up again, for a video");
        }
        Step s;
        s.waiting = true;
        s.why = "waiting for the refill";
        return s;
    }
    shortSince_ = waitingSince_ = -1.0;
    return Press("Play", "gun page");
}

MenuDriver::Step MenuDriver::Lives(const View& view) {
    auto open = [&](std::string_view name) { return view.open && view.open(name); };
    const bool known = view.lives >= 0 && view.livesNeeded > 0;
    const bool short_ = known && view.lives < view.livesNeeded;
    if (!inLives_) {
        inLives_ = true;
        ++livesVisits_;
        livesVideos_ = 0;
        // Short of lives, the wait on the gun page bounds the visits; a pop-up that keeps
        // coming back while the lives are there (or cannot be seen) means they never come.
        if (!short_ && ++idleVisits_ > kLivesVisits)
            return Stop("no lives to start mission " + std::to_string(picked_), false);
    }
    if (known && !short_) return Press("Close", "lives: enough to start");
    // Too few lives to start: the free refill, videos, coins; else the timer, on the gun page.
    if (open("FreeRefill")) return Press("FreeRefill", "lives");
    if (livesVideos_ < kLivesVideos && open("Video")) {
        ++livesVideos_;
        return Press("Video", "lives");
    }
    if (view.coins >= StaticVariables::_iBuy1LivesCost && open("Buy1"))
        return Press("Buy1", "lives: bought with coins");
    return Press("Close", known ? "lives: waiting for the refill" : "lives");
}

MenuDriver::Step MenuDriver::Decide(ePOPUP_STATE state, const View& view, bool goalReached) {
    // A visit of the lives pop-up lasts until another screen rests.
    if (state != ePOPUP_STATE::HealthPurchase) inLives_ = false;
    if (state != ePOPUP_STATE::GunSelection) waitingSince_ = -1.0;
    switch (state) {
        case ePOPUP_STATE::FirstTimePopUp:
            return Press("Close", "welcome");
        case ePOPUP_STATE::DailyBonus:
            if (view.open && view.open("Claim")) return Press("Claim", "daily bonus");
            return Press("Close", "daily bonus");
        case ePOPUP_STATE::Menu:
            // The welcome or the daily bonus comes up a moment after the page.
            if (view.sinceScreenChange < kPopUpGrace) return {};
            return Press("Play", "main menu");
        case ePOPUP_STATE::LevelSelection:
            return Strip(view, goalReached);
        case ePOPUP_STATE::GunSelection:
            return Gun(view);
        case ePOPUP_STATE::HealthPurchase:
            return Lives(view);
        case ePOPUP_STATE::GunDisabledInstruction:
        case ePOPUP_STATE::FreeCash:
        case ePOPUP_STATE::Missions:
            return Press("Close", "pop-up");
        case ePOPUP_STATE::Shop:
        case ePOPUP_STATE::Settings:
        case ePOPUP_STATE::Credits:
            return Press("Back", "page");
        default:
            return {};
    }
}

}  // namespace autoplay
