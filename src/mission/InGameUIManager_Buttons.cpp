// The buttons of the mission screens, the rewards paid into them, and leaving the mission.
// A button acts only in the screen state it belongs to; a page in transition (state None)
// takes no taps at all.
#include <string_view>

#include "audio/SoundsHandler.h"
#include "engine/platform/Platform.h"
#include "engine/runtime/EventLog.h"
#include "engine/runtime/Log.h"
#include "engine/scene/SceneManager.h"
#include "mission/GamePlayManager.h"
#include "mission/InGameUIManager.h"
#include "mission/InLevelAds.h"
#include "mission/LevelCompletedAnimationHandler.h"
#include "mission/ScreenSteps.h"
#include "state/StaticVariables.h"

namespace {
using SV = StaticVariables;

// Turns button names into actions for the mission screens, with the shared screen state deciding
// which names count. Presses that leave or resume the mission first set that state to None and run
// their action a quarter second later through Invoke, so a second tap in between matches nothing.
// Rewarded videos are merely requested here; the payment arrives later through the GiveReward
// methods and On2XRewards. Retry, Home and Next differ in the two menu flags they hand to
// LeaveMission, which goes out through the loading scene.
bool IsResultOrPause(ePOPUP_STATE s) {
    return s == ePOPUP_STATE::Pause || s == ePOPUP_STATE::LevelComplete ||
           s == ePOPUP_STATE::LevelFail;
}
}  // namespace

void InGameUIManager::OnButtonClick(std::string btnName) {
    if (SoundsHandler* sounds = SoundsHandler::Instance.Get())
        sounds->OnPlayEffect(eEffectSoundSource::Button);
    // Taken once, so the whole press is judged by the state it arrived in, even after a branch
    // writes mPopUpState.
    const ePOPUP_STATE state = SV::mPopUpState;
    const std::string_view name = btnName;

    switch (state) {
        case ePOPUP_STATE::InGame:
            if (name == "Pause") {
                SV::mPopUpState = ePOPUP_STATE::None;
                ShowPausePage();
            }
            return;
        case ePOPUP_STATE::Instructions:
            if (name == "Ok") CloseInstructions();
            return;
        case ePOPUP_STATE::RetriveGame:
            if (name == "Save") {
                // The pop-up and its state stay as they are: a video that is not ready brings no
                // reward, and the player can then press Save again or Cancel.
                // GiveRewardRetriveGame closes the pop-up when the reward comes.
                InLevelAds::RequestRewardedVideo(InLevelAds::kRewardKeySecondChance);
            } else if (name == "Cancel") {
                screen_steps::SetActive(obj_ResumeLevel.Get(), false);
                if (GamePlayManager* outcome = GamePlayManager::Instance.Get())
                    outcome->OnRetriveState(false);
            }
            return;
        default:
            break;
    }
    // The in-play, instruction and second-chance states have returned above. The names from Retry
    // to Video work on all three remaining pages; the later ones belong to a single page.
    if (!IsResultOrPause(state)) return;

    if (name == "Retry") {
        SV::mPopUpState = ePOPUP_STATE::None;
        Invoke("OnRetryClick", kLeaveDelay);
    } else if (name == "Home") {
        SV::mPopUpState = ePOPUP_STATE::None;
        Invoke("OnHomeClick", kLeaveDelay);
    } else if (name == "MG") {
        OnMoreGames();
    } else if (name == "Video") {
        InLevelAds::RequestRewardedVideo(InLevelAds::kRewardKeyFiveHundred);
    } else if (state == ePOPUP_STATE::Pause) {
        if (name == "Resume") {
            SV::mPopUpState = ePOPUP_STATE::None;
            Invoke("OnResumeClick", kLeaveDelay);
        } else if (name == "Sounds") {
            if (SoundsHandler* sounds = SoundsHandler::Instance.Get()) {
                sounds->ChangeSoundState();
            } else {
                // Without a sound handler the stored switch is flipped here: 1 becomes 0, any
                // other value becomes 1.
                SV::iSoundStatus(SV::iSoundStatus() == 1 ? 0 : 1);
                SoundsHandler::ApplySoundSwitch();
            }
            // Comes after the switch, since picture and label are chosen from the stored status.
            SetSoundImgBasedOnState();
        }
    } else if (state == ePOPUP_STATE::LevelComplete) {
        if (name == "Next") {
            SV::mPopUpState = ePOPUP_STATE::None;
            Invoke("OnNextClick", kLeaveDelay);
        } else if (name == "Rate" || name == "CloseRate") {
            screen_steps::SetActive(obj_RatePopUp.Get(), false);
        } else if (name == "SharePopUp" || name == "CloseShare") {
            screen_steps::SetActive(obj_SharePopUp.Get(), false);
        }
        // "Share", "Like" and "2X" do nothing here: the double reward has its own binding.
    }
}

