// The completion page's settlement and entry sequence. The waits between steps are the
// page's feel; the settlement runs first, so stars and coins are stored even when the
// player leaves before the page has finished.
#include "mission/LevelCompletedAnimationHandler.h"

#include <algorithm>
#include <array>

#include "audio/SoundsHandler.h"
#include "engine/prefs/Prefs.h"
#include "engine/runtime/EventLog.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Tween.h"
#include "meta/AchievmentsHandler.h"
#include "mission/GameTimerHandler.h"
#include "mission/LevelManager.h"
#include "mission/ScreenSteps.h"
#include "mission/StarRewardsManager.h"
#include "state/RigKinds.h"
#include "state/StaticVariables.h"

namespace {
using SV = StaticVariables;
using engine::Ease;
using namespace screen_steps;

// Settles a completed mission and then plays its result page as one timed coroutine.
// OnEntryAnimation starts EntryRoutine, which first stores stars and unlocks through
// SetMissionText, hides the page's parts, and reveals them step by step. The mission's coins are
// paid near the end, after a possible bonus has been added to the shared _iRewardsInLevel; only
// then does the screen state become LevelComplete and the buttons answer. UpdateRewards pays the
// same amount a second time for the double reward. Awake has to run before the entry, since the
// bar and button moves start from the heights it records.
eLEVEL_GUN_STATE LayoutKind() {
    if (LevelManager* level = LevelManager::Instance.Get()) return level->mLevelState;
    return SV::mGunSelectedState;
}

// Whole seconds, with the fraction dropped: 125.9 gives 125. Without a timer the page shows zero
// time.
int ElapsedSeconds() {
    GameTimerHandler* timer = GameTimerHandler::Instance();
    return timer ? static_cast<int>(timer->iLevelTime) : 0;
}
}  // namespace

// Each string is written out separately from the member it binds, so renaming a member in C++
// leaves its registered name as it was.
HC_DEFINE_COMPONENT(LevelCompletedAnimationHandler) {
    using H = LevelCompletedAnimationHandler;
    t.field("obj_BgParent", &H::obj_BgParent);
    t.field("obj_Bg", &H::obj_Bg);
    t.field("obj_Mission", &H::obj_Mission);
    t.field("obj_Completed", &H::obj_Completed);
    t.field("obj_Particle", &H::obj_Particle);
    t.field("obj_Mission1", &H::obj_Mission1);
    t.field("obj_Mission2", &H::obj_Mission2);
    t.field("obj_Mission3", &H::obj_Mission3);
    t.field("obj_Base", &H::obj_Base);
    t.field("obj_BaseToMove", &H::obj_BaseToMove);
    t.field("obj_TimeRow", &H::obj_TimeRow);
    t.field("obj_HeadShotRow", &H::obj_HeadShotRow);
    t.field("obj_AccuracyRow", &H::obj_AccuracyRow);
    t.field("obj_RewardsRow", &H::obj_RewardsRow);
    t.field("txt_Time", &H::txt_Time);
    t.field("txt_HeadShotLabel", &H::txt_HeadShotLabel);
    t.field("txt_HeadShot", &H::txt_HeadShot);
    t.field("txt_Accuracy", &H::txt_Accuracy);
    t.field("txt_Rewards", &H::txt_Rewards);
    t.field("btn_Next", &H::btn_Next);
    t.field("btn_Home", &H::btn_Home);
    t.field("btn_Retry", &H::btn_Retry);
    t.field("btn_2xReward", &H::btn_2xReward);
    t.field("_Stars", &H::_Stars);
    t.field("obj_BottomBar", &H::obj_BottomBar);
    t.field("_BottomBarSliderAnimation", &H::_BottomBarSliderAnimation);
    t.field("obj_GameplayCamera", &H::obj_GameplayCamera);
    t.field("_fDownBarAnimationTime", &H::_fDownBarAnimationTime);
    t.op("OnEntryAnimation", &H::OnEntryAnimation);
    t.op("UpdateRewards", &H::UpdateRewards);
    t.op("SetMissionText", &H::SetMissionText);
    t.op("UnlockLevels", &H::UnlockLevels);
    t.op("UpdateTotalStarCount", &H::UpdateTotalStarCount);
}

