// The HUD and its pop-ups: life bars, indicators, instructions, the second chance, the pages
// it opens, and the music of the mission.
// The buttons are in InGameUIManager_Buttons.cpp.
#include "mission/InGameUIManager.h"

#include <string_view>

#include "audio/SoundsHandler.h"
#include "engine/prefs/Prefs.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "mission/GamePlayManager.h"
#include "mission/InLevelAds.h"
#include "mission/InstructionsHandler.h"
#include "mission/LevelCompletedAnimationHandler.h"
#include "mission/LevelFailedAnimationHandler.h"
#include "mission/PausePageAnimationHandler.h"
#include "mission/ScreenSteps.h"
#include "mission/StarRewardsManager.h"
#include "state/StaticVariables.h"

namespace {
using SV = StaticVariables;

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

void ChangeMusic(eBGSoundSource track) {
    if (SoundsHandler* sounds = SoundsHandler::Instance.Get()) sounds->OnChangeBGSound(track);
}
}  // namespace

HC_DEFINE_COMPONENT(InGameUIManager) {
    t.field("obj_LevelFailed", &InGameUIManager::obj_LevelFailed);
    t.field("obj_ResumeLevel", &InGameUIManager::obj_ResumeLevel);
    t.field("obj_LevelComplete", &InGameUIManager::obj_LevelComplete);
    t.field("obj_PausePage", &InGameUIManager::obj_PausePage);
    t.field("obj_HUD", &InGameUIManager::obj_HUD);
    t.field("obj_RatePopUp", &InGameUIManager::obj_RatePopUp);
    t.field("obj_SharePopUp", &InGameUIManager::obj_SharePopUp);
    t.field("obj_Instructions", &InGameUIManager::obj_Instructions);
    t.field("obj_TopBar", &InGameUIManager::obj_TopBar);
    t.field("img_MainPlayerLife", &InGameUIManager::img_MainPlayerLife);
    t.field("img_ProtectPlayerLife", &InGameUIManager::img_ProtectPlayerLife);
    t.field("obj_ProtectPlayerHUD", &InGameUIManager::obj_ProtectPlayerHUD);
    t.field("img_Portrait", &InGameUIManager::img_Portrait);
    t.field("spr_Players", &InGameUIManager::spr_Players);
    t.field("btn_2xReward", &InGameUIManager::btn_2xReward);
    t.field("img_Sound", &InGameUIManager::img_Sound);
    t.field("spr_SoundOn", &InGameUIManager::spr_SoundOn);
    t.field("spr_SoundOff", &InGameUIManager::spr_SoundOff);
    t.field("_SoundSte", &InGameUIManager::_SoundSte);
    t.field("obj_HeadShot", &InGameUIManager::obj_HeadShot);
    t.field("obj_Alert", &InGameUIManager::obj_Alert);
    t.field("obj_Reload", &InGameUIManager::obj_Reload);
    t.field("txt_Reload", &InGameUIManager::txt_Reload);
    t.field("str_MoreGamesUrl", &InGameUIManager::str_MoreGamesUrl);
    t.field("str_PromotedAppUrl", &InGameUIManager::str_PromotedAppUrl);
    t.field("str_reload", &InGameUIManager::str_reload);

    t.op("SetPlayerProgressBar", &InGameUIManager::SetPlayerProgressBar);
    t.op("SetLifeForMainPlayer", &InGameUIManager::SetLifeForMainPlayer);
    t.op("SetLifeForProtectedPlayer", &InGameUIManager::SetLifeForProtectedPlayer);
    t.op("EnableProtectedPlayerUI", &InGameUIManager::EnableProtectedPlayerUI);
    t.op("UpdateScoreForLevel", &InGameUIManager::UpdateScoreForLevel);
    t.op("OnHeadShotUI", &InGameUIManager::OnHeadShotUI);
    t.op("OnAlertUI", &InGameUIManager::OnAlertUI);
    t.op("OnReloadStart", &InGameUIManager::OnReloadStart);
    t.op("OnReloadEnd", &InGameUIManager::OnReloadEnd);
    t.op("CheckForRetriveLevel", &InGameUIManager::CheckForRetriveLevel);
    t.op("OnRetriveCallbackPlayerDead", &InGameUIManager::OnRetriveCallbackPlayerDead);
    t.op("OnRetriveSuccessPlayerDead", &InGameUIManager::OnRetriveSuccessPlayerDead);
    t.op("OnRetriveFailPlayerDead", &InGameUIManager::OnRetriveFailPlayerDead);
    t.op("ShowResumeLevelPopUp", &InGameUIManager::ShowResumeLevelPopUp);
    t.op("ShowLevelCompletePage", &InGameUIManager::ShowLevelCompletePage);
    t.op("ShowLevelFailedPage", &InGameUIManager::ShowLevelFailedPage);
    t.op("SlideTopCinematicIn", &InGameUIManager::SlideTopCinematicIn);
    t.op("SlideTopCinematicOut", &InGameUIManager::SlideTopCinematicOut);
    t.op("CheckforShowInstructions", &InGameUIManager::CheckforShowInstructions);
    t.op("SetPopUpState", &InGameUIManager::SetPopUpState);
    t.op("DisableGamePlayUI", &InGameUIManager::DisableGamePlayUI);
    t.op("EnableGamePlayUI", &InGameUIManager::EnableGamePlayUI);
    t.op("SlideTopBarIn", &InGameUIManager::SlideTopBarIn);
    t.op("SlideTopBarOut", &InGameUIManager::SlideTopBarOut);
    t.op("GiveRewardFiveHundred", &InGameUIManager::GiveRewardFiveHundred);
    t.op("GiveRewardRetriveGame", &InGameUIManager::GiveRewardRetriveGame);
    t.op("On2XRewards", &InGameUIManager::On2XRewards);
    t.op("On2XRewardsVideo", &InGameUIManager::On2XRewardsVideo);
    t.op("OnButtonClick", &InGameUIManager::OnButtonClick);
    t.op("OnPromotionClick", &InGameUIManager::OnPromotionClick);
    t.op("OnResumeClick", &InGameUIManager::OnResumeClick);
    t.op("OnRetryClick", &InGameUIManager::OnRetryClick);
    t.op("OnHomeClick", &InGameUIManager::OnHomeClick);
    t.op("OnNextClick", &InGameUIManager::OnNextClick);
    t.op("OnMoreGames", &InGameUIManager::OnMoreGames);
    t.op("ShowPausePage", &InGameUIManager::ShowPausePage);
    t.op("CloseInstructions", &InGameUIManager::CloseInstructions);
    t.op("SetSoundImgBasedOnState", &InGameUIManager::SetSoundImgBasedOnState);
    // CloseInstructions schedules this method and CheckforShowInstructions cancels it by the same
    // string, so the name has to be changed in all three places together.
    t.op("DeactivateInstructions", &InGameUIManager::DeactivateInstructions);
}

