// The pause page's entry and exit. Play is held by the screen state alone (None, then Pause).
#include "mission/PausePageAnimationHandler.h"

#include <array>

#include "engine/runtime/Tween.h"
#include "mission/ScreenSteps.h"
#include "mission/StarRewardsManager.h"
#include "state/StaticVariables.h"

namespace {
using engine::Ease;
using namespace screen_steps;
}  // namespace

// _bottomBarPosY, _yPosBottomBar and _rowScales are not registered, as Awake measures them from
// the scene objects.
HC_DEFINE_COMPONENT(PausePageAnimationHandler) {
    using H = PausePageAnimationHandler;
    t.field("obj_BgParent", &H::obj_BgParent);
    t.field("obj_Bg", &H::obj_Bg);
    t.field("obj_Mission", &H::obj_Mission);
    t.field("obj_Completed", &H::obj_Completed);
    t.field("obj_Particle", &H::obj_Particle);
    t.field("obj_Mission1", &H::obj_Mission1);
    t.field("obj_Mission2", &H::obj_Mission2);
    t.field("obj_Mission3", &H::obj_Mission3);
    t.field("obj_Base", &H::obj_Base);
    t.field("obj_BottomBar", &H::obj_BottomBar);
    t.field("_BottomBarSliderAnimation", &H::_BottomBarSliderAnimation);
    t.field("_fDownBarAnimationTime", &H::_fDownBarAnimationTime);
    t.op("OnEntryAnimation", &H::OnEntryAnimation);
    t.op("OnExitAniamtion", &H::OnExitAniamtion);
    t.op("SetMissionText", &H::SetMissionText);
}

// Records the rest positions and scales before an animation changes them; the entry and exit work
// from these values.
void PausePageAnimationHandler::Awake() {
    if (engine::GameObject* bar = obj_BottomBar.Get())
        _bottomBarPosY = bar->transform().localPosition().y;
    // Only the first slider element is measured, and BottomBarLoop uses its height for all of
    // them. With no usable first element the default stays.
    if (!_BottomBarSliderAnimation.empty() && _BottomBarSliderAnimation.front())
        _yPosBottomBar = _BottomBarSliderAnimation.front()->transform().localPosition().y;
    // The rows' own scales, before any exit shrinks them.
    for (engine::GameObject* row : {obj_Mission1.Get(), obj_Mission2.Get(), obj_Mission3.Get()})
        _rowScales.push_back(row ? row->transform().localScale() : engine::Vec3(1.0f));
}

// Row k shows condition k of the star manager. Without a manager the rows keep what they last
// showed.
void PausePageAnimationHandler::SetMissionText() {
    StarRewardsManager* stars = StarRewardsManager::Instance.Get();
    if (!stars) return;
    const std::array<engine::GameObject*, 3> rows = {obj_Mission1.Get(), obj_Mission2.Get(),
                                                     obj_Mission3.Get()};
    for (size_t k = 0; k < rows.size(); ++k)
        WriteConditionRow(rows[k], stars->_MissionCompletedStatus[k]);
}

// Stopping the running routines first keeps an unfinished exit from hiding the page again and ends
// an earlier bottom bar loop, which would otherwise run twice.
void PausePageAnimationHandler::OnEntryAnimation(float delayTime) {
    StopAllCoroutines();
    StartCoroutine(EntryRoutine(delayTime), "Entry");
}

// Also cuts off an entry still under way, which would otherwise set the Pause state after the page
// has been closed.
void PausePageAnimationHandler::OnExitAniamtion(float dealyTime) {
    StopAllCoroutines();
    StartCoroutine(ExitRoutine(dealyTime), "Exit");
}