void LevelCompletedAnimationHandler::Awake() {
    // The retry button's height stands for all three buttons: ButtonIn moves Home, Next and Retry
    // to a target worked out from this one value.
    if (engine::GameObject* retry = btn_Retry.Get()) posY = retry->transform().localPosition().y;
    if (engine::GameObject* bar = obj_BottomBar.Get())
        _bottomBarPosY = bar->transform().localPosition().y;
    // Only the first strip piece is measured; its height is handed to BottomBarLoop for the whole
    // list.
    if (!_BottomBarSliderAnimation.empty() && _BottomBarSliderAnimation.front())
        _yPosBottomBar = _BottomBarSliderAnimation.front()->transform().localPosition().y;
    if (SoundsHandler* sounds = SoundsHandler::Instance.Get()) {
        sounds->StopLoopEffects();
        sounds->FadeVolumeOfBG(true);
    }
}

void LevelCompletedAnimationHandler::OnEntryAnimation(float delayTime) {
    // Ends a sequence still running under this name, so two do not animate the same objects.
    // isSettled and isRewardsPaid outlive the restart, so the stars and the first coin payment are
    // not repeated.
    StopCoroutine("Entry");
    StartCoroutine(EntryRoutine(delayTime), "Entry");
}

// ---- settlement -----------------------------------------------------------------------------

int LevelCompletedAnimationHandler::NextUnlockedLevel(int unlocked, int completed, int totalStars) {
    // The first mission of a theme opens by stars alone, whichever mission was just completed.
    if (unlocked == SV::_iTheme2FirstLevel - 1)
        return totalStars >= SV::i_StarsToUnlockTheme2 ? SV::_iTheme2FirstLevel : unlocked;
    // While the mission before the theme is the last one open, finishing it is not enough: below
    // the star threshold the value comes back unchanged. Stars gained by replaying an earlier
    // mission can open the theme just as well.
    if (unlocked == SV::_iTheme3FirstLevel - 1)
        return totalStars >= SV::i_StarsToUnlockTheme3 ? SV::_iTheme3FirstLevel : unlocked;
    // Only finishing the newest open mission moves the limit: with 4 open, completing 4 opens 5,
    // while replaying 2 leaves it at 4. The cap keeps the last mission from opening one beyond the
    // total.
    if (completed == unlocked) return std::min(unlocked + 1, SV::i_TotalLevels);
    return unlocked;
}

void LevelCompletedAnimationHandler::SetMissionText() {
    if (isSettled) return;
    // Makes the settlement run once per page object, however often the entry is started or this is
    // called.
    isSettled = true;
    const int level = SV::iSelectedLevel();
    StarRewardsManager* stars = StarRewardsManager::Instance.Get();
    if (stars) {
        const std::array<engine::GameObject*, 3> rows = {obj_Mission1.Get(), obj_Mission2.Get(),
                                                         obj_Mission3.Get()};
        for (size_t k = 0; k < rows.size(); ++k)
            WriteConditionRow(rows[k], stars->_MissionCompletedStatus[k]);
        starCount = stars->CompletedSlotCount();
        // The range check stands first, so stars are looked up only for a real mission number. The
        // comparison is strict: a stored best of 2 is raised by 3, but another 3 after that
        // changes nothing and does not count towards the three-star achievement again.
        if (level >= 1 && level <= SV::i_TotalLevels && starCount > SV::GetLevelStars(level)) {
            // Stores the best and rewrites the total.
            if (SV::RaiseLevelStars(level, starCount) && starCount == SV::i_MaxStarsPerLevel)
                AchievmentsHandler::RaiseCounter(AchievmentsHandler::str_3Star);
        }
    }
    // Opened even without a tracker: a completed mission always moves the player on.
    UnlockLevels();
    // Which goals earned the stars, as the page shows them.
    nlohmann::json goals = nlohmann::json::array();
    // Without a tracker the goals list stays an empty array and the event is still written.
    if (stars)
        for (const MissionTextControl& slot : stars->_MissionCompletedStatus)
            goals.push_back({{"line", slot.str_Mission}, {"met", slot.isCompleted}});
    // Emitted after the stars and unlocks are stored, so best, total and unlocked are the values
    // after this mission.
    engine::EventLog::Emit("stars", {{"mission", level},
                                     {"stars", starCount},
                                     {"best", SV::GetLevelStars(level)},
                                     {"total", SV::GetTotalStars()},
                                     {"unlocked", SV::iUnlockedLevel()},
                                     {"goals", goals}});
}

