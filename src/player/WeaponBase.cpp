// The weapon's clip, shot cycle, reload and holster pose.
#include "player/WeaponBase.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/runtime/Instantiate.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Random.h"
#include "player/Controller.h"
#include "player/HUDBehaviour.h"
#include "player/HitEffectHandler.h"
#include "player/PlayerBehaviour.h"
#include "player/PlayerIKHandler.h"
#include "player/PlayerLinks.h"
#include "player/PlayerMath.h"
#include "state/RigKinds.h"

// Fires and reloads one weapon and keeps its ammo text, trigger image, crosshair and effects in
// step. Shoot starts the ShotCycle coroutine, which fires by rays or by a projectile, waits out
// fireRate and calls Reload when the clip is empty; ReloadRoutine moves rounds from reloadBullets
// to currentAmmo. The flags shootProgress and reloadProgress keep a second cycle of the same kind
// from starting. Shots are aimed from the camera but checked from the barrel, and FixedUpdate uses
// the same two steps to colour the crosshair.
HC_DEFINE_COMPONENT(WeaponBase) {
    t.field("mesh", &WeaponBase::mesh);
    t.field("barrel", &WeaponBase::barrel);
    t.field("shootingMode", &WeaponBase::shootingMode);
    t.field("projectile", &WeaponBase::projectile);
    t.field("raysPerShot", &WeaponBase::raysPerShot);
    t.field("maxInClipBullets", &WeaponBase::maxInClipBullets);
    t.field("currentAmmo", &WeaponBase::currentAmmo);
    t.field("reloadBullets", &WeaponBase::reloadBullets);
    t.field("fireRate", &WeaponBase::fireRate);
    t.field("reloadTime", &WeaponBase::reloadTime);
    t.field("recoil", &WeaponBase::recoil);
    t.field("tagsToCheck", &WeaponBase::tagsToCheck);
    t.field("mscript_hitEffecthandler", &WeaponBase::mscript_hitEffecthandler);
    t.field("mpart_assaultFlash", &WeaponBase::mpart_assaultFlash);
    t.field("mImg_Trigger", &WeaponBase::mImg_Trigger);
    t.field("mText_Ammo", &WeaponBase::mText_Ammo);
    t.field("centerCross", &WeaponBase::centerCross);
    t.field("shotAudio", &WeaponBase::shotAudio);
    t.field("noAmmoAudio", &WeaponBase::noAmmoAudio);
    t.field("reloadAudio", &WeaponBase::reloadAudio);
    t.field("switchAudio", &WeaponBase::switchAudio);
    t.field("mg_dummyMissle", &WeaponBase::mg_dummyMissle);
    t.field("mg_missileFire", &WeaponBase::mg_missileFire);
    t.field("script_rpgMissileHandler", &WeaponBase::script_rpgMissileHandler);
    t.field("script_playerIK", &WeaponBase::script_playerIK);
    t.field("script_sniperIK", &WeaponBase::script_sniperIK);
    t.field("script_RpgIK", &WeaponBase::script_RpgIK);
    t.field("inventoryPos", &WeaponBase::inventoryPos);
    t.field("inventoryRot", &WeaponBase::inventoryRot);
    t.op("Shoot", &WeaponBase::Shoot);
    t.op("Reload", &WeaponBase::Reload);
    t.op("ToggleRenderer", &WeaponBase::ToggleRenderer);
    t.op("updateAmmoCount", &WeaponBase::updateAmmoCount);
}

namespace {
const engine::MessageId kReloadGun{"ReloadGun"};
const engine::MessageId kShootTarget{"ShootTarget"};
const engine::MessageId kShootRPG{"ShootRPG"};
}  // namespace

// ---- lifecycle ----

void WeaponBase::OnEnable() {
    // A shot cycle that never reached its end would leave this set, and Shoot would then refuse to
    // fire.
    shootProgress = false;
    rb_ = gameObject().GetComponent<engine::Rigidbody>();
    box_ = gameObject().GetComponent<engine::BoxCollider>();
    audio_ = gameObject().GetComponent<engine::AudioSource>();
    if (!mesh) mesh = player_math::FindDescendant(gameObject(), "Mesh");
    if (!barrel) barrel = player_math::FindDescendant(gameObject(), "BarrelRayCast");
    StopFlash();
}

