// The player character: health, death and the second chance, the carried weapons, the body's
// turn toward the aim and the animation side of the cover cycle.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/physics/Physics.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Routine.h"
#include "engine/ui/Image.h"

class WeaponBase;
class CameraBehaviour;
class Controller;
class PlayerIKHandler;
class PlayerNavmeshController;

class PlayerBehaviour : public engine::Component {
    HC_COMPONENT(PlayerBehaviour, engine::Component)
public:
    // Cover layer of the player's animator: weight 1 exactly means "in cover".
    static constexpr int kCoverLayer = 1;
    // Screen blood overlay intensity on each hit; it fades by itself.
    static constexpr float kBloodOverlayIntensity = 0.5f;
    static constexpr float kBloodOverlayFade = 0.6f;  // [Units: s]
    static constexpr float kRetriveLife = 75.0f;

    float life = 100.0f;
    bool dead = false;
    bool aim = false;
    float recoil = 0.0f;
    float runKeyPressed = 0.0f;

    std::vector<engine::Handle<WeaponBase>> weapons;            // filled on the first frame
    std::vector<engine::Handle<WeaponBase>> WeaponInInventory;  // designer list
    engine::Handle<WeaponBase> currentWeapon;
    bool equippedWeapon = false;

    engine::Handle<engine::GameObject> cam;                    // its forward is the aim
    std::vector<engine::Handle<engine::GameObject>> camPivot;  // [0] yaw, [1] pitch
    engine::Handle<CameraBehaviour> cameraBehaviour;
    engine::Handle<Controller> controller;
    engine::Handle<engine::Animator> playerAnimator;
    engine::Handle<engine::GameObject> transformToRotate;
    engine::Quat rotationAux{1, 0, 0, 0};
    // The body turns about the vertical only: a rifleman lying or kneeling on a roof keeps his
    // belly or knee on it whatever his aim's pitch; his head and the camera take the pitch.
    bool bodyTurnsLevel = false;

    engine::Handle<PlayerNavmeshController> script_playerNavmeshController;
    engine::Handle<PlayerIKHandler> script_playerIKhandler;
    // The stealth animation handler's object; it takes "StopNavemeshMovement" and
    // "DeathAnimation" by name.
    engine::Handle<engine::GameObject> script_stealthAnimationHandler;

    // Ragdoll switch and the bodies it moves.
    bool ragdollh = false;
    engine::Handle<engine::Rigidbody> rb;
    std::vector<engine::Handle<engine::Rigidbody>> boneRb;
    engine::Handle<engine::GameObject> hipsParent;
    engine::Handle<engine::GameObject> cameraParent;
    engine::Handle<engine::Collider> capsuleC;

    // The screen's blood overlay (optional).
    engine::Handle<engine::ui::Image> img_BloodOverlay;

    // Crouched behind cover the body collider shrinks below the cover's top and the point the
    // enemies aim at ("PlayerLookAt") drops to the crouched chest, so rounds strike the cover;
    // leaning out to fire (or running) restores the authored standing shape and aim point.
    bool shieldWhenCrouched = false;
    float crouchedColliderHeight = 1.0f;  // [Units: m] below the lowest cover's top (1.1 m)
    float crouchedAimHeight = 0.7f;       // [Units: m] local height of the aim point
    engine::Handle<engine::GameObject> aimTarget;  // "PlayerLookAt"
    // Where the last round that hurt the player came from (world), and when (game time); the
    // HUD's hit marker points there.
    engine::Vec3 lastHitFrom{0.0f};
    float lastHitTime = -1.0f;
    int hitsTaken = 0;

    void Start() override;
    void Update() override;

    void Damage(float amount);
    // A round from `from` (world) is about to hurt the player: remembered for the hit marker.
    void NoteHitFrom(engine::Vec3 from);
    // True while the body is shaped as crouched behind cover (see shieldWhenCrouched).
    bool Crouched() const { return crouched_; }
    void Die();
    void OnRetriveCallback(bool isRetrive);
    void Revive();

    // The cover cycle, driven by the movement controller.
    void SprintToTarget();
    bool TakeCover();
    void RunFromCover();
    bool LayerWeightValue(int layer);

    void ToggleRagdoll();

    WeaponBase* GetCurrentWeapon() const;

    // Raised whenever the current weapon changes or is drawn.
    using WeaponSwitchToken = std::uint32_t;
    WeaponSwitchToken AddOnWeaponSwitch(std::function<void()> subscriber);
    void RemoveOnWeaponSwitch(WeaponSwitchToken token);

    // Starting health of a mission (1-based number).
    static float StartingLife(int mission);

private:
    void Initialise();
    void RaiseWeaponSwitch();
    void RetriveCheck();
    engine::Routine LeaveCoverRoutine();
    engine::Routine FailAfterDeath();
    engine::Animator* Anim() const { return playerAnimator.Get(); }

    struct Subscriber {
        WeaponSwitchToken token;
        std::function<void()> call;
    };
    std::vector<Subscriber> weaponSwitch_;
    WeaponSwitchToken nextToken_ = 1;
    bool leavingCover_ = false;  // the one-second wait before the cover layer drops
    void ShapeForCover();
    bool crouched_ = false;
    bool standingKnown_ = false;
    engine::Vec3 standingCenter_{0.0f};
    float standingHeight_ = 0.0f;
    float standingAimHeight_ = 0.0f;
};
