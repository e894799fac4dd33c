// Mission outcome and the second chance: one outcome per mission, one chance per mission, and
// exactly one answer per offer.
#include "mission/GamePlayManager.h"

#include <nlohmann/json.hpp>

#include <utility>

#include "engine/runtime/EventLog.h"
#include "engine/runtime/Log.h"
#include "mission/GameTimerHandler.h"
#include "mission/InGameUIManager.h"
#include "mission/StarRewardsManager.h"
#include "state/StaticVariables.h"

namespace {

void StopTimer() {
    if (GameTimerHandler* timer = GameTimerHandler::Instance()) timer->SetTimerUpdateValues(false);
}

}  // namespace

// These words go into the event log, and OfferSecondChanceFor compares its source text against
// them, so a changed word here also changes which callers are recognised.
std::string_view ToString(eRetriveSource source) {
    switch (source) {
        case eRetriveSource::Timer:
            return "timer";
        case eRetriveSource::LifeBar:
            return "life_bar";
        case eRetriveSource::Player:
            return "player";
        case eRetriveSource::ProtectedFriend:
            return "friend";
        case eRetriveSource::PatrolGuard:
            return "guard";
        case eRetriveSource::Unknown:
            break;
    }
    return "unknown";
}

HC_DEFINE_COMPONENT(GamePlayManager) {
    t.op("OnLevelComplete", &GamePlayManager::OnLevelComplete);
    t.op("OnLevelFailed", &GamePlayManager::OnLevelFailed);
    t.op("OnRetriveState", &GamePlayManager::OnRetriveState);
    t.op("InvokeAfterDelay", &GamePlayManager::InvokeAfterDelay);
}

void GamePlayManager::Awake() {
    // The flag is static, so a grace period left open by the previous mission would otherwise
    // carry over into this one.
    StaticVariables::isRetriveLevel = false;
    Instance = this;
}

void GamePlayManager::OnEnable() {
    // OnDisable empties the handle and waking is not repeated, so a re-enabled manager registers
    // itself again here, unless another one has taken the place.
    if (!Instance) Instance = this;
    mission_events::Subscribe(this);
    ISecondChance::Provide(this);
}

void GamePlayManager::OnDisable() {
    if (Instance == this) Instance.Reset();
    mission_events::Unsubscribe(this);
    ISecondChance::Withdraw(this);
}

// The result only tells whether the event is one of the three handled here; true comes back even
// when RefusesOutcome drops the win or loss.
bool GamePlayManager::OnMissionEvent(const MissionEventData& e) {
    switch (e.event) {
        case MissionEvent::PlayerLost:
            OnLevelFailed();
            return true;
        case MissionEvent::MissionAccomplished:
        case MissionEvent::StealthDestinationReached:
            OnLevelComplete();
            return true;
        default:
            return false;
    }
}

void GamePlayManager::OfferSecondChanceFor(std::string_view source,
                                           std::function<void(bool)> answer) {
    eRetriveSource asker = eRetriveSource::Unknown;
    // Finds the enum value by its log word: "guard" gives PatrolGuard. A text that matches nothing
    // stays Unknown, and the offer is still made.
    for (const eRetriveSource s : {eRetriveSource::Timer, eRetriveSource::LifeBar,
                                   eRetriveSource::Player, eRetriveSource::ProtectedFriend,
                                   eRetriveSource::PatrolGuard})
        if (ToString(s) == source) asker = s;
    ShowRetriveLevel(std::move(answer), asker);
}

// RetriveGame is not in the list: a loss must get through while the second-chance pop-up is up,
// because declining the offer ends in OnLevelFailed.
bool GamePlayManager::RefusesOutcome() {
    switch (StaticVariables::mPopUpState) {
        case ePOPUP_STATE::None:
        case ePOPUP_STATE::Pause:
        case ePOPUP_STATE::LevelComplete:
        case ePOPUP_STATE::LevelFail:
            return true;
        default:
            return false;
    }
}

void GamePlayManager::OnLevelComplete() {
    if (RefusesOutcome()) return;
    // Runs before the state becomes None, so the star manager still sees the state in which the
    // mission was won.
    if (StarRewardsManager* stars = StarRewardsManager::Instance.Get()) stars->OnLevelComplete();
    // From here RefusesOutcome turns away a second win or a late loss, since None is one of the
    // states it lists.
    StaticVariables::mPopUpState = ePOPUP_STATE::None;
    StopTimer();
    engine::EventLog::Emit(
        "outcome", {{"result", "complete"}, {"mission", StaticVariables::iSelectedLevel()}});
    if (InGameUIManager* hud = InGameUIManager::Instance.Get()) hud->ShowLevelCompletePage();
}

void GamePlayManager::OnLevelFailed() {
    if (RefusesOutcome()) return;
    StopTimer();
    // The failure page sets this too; setting it here keeps the outcome single even in a scene
    // whose HUD is missing.
    StaticVariables::mPopUpState = ePOPUP_STATE::None;
    engine::EventLog::Emit("outcome", {{"result", "failed"},
                                       {"mission", StaticVariables::iSelectedLevel()},
                                       {"reason", StaticVariables::str_LevelFailedReason}});
    if (InGameUIManager* hud = InGameUIManager::Instance.Get()) hud->ShowLevelFailedPage();
}

void GamePlayManager::ShowRetriveLevel(RetriveLevelCallback mCallback, eRetriveSource source) {
    if (!isShowRetriveLevel) {
        engine::LogWarning("second chance asked for by the {} after it was used; declined",
                           ToString(source));
        // The handler runs inside this call, before ShowRetriveLevel returns, so a source that
        // asks again must be ready to take its loss path at once.
        if (mCallback) mCallback(false);
        return;
    }
    OnRetriveLevelCallback = std::move(mCallback);
    _retriveSource = source;
    // Spent by the offer, not by the answer, and before the pop-up opens: a source that checks the
    // flag again after a "no" finds it false and moves on to the loss.
    isShowRetriveLevel = false;
    engine::EventLog::Emit("second_chance", {{"step", "offered"},
                                             {"source", ToString(source)},
                                             {"mission", StaticVariables::iSelectedLevel()}});
    if (InGameUIManager* hud = InGameUIManager::Instance.Get()) hud->ShowResumeLevelPopUp();
}

void GamePlayManager::OnRetriveState(bool isRetrive) {
    // Taken out before the call: a reward report racing a Cancel must not answer twice, or a
    // failed mission could be resumed.
    RetriveLevelCallback callback = std::exchange(OnRetriveLevelCallback, nullptr);
    if (!callback) {
        engine::LogWarning("second-chance answer '{}' with no offer open; ignored",
                           isRetrive ? "yes" : "no");
        return;
    }
    engine::EventLog::Emit("second_chance", {{"step", "answered"},
                                             {"answer", isRetrive ? "yes" : "no"},
                                             {"source", ToString(_retriveSource)},
                                             {"mission", StaticVariables::iSelectedLevel()}});
    callback(isRetrive);
    // Scheduled for a yes and a no alike; an ignored answer has returned earlier and so starts no
    // further delay.
    Invoke("InvokeAfterDelay", 2.0f);
}

void GamePlayManager::InvokeAfterDelay() {
    StaticVariables::isRetriveLevel = false;
}
