// The failure page's entry sequence and its consolation payment.
#include "mission/LevelFailedAnimationHandler.h"

#include "audio/SoundsHandler.h"
#include "engine/runtime/EventLog.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Tween.h"
#include "mission/GameTimerHandler.h"
#include "mission/LevelManager.h"
#include "mission/ScreenSteps.h"
#include "state/RigKinds.h"
#include "state/StaticVariables.h"

namespace {
using SV = StaticVariables;
using engine::Ease;
using namespace screen_steps;
}  // namespace

// Plays the failure page as one coroutine: it hides the widgets, runs the shared opening, then
// brings in the time, bonus, accuracy and coin rows and finally the buttons. On the way it turns
// the mission's score in SV::_iRewardsInLevel into the amount to pay and pays it once, guarded by
// isRewardsPaid. Awake has to measure the Retry button before any button moves. The pop-up state
// is None for the whole sequence and becomes LevelFail at its end.
HC_DEFINE_COMPONENT(LevelFailedAnimationHandler) {
    using H = LevelFailedAnimationHandler;
    t.field("obj_BgParent", &H::obj_BgParent);
    t.field("obj_Bg", &H::obj_Bg);
    t.field("obj_Mission", &H::obj_Mission);
    t.field("obj_Completed", &H::obj_Completed);
    t.field("obj_Particle", &H::obj_Particle);
    t.field("obj_Base", &H::obj_Base);
    t.field("obj_TimeRow", &H::obj_TimeRow);
    t.field("obj_HeadShotRow", &H::obj_HeadShotRow);
    t.field("obj_AccuracyRow", &H::obj_AccuracyRow);
    t.field("obj_RewardsRow", &H::obj_RewardsRow);
    t.field("txt_Time", &H::txt_Time);
    t.field("txt_HeadShotLabel", &H::txt_HeadShotLabel);
    t.field("txt_HeadShot", &H::txt_HeadShot);
    t.field("txt_Accuracy", &H::txt_Accuracy);
    t.field("txt_Rewards", &H::txt_Rewards);
    t.field("txt_FailedReason", &H::txt_FailedReason);
    t.field("btn_Home", &H::btn_Home);
    t.field("btn_Retry", &H::btn_Retry);
    t.field("btn_MoreGames", &H::btn_MoreGames);
    t.field("obj_GameplayCamera", &H::obj_GameplayCamera);
    t.op("OnEntryAnimation", &H::OnEntryAnimation);
}

void LevelFailedAnimationHandler::Awake() {
    // Read before any animation shifts the button. All three buttons are placed from this one
    // height; without a Retry button it stays 0.
    if (engine::GameObject* retry = btn_Retry.Get()) posY = retry->transform().localPosition().y;
    if (SoundsHandler* sounds = SoundsHandler::Instance.Get()) sounds->StopLoopEffects();
}

// Stopping the named coroutine first makes a second call restart the page, rather than run two
// sequences on the same widgets.
void LevelFailedAnimationHandler::OnEntryAnimation(float delayTime) {
    StopCoroutine("Entry");
    StartCoroutine(EntryRoutine(delayTime), "Entry");
}

// Works only on its arguments. A score of 75 with a bonus of 20 pays 95; for a kind without a
// bonus row it pays 37, since the division drops the half, and the bonus is ignored.
int LevelFailedAnimationHandler::ConsolationCoins(eLEVEL_GUN_STATE kind, int scored, int bonus) {
    // Kinds with a bonus row keep their whole score; the others half of it.
    if (!FindRigKind(kind).bonusLabel.empty()) return scored + bonus;
    return scored / 2;
}

// The target comes from the stored posY, not from the button's present height, so a replay ends at
// the same place: posY 100 gives -4. Both tweens only start here; the caller does the waiting.
void LevelFailedAnimationHandler::ButtonIn(engine::GameObject* button) {
    MoveLocalY(button, posY - 104.0f, 0.25f, Ease::EaseOutBack);
    Fade(button, 0.0f, 1.0f, 0.2f);
}