void WeaponBase::Start() {
    // The selected gun's rig kind decides the clip size. Assault and sniper take theirs from
    // StaticVariables, the rocket holds a single round and also fixes its reload time, and the
    // designer kind keeps the field values.
    switch (FindRigKind(StaticVariables::mGunSelectedState).clip) {
        case RigClip::Assault:
            currentAmmo = maxInClipBullets = StaticVariables::i_Assault_ClipSize;
            break;
        case RigClip::Sniper:
            currentAmmo = maxInClipBullets = StaticVariables::i_Sniper_ClipSize;
            break;
        case RigClip::OneRocket:
            reloadTime = 1.0f;
            currentAmmo = maxInClipBullets = 1;
            break;
        case RigClip::Designer:
            break;
    }
    // The pools are scene objects found by tag unless the designer wired them.
    if (mscript_hitEffecthandler.size() < 2) mscript_hitEffecthandler.resize(2);
    // The order fixes the meaning of the slots: index 0 is the hit effect, index 1 the blood
    // effect. Slots already wired are skipped, and a missing pool leaves its slot empty.
    const char* const poolTags[2] = {"HitEffect", "BloodEffect"};
    for (int i = 0; i < 2; ++i) {
        if (mscript_hitEffecthandler[static_cast<size_t>(i)]) continue;
        if (engine::GameObject* pool = engine::GameObject::FindWithTag(poolTags[i]))
            mscript_hitEffecthandler[static_cast<size_t>(i)] =
                pool->GetComponent<HitEffectHandler>();
    }
    updateAmmoCount();
}

void WeaponBase::Update() {
    // Ends a looping flash as soon as firing stops, without waiting for the shot cycle.
    if (!StaticVariables::sv_bAimShoot)
        if (engine::ParticleSystem* flash = mpart_assaultFlash.Get(); flash && flash->isPlaying())
            flash->Stop();
}

engine::GameObject* WeaponBase::Camera() const {
    PlayerBehaviour* owner = pB.Get();
    return owner ? owner->cam.Get() : nullptr;
}

bool WeaponBase::Aiming() const {
    PlayerBehaviour* owner = pB.Get();
    return owner && owner->aim;
}

void WeaponBase::FixedUpdate() {
    currentRecoil = 0.0f;
    PlayerBehaviour* owner = pB.Get();
    // Only the weapon in hand tests for an obstacle; a holstered one keeps its last result.
    if (owner && owner->GetCurrentWeapon() == this) {
        isColliding = false;
        if (engine::BoxCollider* box = box_.Get()) {
            const engine::Transform& t = transform();
            const float depth = box->size().z * t.lossyScale().z;
            const engine::Vec3 p = t.position(), f = t.forward();
            // Starts behind the weapon so that a wall the barrel has already entered is still
            // crossed. With a box 0.5 long at scale 2 the depth is 1, and the line runs from 2
            // behind to 1 ahead.
            isColliding =
                engine::Physics::Linecast(p - f * (2.0f * depth), p + f * depth, kShotMask);
        }
    }

    // The obstacle test above also runs while a page is open; the crosshair changes only in play.
    if (StaticVariables::mPopUpState != ePOPUP_STATE::InGame || !owner) return;
    HUDBehaviour* hud = HUDBehaviour::instance.Get();
    engine::ui::Image* cross = hud ? hud->centerCross.Get() : nullptr;
    engine::GameObject* camera = Camera();
    engine::GameObject* muzzle = barrel.Get();
    bool onTarget = false;
    if (camera && muzzle) {
        const engine::Vec3 camPos = camera->transform().position(),
                           camFwd = camera->transform().forward();
        engine::RaycastHit aimHit;
        if (engine::Physics::Raycast(camPos, camFwd, engine::Physics::kInfinity, kShotMask,
                                     aimHit)) {
            // The camera finds the point aimed at, but something near the barrel may stand in the
            // way, so what the line from the barrel meets decides the colour. Adding camFwd
            // carries the line one unit past the point, so it crosses the surface instead of
            // ending on it.
            engine::RaycastHit lineHit;
            if (engine::Physics::Linecast(muzzle->transform().position(), aimHit.point + camFwd,
                                          kShotMask, lineHit) &&
                lineHit.gameObject)
                onTarget = ischeckForTag(lineHit.gameObject->tag());
        }
    }
    if (cross) {
        // The alpha is carried over, so a crosshair faded or hidden elsewhere stays that way.
        const float a = cross->color.a;
        cross->color = onTarget ? engine::Color(1, 0, 0, a) : engine::Color(1, 1, 1, a);
    }
}