// The waits after delayTime add up to 0.25 + 0.25 + 0.5 + 0.4 + 3 * 0.35 + 0.15 = 2.6 s, so with a
// delay of 0 the Pause state comes about 2.6 s after the start.
engine::Routine PausePageAnimationHandler::EntryRoutine(float delayTime) {
    const std::array<engine::GameObject*, 3> rows = {obj_Mission1.Get(), obj_Mission2.Get(),
                                                     obj_Mission3.Get()};
    // The title is enlarged five times here and its former scale kept as the target of the drop
    // below. The other parts are made transparent before the parent is switched on, so they do not
    // flash up at full alpha.
    const engine::Vec3 titleRest = PrepareTitle(obj_Mission.Get(), 5.0f);
    SetAlpha(obj_Completed.Get(), 0.0f);
    SetAlpha(obj_Base.Get(), 0.0f);
    for (engine::GameObject* row : rows) SetAlpha(row, 0.0f);
    SetActive(obj_BgParent.Get(), true);
    Fade(obj_BgParent.Get(), 0.0f, 1.0f, 0.35f);
    co_await engine::WaitForSeconds(delayTime);

    if (engine::GameObject* title = obj_Mission.Get()) {
        engine::TweenParams p;
        p.time = 0.5f;
        p.ease = Ease::EaseOutBounce;
        engine::Tween::ScaleTo(*title, titleRest, std::move(p));
        Fade(title, 0.0f, 1.0f, 0.35f);
    }
    co_await engine::WaitForSeconds(0.25f);

    PlayParticles(obj_Particle.Get());
    Shake(obj_Bg.Get(), engine::Vec3(5.0f), 0.25f);
    co_await engine::WaitForSeconds(0.25f);

    Fade(obj_Completed.Get(), 0.0f, 1.0f, 1.0f);
    co_await engine::WaitForSeconds(0.5f);
    Fade(obj_Base.Get(), 0.0f, 1.0f, 0.5f);
    co_await engine::WaitForSeconds(0.4f);

    // Written while the rows are still transparent, so the texts and marks do not change in view.
    SetMissionText();
    for (size_t k = 0; k < rows.size(); ++k) {
        if (engine::GameObject* row = rows[k]) {
            // ScaleIn takes the current scale as its target, and the exit leaves the rows at zero.
            // Without this restore they would grow from zero to zero on the second opening.
            row->transform().setLocalScale(k < _rowScales.size() ? _rowScales[k]
                                                                 : engine::Vec3(1.0f));
            ScaleIn(row, 0.3f, 0.5f, Ease::EaseOutBack);
            Fade(row, 0.0f, 1.0f, 0.65f);
        }
        // The bar rises together with the third row, to 100 units above its rest height.
        if (k == 2)
            MoveLocalY(obj_BottomBar.Get(), _bottomBarPosY + 100.0f, 0.35f, Ease::EaseOutSine);
        co_await engine::WaitForSeconds(0.35f);
    }

    // Started as its own routine and not awaited: the loop normally never ends, so the Pause state
    // below would not be reached.
    StartCoroutine(BottomBarLoop(_BottomBarSliderAnimation, _yPosBottomBar, _fDownBarAnimationTime),
                   "BottomBar");
    co_await engine::WaitForSeconds(0.15f);
    StaticVariables::mPopUpState = ePOPUP_STATE::Pause;
}

// The background parent vanishes at once, without a fade. The 0.25 s wait covers the bar's 0.25 s
// move and the base's 0.225 s fade before the page object is switched off. The screen state is not
// touched here.
engine::Routine PausePageAnimationHandler::ExitRoutine(float delayTime) {
    co_await engine::WaitForSeconds(delayTime);
    MoveLocalY(obj_BottomBar.Get(), _bottomBarPosY, 0.25f, Ease::EaseInSine);
    SetAlpha(obj_BgParent.Get(), 0.0f);
    SetActive(obj_BgParent.Get(), false);
    // Shrunk to nothing until the next entry restores them from _rowScales.
    for (engine::GameObject* row : {obj_Mission1.Get(), obj_Mission2.Get(), obj_Mission3.Get()})
        if (row) row->transform().setLocalScale(engine::Vec3(0.0f));
    Fade(obj_Base.Get(), 1.0f, 0.0f, 0.225f);
    co_await engine::WaitForSeconds(0.25f);
    gameObject().SetActive(false);
}
