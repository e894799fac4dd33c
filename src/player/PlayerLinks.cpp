// The player's calls into the mission managers, each skipped when the manager is absent.
#include "player/PlayerLinks.h"

#include "engine/runtime/GameObject.h"
#include "engine/runtime/Message.h"
#include "mission/GamePlayManager.h"
#include "mission/InGameUIManager.h"
#include "mission/LevelManager.h"
#include "mission/StarRewardsManager.h"

namespace player_links {

namespace {
// The star tracker counts shots by name: a tracker without shot counting is a smaller one,
// not an error.
const engine::MessageId kBulletReduce{"OnBulletReduce"};
}  // namespace

// The level's own state wins over the selected gun kind. The two can differ, since the rocket rig
// writes mGunSelectedState when it starts.
eLEVEL_GUN_STATE LevelKind() {
    if (LevelManager* level = LevelManager::Instance.Get()) return level->mLevelState;
    return StaticVariables::mGunSelectedState;
}

// Without a level manager this follows the selected gun kind, so it can still be true there,
// unlike PlayerNavmeshController::IsTrainMission, which is then false.
bool IsTrainLevel() {
    return LevelKind() == eLEVEL_GUN_STATE::TrainAssault;
}

// A result of four zeros does not tell the caller whether the manager is absent or its limits
// really are 0.
CameraLimits CurrentCameraLimits() {
    CameraLimits limits;
    if (LevelManager* level = LevelManager::Instance.Get()) {
        limits.xMinimum = level->i_xMinimum;
        limits.xMaximum = level->i_xMaximum;
        limits.yMinimum = level->i_yMinimum;
        limits.yMaximum = level->i_yMaximum;
    }
    return limits;
}

void SetLifeForMainPlayer(float fill) {
    if (InGameUIManager* hud = InGameUIManager::Instance.Get()) hud->SetLifeForMainPlayer(fill);
}
void OnReloadStart() {
    if (InGameUIManager* hud = InGameUIManager::Instance.Get()) hud->OnReloadStart();
}
void OnReloadEnd() {
    if (InGameUIManager* hud = InGameUIManager::Instance.Get()) hud->OnReloadEnd();
}

// With a HUD this function leaves mPopUpState alone; the direct write is only the fallback, and
// SlideTopCinematicIn undoes it with None.
void SlideTopCinematicOut() {
    if (InGameUIManager* hud = InGameUIManager::Instance.Get())
        hud->SlideTopCinematicOut();
    else
        StaticVariables::mPopUpState = ePOPUP_STATE::InGame;
}

void SlideTopCinematicIn() {
    if (InGameUIManager* hud = InGameUIManager::Instance.Get())
        hud->SlideTopCinematicIn();
    else
        StaticVariables::mPopUpState = ePOPUP_STATE::None;
}

// False covers two cases: no outcome manager, or one whose offer flag is down.
bool HasSecondChance() {
    GamePlayManager* outcome = GamePlayManager::Instance.Get();
    return outcome && outcome->isShowRetriveLevel;
}

// On false the callback is dropped without being called, so the caller must carry on with the
// failure itself instead of waiting for an answer.
bool ShowRetriveLevel(std::function<void(bool)> answer) {
    GamePlayManager* outcome = GamePlayManager::Instance.Get();
    if (!outcome) return false;
    outcome->ShowRetriveLevel(std::move(answer), eRetriveSource::Player);
    return true;
}

void OnLevelFailed() {
    if (GamePlayManager* outcome = GamePlayManager::Instance.Get()) outcome->OnLevelFailed();
}

void OnBulletReduce() {
    if (StarRewardsManager* stars = StarRewardsManager::Instance.Get())
        stars->gameObject().SendMessage(kBulletReduce, {},
                                        engine::SendMessageOptions::DontRequireReceiver);
}

void PlayEffect(eEffectSoundSource effect) {
    if (SoundsHandler* sounds = SoundsHandler::Instance.Get()) sounds->OnPlayEffect(effect);
}

}  // namespace player_links
