// Health, death, second chance, inventory, body turn and the cover cycle's animation steps.
#include "player/PlayerBehaviour.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/physics/CapsuleCollider.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/Tween.h"
#include "player/CameraBehaviour.h"
#include "player/Controller.h"
#include "player/PlayerIKHandler.h"
#include "player/PlayerLinks.h"
#include "player/PlayerMath.h"
#include "player/PlayerNavmeshController.h"
#include "player/TargetPositionDirectionFacing.h"
#include "player/WeaponBase.h"
#include "state/StaticVariables.h"

// Keeps the player's health, death, body turn, cover steps and ragdoll on one component. Start
// builds the weapon list and sets the mission's life; each Update fits the collider to the cover
// pose, then turns the body toward the aim. Damage lowers life and calls Die, which branches on
// the gun state and may lead to a second chance. The cover cycle runs SprintToTarget, TakeCover,
// then RunFromCover, sharing the cover layer's weight and leavingCover_. Screen, input and reload
// state live in StaticVariables, where the IK handler and the mission links change them too.
HC_DEFINE_COMPONENT(PlayerBehaviour) {
    t.field("life", &PlayerBehaviour::life);
    t.field("runKeyPressed", &PlayerBehaviour::runKeyPressed);
    t.field("WeaponInInventory", &PlayerBehaviour::WeaponInInventory);
    t.field("cam", &PlayerBehaviour::cam);
    t.field("camPivot", &PlayerBehaviour::camPivot);
    t.field("cameraBehaviour", &PlayerBehaviour::cameraBehaviour);
    t.field("controller", &PlayerBehaviour::controller);
    t.field("playerAnimator", &PlayerBehaviour::playerAnimator);
    t.field("transformToRotate", &PlayerBehaviour::transformToRotate);
    t.field("rotationAux", &PlayerBehaviour::rotationAux);
    t.field("bodyTurnsLevel", &PlayerBehaviour::bodyTurnsLevel);
    t.field("script_playerNavmeshController", &PlayerBehaviour::script_playerNavmeshController);
    t.field("script_playerIKhandler", &PlayerBehaviour::script_playerIKhandler);
    t.field("script_stealthAnimationHandler", &PlayerBehaviour::script_stealthAnimationHandler);
    t.field("rb", &PlayerBehaviour::rb);
    t.field("boneRb", &PlayerBehaviour::boneRb);
    t.field("hipsParent", &PlayerBehaviour::hipsParent);
    t.field("cameraParent", &PlayerBehaviour::cameraParent);
    t.field("capsuleC", &PlayerBehaviour::capsuleC);
    t.field("img_BloodOverlay", &PlayerBehaviour::img_BloodOverlay);
    t.field("shieldWhenCrouched", &PlayerBehaviour::shieldWhenCrouched);
    t.field("crouchedColliderHeight", &PlayerBehaviour::crouchedColliderHeight);
    t.field("crouchedAimHeight", &PlayerBehaviour::crouchedAimHeight);
    t.field("aimTarget", &PlayerBehaviour::aimTarget);
    t.op("Damage", &PlayerBehaviour::Damage);
    t.op("Die", &PlayerBehaviour::Die);
    t.op("Revive", &PlayerBehaviour::Revive);
    t.op("OnRetriveCallback", &PlayerBehaviour::OnRetriveCallback);
    t.op("SprintToTarget", &PlayerBehaviour::SprintToTarget);
    t.op("TakeCover", &PlayerBehaviour::TakeCover);
    t.op("RunFromCover", &PlayerBehaviour::RunFromCover);
    t.op("ToggleRagdoll", &PlayerBehaviour::ToggleRagdoll);
}

