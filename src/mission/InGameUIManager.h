// Everything drawn over a mission: the HUD (life bars, portrait, indicators), the instruction
// pop-ups, the second-chance pop-up, the pause and result pages, the top bar, and the one
// button handler of all these screens. Also the mission's running coin score and its music.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/runtime/Component.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "state/MissionEvents.h"

// It hears the player's life, reloads, cover and score through the mission seam.
class InGameUIManager : public engine::Component, public MissionListener {
    HC_COMPONENT(InGameUIManager, engine::Component)
public:
    static inline engine::Handle<InGameUIManager> Instance;

    // ---- pages and pop-ups (designer references; any may be missing) -----------------------
    engine::Handle<engine::GameObject> obj_LevelFailed;    // the failure page
    engine::Handle<engine::GameObject> obj_ResumeLevel;    // the second-chance pop-up
    engine::Handle<engine::GameObject> obj_LevelComplete;  // the completion page
    engine::Handle<engine::GameObject> obj_PausePage;
    engine::Handle<engine::GameObject> obj_HUD;  // HUD root
    engine::Handle<engine::GameObject> obj_RatePopUp;
    engine::Handle<engine::GameObject> obj_SharePopUp;
    engine::Handle<engine::GameObject> obj_Instructions;  // the instruction pop-up
    engine::Handle<engine::GameObject> obj_TopBar;

    // ---- HUD ---------------------------------------------------------------------------------
    engine::Handle<engine::ui::Image> img_MainPlayerLife;     // filled
    engine::Handle<engine::ui::Image> img_ProtectPlayerLife;  // filled
    engine::Handle<engine::GameObject> obj_ProtectPlayerHUD;
    engine::Handle<engine::ui::Image> img_Portrait;
    std::vector<std::string> spr_Players;  // [0] the girl, [1] the other player
    engine::Handle<engine::GameObject> btn_2xReward;
    engine::Handle<engine::ui::Image> img_Sound;
    std::string spr_SoundOn;
    std::string spr_SoundOff;
    engine::Handle<engine::ui::Text> _SoundSte;  // the sound button's label
    engine::Handle<engine::GameObject> obj_HeadShot;
    engine::Handle<engine::GameObject> obj_Alert;
    engine::Handle<engine::GameObject> obj_Reload;
    engine::Handle<engine::ui::Text> txt_Reload;

    // Store pages the More Games and promotion buttons open.
    std::string str_MoreGamesUrl = "https://play.google.com/store/apps/dev?id=VoskGames";
    std::string str_PromotedAppUrl =
        "https://play.google.com/store/apps/details?id=com.voskgames.hardcover.sniper";

    // Which of the two portraits the HUD shows: 0 the girl, 1 the other player.
    std::int32_t i_PortraitShown = 1;

    // ---- state -------------------------------------------------------------------------------
    std::string str_reload = "Reloading...";
    bool isReload = false;
    std::int32_t iReloadCount = 0;   // characters of str_reload shown
    float fReloadDelay = 0.0f;       // [Units: s] since the last character
    std::int32_t instructionID = 0;  // instruction set shown (1 to 8), 0 none
    std::int32_t InsPage = 1;
    bool isDoubleRewardAsked = false;  // the double reward's video was asked for
    bool isDoubleRewardPaid = false;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

    // ---- called by the mission, the player and the enemies ------------------------------------
    virtual void SetPlayerProgressBar(bool isGirlPlayer);
    // Only in play (InGame or CameraMode). [Limit: 0..1]
    bool OnMissionEvent(const MissionEventData& e) override;
    virtual void SetLifeForMainPlayer(float lifeVal);
    virtual void SetLifeForProtectedPlayer(float lifeVal);
    virtual void EnableProtectedPlayerUI();
    // An enemy's score: it is what the mission pays in coins at the end.
    virtual void UpdateScoreForLevel(int scoreVal);
    virtual void OnHeadShotUI();
    virtual void OnAlertUI();
    virtual void OnReloadStart();
    virtual void OnReloadEnd();

    // The HUD as a source of the second chance (sniper and RPG life bars at zero).
    virtual void CheckForRetriveLevel();
    virtual void OnRetriveCallbackPlayerDead(bool isRetrive);
    virtual void OnRetriveSuccessPlayerDead();
    virtual void OnRetriveFailPlayerDead();

    // The second-chance offer: the player counts as detected and the pop-up waits for its
    // answer (screen state RetriveGame).
    virtual void ShowResumeLevelPopUp();
    virtual void ShowLevelCompletePage();
    virtual void ShowLevelFailedPage();

    // The player leaves cover (play holds) / takes cover (play runs).
    virtual void SlideTopCinematicIn();
    virtual void SlideTopCinematicOut();
    virtual void CheckforShowInstructions();
    virtual void SetPopUpState(int mSt);
    virtual void DisableGamePlayUI();
    virtual void EnableGamePlayUI();
    virtual void SlideTopBarIn();
    virtual void SlideTopBarOut();

    // ---- rewards paid by the ad manager --------------------------------------------------------
    virtual void GiveRewardFiveHundred();
    virtual void GiveRewardRetriveGame();
    virtual void On2XRewards();
    // The double-reward button: asks for a rewarded video (reward key 6); the ad manager pays
    // through On2XRewards once it was watched. Only on the completion page, only once.
    virtual void On2XRewardsVideo();
    static constexpr int kRewardKeyDoubleReward = 6;

    // ---- buttons -------------------------------------------------------------------------------
    // Every button of these screens: plays the button sound, then acts only on the names of
    // the current screen state.
    virtual void OnButtonClick(std::string btnName);
    // The promotional button, bound directly.
    virtual void OnPromotionClick();

    // Delayed calls of the buttons (a quarter second after the press).
    virtual void OnResumeClick();
    virtual void OnRetryClick();
    virtual void OnHomeClick();
    virtual void OnNextClick();
    virtual void OnMoreGames();

    virtual void ShowPausePage();
    virtual void CloseInstructions();
    virtual void SetSoundImgBasedOnState();
    // 0.5 s after the instructions close (delayed call).
    void DeactivateInstructions();

    // The instruction set (1..8) and page count of a mission, or 0 pages when it has none.
    struct InstructionSet {
        int id = 0;
        int pages = 0;
    };
    static InstructionSet InstructionsFor(int level);
    // "Ins_" + mission: written when the mission's instructions are closed.
    static std::string InstructionsKey(int level);

    static constexpr float kLeaveDelay = 0.25f;

private:
    void SetInstructionID();
    void ShowInstructionPage();
    void LeaveMission(bool gunSelection, bool levelSelection);
    void ChooseMusicOnWake();
    void ChooseMusicOnStart();
    engine::Routine FlashIndicator(engine::Handle<engine::GameObject> indicator, float hold);
    engine::Routine ClosePausePage();
    engine::Routine TopBarInAfter(float seconds);
};
