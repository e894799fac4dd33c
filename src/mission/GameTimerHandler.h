// The mission timer: counts the time limit down on the HUD, measures the time played, and
// loses the mission when time runs out unless the second chance is taken.
#pragma once

#include <cstdint>
#include <string>

#include "engine/runtime/Component.h"
#include "engine/runtime/GameObject.h"
#include "engine/ui/Text.h"

class GameTimerHandler : public engine::Component {
    HC_COMPONENT(GameTimerHandler, engine::Component)
public:
    // The scene's timer; the first get after it was empty finds it in the active scene.
    static GameTimerHandler* Instance();
    static void Instance(GameTimerHandler* timer);

    engine::Handle<engine::ui::Text> txt_TimerText;  // the HUD's timer display
    float mf_LevelCompleteTimer = 0.0f;              // remaining [Units: s]
    bool isTimerUpdate = false;                      // the timer runs
    // Seconds played: counts only while the timer runs and the screen state is InGame.
    float iLevelTime = 0.0f;
    std::int32_t min = 0;  // shown minutes
    std::int32_t sec = 0;  // shown seconds

    void Start() override;
    void Update() override;

    // Sets the remaining time and shows it. [Units: s]
    void UpdateTime(int timeToChange);
    void SetTimerUpdateValues(bool timerState);

    // The timer as a source of the second chance.
    void CallLevelFailed();
    void OnRetriveFail();
    void CheckForRetriveLevel();
    void OnRetriveCallback(bool isRetrive);
    // Granted: 30 more seconds and play resumes; the time played keeps counting on.
    void OnRetriveSuccess();

    // "MM:SS" of the remaining time rounded up (05:07, 00:30); never below 00:00.
    static std::string FormatTime(float remainingSeconds);

    static constexpr float kRetriveSeconds = 30.0f;

private:
    void ShowTime();
    static inline engine::Handle<GameTimerHandler> _instance;
};
