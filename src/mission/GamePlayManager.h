// The outcome manager: decides once per mission whether it was won or lost, and runs the one
// second chance a mission offers before a loss is accepted.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "engine/runtime/Component.h"
#include "state/MissionEvents.h"

// The answer handler of whatever asked for the second chance; true when it was granted (the
// video was watched to the end), false when it was declined.
using RetriveLevelCallback = std::function<void(bool isRetrive)>;

// Who asked for the second chance, for the event log.
enum class eRetriveSource : std::int32_t {
    Unknown = 0,
    Timer = 1,
    LifeBar = 2,
    Player = 3,
    ProtectedFriend = 4,
    PatrolGuard = 5,
};
// "timer", "life_bar", "player", "friend", "guard"; "unknown" otherwise.
std::string_view ToString(eRetriveSource source);

// It hears the player's loss through the mission seam and provides the second chance.
class GamePlayManager : public engine::Component, public MissionListener, public ISecondChance {
    HC_COMPONENT(GamePlayManager, engine::Component)
public:
    static inline engine::Handle<GamePlayManager> Instance;

    // The mission's second chance is still there. Never set back within a mission: only the
    // first loss can be undone.
    bool isShowRetriveLevel = true;
    RetriveLevelCallback OnRetriveLevelCallback;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // ---- the mission seam ----
    bool OnMissionEvent(const MissionEventData& e) override;
    bool HasSecondChance() const override { return isShowRetriveLevel; }
    void OfferSecondChance(std::function<void(bool)> answer) override {
        ShowRetriveLevel(std::move(answer), eRetriveSource::Player);
    }
    void OfferSecondChanceFor(std::string_view source, std::function<void(bool)> answer) override;
    void OfferSecondChanceFromGuard(std::function<void(bool)> answer) override {
        ShowRetriveLevel(std::move(answer), eRetriveSource::PatrolGuard);
    }

    // Win and loss. Both are ignored while the screen state is None, Pause, LevelComplete or
    // LevelFail, so a mission ends once even when several sources fire at the same moment.
    // A loss expects str_LevelFailedReason to be set by its source.
    void OnLevelComplete();
    void OnLevelFailed();

    // Offers the second chance: stores the source's answer handler, marks the chance used and
    // shows the pop-up. Exactly one answer reaches `mCallback`: a source asking again after the
    // chance is used is answered "declined" at once, which sends it down its loss path.
    void ShowRetriveLevel(RetriveLevelCallback mCallback,
                          eRetriveSource source = eRetriveSource::Unknown);
    // The player's answer from the pop-up. Answers after the first for one offer are ignored.
    void OnRetriveState(bool isRetrive);
    // Ends the grace period after an answer, during which patrol guards ignore the player.
    void InvokeAfterDelay();

private:
    static bool RefusesOutcome();
    eRetriveSource _retriveSource = eRetriveSource::Unknown;
};
