// The pause page: shows the three star conditions as they stand, over the held mission.
#pragma once

#include <vector>

#include "engine/runtime/Component.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Routine.h"

class PausePageAnimationHandler : public engine::Component {
    HC_COMPONENT(PausePageAnimationHandler, engine::Component)
public:
    engine::Handle<engine::GameObject> obj_BgParent;
    engine::Handle<engine::GameObject> obj_Bg;
    engine::Handle<engine::GameObject> obj_Mission;    // title picture
    engine::Handle<engine::GameObject> obj_Completed;  // heading text
    engine::Handle<engine::GameObject> obj_Particle;
    engine::Handle<engine::GameObject> obj_Mission1, obj_Mission2, obj_Mission3;
    engine::Handle<engine::GameObject> obj_Base;
    engine::Handle<engine::GameObject> obj_BottomBar;
    std::vector<engine::Handle<engine::GameObject>> _BottomBarSliderAnimation;

    float _bottomBarPosY = 0.0f;
    float _yPosBottomBar = -24.0f;
    float _fDownBarAnimationTime = 0.2f;

    void Awake() override;
    // The HUD passes 0; the page takes taps (state Pause) at its end.
    void OnEntryAnimation(float delayTime);
    // The HUD passes 0.05.
    void OnExitAniamtion(float dealyTime);
    void SetMissionText();

private:
    engine::Routine EntryRoutine(float delayTime);
    engine::Routine ExitRoutine(float delayTime);
    std::vector<engine::Vec3> _rowScales;
};
