// The page keeps the screen state at None until its entry ends, so a tap on a tile while
// the strip fades in does nothing. Scroll and locks are set once per menu load; the tiles
// set themselves up each time they are shown.
#include "selection/LevelSelectionAnimationHandler.h"

#include <algorithm>

#include "engine/runtime/Transform.h"
#include "engine/runtime/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "mission/ScreenSteps.h"
#include "state/StaticVariables.h"

using SV = StaticVariables;
using LSAH = LevelSelectionAnimationHandler;

// Places the mission strip, names the theme in view and plays the page in and out. Awake collects
// the tiles before it scrolls, because the scroll looks tiles up by mission number in that list.
// Update works the theme name out from the strip's position each frame, so no scroll event is
// needed. The entry and exit routines move the same three things, the name's fill, the tiles'
// alpha and the bottom bar, and the entry finishes by setting the screen state that lets tile taps
// through.
HC_DEFINE_COMPONENT(LevelSelectionAnimationHandler) {
    t.field("_LevelsDetails", &LSAH::_LevelsDetails);
    t.field("_SliderContent", &LSAH::_SliderContent);
    t.field("obj_BottomBar", &LSAH::obj_BottomBar);
    t.field("_bottomBarPosY", &LSAH::_bottomBarPosY);
    t.field("txt_ThemeName", &LSAH::txt_ThemeName);
    t.field("_ThemeName", &LSAH::_ThemeName);
    t.field("_Title", &LSAH::_Title);
    t.field("_LevelsBG", &LSAH::_LevelsBG);
    t.field("Obj_Theme2Lock", &LSAH::Obj_Theme2Lock);
    t.field("Obj_Theme3Lock", &LSAH::Obj_Theme3Lock);
    t.op("OnEntryAnimation", &LSAH::OnEntryAnimation);
    t.op("OnExitAnimation", &LSAH::OnExitAnimation);
    t.op("OnValueChangeFillAmount", &LSAH::OnValueChangeFillAmount);
    t.op("OnValueChangeFade", &LSAH::OnValueChangeFade);
}

namespace {
const engine::MessageId kBlink{"Blink"};

engine::TweenParams Sine(float time) {
    return {.time = time, .ease = engine::Ease::EaseOutSine, .isLocal = true};
}

// Active relative to `root`: the object and every parent up to `root` are active themselves
// (the container itself may still be hidden when the page wakes).
bool ActiveUnder(const engine::GameObject& go, const engine::GameObject& root) {
    // The root is recognised before its own flag is read, which is why a hidden root does not
    // matter. Running out of parents means `go` is not under `root` at all.
    for (const engine::Transform* t = &go.transform(); t; t = t->parent()) {
        if (&t->gameObject() == &root) return true;
        if (!t->gameObject().activeSelf()) return false;
    }
    return false;
}
}  // namespace

std::string_view LSAH::ThemeNameAt(float stripX) {
    // The strip moves left as it scrolls, so x falls: -4000 is still the first theme, -4400
    // already the second, and -12000 the third.
    if (stripX > kSlumEndX) return "Slum City";
    if (stripX > kArabicEndX) return "Arabic City";
    return "Dock Area";
}

float LSAH::ScrollXFor(float xUnlocked, float xFirst) {
    // With the first tile at 300 and the target at 5000, the strip goes to -(5000 - 900) = -4100,
    // which puts the target at 900, three times the first tile's offset. A target at 18000 would
    // give 17100 and is held at 16100.
    return -std::min(xUnlocked - 3.0f * xFirst, kScrollLimit);
}

void LSAH::Awake() {
    CollectTiles();
    ScrollToUnlocked();
    // Read before an entry can raise the bar; both routines compute their targets from this value.
    if (engine::GameObject* bar = obj_BottomBar.Get())
        _bottomBarPosY = bar->transform().localPosition().y;
    const int unlocked = SV::iUnlockedLevel();
    ColourThemeLock(Obj_Theme2Lock.Get(), unlocked >= SV::_iTheme2FirstLevel);
    ColourThemeLock(Obj_Theme3Lock.Get(), unlocked >= SV::_iTheme3FirstLevel);
}

void LSAH::CollectTiles() {
    // True for an empty list and for one whose handles are all empty; a single live handle keeps
    // the list as it is.
    const bool missing =
        std::none_of(_LevelsDetails.begin(), _LevelsDetails.end(),
                     [](const engine::Handle<LevelDetails>& h) { return h.Get(); });
    engine::GameObject* bg = _LevelsBG.Get();
    if (!missing || !bg) return;
    _LevelsDetails.clear();
    // The order found here becomes the mission order that ScrollToUnlocked relies on.
    for (LevelDetails* tile : bg->GetComponentsInChildren<LevelDetails>(true))
        if (ActiveUnder(tile->gameObject(), *bg)) _LevelsDetails.emplace_back(tile);
}

