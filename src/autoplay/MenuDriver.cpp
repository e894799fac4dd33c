// The menu flow of the autoplay bot: one decision per frame from the resting screen state.
#include "autoplay/MenuDriver.h"

namespace autoplay {

std::string MenuDriver::TileButton(int mission) { return "LevelButton_" + std::to_string(mission); }

int MenuDriver::HighestOpenMission(const View& view) {
    if (!view.open) return 0;
    for (int n = kMissionCount; n >= 1; --n)
        if (view.open(TileButton(n))) return n;
    return 0;
}

MenuDriver::Step MenuDriver::Decide(ePOPUP_STATE state, const View& view, bool goalReached, int lastWon) {
    auto open = [&](std::string_view name) { return view.open && view.open(name); };
    auto press = [](std::string button, std::string why) {
        Step s;
        s.button = std::move(button);
        s.why = std::move(why);
        return s;
    };
    switch (state) {
        case ePOPUP_STATE::FirstTimePopUp:
            return press("Close", "welcome");
        case ePOPUP_STATE::DailyBonus:
            if (open("Claim")) return press("Claim", "daily bonus");
            return press("Close", "daily bonus");
        case ePOPUP_STATE::Menu:
            // The welcome or the daily bonus comes up a moment after the page.
            if (view.sinceScreenChange < kPopUpGrace) return {};
            return press("Play", "main menu");
        case ePOPUP_STATE::LevelSelection: {
            const int highest = HighestOpenMission(view);
            if (goalReached) {
                Step s;
                if (highest > lastWon) {
                    s.finish = true;
                    s.success = true;
                    s.why = "mission " + std::to_string(highest) + " open";
                }
                return s;  // the strip may still be filling in: wait
            }
            if (view.dailyBonusWaiting && !detoured_ && open("Back")) {
                // The bonus is offered on the main page; one trip back collects it.
                detoured_ = true;
                return press("Back", "daily bonus waits on the main page");
            }
            if (highest == 0) return {};
            if (view.playable && !view.playable(highest)) {
                // The game would refuse it with its notice; the bot says so and stops rather
                // than waiting at the gun page for ever.
                Step s;
                s.finish = true;
                s.why = "mission " + std::to_string(highest) + " cannot be played yet";
                return s;
            }
            picked_ = highest;
            return press(TileButton(highest), "highest open mission");
        }
        case ePOPUP_STATE::GunSelection:
            return press("Play", "gun page");
        case ePOPUP_STATE::HealthPurchase:
            // Too few lives to start: the free refill, then videos; else the mission waits.
            if (open("FreeRefill")) return press("FreeRefill", "lives");
            if (livesVideos_ < kLivesVideos && open("Video")) {
                ++livesVideos_;
                return press("Video", "lives");
            }
            if (++livesRefusals_ > 1) {
                Step s;
                s.finish = true;
                s.why = "no lives to start mission " + std::to_string(picked_);
                return s;
            }
            return press("Close", "lives");
        case ePOPUP_STATE::GunDisabledInstruction:
        case ePOPUP_STATE::FreeCash:
        case ePOPUP_STATE::Missions:
            return press("Close", "pop-up");
        case ePOPUP_STATE::Shop:
        case ePOPUP_STATE::Settings:
        case ePOPUP_STATE::Credits:
            return press("Back", "page");
        default:
            return {};
    }
}

}  // namespace autoplay
