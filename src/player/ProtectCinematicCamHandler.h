// The cinematic camera of a protect mission: the fly-in that opens it, the cross-fade to the
// gameplay camera once the friend reached its first spot, and the finish shot that completes
// the mission when the friend is safe.
#pragma once

#include <vector>

#include "engine/runtime/Component.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Math.h"
#include "engine/ui/Image.h"
#include "engine/view/Camera.h"

class ProtectCinematicCamHandler : public engine::Component {
    HC_COMPONENT(ProtectCinematicCamHandler, engine::Component)
public:
    // The active handler, the one the friend hands over to.
    static inline engine::Handle<ProtectCinematicCamHandler> staticscript_ProtectCinematicCamHandler;
    // The finish shot lasts this long before the mission completes. [Units: s]
    static constexpr float kFinishSeconds = 2.0f;
    // Each half of the cross-fade. [Units: s]
    static constexpr float kFadeSeconds = 1.0f;
    // The gameplay camera goes off this long after the intro starts. [Units: s]
    static constexpr float kMainCameraOffAfter = 0.5f;

    engine::Handle<engine::GameObject> mt_inCam;   // close
    engine::Handle<engine::GameObject> mt_outCam;  // far
    engine::Handle<engine::GameObject> mt_camPivot;
    engine::Handle<engine::GameObject> mt_target;  // what the shots look at
    engine::Handle<engine::ui::Image> mImg_Fade;        // the cinematic camera's own fade
    engine::Handle<engine::ui::Image> mImg_InGameFade;  // tagged "CrossFade_InGame"
    bool mb_introCalled = false;
    // The layout's protect-only flag, which the handler publishes for the guards.
    bool mb_levelProtect = true;
    engine::Handle<engine::Camera> mainCam;  // the gameplay camera
    engine::Quat mq_TempRotValue{1.0f, 0.0f, 0.0f, 0.0f};
    float mf_finishTimer = 0.0f;

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

    // The intro is over: fade to black, hand over to the gameplay camera, fade back.
    void CrossFadeCam();
    // The finish shot, `delay` seconds from now.
    engine::Routine CamFinishSetup(float delay);
    void FadeEffectInGame(float alpha);
    void EnableMainCamera();
    // The handler's own camera (on its object or below it).
    engine::Camera* OwnCamera() const;

private:
    void FindMainCamera();
    // Switches off every gameplay camera (tagged "MainCamera") that would be drawn before this
    // one, and remembers them for the hand-over.
    void GameplayCamerasOff();
    engine::Routine MainCameraOff();
    std::vector<engine::Handle<engine::Camera>> switchedOff_;
    float yaw_ = 0.0f;  // the intro's turning yaw [Units: degrees]
};