engine::Routine LevelFailedAnimationHandler::EntryRoutine(float delayTime) {
    // Taken once, before the first wait, so the page keeps one kind throughout even if the level
    // manager goes away meanwhile.
    const eLEVEL_GUN_STATE kind =
        LevelManager::Instance ? LevelManager::Instance->mLevelState : SV::mGunSelectedState;

    // 0: music fades, taps stop, everything starts hidden.
    if (SoundsHandler* sounds = SoundsHandler::Instance.Get()) sounds->FadeVolumeOfBG(true);
    // Leaving InGame also keeps LevelManager from creating another wave or completing the mission
    // behind this page.
    SV::mPopUpState = ePOPUP_STATE::None;
    const engine::Vec3 titleRest = PrepareTitle(obj_Mission.Get(), 5.0f);
    // Everything is made transparent before the background group is switched on and before the
    // first wait, so no frame shows the finished page.
    SetAlpha(obj_Completed.Get(), 0.0f);
    SetAlpha(obj_Base.Get(), 0.0f);
    for (engine::GameObject* row :
         {obj_TimeRow.Get(), obj_HeadShotRow.Get(), obj_AccuracyRow.Get(), obj_RewardsRow.Get(),
          btn_Home.Get(), btn_Retry.Get(), btn_MoreGames.Get()})
        SetAlpha(row, 0.0f);
    if (engine::ui::Text* t = txt_Time.Get()) t->text = "0";
    // Read only here, so the reason has to be set before the entry starts.
    if (engine::ui::Text* t = txt_FailedReason.Get()) t->text = SV::str_LevelFailedReason;
    SetActive(obj_BgParent.Get(), true);
    Fade(obj_BgParent.Get(), 0.0f, 1.0f, 0.25f);
    co_await engine::WaitForSeconds(delayTime);

    // 1-4: title, sound with particles and a shake, heading and summary.
    // A named local: GCC 12 mishandles non-trivial temporaries inside a co_await expression.
    const PageOpening opening{obj_Mission, obj_Particle, obj_Bg,     obj_Completed,
                              obj_Base,    titleRest,    eEffectSoundSource::LevelFail};
    co_await PlayPageOpening(opening);

    // 5, 6: time played.
    SetActive(obj_GameplayCamera.Get(), false);
    ScaleIn(obj_TimeRow.Get(), 0.3f, 0.25f, Ease::EaseOutBack);
    Fade(obj_TimeRow.Get(), 0.0f, 1.0f, 0.45f);
    co_await engine::WaitForSeconds(0.25f);
    GameTimerHandler* timer = GameTimerHandler::Instance();
    // The cast drops the fraction, so 83.7 seconds count up to 83. Without a timer the row stays
    // at zero.
    CountUp(&gameObject(), txt_Time.Get(), 0.0f,
            timer ? static_cast<float>(static_cast<int>(timer->iLevelTime)) : 0.0f, 0.5f,
            FormatMinutesSeconds);
    // The count runs for 0.5 s but only 0.15 s is waited, so the next row comes in while these
    // digits are still running. The later rows overlap in the same way.
    co_await engine::WaitForSeconds(0.15f);

    // 7, 8: the bonus row by kind; the amount to pay is settled here.
    const RigKind& rig = FindRigKind(kind);
    const bool hasBonus = !rig.bonusLabel.empty();
    const int bonus = hasBonus ? engine::Random::Range(rig.failBonusMin, rig.failBonusMax) : 0;
    // Overwrites the score with the amount to pay, which the payment, the event and the coin row
    // then share. After payment it is left alone: a replay must not turn 80, already halved to 40,
    // into 20.
    if (!isRewardsPaid) SV::_iRewardsInLevel = ConsolationCoins(kind, SV::_iRewardsInLevel, bonus);
    // For kinds without a bonus the row shows the head shots, which add nothing to the coins.
    i_BonusValue = hasBonus ? bonus : SV::_iHeadShotsCount;
    if (engine::ui::Text* label = txt_HeadShotLabel.Get())
        label->text = hasBonus ? std::string(rig.bonusLabel) : "Head Shots :";
    ScaleIn(obj_HeadShotRow.Get(), 0.3f, 0.25f, Ease::EaseOutBack);
    Fade(obj_HeadShotRow.Get(), 0.0f, 1.0f, 0.45f);
    co_await engine::WaitForSeconds(0.25f);
    CountUp(&gameObject(), txt_HeadShot.Get(), 0.0f, static_cast<float>(i_BonusValue), 0.5f,
            FormatPlain);
    co_await engine::WaitForSeconds(0.15f);

    // 9, 10: accuracy.
    ScaleIn(obj_AccuracyRow.Get(), 0.3f, 0.35f, Ease::EaseOutBack);
    Fade(obj_AccuracyRow.Get(), 0.0f, 1.0f, 0.45f);
    co_await engine::WaitForSeconds(0.25f);
    CountUp(&gameObject(), txt_Accuracy.Get(), 0.0f, static_cast<float>(SV::_iAccuracyInLevel),
            0.5f, FormatPercent);
    co_await engine::WaitForSeconds(0.15f);

    // 11, 12: music, and the coins are paid.
    if (SoundsHandler* sounds = SoundsHandler::Instance.Get())
        sounds->OnChangeBGSound(eBGSoundSource::Selection);
    // Paid before the coin row starts to count, so leaving during the count loses nothing. No wait
    // lies between the test, the flag and the payment.
    if (!isRewardsPaid) {
        isRewardsPaid = true;
        SV::AddCoins(SV::_iRewardsInLevel);
        // Sent after AddCoins, so that the total already includes this payment.
        engine::EventLog::Emit("mission_rewards", {{"mission", SV::iSelectedLevel()},
                                                   {"coins", SV::_iRewardsInLevel},
                                                   {"doubled", false},
                                                   {"total", SV::iTotalCoins()}});
    }
    ScaleIn(obj_RewardsRow.Get(), 0.3f, 0.35f, Ease::EaseOutBack);
    Fade(obj_RewardsRow.Get(), 0.0f, 1.0f, 0.45f);
    co_await engine::WaitForSeconds(0.35f);
    CountUp(&gameObject(), txt_Rewards.Get(), 0.0f, static_cast<float>(SV::_iRewardsInLevel), 0.5f,
            FormatPlain);
    co_await engine::WaitForSeconds(0.15f);

    // 13-16: buttons; the page takes taps from here on.
    ButtonIn(btn_Home.Get());
    co_await engine::WaitForSeconds(0.075f);
    ButtonIn(btn_Retry.Get());
    co_await engine::WaitForSeconds(0.075f);
    ButtonIn(btn_MoreGames.Get());
    co_await engine::WaitForSeconds(0.075f);
    // Has to come last. A sequence stopped earlier leaves the state at None.
    SV::mPopUpState = ePOPUP_STATE::LevelFail;
}
