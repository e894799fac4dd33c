// `--autoplay`: a bot that plays the game through the real input path. In a mission it drags on
// the aim area and holds the fire button; on every screen it answers by pressing the screen's
// buttons by name, and only in the screen state that takes them. It reads positions and
// screen states; it never writes game state. Headless it is the test of a mission; in a window
// it is the game's demo.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "autoplay/Fingers.h"
#include "autoplay/MenuDriver.h"
#include "autoplay/MissionPilot.h"
#include "engine/runtime/World.h"
#include "state/StaticVariables.h"

namespace autoplay {

struct AutoplayOptions {
    // Different missions to win before the run ends; replays for stars at a theme's lock do not
    // count. [Limit: 1 to 55]
    int missions = 1;
    // Start from the start-up scene and choose each mission in the menus, as a new player
    // would; otherwise the first mission is already running and later ones come from the menu.
    bool throughMenus = false;
    // Tries of one mission (the first play and the retries after a loss). [Limit: >= 1]
    int attemptsPerMission = 3;
    // Ask the host to end the run once the missions are played (or the bot gives up).
    bool endWhenDone = true;
    // Give up when the screen has not changed for this long. [Units: game seconds]
    double stuckAfter = 420.0;
    // Whether a mission can be played at all; unset: the content's mission table decides.
    std::function<bool(int)> playable;
};

class Autoplay : public engine::WorldSystem {
public:
    engine::SystemOrder order() const override { return engine::SystemOrder::Autoplay; }
    // Adds itself to the world. Add it before the input pump, so the touches it queues are
    // applied in the same frame's input phase.
    explicit Autoplay(AutoplayOptions options);
    ~Autoplay() override;
    Autoplay(const Autoplay&) = delete;
    Autoplay& operator=(const Autoplay&) = delete;

    void OnInput() override;
    void OnRender() override;
    void OnSceneUnloading(engine::Scene&) override;

    // The bot has finished: its missions are played, or it gave up.
    bool finished() const { return finished_; }
    int missionsWon() const { return won_; }
    int missionsLost() const { return lost_; }
    // 0 when every mission it set out to play was won; 3 when one was lost for good or the bot
    // got stuck.
    int ExitCode() const;
    // Why the bot stopped ("" while it runs).
    const std::string& verdict() const { return verdict_; }

    const MissionPilot& pilot() const { return pilot_; }

private:
    void Observe();
    void OnScreenChanged(ePOPUP_STATE from, ePOPUP_STATE to);
    // Pops up over everything and takes no game button: house advertisements.
    bool HandleAdvert();
    void HandleMission(ePOPUP_STATE state);
    void Press(const std::string& button, const char* why);
    void Finish(const std::string& verdict, bool success);
    double SinceScreenChange() const;
    double SincePress() const;
    bool GoalReached() const { return menu_.MissionsWon() >= options_.missions; }
    void Emit(nlohmann::json fields) const;

    AutoplayOptions options_;
    Fingers fingers_;
    MissionPilot pilot_;
    MenuDriver menu_;
    ePOPUP_STATE screen_ = ePOPUP_STATE::None;
    double screenSince_ = 0.0;
    double lastPress_ = -1e9;
    double lastProgress_ = 0.0;
    double advertSince_ = -1.0;  // since when a house advert is up (negative: none)
    int saveTries_ = 0;
    int won_ = 0, lost_ = 0;
    int attempts_ = 0;  // plays of the current mission
    int lastWon_ = 0;   // number of the last mission won
    bool outcomeCounted_ = false;
    bool replayLost_ = false;  // the last result page is a lost replay of a mission won before
    bool finished_ = false;
    bool success_ = false;
    std::string verdict_;
};

}  // namespace autoplay