// ---- lifecycle -------------------------------------------------------------------------------

void InGameUIManager::Awake() {
    Instance = this;
    SoundsHandler::ApplySoundSwitch();
    ChooseMusicOnWake();
}

void InGameUIManager::OnEnable() {
    // Takes the handle back after a disable, which emptied it, but leaves it alone if another HUD
    // has registered meanwhile.
    if (!Instance) Instance = this;
    mission_events::Subscribe(this);
}

void InGameUIManager::OnDisable() {
    if (Instance == this) Instance.Reset();
    mission_events::Unsubscribe(this);
}

// Returns false for events it does not list, among them PlayerLost and MissionAccomplished, which
// GamePlayManager acts on.
bool InGameUIManager::OnMissionEvent(const MissionEventData& e) {
    switch (e.event) {
        case MissionEvent::Score:
            UpdateScoreForLevel(static_cast<int>(e.value));
            return true;
        case MissionEvent::PlayerLife:
            SetLifeForMainPlayer(e.value);
            return true;
        case MissionEvent::ReloadStarted:
            OnReloadStart();
            return true;
        case MissionEvent::ReloadEnded:
            OnReloadEnd();
            return true;
        case MissionEvent::CoverTaken:
            SlideTopCinematicOut();
            return true;
        case MissionEvent::CoverLeft:
            SlideTopCinematicIn();
            return true;
        case MissionEvent::FriendLife:
            SetLifeForProtectedPlayer(e.value);
            return true;
        case MissionEvent::FriendShown:
            EnableProtectedPlayerUI();
            return true;
        case MissionEvent::IntroEnded:
            CheckforShowInstructions();
            return true;
        case MissionEvent::GuardAlert:
            OnAlertUI();
            return true;
        default:
            return false;
    }
}

