// The over-the-shoulder gameplay camera: turns from the touch input within the point's limits,
// pushes in for aiming, pulls forward from walls, swaps shoulders, recoil jitter, hit shake,
// the sniper's sway and the orbit over the dead player.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/runtime/Component.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Routine.h"
#include "engine/ui/Text.h"

class PlayerBehaviour;
class Controller;

class CameraBehaviour : public engine::Component {
    HC_COMPONENT(CameraBehaviour, engine::Component)
public:
    engine::Handle<PlayerBehaviour> pB;
    engine::Handle<Controller> controller;
    engine::Vec2 cameraOffset{0.5f, 1.5f};  // x: sideways shoulder offset (sign = side)
    float maxDistance = 2.0f;
    float aimDifference = 0.3f;
    float mouseSensitivity = 3.0f;
    bool recoilInfluence = true;
    float recoilInfluenceFactor = 20.0f;
    float camAngleX = 0.0f;  // yaw [Units: degrees]
    float camAngleZ = 0.0f;  // pitch [Units: degrees]
    float downClamp = 89.0f;
    float currentAimDifference = 0.0f;
    float currentCamDistance = 0.0f;
    bool aimIsRightSide = true;
    float originalSide = 0.0f;
    bool sideCollision = false, currentSideCollision = false, oppositeSideCollision = false;
    engine::Handle<engine::GameObject> _clampTransformY;
    // The scope's zoom steps: the camera's field of view at each (vertical, degrees), the first
    // when the scope comes up; the zoom control steps through them. Empty: the scope only pushes
    // the camera in and the lens keeps the camera's own view.
    std::vector<float> scopeFieldOfView;
    int scopeZoomStep = 0;
    // Shows the magnification of the current step ("3x"), when given.
    engine::Handle<engine::ui::Text> txt_ScopeZoom;

    void Start() override;
    void LateUpdate() override;

    void CameraShakeEffect();
    void ShakeCameraCall();
    // The zoom control: the next zoom step, from the last back to the first. Only while the
    // scope is up and no reload runs, in play.
    void ZoomScope();
    // The field of view the camera eases toward now. [Units: degrees]
    float WantedFieldOfView() const;
    // The magnification of zoom step `step` over the camera's resting view (1 without steps).
    float Magnification(int step) const;

private:
    void PlaceCamera(float x, float z, float rate);
    void EaseFieldOfView(float dt);
    void ShowZoom();
    void StartSway();
    engine::Routine ShakyHandsDelay();
    engine::GameObject* YawPivot() const;
    engine::GameObject* PitchPivot() const;
    engine::GameObject* Cam() const;
    bool Aiming() const;

    bool swayPending_ = false;
    float restFieldOfView_ = 0.0f;  // the camera's own, taken on the first frame
};