namespace {
// The receivers are found by these strings, and the sends below do not require one, so a changed
// name would simply stop arriving.
const engine::MessageId kStopNav{"StopNavemeshMovement"};
const engine::MessageId kDeathAnimation{"DeathAnimation"};
const engine::MessageId kCallSetTransitionPoint{"CallSetTransitionPoint"};

// Guards the layer reads below: no animator, no controller or an index outside 0 to layerCount() -
// 1 gives false, so such a rig counts as not in cover.
bool HasLayer(const engine::Animator* a, int layer) {
    return a && a->hasController() && layer >= 0 && layer < a->layerCount();
}
bool HasParam(const engine::Animator* a, std::string_view name) {
    return a && a->hasController() && a->HasParameter(name);
}
// A missing parameter reads as 0, which TakeCover takes as already stopped, so a rig without Move
// and SprintSpeed passes its slow-down check at once.
float GetFloat(const engine::Animator* a, std::string_view name) {
    return HasParam(a, name) ? a->GetFloat(name) : 0.0f;
}
void SetFloat(engine::Animator* a, std::string_view name, float v) {
    if (HasParam(a, name)) a->SetFloat(name, v);
}
void SetBool(engine::Animator* a, std::string_view name, bool v) {
    if (HasParam(a, name)) a->SetBool(name, v);
}
}  // namespace

// Missions that share a value share a case; a number not listed, zero and negatives included, gets
// 120.
float PlayerBehaviour::StartingLife(int mission) {
    switch (mission) {
        case 9:
            return 500.0f;
        case 14:
        case 15:
        case 22:
            return 400.0f;
        case 19:
        case 20:
            return 300.0f;
        case 7:
        case 11:
            return 250.0f;
        default:
            return 120.0f;
    }
}

void PlayerBehaviour::Start() {
    Initialise();
}

void PlayerBehaviour::Initialise() {
    // Cleared first so that the draw below also happens on a revive; a flag left over from the
    // previous life would skip it.
    equippedWeapon = false;
    if (!script_playerNavmeshController)
        script_playerNavmeshController = gameObject().GetComponent<PlayerNavmeshController>();

    // Revive runs this again: rebuild the list instead of appending the inventory twice.
    weapons.clear();
    for (const auto& w : WeaponInInventory) {
        WeaponBase* weapon = w.Get();
        if (!weapon) {
            engine::LogError(
                "PlayerBehaviour on '{}': an entry of WeaponInInventory names no weapon; skipped",
                gameObject().name());
            continue;
        }
        weapon->pB = this;
        weapons.push_back(weapon);
    }
    // Empty entries were left out above, so this is the first usable weapon in the designer's
    // order. With none, or with one in mid-reload, nothing is drawn and no switch is raised.
    WeaponBase* first = GetCurrentWeapon();
    if (first && !first->reloadProgress && !equippedWeapon) {
        equippedWeapon = true;
        currentWeapon = first;
        first->ToggleRenderer(true);
        // Raised last, so subscribers that look at currentWeapon and equippedWeapon find them
        // already set.
        RaiseWeaponSwitch();
    }

    rotationAux = engine::Quat(1, 0, 0, 0);
    // The selected mission decides the life, so a value authored in the scene is replaced here.
    life = StartingLife(StaticVariables::iSelectedLevel());
    dead = false;
    if (HasParam(Anim(), "Grounded")) Anim()->SetBool("Grounded", true);
}