void InGameUIManager::Start() {
    if (InLevelAds* ads = InLevelAds::Get()) ads->HideBannerAd();
    if (StarRewardsManager* stars = StarRewardsManager::Instance.Get()) stars->SetUIValues();
    // Full health until a life bar reports: a mission in which neither the player's nor the
    // friend's life is ever reported ends with 100.
    SV::_iHealthForStars = 100;
    SetSoundImgBasedOnState();
    ChooseMusicOnStart();
}

// A first pick, made before ChooseMusicOnStart has the last word. A scene name that matches
// nothing leaves the current track playing here, while the later pick falls back to Theme1.
void InGameUIManager::ChooseMusicOnWake() {
    if (!SoundsHandler::Instance) return;
    const std::string_view scene = SV::sSceneToBeLoaded;
    if (Contains(scene, "Slum")) {
        ChangeMusic(eBGSoundSource::Theme1);
    } else if (Contains(scene, "Arabic")) {
        ChangeMusic(eBGSoundSource::Theme2);
    } else if (Contains(scene, "Dock") || Contains(scene, "Train")) {
        ChangeMusic(eBGSoundSource::Theme3);
    }
}

void InGameUIManager::ChooseMusicOnStart() {
    if (!SoundsHandler::Instance) return;
    // Checked in another order than on waking, and with Theme1 as the fallback: train scenes
    // end up on Theme1, which is how the game has always sounded.
    const std::string_view scene = SV::sSceneToBeLoaded;
    if (Contains(scene, "Slum")) {
        ChangeMusic(eBGSoundSource::Theme1);
    } else if (Contains(scene, "Dock")) {
        ChangeMusic(eBGSoundSource::Theme3);
    } else if (Contains(scene, "Arabic")) {
        ChangeMusic(eBGSoundSource::Theme2);
    } else {
        ChangeMusic(eBGSoundSource::Theme1);
    }
}

void InGameUIManager::Update() {
    // Types out str_reload while the gun reloads, one more character per step, then starts over.
    // With three characters the visible count runs 1, 2, 3, 1, 2 and so on.
    if (!isReload) return;
    fReloadDelay += engine::Time::deltaTime();
    if (fReloadDelay <= 0.15f) return;
    // The time beyond 0.15 s is dropped, not carried over, so steps stretch at low frame rates:
    // with frames of 0.1 s a step comes every second frame, after 0.2 s.
    fReloadDelay = 0.0f;
    iReloadCount += 1;
    // Wraps to 1 and not to 0, so the text does not go blank between rounds. If str_reload is
    // empty the count stays 1 and assign, which stops at the end of the source, yields an empty
    // text.
    if (iReloadCount > static_cast<std::int32_t>(str_reload.size())) iReloadCount = 1;
    if (engine::ui::Text* text = txt_Reload.Get())
        text->text.assign(str_reload, 0, static_cast<size_t>(iReloadCount));
}

// ---- HUD -------------------------------------------------------------------------------------

void InGameUIManager::SetPlayerProgressBar(bool isGirlPlayer) {
    // Sprite 0 is the girl's portrait and sprite 1 the other player's. The choice is recorded even
    // when the image or the sprite is missing.
    i_PortraitShown = isGirlPlayer ? 0 : 1;
    const size_t index = static_cast<size_t>(i_PortraitShown);
    if (engine::ui::Image* portrait = img_Portrait.Get(); portrait && index < spr_Players.size())
        portrait->sprite = spr_Players[index];
}