void LSAH::ScrollToUnlocked() {
    engine::GameObject* strip = _SliderContent.Get();
    if (!strip || _LevelsDetails.empty()) return;
    // A store that claims more missions than the strip has tiles scrolls to the last tile.
    const int unlocked = std::min(SV::iUnlockedLevel(), static_cast<int>(_LevelsDetails.size()));
    // The first three missions need no scrolling, so the strip stays as laid out. The test also
    // keeps the index below from going negative.
    if (unlocked < 4) return;
    LevelDetails* first = _LevelsDetails.front().Get();
    LevelDetails* target = _LevelsDetails[static_cast<std::size_t>(unlocked - 1)].Get();
    if (!first || !target) return;
    engine::Vec3 p = strip->transform().localPosition();
    p.x = ScrollXFor(target->transform().localPosition().x, first->transform().localPosition().x);
    strip->transform().setLocalPosition(p);
}

void LSAH::ColourThemeLock(engine::GameObject* lock, bool open) {
    if (!lock) return;
    if (auto* img = lock->GetComponent<engine::ui::Image>())
        img->color = open ? kOpenColor : kLockedColor;
    // A closed theme keeps its panel's children as laid out; an open one hides the first two, and
    // nothing in this class shows them again.
    if (!open) return;
    for (int i = 0; i < 2; ++i)
        if (engine::Transform* child = lock->transform().GetChild(i))
            child->gameObject().SetActive(false);
}

void LSAH::Update() {
    engine::ui::Text* label = txt_ThemeName.Get();
    engine::GameObject* strip = _SliderContent.Get();
    if (!label || !strip) return;
    const std::string_view name = ThemeNameAt(strip->transform().localPosition().x);
    // Assigned only when the name differs, so the text is not rewritten every frame.
    if (label->text != name) label->text = name;
}

void LSAH::OnValueChangeFillAmount(float value) {
    if (engine::ui::Image* img = _ThemeName.Get()) img->fillAmount = value;
}

void LSAH::OnValueChangeFade(float value) {
    if (engine::GameObject* bg = _LevelsBG.Get())
        if (auto* group = bg->GetComponent<engine::ui::CanvasGroup>()) group->alpha = value;
}

engine::Routine LSAH::OnEntryAnimation(float delay) {
    // Emptied before the delay, so the name does not stand there in full while the page waits.
    OnValueChangeFillAmount(0.0f);
    co_await engine::WaitForSeconds(delay);

    if (engine::GameObject* title = _Title.Get())
        title->SendMessage(kBlink, {}, engine::SendMessageOptions::DontRequireReceiver);
    co_await engine::WaitForSeconds(0.1f);

    // The tweens hold a handle instead of `this`, so a callback that runs after the page is gone
    // finds null and does nothing.
    engine::Handle<LSAH> self(this);
    engine::Tween::ValueTo(gameObject(), 0.0f, 1.0f, Sine(0.25f), [self](float v) {
        if (LSAH* page = self.Get()) page->OnValueChangeFillAmount(v);
    });
    co_await engine::WaitForSeconds(0.1f);

    if (engine::GameObject* bg = _LevelsBG.Get()) {
        // Alpha goes to zero before the tiles are activated, so they do not flash at their old
        // alpha.
        OnValueChangeFade(0.0f);
        bg->SetActive(true);
        engine::Tween::ValueTo(*bg, 0.0f, 1.0f, Sine(0.2f), [self](float v) {
            if (LSAH* page = self.Get()) page->OnValueChangeFade(v);
        });
    }
    // The target is counted from the rest height, not the current one: a rest y of -50 gives 50,
    // however often the entry plays.
    if (engine::GameObject* bar = obj_BottomBar.Get())
        screen_steps::MoveLocalY(bar, _bottomBarPosY + kBarRise, 0.25f, engine::Ease::EaseOutSine);
    co_await engine::WaitForSeconds(0.1f);

    // LevelsButtonClick tests this state. It is set about 0.3 s after the delay, while the fade
    // begun at 0.2 s runs until about 0.4 s.
    SV::mPopUpState = ePOPUP_STATE::LevelSelection;
}

engine::Routine LSAH::OnExitAnimation(float /*delay: the page leaves at once*/) {
    screen_steps::MoveLocalY(obj_BottomBar.Get(), _bottomBarPosY, 0.15f, engine::Ease::EaseOutSine);
    co_await engine::WaitForSeconds(0.1f);

    engine::Handle<LSAH> self(this);
    if (engine::GameObject* bg = _LevelsBG.Get())
        engine::Tween::ValueTo(*bg, 1.0f, 0.0f, Sine(0.1f), [self](float v) {
            if (LSAH* page = self.Get()) page->OnValueChangeFade(v);
        });
    // The theme name folds away with the tiles, so the next entry's reveal starts from empty
    // instead of jumping from full to empty.
    float fill = 1.0f;
    if (engine::ui::Image* img = _ThemeName.Get()) fill = img->fillAmount;
    engine::Tween::ValueTo(gameObject(), fill, 0.0f, Sine(0.1f), [self](float v) {
        if (LSAH* page = self.Get()) page->OnValueChangeFillAmount(v);
    });
    // Longer than the 0.1 s tweens, so they can finish before the objects are switched off.
    co_await engine::WaitForSeconds(0.15f);

    // Hiding the tiles' container as well means the next entry switches it from off to on, which
    // is when the tiles refresh.
    if (engine::GameObject* bg = _LevelsBG.Get()) bg->SetActive(false);
    gameObject().SetActive(false);
}