void LevelCompletedAnimationHandler::UpdateTotalStarCount() {
    // RaiseLevelStars keeps the total; this rewrites it from the stored bests (a repair).
    int total = 0;
    for (int level = 1; level <= SV::i_TotalLevels; ++level) total += SV::GetLevelStars(level);
    // Writes only when the sum differs from the stored total, so a correct total costs no write.
    if (total != SV::GetTotalStars()) engine::Prefs::SetInt(SV::str_TotalStarsData, total);
}

// Has to follow the storing of the stars, because the theme gates in NextUnlockedLevel compare the
// total read here. Completing a mission that opens nothing writes nothing.
void LevelCompletedAnimationHandler::UnlockLevels() {
    const int unlocked = SV::iUnlockedLevel();
    const int next = NextUnlockedLevel(unlocked, SV::iSelectedLevel(), SV::GetTotalStars());
    if (next != unlocked) SV::iUnlockedLevel(next);
    // Runs even when no mission was opened, since the three-star counter may have been raised just
    // before.
    AchievmentsHandler::Check();
}

// Adds the mission's coins once more on top of the entry's payment and leaves _iRewardsInLevel as
// it is. With 250 coins, the entry paid 250, this pays another 250, and the row counts from 250 up
// to 500.
void LevelCompletedAnimationHandler::UpdateRewards() {
    const int amount = SV::_iRewardsInLevel;
    SV::AddCoins(amount);
    engine::EventLog::Emit("mission_rewards", {{"mission", SV::iSelectedLevel()},
                                               {"coins", amount},
                                               {"doubled", true},
                                               {"total", SV::iTotalCoins()}});
    CountUp(&gameObject(), txt_Rewards.Get(), static_cast<float>(amount),
            static_cast<float>(2 * amount), 0.5f, FormatPlain);
}

// ---- entry -------------------------------------------------------------------------------------

void LevelCompletedAnimationHandler::SlideSummaryPanel() {
    engine::GameObject* panel = obj_BaseToMove.Get();
    if (!panel) return;
    // An earlier slide is stopped first, so it cannot pull against the new one; the target's y and
    // z are then read from where the panel stands.
    engine::Tween::Stop(*panel);
    const int was = pageNo;
    pageNo = pageNo == 0 ? 1 : 0;
    engine::Vec3 to = panel->transform().localPosition();
    // Chosen by the page being left: from page 0 the panel slides to -532, from page 1 it returns
    // to 0.
    to.x = was == 0 ? -532.0f : 0.0f;
    engine::TweenParams p;
    p.time = 0.5f;
    p.ease = Ease::EaseOutSine;
    p.isLocal = true;
    engine::Tween::MoveTo(*panel, to, std::move(p));
}

void LevelCompletedAnimationHandler::ButtonIn(engine::GameObject* button) {
    // The target is an absolute height taken from Awake's value, so a repeated call ends at the
    // same place instead of moving the button further.
    MoveLocalY(button, posY - 104.0f, 0.25f, Ease::EaseOutBack);
    Fade(button, 0.0f, 1.0f, 0.2f);
}

engine::Routine LevelCompletedAnimationHandler::StarRoutine() {
    co_await engine::WaitForSeconds(0.05f);
    // Negative counts are raised to zero before the cast, which would otherwise turn them into a
    // huge size_t. The list size is the upper limit: three stars earned with two star objects
    // shows two.
    const size_t shown = std::min(_Stars.size(), static_cast<size_t>(std::max(starCount, 0)));
    for (size_t i = 0; i < shown; ++i) {
        engine::GameObject* star = _Stars[i].Get();
        if (!star) continue;
        const engine::Vec3 rest = star->transform().localScale();
        star->SetActive(true);
        // The star starts at eight times its own resting scale and drops back to it, so a scale
        // set by the designer is kept.
        star->transform().setLocalScale(rest * 8.0f);
        engine::TweenParams p;
        p.time = 0.25f;
        p.ease = Ease::EaseOutBounce;
        engine::Tween::ScaleTo(*star, rest, std::move(p));
        co_await engine::WaitForSeconds(0.2f);
        // The handle is looked up again because the star may have been destroyed during the wait;
        // the pointer from before it must not be reused.
        if (!_Stars[i]) continue;
        if (engine::Transform* shine = _Stars[i]->transform().GetChild(0))
            shine->gameObject().SetActive(true);
        co_await engine::WaitForSeconds(0.1f);
    }
}