// Takes life as a fraction of full, where 1 fills the bar. Reports that arrive in any state other
// than InGame or CameraMode are dropped, so neither the bar nor the value kept for the stars moves
// during pop-ups and pages.
void InGameUIManager::SetLifeForMainPlayer(float lifeVal) {
    if (SV::mPopUpState != ePOPUP_STATE::InGame && SV::mPopUpState != ePOPUP_STATE::CameraMode)
        return;
    if (engine::ui::Image* bar = img_MainPlayerLife.Get()) bar->fillAmount = lifeVal;
    // The cast cuts off the fraction: a life of 0.755 is kept as 75.
    SV::_iHealthForStars = static_cast<int>(lifeVal * 100.0f);
    // Only with the sniper or the launcher does an empty bar itself ask for the second chance.
    // Repeated reports of zero do not ask again, because CheckForRetriveLevel leaves InGame and
    // the test at the top then returns.
    if (lifeVal <= 0.0f && (SV::mGunSelectedState == eLEVEL_GUN_STATE::Sniper ||
                            SV::mGunSelectedState == eLEVEL_GUN_STATE::RPG))
        CheckForRetriveLevel();
}

void InGameUIManager::SetLifeForProtectedPlayer(float lifeVal) {
    if (SV::mPopUpState != ePOPUP_STATE::InGame) return;
    if (engine::ui::Image* bar = img_ProtectPlayerLife.Get()) bar->fillAmount = lifeVal;
    // The same variable the player's bar writes, so whichever of the two reported last decides the
    // value kept for the stars. An empty bar here starts no loss.
    SV::_iHealthForStars = static_cast<int>(lifeVal * 100.0f);
}

void InGameUIManager::EnableProtectedPlayerUI() {
    screen_steps::SetActive(obj_ProtectPlayerHUD.Get(), true);
}

void InGameUIManager::UpdateScoreForLevel(int scoreVal) {
    SV::_iRewardsInLevel += scoreVal;
}

void InGameUIManager::OnHeadShotUI() {
    // The hold is slightly longer than the one-second shake in FlashIndicator, so the fade begins
    // once the shaking is over; the whole flash takes about 1.3 s.
    StartCoroutine(FlashIndicator(obj_HeadShot, 1.05f));
}

void InGameUIManager::OnAlertUI() {
    StartCoroutine(FlashIndicator(obj_Alert, 1.25f));
}

// Shows an indicator at full alpha, shakes it, holds it and fades it out. The handle is taken by
// value because the routine goes on after its caller has returned.
engine::Routine InGameUIManager::FlashIndicator(engine::Handle<engine::GameObject> indicator,
                                                float hold) {
    if (!indicator) co_return;
    // If tweens of an earlier flash are still on the object, this one gives them a frame before it
    // sets the alpha and starts its own shake.
    if (engine::Tween::Count(*indicator) > 0) co_await engine::NextFrame{};
    // The indicator may have been destroyed during the frame waited, so the handle is tested a
    // second time.
    if (!indicator) co_return;
    screen_steps::SetAlpha(indicator.Get(), 1.0f);
    screen_steps::Shake(indicator.Get(), engine::Vec3(0.1f, 0.0f, 0.0f), 1.0f);
    co_await engine::WaitForSeconds(hold);
    screen_steps::Fade(indicator.Get(), 1.0f, 0.0f, 0.25f);
}

void InGameUIManager::OnReloadStart() {
    // Count and delay start from zero, so each reload begins with an empty text and shows its
    // first character after the first step, not where the last reload broke off.
    iReloadCount = 0;
    fReloadDelay = 0.0f;
    isReload = true;
    if (engine::ui::Text* text = txt_Reload.Get()) text->text.clear();
    screen_steps::Fade(obj_Reload.Get(), 0.0f, 1.0f, 0.25f);
}

void InGameUIManager::OnReloadEnd() {
    // Stops Update from adding characters at once; the text reached so far stays as it is while
    // the label fades out.
    isReload = false;
    screen_steps::Fade(obj_Reload.Get(), 1.0f, 0.0f, 0.25f);
}

// ---- the HUD's second chance -------------------------------------------------------------------

