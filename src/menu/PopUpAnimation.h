// The one pop-up animation of the menus: the background dims, the panel drops in, the emblem
// halves slide apart; the exit plays it backwards. The pop-up's state is set only when the
// entry has finished, so its buttons are dead until then.
#pragma once

#include "engine/runtime/Component.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Routine.h"
#include "meta/MenuSeams.h"
#include "state/StaticVariables.h"

class PopUpAnimation : public engine::Component, public IPopUpAnimation {
    HC_COMPONENT(PopUpAnimation, engine::Component)
public:
    // ---- designer values ----------------------------------------------------------------------
    engine::Handle<engine::GameObject> obj_FadeObj;           // the dimming background, with a CanvasGroup
    engine::Handle<engine::GameObject> obj_MoveCenterObject;  // the panel
    engine::Handle<engine::GameObject> obj_LeftHalf;          // the emblem halves
    engine::Handle<engine::GameObject> obj_RightHalf;
    engine::Handle<engine::GameObject> obj_ScalingObj;        // grows horizontally
    float yPosStart = 0.0f;           // [Units: reference units] the panel's hidden local y, taken on wake
    float f_HalfSlideDistance = 230.0f;  // [Units: reference units] how far each half slides out

    // ---- the feel [Units: s] ------------------------------------------------------------------
    static constexpr float kEntryFadeTime = 0.15f;
    static constexpr float kPanelInTime = 0.5f;
    static constexpr float kPanelInWait = 0.55f;
    static constexpr float kHalvesOutTime = 0.1f;
    static constexpr float kHalvesOutWait = 0.15f;
    static constexpr float kHalvesInTime = 0.15f;
    static constexpr float kHalvesInWait = 0.2f;
    static constexpr float kPanelOutTime = 0.4f;
    static constexpr float kExitFadeTime = 0.15f;

    void Awake() override;

    // Opens the pop-up `delay` seconds from now and ends by setting `state`.
    engine::Routine OnEntryAnimation(int state, float delay);
    // Closes it (the delay is not used) and ends by deactivating the pop-up.
    engine::Routine OnExitAnimation(float delay);
    // Tween callback: the background's group alpha.
    void OnValueChangeFillAmount(float value);

    // IPopUpAnimation: starts the routines above on this component.
    void PlayEntry(ePOPUP_STATE state, float delay) override;
    void PlayExit() override;
};