// Swaps the collider and the aim point between the standing and crouched shapes. Update calls it
// before its early exits, so a reload in cover keeps the low shape and death brings the standing
// one back.
void PlayerBehaviour::ShapeForCover() {
    if (!shieldWhenCrouched) return;
    auto* capsule = dynamic_cast<engine::CapsuleCollider*>(capsuleC.Get());
    engine::GameObject* target = aimTarget.Get();
    // The authored shape is taken once, before the first change. Read later, it could be the
    // crouched shape, and standing up would then restore the wrong size.
    if (!standingKnown_) {
        standingKnown_ = true;
        if (capsule) {
            standingCenter_ = capsule->center();
            standingHeight_ = capsule->height();
        }
        if (target) standingAimHeight_ = target->transform().localPosition().y;
    }
    // Settled in cover and not holding fire: the pose is the low squat behind the cover.
    const engine::Animator* a = Anim();
    // The exact comparison holds because TakeCover writes 1 and LeaveCoverRoutine writes 0, with
    // no blend between. leavingCover_ ends the crouch as soon as the exit starts, while the layer
    // still has weight 1.
    const bool inCover = HasLayer(a, kCoverLayer) && a->GetLayerWeight(kCoverLayer) == 1.0f &&
                         !leavingCover_;
    const bool firing = HasParam(a, "Fire") && a->GetBool("Fire");
    const bool crouched = inCover && !firing && !dead;
    // The collider and aim point are written only when the state flips, not on every frame.
    if (crouched == crouched_) return;
    crouched_ = crouched;
    if (capsule) {
        // The crouched height never exceeds the standing one. With the center at half the height,
        // the capsule's bottom sits at local y 0: a height of 1.0 gives a center at 0.5 and a span
        // from 0 to 1.
        const float h = crouched ? std::min(crouchedColliderHeight, standingHeight_) : standingHeight_;
        capsule->setHeight(h);
        capsule->setCenter(crouched ? engine::Vec3(standingCenter_.x, h * 0.5f, standingCenter_.z)
                                    : standingCenter_);
    }
    if (target) {
        // Only y changes, so the aim point keeps its current x and z.
        engine::Vec3 at = target->transform().localPosition();
        at.y = crouched ? crouchedAimHeight : standingAimHeight_;
        target->transform().setLocalPosition(at);
    }
}

// Stores the hit for display and leaves life to Damage. It does not look at the screen state or
// dead, so a hit that Damage then ignores is still counted.
void PlayerBehaviour::NoteHitFrom(engine::Vec3 from) {
    lastHitFrom = from;
    lastHitTime = static_cast<float>(engine::Time::time());
    ++hitsTaken;
    engine::Log::Write(engine::LogLevel::Debug,
                       fmt::format("player hit ({}) at {:.3f} s from ({:.1f}, {:.1f}, {:.1f}){}", hitsTaken,
                                   engine::Time::time(), from.x, from.y, from.z,
                                   crouched_ ? " while crouched" : ""));
}

void PlayerBehaviour::Update() {
    ShapeForCover();
    if (StaticVariables::sv_breloadingGun || dead) return;
    // The sniper and rocket states turn the body at all times; other states do so only while
    // sv_bAimShoot is up.
    const eLEVEL_GUN_STATE kind = StaticVariables::mGunSelectedState;
    const bool scopeOrTube = kind == eLEVEL_GUN_STATE::Sniper || kind == eLEVEL_GUN_STATE::RPG;
    if (!StaticVariables::sv_bAimShoot && !scopeOrTube) return;
    engine::GameObject* body = transformToRotate.Get();
    engine::GameObject* camera = cam.Get();
    if (!body) return;
    // When this is skipped, rotationAux keeps its last value and the body goes on easing toward
    // that older direction.
    if ((aim || scopeOrTube) && camera) {
        const engine::Vec3 from = body->transform().position();
        engine::Vec3 forward = camera->transform().forward();
        // Without y only the heading is left: a forward of (0.6, -0.8, 0) becomes (0.6, 0, 0).
        if (bodyTurnsLevel) forward.y = 0.0f;
        const engine::Vec3 to = from + forward;
        // A camera looking straight down leaves a zero vector once it is levelled, and that has no
        // heading. The check then keeps the previous rotation.
        if (glm::length(to - from) > 1e-6f) rotationAux = engine::math::LookRotation(to - from);
    }
    // The blend starts from the animator object's rotation, which may belong to another object
    // than the one being turned. At 60 frames per second each step covers 5/60, about 8 percent of
    // the remaining turn.
    const engine::GameObject* animObject = Anim() ? &Anim()->gameObject() : body;
    body->transform().setRotation(player_math::NlerpClamped(
        animObject->transform().rotation(), rotationAux, 5.0f * engine::Time::deltaTime()));
}