void InGameUIManager::CheckForRetriveLevel() {
    // Runs up to twice per mission loss. The first pass offers the second chance; if it is
    // declined, OnRetriveFailPlayerDead calls this again, the flag is now false, and the second
    // pass sets the reason and reports the loss.
    GamePlayManager* outcome = GamePlayManager::Instance.Get();
    // The flag has to be tested before asking. ShowRetriveLevel answers a used chance with an
    // immediate "no", which would lead straight back into this method and recurse without end.
    if (outcome && outcome->isShowRetriveLevel) {
        // Leaves play before the offer is made, so further life reports are dropped until
        // ShowResumeLevelPopUp sets its own state.
        SV::mPopUpState = ePOPUP_STATE::None;
        // The answer may come much later, so the callback holds a handle instead of a bare
        // pointer; if the HUD is gone by then, the answer is dropped.
        const engine::Handle<InGameUIManager> self(this);
        outcome->ShowRetriveLevel(
            [self](bool isRetrive) {
                if (InGameUIManager* hud = self.Get()) hud->OnRetriveCallbackPlayerDead(isRetrive);
            },
            eRetriveSource::LifeBar);
        return;
    }
    // Has to be set before the call below, since OnLevelFailed writes the reason into the event
    // log.
    SV::str_LevelFailedReason = "Player died due to low health!!";
    if (outcome) outcome->OnLevelFailed();
}

void InGameUIManager::OnRetriveCallbackPlayerDead(bool isRetrive) {
    if (isRetrive) {
        OnRetriveSuccessPlayerDead();
    } else {
        OnRetriveFailPlayerDead();
    }
}

void InGameUIManager::OnRetriveSuccessPlayerDead() {
    // The player takes his 75 life back through his own answer handler.
    static const engine::MessageId kOnRetriveCallback{"OnRetriveCallback"};
    if (engine::GameObject* player = engine::GameObject::FindWithTag("Player"))
        player->SendMessage(kOnRetriveCallback, true,
                            engine::SendMessageOptions::DontRequireReceiver);
    // SetLifeForMainPlayer accepts life reports again from here on.
    SV::mPopUpState = ePOPUP_STATE::InGame;
}

void InGameUIManager::OnRetriveFailPlayerDead() {
    // Relies on the chance having been marked used when it was offered; otherwise this would open
    // a new offer instead of ending the mission.
    CheckForRetriveLevel();
}

// Called by GamePlayManager once the answer handler is stored, so an answer given as soon as the
// pop-up is visible finds its receiver.
void InGameUIManager::ShowResumeLevelPopUp() {
    SV::isPlayerDetected = true;
    if (StarRewardsManager* stars = StarRewardsManager::Instance.Get()) stars->SetUIValues();
    // Replaces the None set by CheckForRetriveLevel. Life reports stay shut out, but
    // RefusesOutcome does not block this state, so a declined offer can still become a loss.
    SV::mPopUpState = ePOPUP_STATE::RetriveGame;
    screen_steps::SetActive(obj_ResumeLevel.Get(), true);
}

// ---- pages
// ---------------------------------------------------------------------------------------

void InGameUIManager::ShowLevelCompletePage() {
    // The screen state is not touched here: OnLevelComplete has already set it to None. The
    // failure page, in contrast, sets it itself.
    if (InLevelAds* ads = InLevelAds::Get()) ads->ShowInterstitial();
    DisableGamePlayUI();
    if (engine::GameObject* page = obj_LevelComplete.Get()) {
        page->SetActive(true);
        if (auto* entry = page->GetComponent<LevelCompletedAnimationHandler>())
            entry->OnEntryAnimation(0.0f);
    }
    // The top bar waits until the page's entry has had its time. All three pages start this
    // routine under the same name, by which OnResumeClick can stop it.
    StartCoroutine(TopBarInAfter(4.5f), "TopBarIn");
}

void InGameUIManager::ShowLevelFailedPage() {
    if (InLevelAds* ads = InLevelAds::Get()) ads->ShowInterstitial();
    SV::mPopUpState = ePOPUP_STATE::None;
    DisableGamePlayUI();
    if (engine::GameObject* page = obj_LevelFailed.Get()) {
        page->SetActive(true);
        if (auto* entry = page->GetComponent<LevelFailedAnimationHandler>())
            entry->OnEntryAnimation(0.0f);
    }
    StartCoroutine(TopBarInAfter(2.5f), "TopBarIn");
}