// ---- firing ----

void WeaponBase::Shoot() {
    // A blocked barrel refuses both the shot and the automatic reload below.
    if (isColliding) return;
    if (currentAmmo > 0 && !StaticVariables::sv_breloadingGun && !shootProgress) {
        StartCoroutine(ShotCycle(), "ShotCycle");
    } else if (currentAmmo <= 0 && !reloadProgress && !shootProgress) {
        // The empty click is held back while the source is playing, so repeated presses do not
        // pile up sounds. The reload is requested either way.
        engine::AudioSource* source = audio_.Get();
        if (!source || (!source->isPlaying() && source->oneShotsPlaying() == 0))
            PlayClip(noAmmoAudio);
        Reload();
    }
}

engine::Routine WeaponBase::ShotCycle() {
    // Set before the first wait; otherwise another press during the grace time would start a
    // second cycle.
    shootProgress = true;
    if (!Aiming()) {
        // Gives the aim a moment to begin after the press. If it has not, the cycle ends with no
        // round spent and the trigger image unchanged.
        co_await engine::WaitForSeconds(kNotAimingGrace);
        if (!Aiming()) {
            shootProgress = false;
            co_return;
        }
    }
    // The trigger stays dimmed and untouchable until the wait for fireRate is over.
    SetTriggerImage(false, 0.25f);
    if (engine::ParticleSystem* flash = mpart_assaultFlash.Get()) flash->Play();
    if (PlayerBehaviour* owner = pB.Get()) {
        // The kick is random between one and two times the setting: a recoil of 2 gives 2 to 4.
        owner->recoil = engine::Random::Range(recoil, 2.0f * recoil);
        const eLEVEL_GUN_STATE kind = StaticVariables::mGunSelectedState;
        if (kind == eLEVEL_GUN_STATE::Sniper || kind == eLEVEL_GUN_STATE::RPG) {
            // One round per press with the scope and the tube.
            if (Controller* input = owner->controller.Get()) input->mb_shootActive = false;
            owner->aim = false;
        }
    }
    PlayClip(shotAudio);
    // The round is spent before the shot is traced, so a shot that meets nothing still costs one.
    // The text on screen follows only after the wait.
    currentAmmo -= 1;
    if (shootingMode == ShootingMode::Projectile)
        ProjectileShot();
    else
        RayShot();
    // The test comes before the step, so the spread may pass recoil by less than one step.
    if (currentRecoil < recoil) currentRecoil += kRecoilStep;

    // fireRate is a pause in seconds, not a number of shots per second: 0.1 allows at most about
    // ten shots a second.
    co_await engine::WaitForSeconds(fireRate);

    SetTriggerImage(true, 1.0f);
    shootProgress = false;
    updateAmmoCount();
    player_links::OnBulletReduce();
    // The last round starts the reload by itself; Reload does nothing if no spare rounds are left.
    if (currentAmmo <= 0) Reload();
}

