// The countdown, its display and the time-out's second chance.
// The display rounds up, so it reads 00:00 exactly when the time crosses zero.
#include "mission/GameTimerHandler.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/runtime/Scene.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/World.h"
#include "mission/GamePlayManager.h"
#include "state/StaticVariables.h"

// Runs the countdown frame by frame and turns its end into an offer or a loss. When time drops
// below zero, Update stops the timer and CheckForRetriveLevel asks GamePlayManager for the second
// chance. The answer comes back to OnRetriveCallback: a yes restarts the clock, a no enters
// CheckForRetriveLevel again, which now finds the chance used and reports the loss. Setting the
// time and starting the timer are separate calls, so UpdateTime alone does not make it run.
HC_DEFINE_COMPONENT(GameTimerHandler) {
    t.field("txt_TimerText", &GameTimerHandler::txt_TimerText);
    t.op("UpdateTime", &GameTimerHandler::UpdateTime);
    t.op("SetTimerUpdateValues", &GameTimerHandler::SetTimerUpdateValues);
    t.op("CallLevelFailed", &GameTimerHandler::CallLevelFailed);
    t.op("OnRetriveFail", &GameTimerHandler::OnRetriveFail);
    t.op("CheckForRetriveLevel", &GameTimerHandler::CheckForRetriveLevel);
    t.op("OnRetriveCallback", &GameTimerHandler::OnRetriveCallback);
    t.op("OnRetriveSuccess", &GameTimerHandler::OnRetriveSuccess);
}

GameTimerHandler* GameTimerHandler::Instance() {
    // A cached timer is returned as it is; active and enabled are tested only during the search
    // below.
    if (GameTimerHandler* cached = _instance.Get()) return cached;
    for (engine::GameObject* obj : engine::World::Get().ActiveScene().AllObjects()) {
        if (!obj->activeInHierarchy()) continue;
        if (auto* timer = obj->GetComponent<GameTimerHandler>(); timer && timer->enabled()) {
            _instance = timer;
            return timer;
        }
    }
    // A failed search caches nothing, so each further call walks the scene's objects again until a
    // timer is found.
    return nullptr;
}

void GameTimerHandler::Instance(GameTimerHandler* timer) {
    _instance = timer;
}

std::string GameTimerHandler::FormatTime(float remainingSeconds) {
    // Large negative frames cannot show "-1": the player only ever sees time run down to zero.
    const float up = std::ceil(remainingSeconds);
    const long total = up > 0.0f ? static_cast<long>(up) : 0L;
    // Two digits are a minimum width and there are no hours: 306.4 s rounds up to 307 and reads
    // 05:07, 6000 s reads 100:00.
    return fmt::format("{:02}:{:02}", total / 60, total % 60);
}

void GameTimerHandler::ShowTime() {
    // Must round as FormatTime does, or min and sec would disagree with the text; they are updated
    // even when no display is attached.
    const float up = std::ceil(mf_LevelCompleteTimer);
    const long total = up > 0.0f ? static_cast<long>(up) : 0L;
    min = static_cast<std::int32_t>(total / 60);
    sec = static_cast<std::int32_t>(total % 60);
    if (engine::ui::Text* display = txt_TimerText.Get())
        display->text = FormatTime(mf_LevelCompleteTimer);
}

void GameTimerHandler::Start() {
    ShowTime();
}

void GameTimerHandler::Update() {
    // A pause changes only the screen state and leaves isTimerUpdate set, so the countdown goes on
    // by itself once the state is InGame again.
    if (!isTimerUpdate || StaticVariables::mPopUpState != ePOPUP_STATE::InGame) return;
    const float dt = engine::Time::deltaTime();
    iLevelTime += dt;
    mf_LevelCompleteTimer -= dt;
    // Strictly below zero: a time of exactly 0 shows 00:00 and runs out on the next counted frame.
    if (mf_LevelCompleteTimer < 0.0f) {
        // Stopped before asking, so a chance granted on the spot keeps its fresh 30 seconds.
        isTimerUpdate = false;
        CheckForRetriveLevel();
    }
    ShowTime();
}

void GameTimerHandler::UpdateTime(int timeToChange) {
    mf_LevelCompleteTimer = static_cast<float>(timeToChange);
    ShowTime();
}

void GameTimerHandler::SetTimerUpdateValues(bool timerState) {
    isTimerUpdate = timerState;
}

void GameTimerHandler::CallLevelFailed() {
    CheckForRetriveLevel();
}

void GameTimerHandler::OnRetriveFail() {
    // Ends in the loss branch because ShowRetriveLevel clears isShowRetriveLevel before it can
    // deliver an answer.
    CheckForRetriveLevel();
}

void GameTimerHandler::CheckForRetriveLevel() {
    GamePlayManager* outcome = GamePlayManager::Instance.Get();
    if (outcome && outcome->isShowRetriveLevel) {
        // While the state is None, Update does nothing and GamePlayManager refuses both outcomes,
        // so nothing can end the mission as the offer is being made.
        StaticVariables::mPopUpState = ePOPUP_STATE::None;
        // The answer may come long after this call, so the handler holds a handle instead of this;
        // if the timer is gone by then, the answer is dropped.
        const engine::Handle<GameTimerHandler> self(this);
        outcome->ShowRetriveLevel(
            [self](bool isRetrive) {
                if (GameTimerHandler* timer = self.Get()) timer->OnRetriveCallback(isRetrive);
            },
            eRetriveSource::Timer);
        return;
    }
    // Set before OnLevelFailed, which copies the reason into the event log.
    StaticVariables::str_LevelFailedReason = "Keep eye on time!!";
    if (outcome) outcome->OnLevelFailed();
}

void GameTimerHandler::OnRetriveCallback(bool isRetrive) {
    if (isRetrive) {
        OnRetriveSuccess();
    } else {
        OnRetriveFail();
    }
}

void GameTimerHandler::OnRetriveSuccess() {
    // Replaces the remainder instead of adding to it, so an overrun of -0.02 s still gives a full
    // 30.
    mf_LevelCompleteTimer = kRetriveSeconds;
    isTimerUpdate = true;
    // Update needs both the running flag and the InGame state; with only one of them restored the
    // clock would stand still.
    StaticVariables::mPopUpState = ePOPUP_STATE::InGame;
    ShowTime();
}