void InGameUIManager::ShowPausePage() {
    DisableGamePlayUI();
    engine::GameObject* page = obj_PausePage.Get();
    PausePageAnimationHandler* entry =
        page ? page->GetComponent<PausePageAnimationHandler>() : nullptr;
    // The handler is looked up first because it decides who sets the state: with one, this method
    // only starts the entry animation; without one, it sets Pause itself further down.
    if (page) page->SetActive(true);
    if (entry) {
        entry->OnEntryAnimation(0.0f);
    } else {
        // A scene without a staged pause page still pauses: Resume must be reachable.
        SV::mPopUpState = ePOPUP_STATE::Pause;
    }
    StartCoroutine(TopBarInAfter(2.0f), "TopBarIn");
}

void InGameUIManager::OnResumeClick() {
    SlideTopBarOut();
    DisableGamePlayUI();
    // Without this, pressing Resume within two seconds of pausing would let the waiting routine
    // bring the top bar back over the running mission.
    StopCoroutine("TopBarIn");
    StartCoroutine(ClosePausePage(), "ClosePausePage");
}

// Closes the page with its exit animation, or simply switches it off where there is no handler.
// The half-second wait applies in both cases, and play resumes only after it.
engine::Routine InGameUIManager::ClosePausePage() {
    engine::GameObject* page = obj_PausePage.Get();
    PausePageAnimationHandler* exit =
        page ? page->GetComponent<PausePageAnimationHandler>() : nullptr;
    if (exit) {
        exit->OnExitAniamtion(0.05f);
    } else if (page) {
        page->SetActive(false);
    }
    co_await engine::WaitForSeconds(0.5f);
    // The HUD comes back before the state turns to InGame, so it is already visible when life
    // reports are accepted again.
    EnableGamePlayUI();
    SV::mPopUpState = ePOPUP_STATE::InGame;
}

engine::Routine InGameUIManager::TopBarInAfter(float seconds) {
    co_await engine::WaitForSeconds(seconds);
    SlideTopBarIn();
}

// ---- play state
// ----------------------------------------------------------------------------------

void InGameUIManager::SlideTopCinematicIn() {
    // Runs when a cover is left. In state None life reports are dropped and RefusesOutcome turns
    // down wins and losses, until the next cover sets InGame again.
    SV::mPopUpState = ePOPUP_STATE::None;
}

void InGameUIManager::SlideTopCinematicOut() {
    // The order matters: CheckforShowInstructions may change the state to Instructions, and
    // setting InGame after it would let play run behind the pop-up.
    SV::mPopUpState = ePOPUP_STATE::InGame;
    CheckforShowInstructions();
}

void InGameUIManager::SetPopUpState(int mSt) {
    // Takes the numeric value of an ePOPUP_STATE, for callers that can only pass a number; the
    // cast does no range check, so the caller has to keep to the enum's values.
    SV::mPopUpState = static_cast<ePOPUP_STATE>(mSt);
}

void InGameUIManager::DisableGamePlayUI() {
    screen_steps::SetActive(obj_HUD.Get(), false);
}

void InGameUIManager::EnableGamePlayUI() {
    screen_steps::SetActive(obj_HUD.Get(), true);
}

void InGameUIManager::SlideTopBarIn() {
    // The bar refreshes its texts as it is enabled.
    screen_steps::SetActive(obj_TopBar.Get(), true);
}

void InGameUIManager::SlideTopBarOut() {
    screen_steps::SetActive(obj_TopBar.Get(), false);
}

// ---- instructions
// --------------------------------------------------------------------------------

InGameUIManager::InstructionSet InGameUIManager::InstructionsFor(int level) {
    switch (level) {
        case 1:
            return {1, 5};
        case 3:
            return {2, 1};
        case 4:
            return {3, 3};
        case 6:
            return {7, 1};
        case 7:
            return {4, 1};
        case 8:
            return {8, 1};
        case 14:
            return {5, 1};
        case 15:
            return {6, 1};
        // The old city: its first sneak through the lanes, its first fight from cover (the
        // basics again), its first launcher mission (trucks come first), its first boss and the
        // partner covered from the lookout.
        case 17:
            return {3, 3};
        case 19:
            return {1, 5};
        case 20:
            return {5, 1};
        case 32:
            return {6, 1};
        case 33:
            return {7, 1};
        default:
            return {0, 0};
    }
}