void InGameUIManager::OnPromotionClick() {
    engine::Platform::Browser().Open(str_PromotedAppUrl);
}

void InGameUIManager::OnMoreGames() {
    engine::Platform::Browser().Open(str_MoreGamesUrl);
}

void InGameUIManager::SetSoundImgBasedOnState() {
    const bool on = SV::iSoundStatus() == 1;
    if (engine::ui::Image* img = img_Sound.Get()) img->sprite = on ? spr_SoundOn : spr_SoundOff;
    if (engine::ui::Text* label = _SoundSte.Get()) label->text = on ? "Sound On" : "Sound Off";
}

// ---- rewards -----------------------------------------------------------------------------------

void InGameUIManager::GiveRewardFiveHundred() {
    SV::AddCoins(500);
}

void InGameUIManager::GiveRewardRetriveGame() {
    screen_steps::SetActive(obj_ResumeLevel.Get(), false);
    if (GamePlayManager* outcome = GamePlayManager::Instance.Get()) outcome->OnRetriveState(true);
}

void InGameUIManager::On2XRewardsVideo() {
    if (SV::mPopUpState != ePOPUP_STATE::LevelComplete || isDoubleRewardPaid) return;
    // RequestRewardedVideo does nothing without a manager, so the asked flag must stay unset in
    // that case.
    if (!InLevelAds::Get()) return;
    // Set before the request, because On2XRewards refuses payment while this is false, even for a
    // report made from within the call. If no video was ready the button can be pressed again;
    // only a paid reward blocks it.
    isDoubleRewardAsked = true;
    InLevelAds::RequestRewardedVideo(kRewardKeyDoubleReward);
}

void InGameUIManager::On2XRewards() {
    // Paid once, and only for a video asked for on this completion page: a late or repeated
    // reward report must not pay the mission a third time.
    if (!isDoubleRewardAsked || isDoubleRewardPaid) {
        engine::LogWarning("double reward not asked for or already paid; ignored");
        return;
    }
    // Marked before the payout, so a repeated report stops at the check above.
    isDoubleRewardPaid = true;
    screen_steps::SetActive(btn_2xReward.Get(), false);
    engine::GameObject* page = obj_LevelComplete.Get();
    if (auto* completed = page ? page->GetComponent<LevelCompletedAnimationHandler>() : nullptr)
        completed->UpdateRewards();
}

// ---- leaving the mission
// ---------------------------------------------------------------------------

void InGameUIManager::OnRetryClick() {
    LeaveMission(true, false);
}

void InGameUIManager::OnHomeClick() {
    LeaveMission(false, false);
}

void InGameUIManager::OnNextClick() {
    LeaveMission(false, true);
}

// Flags and menu scene name are stored before the load, because the scene opened here is the
// loading scene and the menu is named only in sSceneToBeLoaded. Retry asks for gun selection, Next
// for level selection, Home for neither.
void InGameUIManager::LeaveMission(bool gunSelection, bool levelSelection) {
    SV::IsLoadGunSelection = gunSelection;
    SV::IsLoadLevelSelection = levelSelection;
    if (InLevelAds* ads = InLevelAds::Get()) ads->ShowBanner();
    SV::sSceneToBeLoaded = std::string(SV::str_MenuSceneName);
    const engine::LoadResult loaded = engine::SceneManager::LoadScene(SV::str_LoadingSceneName);
    if (!loaded.ok()) engine::LogError("leaving the mission: {}", loaded.FullText());
}
