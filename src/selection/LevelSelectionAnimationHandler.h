// The mission selection page: one horizontally scrolling strip of the 55 mission tiles in three
// themes, the theme locks over themes 2 and 3, the theme name of the part in view, and the
// page's entry and exit animation.
#pragma once

#include <string_view>
#include <vector>

#include "engine/runtime/Component.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "selection/LevelDetails.h"

class LevelSelectionAnimationHandler : public engine::Component {
    HC_COMPONENT(LevelSelectionAnimationHandler, engine::Component)
public:
    // The tiles in mission order; taken from the active tiles under `_LevelsBG` when empty.
    std::vector<engine::Handle<LevelDetails>> _LevelsDetails;
    engine::Handle<engine::GameObject> _SliderContent;  // the scrolling strip of the tiles
    engine::Handle<engine::GameObject> obj_BottomBar;
    float _bottomBarPosY = 0.0f;  // [Units: reference units] the bar's rest y, taken on wake
    engine::Handle<engine::ui::Text> txt_ThemeName;
    engine::Handle<engine::ui::Image> _ThemeName;  // revealed by its fill amount
    engine::Handle<engine::GameObject> _Title;     // carries the BlinkEffect
    engine::Handle<engine::GameObject> _LevelsBG;  // holds the tiles; has a CanvasGroup
    // Lock panels over themes 2 and 3: an image and at least two children, which are hidden
    // once the theme is open.
    engine::Handle<engine::GameObject> Obj_Theme2Lock;
    engine::Handle<engine::GameObject> Obj_Theme3Lock;

    // The feel of the page.
    static constexpr float kScrollLimit = 16100.0f;  // [Units: reference units]
    static constexpr float kSlumEndX = -4400.0f;     // strip x beyond which theme 2 is in view
    static constexpr float kArabicEndX = -10800.0f;  // strip x beyond which theme 3 is in view
    static constexpr float kBarRise = 100.0f;
    static constexpr engine::Color kLockedColor{1.0f, 0.0f, 0.0f, 1.0f};
    static constexpr engine::Color kOpenColor{0.56f, 0.77f, 0.37f, 1.0f};

    // The theme name shown for a strip at local x `stripX`.
    static std::string_view ThemeNameAt(float stripX);
    // The strip's local x that brings mission `unlockedLevel` into view, given the local x of
    // that tile and of the first one: -min(xUnlocked - 3 xFirst, kScrollLimit).
    static float ScrollXFor(float xUnlocked, float xFirst);

    void Awake() override;
    void Update() override;

    // Started by the menu controller; the entry ends in `LevelSelection`. The exit ignores its
    // delay and ends with the page deactivated.
    engine::Routine OnEntryAnimation(float delay);
    engine::Routine OnExitAnimation(float delay);
    // Tween callbacks: the theme name's fill amount and the tiles' group alpha.
    void OnValueChangeFillAmount(float value);
    void OnValueChangeFade(float value);

private:
    void CollectTiles();
    void ScrollToUnlocked();
    static void ColourThemeLock(engine::GameObject* lock, bool open);
};