std::string InGameUIManager::InstructionsKey(int level) {
    // The key belongs to the level, not to the set: levels 4 and 17 both use set 3, and having
    // read it in one does not suppress it in the other.
    return StaticVariables::MakeKey("Ins_", level);
}

void InGameUIManager::SetInstructionID() {
    // Pages count from 1, and a set always opens at its first page, even if it was left half read
    // before.
    InsPage = 1;
    instructionID = InstructionsFor(SV::iSelectedLevel()).id;
}

void InGameUIManager::ShowInstructionPage() {
    engine::GameObject* popUp = obj_Instructions.Get();
    if (!popUp) return;
    // The argument true extends the search to inactive children, so the pages are found even while
    // their object is switched off.
    if (auto* pages = popUp->GetComponentInChildren<InstructionsHandler>(true))
        pages->OnSetInstructions(instructionID, InsPage);
}

// Called at the end of the intro and again at each cover taken, so it has to be harmless to
// repeat: it returns early for a level without instructions or with its key already stored.
void InGameUIManager::CheckforShowInstructions() {
    engine::GameObject* popUp = obj_Instructions.Get();
    if (!popUp) return;
    const int level = SV::iSelectedLevel();
    if (InstructionsFor(level).id == 0 || engine::Prefs::HasKey(InstructionsKey(level))) return;
    // Taking cover again while the pop-up is up must not start it over at page 1.
    if (popUp->activeSelf()) {
        // SlideTopCinematicOut has just set InGame, so the pop-up's state must be put back while
        // the page being read stays as it is.
        SV::mPopUpState = ePOPUP_STATE::Instructions;
        return;
    }
    SetInstructionID();
    popUp->SetActive(true);
    ShowInstructionPage();
    // A switch-off still pending from an earlier close would hide the pop-up in the middle of its
    // fade-in.
    CancelInvoke("DeactivateInstructions");
    // A fade-out still running would work against the new fade, so it is stopped before the alpha
    // is set to 0.
    engine::Tween::Stop(*popUp);
    screen_steps::SetAlpha(popUp, 0.0f);
    engine::TweenParams p;
    p.time = 0.5f;
    // A CanvasGroup applies its alpha to everything below it; without one, each child has to be
    // faded as well.
    p.includeChildren = popUp->GetComponent<engine::ui::CanvasGroup>() == nullptr;
    engine::Tween::FadeTo(*popUp, 1.0f, std::move(p));
    SV::mPopUpState = ePOPUP_STATE::Instructions;
}

void InGameUIManager::CloseInstructions() {
    // Turns the page until the last one. Set 1 advances on pages 1 to 4 and closes on page 5, set
    // 3 closes on page 3, and the other sets close on the first press.
    if ((instructionID == 1 && InsPage != 5) || (instructionID == 3 && InsPage != 3)) {
        InsPage += 1;
        ShowInstructionPage();
        return;
    }
    // Stored only when the last page is closed, so a player who leaves the mission halfway through
    // sees the set again next time. CheckforShowInstructions tests only that the key exists, not
    // its value.
    engine::Prefs::SetInt(InstructionsKey(SV::iSelectedLevel()), 1);
    SV::mPopUpState = ePOPUP_STATE::InGame;
    if (engine::GameObject* popUp = obj_Instructions.Get()) {
        engine::TweenParams p;
        p.time = 0.5f;
        p.includeChildren = popUp->GetComponent<engine::ui::CanvasGroup>() == nullptr;
        engine::Tween::FadeTo(*popUp, 0.0f, std::move(p));
    }
    // The delay equals the fade time above, so the object is switched off just as it has become
    // invisible; a change to one needs the same change to the other.
    Invoke("DeactivateInstructions", 0.5f);
}

void InGameUIManager::DeactivateInstructions() {
    screen_steps::SetActive(obj_Instructions.Get(), false);
}