void WeaponBase::RayShot() {
    engine::GameObject* camera = Camera();
    engine::GameObject* muzzle = barrel.Get();
    if (!camera || !muzzle) return;
    const engine::Vec3 camPos = camera->transform().position(),
                       camFwd = camera->transform().forward();
    for (int i = 0; i < raysPerShot; ++i) {
        // The spread is a random offset no longer than currentRecoil; at 0 the ray follows the
        // camera exactly.
        engine::Vec3 offset = engine::Random::insideUnitSphere() * currentRecoil;
        // Later rays scatter wider, though the first two share the same limit. With a
        // currentRecoil of 0.05 and four rays the limits are 0.05, 0.05, 0.10 and 0.15.
        if (i > 0) offset *= static_cast<float>(i);
        const engine::Vec3 dir = camFwd + offset;
        // An offset that cancels the view direction leaves nothing to cast along.
        if (glm::length(dir) < 1e-6f) continue;
        engine::RaycastHit aimHit;
        // A ray into open sky is skipped and the next one tried, while a barrel line that meets
        // nothing ends the loop.
        if (!engine::Physics::Raycast(camPos, dir, engine::Physics::kInfinity, kShotMask, aimHit))
            continue;
        engine::RaycastHit hit;
        if (!engine::Physics::Linecast(muzzle->transform().position(), aimHit.point + camFwd,
                                       kShotMask, hit))
            break;
        // For the rocket the loaded dummy is hidden, the launch object shown, and the missile told
        // the point that the barrel line met, which may be nearer than the point aimed at.
        if (StaticVariables::mGunSelectedState == eLEVEL_GUN_STATE::RPG) {
            if (engine::GameObject* dummy = mg_dummyMissle.Get()) dummy->SetActive(false);
            if (engine::GameObject* launch = mg_missileFire.Get()) launch->SetActive(true);
            if (engine::GameObject* missile = script_rpgMissileHandler.Get())
                missile->SendMessage(kShootTarget, hit.point,
                                     engine::SendMessageOptions::DontRequireReceiver);
        }
        HandleHit(hit);
        if (hit.gameObject) {
            // Untagged scenery takes a bullet hole; tagged things show their own effect.
            const std::string& tag = hit.gameObject->tag();
            if (tag.empty() || tag == "Untagged") PlaceBulletHole(hit);
        }
    }
}

void WeaponBase::ProjectileShot() {
    engine::GameObject* camera = Camera();
    engine::GameObject* muzzle = barrel.Get();
    const engine::GameObject* original = projectile.Get();
    // A missing projectile is logged because it is a setup error; a missing barrel alone ends the
    // shot silently.
    if (!muzzle || !original) {
        if (!original)
            engine::LogError("WeaponBase on '{}': no projectile to fire", gameObject().name());
        return;
    }
    engine::RaycastHit aimHit;
    bool hitSomething = false;
    if (camera)
        hitSomething =
            engine::Physics::Raycast(camera->transform().position(), camera->transform().forward(),
                                     engine::Physics::kInfinity, kShotMask, aimHit);
    engine::GameObject* shot = engine::Instantiate(*original, muzzle->transform().position(),
                                                   muzzle->transform().rotation());
    // The projectile leaves along the barrel's own direction and is turned to the aimed point only
    // if there is one and the owner is still aiming.
    if (shot && hitSomething && Aiming()) shot->transform().LookAt(aimHit.point);
}

void WeaponBase::PlaceBulletHole(const engine::RaycastHit& hit) {
    HUDBehaviour* hud = HUDBehaviour::instance.Get();
    if (!hud || hud->bulletHoles.empty()) return;
    // The index lives in the HUD and is shared by whatever weapon fires, so it is brought back
    // into range before use.
    if (hud->nextBulletHole < 0 || hud->nextBulletHole >= static_cast<int>(hud->bulletHoles.size()))
        hud->nextBulletHole = 0;
    engine::GameObject* hole = hud->bulletHoles[static_cast<size_t>(hud->nextBulletHole)].Get();
    if (hole) {
        hole->transform().setPosition(hit.point);
        // Turns the hole's backward axis onto the surface normal, so its forward axis points into
        // the wall.
        hole->transform().setRotation(
            player_math::FromToRotation(-engine::math::kForward, hit.normal));
        hole->SetActive(true);
    }
    // The holes are reused in a ring: with 20 of them, index 19 is followed by 0, and the hole
    // placed longest ago moves to the new hit. An empty slot is stepped over.
    hud->nextBulletHole = (hud->nextBulletHole + 1) % static_cast<int>(hud->bulletHoles.size());
}