// Gives the first weapon in list order whose handle still resolves, whatever currentWeapon holds,
// and null when there is none.
WeaponBase* PlayerBehaviour::GetCurrentWeapon() const {
    for (const auto& w : weapons)
        if (WeaponBase* weapon = w.Get()) return weapon;
    return nullptr;
}

// Tokens count up from 1 and are not handed out again after a removal, so an old token cannot
// remove a later subscriber unless the 32-bit counter wraps.
PlayerBehaviour::WeaponSwitchToken PlayerBehaviour::AddOnWeaponSwitch(
    std::function<void()> subscriber) {
    const WeaponSwitchToken token = nextToken_++;
    weaponSwitch_.push_back({token, std::move(subscriber)});
    return token;
}

// An unknown token matches nothing, so removing the same subscriber twice does no harm.
void PlayerBehaviour::RemoveOnWeaponSwitch(WeaponSwitchToken token) {
    std::erase_if(weaponSwitch_, [token](const Subscriber& s) { return s.token == token; });
}

void PlayerBehaviour::RaiseWeaponSwitch() {
    // A subscriber may unsubscribe while being told: walk a copy.
    const std::vector<Subscriber> snapshot = weaponSwitch_;
    // The copy fixes who is told in this round: a subscriber removed meanwhile is still called,
    // and one added meanwhile waits for the next switch.
    for (const Subscriber& s : snapshot)
        if (s.call) s.call();
}

// ---- damage, death and the second chance ----

void PlayerBehaviour::Damage(float amount) {
    // In any other screen state the hit is dropped before life or the bar changes. RetriveCheck
    // relies on this when it sets None while an offer is open.
    const ePOPUP_STATE screen = StaticVariables::mPopUpState;
    if (screen != ePOPUP_STATE::InGame && screen != ePOPUP_STATE::CameraMode) return;
    if (!dead) {
        if (StaticVariables::mGunSelectedState != eLEVEL_GUN_STATE::Stealth) {
            if (!player_links::IsTrainLevel())
                if (CameraBehaviour* cb = cameraBehaviour.Get()) cb->CameraShakeEffect();
            life -= amount;
            if (engine::ui::Image* overlay = img_BloodOverlay.Get()) {
                // The fade of the previous hit must stop first, or it would go on lowering the
                // alpha set here. A second hit 0.3 s into a fade starts again at 0.5 and takes the
                // full 0.6 s.
                engine::Tween::Stop(overlay->gameObject());
                overlay->color.a = kBloodOverlayIntensity;
                engine::Tween::FadeTo(overlay->gameObject(), 0.0f,
                                      {.time = kBloodOverlayFade,
                                       .ease = engine::Ease::Linear,
                                       .includeChildren = false});
            }
        } else {
            life -= amount;
        }
        if (life <= 0.0f) Die();
    }
    // Sent after Die so that the bar gets the life Die left behind, which is 0 after a final
    // death. A hit of 45 on a life of 120 leaves 75 and reports 0.75.
    player_links::SetLifeForMainPlayer(life / 100.0f);
}

void PlayerBehaviour::Die() {
    switch (StaticVariables::mGunSelectedState) {
        case eLEVEL_GUN_STATE::Stealth:
            // Stealth has no second chance on this path: the player is dead at once, and the
            // handler is told to stop moving before it is told to play the death.
            dead = true;
            if (engine::GameObject* stealth = script_stealthAnimationHandler.Get()) {
                stealth->SendMessage(kStopNav, {}, engine::SendMessageOptions::DontRequireReceiver);
                stealth->SendMessage(kDeathAnimation, {},
                                     engine::SendMessageOptions::DontRequireReceiver);
            }
            life = 0.0f;
            break;
        case eLEVEL_GUN_STATE::Assault:
            // dead stays false here, because RetriveCheck may still keep the player alive.
            RetriveCheck();
            break;
        default:
            // Sniper and rocket missions: the health bar's report starts the second chance.
            break;
    }
}

