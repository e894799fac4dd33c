// A carried weapon: clip and reserve, the shot cycle, casting the shot from the camera, and
// the hit protocol that turns what was struck into a named message, a sound and an effect.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "audio/SoundsHandler.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Physics.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "state/StaticVariables.h"

class PlayerBehaviour;
class PlayerIKHandler;
class HitEffectHandler;

enum class ShootingMode : int { Raycast = 0, Projectile = 1 };

// Who receives the message of a hit.
enum class HitTarget : int { None, Root, RootFirstChild, Struck };
// Which hit-effect pool shows the hit.
enum class HitEffectSlot : int { None = -1, Sparks = 0, Blood = 1 };

// What a hit on a collider with a given tag does. Pure data, so the table can be read and tested.
struct HitOutcome {
    bool ignored = false;  // nothing at all happens (no sound, no effect, no message)
    std::optional<eEffectSoundSource> sound;
    bool soundAfterEffect = false;
    std::string_view message;  // empty: no message
    HitTarget target = HitTarget::None;
    HitEffectSlot effect = HitEffectSlot::Sparks;
};

class WeaponBase : public engine::Component {
    HC_COMPONENT(WeaponBase, engine::Component)
public:
    // Shots never see the shooter's own body and rig.
    static constexpr int kPlayerLayer = 8;
    static constexpr int kRagdollLayer = 13;
    static constexpr int32_t kShotMask =
        engine::Physics::kDefaultRaycastLayers & ~(1 << kPlayerLayer) & ~(1 << kRagdollLayer);
    static constexpr float kNotAimingGrace = 0.25f;  // [Units: s]
    static constexpr float kRecoilStep = 0.02f;

    engine::Handle<PlayerBehaviour> pB;
    engine::Handle<engine::GameObject> mesh;    // "Mesh"
    engine::Handle<engine::GameObject> barrel;  // "BarrelRayCast"
    ShootingMode shootingMode = ShootingMode::Raycast;
    engine::Handle<engine::GameObject> projectile;
    int raysPerShot = 1;
    int maxInClipBullets = 35;
    int currentAmmo = 35;
    int reloadBullets = 0;
    float fireRate = 0.1f;
    float reloadTime = 2.0f;
    float recoil = 0.1f;
    float currentRecoil = 0.0f;
    bool shootProgress = false;
    bool reloadProgress = false;
    bool isColliding = false;
    std::vector<std::string> tagsToCheck = {
        "AI",          "HeadShot",   "RobotGun",      "ChopperGun",
        "JeepSoldier", "JeepAIHead", "ChoperSoldier", "MinigunBoss",
        "Drone",       "RobotBody",  "vehicle"};
    // [0] sparks and dust (the pool tagged "HitEffect"), [1] blood ("BloodEffect").
    std::vector<engine::Handle<HitEffectHandler>> mscript_hitEffecthandler;
    engine::Handle<engine::ParticleSystem> mpart_assaultFlash;
    engine::Handle<engine::ui::Image> mImg_Trigger;
    engine::Handle<engine::ui::Text> mText_Ammo;
    std::string centerCross;  // crosshair sprite
    engine::AudioClipPtr shotAudio, noAmmoAudio, reloadAudio, switchAudio;
    // Rocket launcher only.
    engine::Handle<engine::GameObject> mg_dummyMissle, mg_missileFire;
    // The missile's object; it takes "ShootTarget" (a point) by name.
    engine::Handle<engine::GameObject> script_rpgMissileHandler;
    // The hand rig of this weapon kind. The sniper and rocket rigs are reached by name on
    // their objects ("ReloadGun", "ShootRPG").
    engine::Handle<PlayerIKHandler> script_playerIK;
    engine::Handle<engine::GameObject> script_sniperIK, script_RpgIK;
    engine::Vec3 inventoryPos{0.0f, -0.5f, 0.2f};
    engine::Quat inventoryRot = glm::normalize(engine::Quat(1.0f, 0.5f, -0.35f, 0.0f));

    void OnEnable() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    void Shoot();
    void Reload();
    void ToggleRenderer(bool shown);
    void updateAmmoCount();
    bool ischeckForTag(const std::string& tag) const;

    // Resolves one struck collider (the line from the barrel's hit).
    void HandleHit(const engine::RaycastHit& hit);
    // The protocol table: what a hit on `tag` does with the gun kind `kind`.
    static HitOutcome ResolveHit(std::string_view tag, eLEVEL_GUN_STATE kind);
    // The ammunition read-out: "35/35".
    std::string AmmoText() const;

private:
    engine::Routine ShotCycle();
    engine::Routine ReloadRoutine();
    void RayShot();
    void ProjectileShot();
    void PlaceBulletHole(const engine::RaycastHit& hit);
    void SetTriggerImage(bool touchable, float alpha);
    void PlayClip(const engine::AudioClipPtr& clip);
    void StopFlash();
    bool Aiming() const;
    engine::GameObject* Camera() const;

    engine::Handle<engine::Rigidbody> rb_;
    engine::Handle<engine::BoxCollider> box_;
    engine::Handle<engine::AudioSource> audio_;
};
