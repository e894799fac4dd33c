// Turns the aim-area drag and the fire button into camera turn rates, the aim flags and
// trigger pulls on the current weapon.
#pragma once

#include <cstdint>

#include "engine/input/Input.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Routine.h"

class PlayerBehaviour;
class HUDBehaviour;

class Controller : public engine::Component {
    HC_COMPONENT(Controller, engine::Component)
public:
    // The assault character needs this long to rise from cover before the first round.
    static constexpr float kCoverToFireDelay = 0.45f;  // [Units: s]
    static constexpr float kSniperScopeSensitivity = 3.0f;
    static constexpr float kSniperSensitivity = 8.0f;

    bool mb_InAimArea = false;
    int mi_TouchId = 0;
    bool mb_shootActive = false;
    float sensitivityX = 8.0f;  // turn rate per pixel of finger travel per second
    float sensitivityY = 8.0f;
    float camxAxis = 0.0f;  // this frame's camera turn input, read by the camera
    float camyAxis = 0.0f;
    engine::Key SwitchAimSideKey = engine::Key::T;
    bool canSwitchAimSide = true;

    engine::Handle<PlayerBehaviour> script_playerbehaviour;
    engine::Handle<HUDBehaviour> script_hudBehaviour;

    void OnEnable() override;
    void Update() override;

    void InputAtAimArea(bool isAimArea, int fingerID);
    void shoot(bool isShoot);
    // Whether a cover-to-fire delay is pending (started and not forgotten).
    bool HasPendingCoverToFire() const { return pendingDelay_ != 0; }

private:
    // The mouse's touch while its button is down (it then holds the fire button), or null.
    static const engine::Touch* MouseHoldingFire();
    void ResetInput();
    void ReleaseAim();
    void PullTrigger();
    void SetFire(bool on);
    engine::Routine CoverToFireDelay();

    bool fire_ = false;  // mirrors the animator's "Fire", which may be absent
    std::uint32_t pendingDelay_ = 0;
};