// Either opens an offer and returns with the player still alive, or carries out the final death.
// OnRetriveCallback comes back here on a refusal.
void PlayerBehaviour::RetriveCheck() {
    if (player_links::HasSecondChance()) {
        // None closes the gate in Damage, so hits that land while the offer is open cannot call
        // Die again and open another.
        StaticVariables::mPopUpState = ePOPUP_STATE::None;
        // The answer may arrive after this component is gone, so the callback holds a handle and
        // checks it instead of keeping a bare this.
        engine::Handle<PlayerBehaviour> self = this;
        player_links::ShowRetriveLevel([self](bool granted) {
            if (PlayerBehaviour* p = self.Get()) p->OnRetriveCallback(granted);
        });
        return;
    }
    dead = true;
    if (!player_links::IsTrainLevel())
        if (PlayerNavmeshController* nav = script_playerNavmeshController.Get())
            nav->gameObject().SendMessage(kStopNav, {},
                                          engine::SendMessageOptions::DontRequireReceiver);
    life = 0.0f;
    if (HasParam(Anim(), "Dead")) Anim()->SetTrigger("Dead");
    // Damage lets CameraMode through, so from here on it is dead that stops further loss of life.
    StaticVariables::mPopUpState = ePOPUP_STATE::CameraMode;
    StaticVariables::str_LevelFailedReason = "Player died due to low health!!";
    // The loss is reported two seconds after the Dead trigger, so the death can be seen before the
    // level ends.
    StartCoroutine(FailAfterDeath(), "FailAfterDeath");
}

engine::Routine PlayerBehaviour::FailAfterDeath() {
    co_await engine::WaitForSeconds(2.0f);
    player_links::OnLevelFailed();
}

// A granted chance gives 75 life, opens damage again and sends 0.75 itself, since the report in
// Damage may have gone out before the answer came. A refusal runs the check again, which ends in
// the final death once no chance is left.
void PlayerBehaviour::OnRetriveCallback(bool isRetrive) {
    if (isRetrive) {
        life = kRetriveLife;
        StaticVariables::mPopUpState = ePOPUP_STATE::InGame;
        player_links::SetLifeForMainPlayer(life / 100.0f);
    } else {
        RetriveCheck();
    }
}

void PlayerBehaviour::Revive() {
    // Ignored while the player is alive, so it cannot be used to refill life.
    if (dead) Initialise();
}

// ---- the cover cycle ----

void PlayerBehaviour::SprintToTarget() {
    // One frame's worth of the sprint: the values below ease by the frame time, so the caller
    // repeats this for as long as the run lasts.
    const float dt = engine::Time::deltaTime();
    runKeyPressed = 2.0f;
    // A reload still running is ended here, because its flag would hold the body's turn and keep
    // the left hand off the rifle. ReloadComplete clears the flag, so this happens once per
    // reload. The linked handler is preferred over one on the animator's object.
    if (StaticVariables::sv_breloadingGun) {
        if (PlayerIKHandler* ik = script_playerIKhandler.Get())
            ik->ReloadComplete();
        else if (Anim())
            if (PlayerIKHandler* found = Anim()->gameObject().GetComponent<PlayerIKHandler>())
                found->ReloadComplete();
    }
    // Only Input_Ready is changed, so other states survive the sprint.
    // PlayerIKHandler::ReadyForInpurFromUser opens input again.
    if (StaticVariables::enum_playerState == ePLAYER_STATE::Input_Ready)
        StaticVariables::enum_playerState = ePLAYER_STATE::Input_Stop;
    // A side of 0 counts as not chosen yet. The values match those TakeCover sets: -0.75 when
    // mirrored, otherwise 1.
    if (CameraBehaviour* cb = cameraBehaviour.Get())
        if (cb->originalSide == 0.0f)
            cb->originalSide =
                HasParam(Anim(), "Mirror") && Anim()->GetBool("Mirror") ? -0.75f : 1.0f;
    engine::Animator* a = Anim();
    // Each call closes 10 * dt of the gap to 2: with frames of 0.02 s, Move goes from 0 to 0.4 and
    // then to 0.72.
    SetFloat(a, "Move", player_math::LerpClamped(GetFloat(a, "Move"), 2.0f, 10.0f * dt));
    SetFloat(a, "SprintSpeed",
             player_math::LerpClamped(GetFloat(a, "SprintSpeed"), 1.0f, 5.0f * dt));
    // The child is picked by its place in the hierarchy, so reordering the children changes which
    // one is eased back to no rotation.
    if (engine::Transform* second = transform().GetChild(1))
        second->setLocalRotation(player_math::SlerpClamped(second->localRotation(),
                                                           engine::Quat(1, 0, 0, 0), 5.0f * dt));
}

