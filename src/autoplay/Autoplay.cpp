// The autoplay bot: one decision per frame, taken in the input phase from what the last frame
// left on the screen.
#include "autoplay/Autoplay.h"

#include <algorithm>

#include "ads/HouseAdScreen.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/EventLog.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"
#include "menu/DailyBonusScript.h"
#include "meta/HealthPurchaseController.h"
#include "state/MissionTable.h"

namespace autoplay {

namespace {

// A player reads a screen before tapping it, and a tap that did not take is not repeated at
// once. These keep the bot's presses at a hand's pace. [Units: game seconds]
constexpr double kSettle = 0.35;  // a resting state is read this long before a press
constexpr double kRepress = 1.0;  // between two presses in the same state
// The second chance: tries of "Save" (a video may not have loaded yet) before "Cancel".
constexpr int kSaveTries = 4;
constexpr double kSaveRetry = 2.5;
// The longest a house advert may stay up before the run is called stuck: a video plays for
// seconds, an interstitial lets itself be closed sooner. [Units: game seconds]
constexpr double kAdvertLimit = 120.0;

bool ButtonOpen(std::string_view name) {
    const engine::ui::Button* b = engine::ui::FindButton(name);
    return b && b->IsInteractable();
}

bool DailyBonusWaiting() {
    return DailyBonusScript::CanClaimToday();
}

}  // namespace

Autoplay::Autoplay(AutoplayOptions options) : options_(options) {
    // Different missions: a campaign ends with the last one.
    options_.missions = std::clamp(options_.missions, 1, MenuDriver::kMissionCount);
    options_.attemptsPerMission = std::max(1, options_.attemptsPerMission);
    pilot_.onDecision = [this](nlohmann::json fields) { Emit(std::move(fields)); };
    screen_ = StaticVariables::mPopUpState;
    screenSince_ = lastProgress_ = engine::Time::time();
    engine::World::Get().AddSystem(this);
}

Autoplay::~Autoplay() {
    fingers_.LiftAll();
    engine::World::Get().RemoveSystem(this);
}

void Autoplay::Emit(nlohmann::json fields) const { engine::EventLog::Emit("autoplay", std::move(fields)); }

int Autoplay::ExitCode() const { return finished_ && success_ ? 0 : 3; }

double Autoplay::SinceScreenChange() const { return engine::Time::time() - screenSince_; }
double Autoplay::SincePress() const { return engine::Time::time() - lastPress_; }

void Autoplay::Press(const std::string& button, const char* why) {
    lastPress_ = engine::Time::time();
    const std::string state(ToString(StaticVariables::mPopUpState));
    const bool acted = engine::ui::PressButton(button);
    Emit({{"action", "press"}, {"button", button}, {"state", state}, {"why", why}, {"acted", acted}});
}

void Autoplay::Finish(const std::string& verdict, bool success) {
    if (finished_) return;
    finished_ = true;
    success_ = success;
    verdict_ = verdict;
    fingers_.LiftAll();
    Emit({{"action", "done"}, {"success", success}, {"verdict", verdict}, {"won", won_}, {"lost", lost_}});
    if (success)
        engine::LogLine("autoplay: {} ({} won, {} lost)", verdict, won_, lost_);
    else
        engine::LogError("autoplay gave up: {} ({} won, {} lost)", verdict, won_, lost_);
    if (options_.endWhenDone) engine::Application::Quit();
}

void Autoplay::OnSceneUnloading(engine::Scene&) {
    // The fingers were on the old scene's screen; a new scene starts with none.
    fingers_.LiftAll();
    pilot_.Reset();
    saveTries_ = 0;
    outcomeCounted_ = false;
    lastProgress_ = engine::Time::time();
}

void Autoplay::OnScreenChanged(ePOPUP_STATE /*from*/, ePOPUP_STATE to) {
    screenSince_ = lastProgress_ = engine::Time::time();
    // Leaving the result page (for the menus, or a retry) ends that mission's outcome.
    if (to != ePOPUP_STATE::None && to != ePOPUP_STATE::LevelComplete && to != ePOPUP_STATE::LevelFail)
        outcomeCounted_ = false;
    if ((to == ePOPUP_STATE::LevelComplete || to == ePOPUP_STATE::LevelFail) && !outcomeCounted_) {
        outcomeCounted_ = true;
        const bool won = to == ePOPUP_STATE::LevelComplete;
        ++attempts_;
        const int mission = StaticVariables::iSelectedLevel();
        if (won) {
            ++won_;
            attempts_ = 0;
            lastWon_ = mission;
        } else {
            ++lost_;
        }
        // The settlement has stored the stars by the time the page's buttons are up.
        replayLost_ =
            !won && options_.throughMenus && menu_.PickedForStars() && menu_.picked() == mission;
        menu_.OnOutcome(mission, won, StaticVariables::GetLevelStars(mission));
        Emit({{"action", "outcome"},
              {"mission", StaticVariables::iSelectedLevel()},
              {"won", won},
              {"reason", won ? std::string() : StaticVariables::str_LevelFailedReason}});
    }
}

bool Autoplay::HandleAdvert() {
    engine::HouseAdService* house = HouseAdScreen::House();
    const std::optional<engine::ShowingAd> ad = house ? house->Showing() : std::nullopt;
    if (!ad) return false;
    // A rewarded video is watched to its end (the reward is what the bot asked for); an
    // interstitial is closed as soon as it lets us.
    fingers_.LiftAll();
    if (ad->canClose && ButtonOpen(HouseAdScreen::kCloseButton) && SincePress() >= kSettle)
        Press(HouseAdScreen::kCloseButton, ad->format == engine::AdFormat::Rewarded ? "video watched" : "advert");
    return true;
}

void Autoplay::HandleMission(ePOPUP_STATE state) {
    const bool settled = SinceScreenChange() >= kSettle && SincePress() >= kRepress;
    switch (state) {
        case ePOPUP_STATE::InGame:
            pilot_.Step(fingers_);
            return;
        case ePOPUP_STATE::Instructions:
            fingers_.LiftAll();
            if (SinceScreenChange() >= kSettle && SincePress() >= 0.6) Press("Ok", "instructions");
            return;
        case ePOPUP_STATE::RetriveGame:
            fingers_.LiftAll();
            if (SinceScreenChange() < kSettle || SincePress() < kSaveRetry) return;
            // A second chance is worth a video; without one loaded the mission is let go.
            if (saveTries_ < kSaveTries) {
                ++saveTries_;
                Press("Save", "second chance");
            } else {
                Press("Cancel", "second chance: no video");
            }
            return;
        case ePOPUP_STATE::LevelComplete:
            fingers_.LiftAll();
            if (!settled) return;
            if (GoalReached() && !options_.throughMenus) {
                Finish("mission " + std::to_string(lastWon_) + " complete", lost_ == 0);
                return;
            }
            Press("Next",
                  GoalReached() ? "result page: see where the strip stands" : "result page");
            return;
        case ePOPUP_STATE::LevelFail:
            fingers_.LiftAll();
            if (!settled) return;
            if (replayLost_ && options_.throughMenus) {
                // A replay for stars: the mission stays won; the bot tries another one.
                attempts_ = 0;
                Press("Home", "result page: a replay for stars lost");
                return;
            }
            if (attempts_ >= options_.attemptsPerMission || !options_.throughMenus) {
                const std::string& reason = StaticVariables::str_LevelFailedReason;
                Finish("mission " + std::to_string(StaticVariables::iSelectedLevel()) + " failed" +
                           (reason.empty() ? "" : ": " + reason),
                       false);
                return;
            }
            Press("Retry", "result page");
            return;
        default:
            fingers_.LiftAll();
            return;
    }
}

void Autoplay::Observe() {
    const ePOPUP_STATE state = StaticVariables::mPopUpState;
    if (state == screen_) return;
    const ePOPUP_STATE from = screen_;
    screen_ = state;
    OnScreenChanged(from, state);
}

void Autoplay::OnRender() {
    // A result page reached in this frame is counted now, even if the host ends the run
    // before the next one.
    if (!finished_) Observe();
}

void Autoplay::OnInput() {
    if (finished_) return;
    Observe();
    const ePOPUP_STATE state = StaticVariables::mPopUpState;
    const double now = engine::Time::time();
    if (now - lastProgress_ > options_.stuckAfter) {
        Finish(std::string("stuck in screen state ") + std::string(ToString(state)), false);
        return;
    }
    if (HandleAdvert()) {
        if (advertSince_ < 0.0) advertSince_ = now;
        if (now - advertSince_ > kAdvertLimit) {
            Finish("stuck behind an advert that does not close", false);
            return;
        }
        lastProgress_ = now;  // a video plays: the screen is busy, not stuck
        return;
    }
    advertSince_ = -1.0;
    if (state == ePOPUP_STATE::None) {
        // A transition: every button is dead until it ends. Fingers stay where they are in
        // play (the player only runs between covers).
        return;
    }
    switch (state) {
        case ePOPUP_STATE::InGame:
        case ePOPUP_STATE::Instructions:
        case ePOPUP_STATE::RetriveGame:
        case ePOPUP_STATE::LevelComplete:
        case ePOPUP_STATE::LevelFail:
        case ePOPUP_STATE::CameraMode:
        case ePOPUP_STATE::Pause:
            HandleMission(state);
            return;
        default:
            break;
    }
    fingers_.LiftAll();
    if (SinceScreenChange() < kSettle || SincePress() < kRepress) return;
    MenuDriver::View view;
    view.open = ButtonOpen;
    view.dailyBonusWaiting = DailyBonusWaiting();
    view.sinceScreenChange = SinceScreenChange();
    view.now = now;
    view.playable = options_.playable ? options_.playable
                                      : [](int mission) { return MissionTable::IsPlayable(mission); };
    // What the tiles and the top bar show.
    view.stars = [](int mission) { return StaticVariables::GetLevelStars(mission); };
    view.lives = StaticVariables::iHealth();
    view.coins = StaticVariables::iTotalCoins();
    view.livesNeeded = StaticVariables::isUnlimitedLife ? 0
                                                        : HealthPurchaseController::GetLevelCost(
                                                              StaticVariables::iSelectedLevel(),
                                                              StaticVariables::iUnlockedLevel());
    const MenuDriver::Step step = menu_.Decide(state, view, GoalReached());
    if (step.finish) {
        Finish(step.why, step.success);
        return;
    }
    if (step.waiting) lastProgress_ = now;  // the refill timer runs: waiting, not stuck
    if (!step.button.empty()) Press(step.button, step.why.c_str());
}

}  // namespace autoplay