engine::Routine LevelCompletedAnimationHandler::EntryRoutine(float delayTime) {
    const RigKind& rig = FindRigKind(LayoutKind());
    // The rig's label text decides the layout: with a label, the head-shot row becomes a coin
    // bonus and the accuracy row is dropped.
    const bool hasBonus = !rig.bonusLabel.empty();

    // 0: settle, then everything starts hidden.
    SetMissionText();
    const engine::Vec3 titleRest = PrepareTitle(obj_Mission.Get(), 5.0f);
    SetAlpha(obj_Completed.Get(), 0.0f);
    SetAlpha(obj_Base.Get(), 0.0f);
    SetAlpha(obj_TimeRow.Get(), 0.0f);
    for (engine::GameObject* row :
         {obj_Mission1.Get(), obj_Mission2.Get(), obj_Mission3.Get(), obj_HeadShotRow.Get(),
          obj_AccuracyRow.Get(), obj_RewardsRow.Get(), btn_Home.Get(), btn_Next.Get(),
          btn_Retry.Get()})
        SetAlpha(row, 0.0f);
    if (engine::ui::Text* t = txt_Time.Get()) t->text = "0";
    engine::Vec3 doubleRest(1.0f);
    if (engine::GameObject* b = btn_2xReward.Get()) {
        // The resting scale has to be read before it is zeroed; the last step grows the button
        // back to exactly this size.
        doubleRest = b->transform().localScale();
        b->transform().setLocalScale(engine::Vec3(0.0f));
    }
    co_await engine::WaitForSeconds(0.1f);

    // 1: background.
    SetActive(obj_BgParent.Get(), true);
    Fade(obj_BgParent.Get(), 0.0f, 1.0f, 0.25f);
    co_await engine::WaitForSeconds(delayTime);

    // 2-5: title, sound with particles and a shake, heading and summary.
    // A named local: GCC 12 mishandles non-trivial temporaries inside a co_await expression.
    const PageOpening opening{obj_Mission, obj_Particle, obj_Bg,     obj_Completed,
                              obj_Base,    titleRest,    eEffectSoundSource::LevelComplete};
    co_await PlayPageOpening(opening);

    // 6-8: the three condition rows; the mission behind is covered now.
    SetActive(obj_GameplayCamera.Get(), false);
    for (engine::GameObject* row : {obj_Mission1.Get(), obj_Mission2.Get(), obj_Mission3.Get()}) {
        ScaleIn(row, 0.5f, 0.35f, Ease::EaseOutBack);
        Fade(row, 0.0f, 1.0f, 0.45f);
        // Shorter than the 0.45 s fade, so each row starts while the one before is still
        // appearing.
        co_await engine::WaitForSeconds(0.2f);
    }

    // 9: stars.
    StartCoroutine(StarRoutine(), "Stars");
    // Leaves the stars time to finish before the panel slides. Three stars wait 2.1 s here, while
    // StarRoutine's own waits come to 0.05 + 3 * 0.3 = 0.95 s; with no stars the wait is zero.
    co_await engine::WaitForSeconds(static_cast<float>(starCount) * 0.7f);

    // 10: the summary's second page.
    SlideSummaryPanel();
    co_await engine::WaitForSeconds(0.3f);

    // 11, 12: time.
    ScaleIn(obj_TimeRow.Get(), 0.3f, 0.25f, Ease::EaseOutBack);
    Fade(obj_TimeRow.Get(), 0.0f, 1.0f, 0.45f);
    co_await engine::WaitForSeconds(0.25f);
    CountUp(&gameObject(), txt_Time.Get(), 0.0f, static_cast<float>(ElapsedSeconds()), 0.5f,
            FormatMinutesSeconds);
    co_await engine::WaitForSeconds(0.15f);

    // 13, 14: the bonus row by kind.
    if (hasBonus) {
        i_BonusValue = engine::Random::Range(rig.completeBonusMin, rig.completeBonusMax);
        // Must happen before the payment in step 17. With 400 coins earned and a roll of 60, the
        // page pays and shows 460, and the double reward adds 460 again.
        SV::_iRewardsInLevel += i_BonusValue;
    } else {
        // Head shots are only displayed by this row; no coins are added for them here.
        i_BonusValue = SV::_iHeadShotsCount;
    }
    if (engine::ui::Text* label = txt_HeadShotLabel.Get())
        label->text = hasBonus ? std::string(rig.bonusLabel) : "Head Shots :";
    ScaleIn(obj_HeadShotRow.Get(), 0.3f, 0.25f, Ease::EaseOutBack);
    Fade(obj_HeadShotRow.Get(), 0.0f, 1.0f, 0.45f);
    co_await engine::WaitForSeconds(0.25f);
    CountUp(&gameObject(), txt_HeadShot.Get(), 0.0f, static_cast<float>(i_BonusValue), 0.5f,
            FormatPlain);
    co_await engine::WaitForSeconds(0.15f);

    // 15, 16: music; accuracy, except where the bonus row took its place.
    if (SoundsHandler* sounds = SoundsHandler::Instance.Get())
        sounds->OnChangeBGSound(eBGSoundSource::Selection);
    if (!hasBonus) {
        ScaleIn(obj_AccuracyRow.Get(), 0.3f, 0.25f, Ease::EaseOutBack);
        Fade(obj_AccuracyRow.Get(), 0.0f, 1.0f, 0.45f);
        co_await engine::WaitForSeconds(0.25f);
        CountUp(&gameObject(), txt_Accuracy.Get(), 0.0f, static_cast<float>(SV::_iAccuracyInLevel),
                0.5f, FormatPercent);
        co_await engine::WaitForSeconds(0.15f);
    } else {
        SetActive(obj_AccuracyRow.Get(), false);
    }

    // 17, 18: the coins are paid.
    if (!isRewardsPaid) {
        // Guards the payment against a restarted entry. The coins are stored before the row begins
        // counting, so the animation has no part in whether they are paid.
        isRewardsPaid = true;
        SV::AddCoins(SV::_iRewardsInLevel);
        engine::EventLog::Emit("mission_rewards", {{"mission", SV::iSelectedLevel()},
                                                   {"coins", SV::_iRewardsInLevel},
                                                   {"doubled", false},
                                                   {"total", SV::iTotalCoins()}});
    }
    ScaleIn(obj_RewardsRow.Get(), 0.3f, 0.25f, Ease::EaseOutBack);
    Fade(obj_RewardsRow.Get(), 0.0f, 1.0f, 0.35f);
    co_await engine::WaitForSeconds(0.25f);
    CountUp(&gameObject(), txt_Rewards.Get(), 0.0f, static_cast<float>(SV::_iRewardsInLevel), 0.5f,
            FormatPlain);
    co_await engine::WaitForSeconds(0.15f);

    // 19-22: bottom bar and buttons; the page takes taps from here on.
    MoveLocalY(obj_BottomBar.Get(), _bottomBarPosY + 100.0f, 0.25f, Ease::EaseOutSine);
    co_await engine::WaitForSeconds(0.15f);
    // Started as a coroutine of its own rather than awaited, so the buttons can come in while the
    // strip moves.
    StartCoroutine(BottomBarLoop(_BottomBarSliderAnimation, _yPosBottomBar, _fDownBarAnimationTime),
                   "BottomBar");
    ButtonIn(btn_Home.Get());
    co_await engine::WaitForSeconds(0.075f);
    ButtonIn(btn_Next.Get());
    co_await engine::WaitForSeconds(0.075f);
    ButtonIn(btn_Retry.Get());
    // Set only after the coins are paid. On2XRewardsVideo requires this state, so the doubling
    // cannot be asked for ahead of the first payment.
    SV::mPopUpState = ePOPUP_STATE::LevelComplete;
    co_await engine::WaitForSeconds(0.075f);

    // 23: the double reward.
    if (engine::GameObject* b = btn_2xReward.Get()) {
        engine::TweenParams p;
        p.time = 0.2f;
        p.ease = Ease::EaseOutBack;
        engine::Tween::ScaleTo(*b, doubleRest, std::move(p));
    }
}