// Meant to be called every frame until it returns true. The first calls only slow the character
// down; the step into cover waits until both floats are at 0.1 or less.
bool PlayerBehaviour::TakeCover() {
    const float dt = engine::Time::deltaTime();
    engine::Animator* a = Anim();
    const float move = GetFloat(a, "Move"), sprint = GetFloat(a, "SprintSpeed");
    // With frames of 0.02 s each call keeps 90 percent of the value, so Move needs 29 calls to
    // fall from 2 to below 0.1.
    if (move > 0.1f || sprint > 0.1f) {
        SetFloat(a, "Move", player_math::LerpClamped(move, 0.0f, 5.0f * dt));
        SetFloat(a, "SprintSpeed", player_math::LerpClamped(sprint, 0.0f, 5.0f * dt));
        return false;
    }
    const float weight = HasLayer(a, kCoverLayer) ? a->GetLayerWeight(kCoverLayer) : 0.0f;
    // Setting the layer to 1 makes later calls skip this block, so the pose, side and screen
    // change are applied on entry and not on each frame.
    if (weight == 0.0f && !leavingCover_) {
        if (HasLayer(a, kCoverLayer)) a->SetLayerWeight(kCoverLayer, 1.0f);
        const bool train = player_links::IsTrainLevel();
        engine::GameObject* target = nullptr;
        if (PlayerNavmeshController* nav = script_playerNavmeshController.Get())
            target = nav->_targetPosi.Get();
        bool mirrored = false;
        if (!train && target)
            if (auto* facing = target->GetComponent<TargetPositionDirectionFacing>())
                mirrored = facing->_isMirrorAnimation;
        // The camera's side and the Mirror flag come from the same value, so the view stays on the
        // side the pose leans to.
        if (CameraBehaviour* cb = cameraBehaviour.Get())
            cb->originalSide = mirrored ? -0.75f : 1.0f;
        SetBool(a, "Mirror", mirrored);
        // Takes over the cover point's rotation so that the pose lines up with it; on a train
        // level the player keeps his own.
        if (!train && target) transform().setRotation(target->transform().rotation());
        SetBool(a, "CoverState", true);
        player_links::SlideTopCinematicOut();
    }
    SetFloat(a, "SprintSpeed",
             player_math::LerpClamped(GetFloat(a, "SprintSpeed"), 0.0f, 5.0f * dt));
    return true;
}

bool PlayerBehaviour::LayerWeightValue(int layer) {
    engine::Animator* a = Anim();
    return HasLayer(a, layer) && a->GetLayerWeight(layer) == 1.0f;
}

void PlayerBehaviour::RunFromCover() {
    // Refused unless the player is fully in cover, and refused again during the exit, so a second
    // call cannot start a second routine.
    if (!LayerWeightValue(kCoverLayer) || leavingCover_) return;
    // CoverState drops now but the layer keeps its weight for another second, which gives the exit
    // animation time to play on it.
    SetBool(Anim(), "CoverState", false);
    player_links::SlideTopCinematicIn();
    StartCoroutine(LeaveCoverRoutine(), "LeaveCover");
}