// ---- reload ----

void WeaponBase::Reload() {
    // Refused with a full clip, with no spare rounds, or during a running reload, which would
    // otherwise refill twice.
    if (currentAmmo >= maxInClipBullets || reloadBullets <= 0 || reloadProgress) return;
    StopFlash();
    StartCoroutine(ReloadRoutine(), "Reload");
}

engine::Routine WeaponBase::ReloadRoutine() {
    // Taken before the wait. With a clip of 30 and 12 left this is 18: 50 spare rounds give 30 in
    // the clip and 32 spare, while 10 spare rounds give 22 and 0.
    const int toRefill = maxInClipBullets - currentAmmo;
    shootProgress = false;
    reloadProgress = true;
    // Only the first rig found plays the reload. The sniper and rocket rigs are held as plain
    // objects, so they are reached by message instead of a direct call.
    if (PlayerIKHandler* rig = script_playerIK.Get())
        rig->ReloadGun();
    else if (engine::GameObject* sniper = script_sniperIK.Get())
        sniper->SendMessage(kReloadGun, {}, engine::SendMessageOptions::DontRequireReceiver);
    else if (engine::GameObject* rpg = script_RpgIK.Get())
        rpg->SendMessage(kReloadGun, {}, engine::SendMessageOptions::DontRequireReceiver);
    PlayClip(reloadAudio);
    // The rounds arrive only after this wait, so the clip count stays at its old value while the
    // reload plays.
    co_await engine::WaitForSeconds(reloadTime);
    if (reloadBullets < toRefill) {
        currentAmmo += reloadBullets;
        reloadBullets = 0;
    } else {
        reloadBullets -= toRefill;
        currentAmmo += toRefill;
    }
    updateAmmoCount();
    reloadProgress = false;
}

// ---- presentation ----

void WeaponBase::ToggleRenderer(bool shown) {
    // Only the mesh is switched; the weapon object itself stays active, and so do its updates.
    if (engine::GameObject* m = mesh.Get()) m->SetActive(shown);
    if (shown) {
        PlayClip(switchAudio);
    } else {
        // A hidden weapon is put back into its holster pose, relative to its parent. Showing it
        // does not move it, so the hand pose must come from elsewhere.
        transform().setLocalPosition(inventoryPos);
        transform().setLocalRotation(inventoryRot);
    }
}

std::string WeaponBase::AmmoText() const {
    // The second number is the clip size, not the spare rounds: 12 left in a clip of 30 reads
    // "12/30".
    return fmt::format("{}/{}", currentAmmo, maxInClipBullets);
}

void WeaponBase::updateAmmoCount() {
    if (engine::ui::Text* text = mText_Ammo.Get()) text->text = AmmoText();
}

bool WeaponBase::ischeckForTag(const std::string& tag) const {
    // Tags must match exactly; with an empty list the crosshair stays white.
    return std::find(tagsToCheck.begin(), tagsToCheck.end(), tag) != tagsToCheck.end();
}

void WeaponBase::SetTriggerImage(bool touchable, float alpha) {
    if (engine::ui::Image* img = mImg_Trigger.Get()) {
        img->raycastTarget = touchable;
        img->color.a = alpha;
    }
}

void WeaponBase::PlayClip(const engine::AudioClipPtr& clip) {
    if (!clip) return;
    // One-shot playback lets a shot, a click and a reload sound overlap. A missing or disabled
    // source drops the sound without affecting the shot.
    if (engine::AudioSource* source = audio_.Get(); source && source->isActiveAndEnabled())
        source->PlayOneShot(clip);
}

void WeaponBase::StopFlash() {
    if (engine::ParticleSystem* flash = mpart_assaultFlash.Get()) flash->Stop();
}