engine::Routine PlayerBehaviour::LeaveCoverRoutine() {
    leavingCover_ = true;
    co_await engine::WaitForSeconds(1.0f);
    // The flag and the weight change with no wait between them. If a frame ran in between,
    // ShapeForCover would see weight 1 without the flag and crouch the player again.
    leavingCover_ = false;
    if (HasLayer(Anim(), kCoverLayer)) Anim()->SetLayerWeight(kCoverLayer, 0.0f);
    if (PlayerNavmeshController* nav = script_playerNavmeshController.Get()) {
        if (StaticVariables::enum_playerState == ePLAYER_STATE::Input_Ready)
            StaticVariables::enum_playerState = ePLAYER_STATE::Input_Stop;
        // Sent while _isReached is still set; swapping the two would show the handler a flag that
        // is already cleared.
        nav->gameObject().SendMessage(kCallSetTransitionPoint, {},
                                      engine::SendMessageOptions::DontRequireReceiver);
        nav->_isReached = false;
    }
}

// ---- ragdoll ----

void PlayerBehaviour::ToggleRagdoll() {
    // The first bone shows whether the body has settled: while it moves faster than 1 unit per
    // second the switch is refused in both directions. Without a first bone there is no such
    // check.
    engine::Rigidbody* firstBone = boneRb.empty() ? nullptr : boneRb.front().Get();
    if (firstBone && glm::length(firstBone->velocity()) > 1.0f) return;
    engine::Rigidbody* body = rb.Get();
    // ragdollh flips halfway through, so the old state is kept to choose the right branch
    // afterwards.
    const bool wasRagdoll = ragdollh;
    if (!wasRagdoll) {
        if (WeaponBase* w = currentWeapon.Get(); w && equippedWeapon) w->ToggleRenderer(false);
        aim = false;
    }
    ragdollh = !wasRagdoll;
    // Read before the body is stopped further down, so the bones can carry its motion on: a body
    // moving at 4 gives each bone 6.
    const engine::Vec3 bodyVelocity = body ? body->velocity() : engine::Vec3(0.0f);
    for (const auto& bone : boneRb) {
        engine::Rigidbody* b = bone.Get();
        if (!b) continue;
        if (wasRagdoll) {
            b->setIsKinematic(true);
            b->setVelocity(engine::Vec3(0.0f));
        } else {
            // The bone is released first, because a kinematic body is not driven by its velocity.
            b->setIsKinematic(false);
            b->setVelocity(bodyVelocity * 1.5f);
        }
    }
    engine::GameObject* cameraRig = cameraParent.Get();
    if (wasRagdoll) {
        if (engine::Collider* c = capsuleC.Get()) c->setEnabled(true);
        if (firstBone)
            if (engine::GameObject* hips = hipsParent.Get())
                firstBone->transform().SetParent(&hips->transform());
        if (cameraRig) cameraRig->transform().SetParent(&transform());
    } else {
        if (body) body->setUseGravity(false);
        SetFloat(Anim(), "Move", 0.0f);
        // A running animator would keep writing the bones' poses over the physics. Move is zeroed
        // before this, while the animator is still enabled.
        if (Anim()) Anim()->setEnabled(false);
        if (body) {
            body->setVelocity(engine::Vec3(0.0f));
            body->setIsKinematic(true);
        }
        // The bones lie inside the capsule and would push against it if it stayed on.
        if (engine::Collider* c = capsuleC.Get()) c->setEnabled(false);
        // Once detached, the bones and the camera rig no longer follow the character's transform.
        // The other branch attaches them again, to hipsParent and to this object.
        if (firstBone) firstBone->transform().SetParent(nullptr);
        if (cameraRig) cameraRig->transform().SetParent(nullptr);
    }
}
