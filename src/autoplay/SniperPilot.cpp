// Scope, zoom, aim and trigger of the autoplay bot behind a scoped rifle.
#include "autoplay/SniperPilot.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "autoplay/MissionPilot.h"
#include "autoplay/ProtectPilot.h"
#include "enemies/EnemyKinds.h"
#include "engine/anim/Animator.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"
#include "player/CameraBehaviour.h"
#include "player/Controller.h"
#include "player/PlayerBehaviour.h"
#include "player/TouchAreaHandler.h"
#include "player/WeaponBase.h"
#include "state/StaticVariables.h"

namespace autoplay {

namespace {

constexpr float kDegrees = 57.29577951308232f;
// The third finger, for taps on the zoom control; far from the window's ids and the other two.
constexpr int kTapFinger = 7020;

bool IsHeadTag(std::string_view tag) {
    for (const EnemyKind& kind : EnemyKinds())
        for (std::string_view head : kind.headTags)
            if (tag == head) return true;
    return false;
}

engine::GameObject* FindHead(engine::GameObject& root) {
    for (engine::GameObject* child : root.transform().children()) {
        if (!child->activeInHierarchy()) continue;
        if (IsHeadTag(child->tag())) return child;
        if (engine::GameObject* deeper = FindHead(*child)) return deeper;
    }
    return nullptr;
}

engine::GameObject* FindActiveChild(engine::GameObject& root, std::string_view name) {
    if (root.name() == name) return root.activeInHierarchy() ? &root : nullptr;
    for (engine::GameObject* child : root.transform().children())
        if (engine::GameObject* hit = FindActiveChild(*child, name)) return hit;
    return nullptr;
}

bool Middle(const engine::GameObject& go, engine::Vec3& out) {
    const engine::Collider* c = go.GetComponent<engine::Collider>();
    engine::Vec3 lo, hi;
    if (!c || !c->GetWorldBounds(lo, hi)) return false;
    out = (lo + hi) * 0.5f;
    return true;
}

// A soldier ducked behind his cover keeps his head's collider where it was when he stood; the
// bot waits until he is up again, as a player would have to.
bool Standing(const engine::GameObject& root) {
    const engine::Animator* a = root.GetComponent<engine::Animator>();
    if (!a || !a->hasController()) return true;
    const engine::AnimatorPose pose = a->GetDrawPose().pose;
    return pose != engine::AnimatorPose::Cover && pose != engine::AnimatorPose::Crouch;
}

// The enemy a struck or tagged collider belongs to: the outermost tagged object above it, so a
// drone's arms (tagged like its body) are the drone's and not four more targets.
engine::GameObject* OutermostEnemy(engine::GameObject* part) {
    engine::GameObject* root = EnemyRootOf(part);
    while (root) {
        engine::Transform* up = root->transform().parent();
        engine::GameObject* above = up ? EnemyRootOf(&up->gameObject()) : nullptr;
        if (!above) break;
        root = above;
    }
    return root;
}

// The enemy roots the sniper can take: every target kind's body tags, each enemy once.
std::vector<engine::GameObject*> TargetRoots() {
    std::vector<engine::GameObject*> out;
    for (const EnemyKind& kind : EnemyKinds()) {
        if (!kind.isTarget) continue;
        for (std::string_view tag : kind.hitTags)
            for (engine::GameObject* tagged :
                 engine::GameObject::FindGameObjectsWithTag(std::string(tag)))
                if (engine::GameObject* root = OutermostEnemy(tagged);
                    root && std::find(out.begin(), out.end(), root) == out.end())
                    out.push_back(root);
    }
    return out;
}

// "Parent/Child" of what blocks a line, so a trace names the wall and not only "Walls".
std::string PathOf(const engine::GameObject& go) {
    const engine::Transform* parent = go.transform().parent();
    return parent ? parent->gameObject().name() + "/" + go.name() : go.name();
}

float Wrap180(float a) {
    a = std::fmod(a + 180.0f, 360.0f);
    if (a < 0.0f) a += 360.0f;
    return a - 180.0f;
}

}  // namespace

std::optional<LookAngles> LookThrough(engine::Vec3 pivot, engine::Vec2 offset,
                                      engine::Vec3 target) {
    // Turn until the target lies `offset` off the pivot's forward axis: the camera's line of
    // sight runs along that axis at that offset.
    const engine::Vec3 d = target - pivot;
    const float flat = std::sqrt(d.x * d.x + d.z * d.z);
    if (flat <= std::abs(offset.x) + 1e-3f) return std::nullopt;
    LookAngles out;
    const float heading = std::atan2(d.x, d.z);
    out.yaw = (heading - std::asin(offset.x / flat)) * kDegrees;
    const float ahead = std::sqrt(flat * flat - offset.x * offset.x);
    const float reach = std::sqrt(d.y * d.y + ahead * ahead);
    if (reach <= std::abs(offset.y) + 1e-3f) return std::nullopt;
    const float elevation = std::atan2(d.y, ahead);
    out.pitch = (std::asin(offset.y / reach) - elevation) * kDegrees;
    out.yaw = Wrap180(out.yaw);
    return out;
}

bool SniperPilot::Flies() {
    return StaticVariables::mGunSelectedState == eLEVEL_GUN_STATE::Sniper;
}

void SniperPilot::Reset() {
    LiftTap();
    target_ = {};
    candidates_.clear();
    onMarkSince_ = -1.0;
    lastTap_ = -1e9;
}

bool SniperPilot::Tap(const engine::GameObject& button) {
    const std::optional<ScreenRect> r = ScreenRectOf(button);
    if (!r || !TouchReaches(button, r->center)) return false;
    tapAt_ = r->center;
    engine::Input::TouchDown(kTapFinger, tapAt_);
    tapDown_ = true;
    return true;
}

void SniperPilot::LiftTap() {
    if (!tapDown_) return;
    engine::Input::TouchUp(kTapFinger, tapAt_);
    tapDown_ = false;
}

bool SniperPilot::Strikes(const engine::GameObject* struck, const Candidate& c) {
    if (!struck) return false;
    // A soldier is taken only through his head, which the head-shot star counts.
    if (c.onHead) return struck == c.aim;
    return OutermostEnemy(const_cast<engine::GameObject*>(struck)) == c.root;
}

void SniperPilot::Collect(engine::Vec3 eye, engine::Vec3 forward, engine::Vec3 muzzle) {
    candidates_.clear();
    for (engine::GameObject* root : TargetRoots()) {
        if (!IsLivingEnemy(*root)) continue;
        Candidate c;
        c.root = root;
        // A soldier is taken by the head. What has none (a helicopter's door gunner, a drone)
        // falls to one round anywhere on its own collider: the middle of it is the mark.
        c.aim = FindHead(*root);
        c.onHead = c.aim != nullptr;
        if (!c.aim) c.aim = root;
        if (!Middle(*c.aim, c.point)) continue;
        const engine::Vec3 toMark = c.point - eye;
        c.distance = glm::length(toMark);
        if (c.distance < 1e-3f) continue;
        c.offAim = ErrorBetween(forward, toMark).total;
        engine::RaycastHit seen, fired;
        const bool fromEye = engine::Physics::Raycast(eye, toMark / c.distance, c.distance + 0.5f,
                                                      WeaponBase::kShotMask, seen) &&
                             Strikes(seen.gameObject, c);
        const engine::Vec3 line = c.point - muzzle;
        const float along = glm::length(line);
        const bool fromBarrel = along > 1e-3f &&
                                engine::Physics::Linecast(muzzle, c.point + line / along * 0.3f,
                                                          WeaponBase::kShotMask, fired) &&
                                Strikes(fired.gameObject, c);
        c.inSight = fromEye && fromBarrel;
        if (!fromEye)
            c.blocker = seen.gameObject;
        else if (!fromBarrel)
            c.blocker = fired.gameObject;
        c.standing = Standing(*root);
        candidates_.push_back(c);
    }
}

const SniperPilot::Candidate* SniperPilot::Choose() const {
    // A mark in sight on an enemy standing up first (one hidden or ducked drops behind any that
    // is not, so the rifle leaves it); covering a friend, then the guards that watch the
    // friend's next leg, nearest to it first; among equals the one already in the reticle,
    // then the one nearest to where the rifle points (a long swing is time under fire).
    const std::optional<FriendLeg> leg = FriendsNextLeg();
    auto rank = [](const Candidate& c) { return (c.inSight ? 2 : 0) + (c.standing ? 1 : 0); };
    auto watch = [&leg](const Candidate& c) {
        return leg ? DistanceToLeg(*leg, c.root->transform().position()) : 0.0f;
    };
    const Candidate* best = nullptr;
    for (const Candidate& c : candidates_) {
        if (!best) {
            best = &c;
            continue;
        }
        const int rc = rank(c), rb = rank(*best);
        if (rc != rb) {
            if (rc > rb) best = &c;
            continue;
        }
        if (leg) {
            const float wc = watch(c), wb = watch(*best);
            const bool cWatches = wc < kWatchesLeg, bWatches = wb < kWatchesLeg;
            if (cWatches != bWatches) {
                if (cWatches) best = &c;
                continue;
            }
            if (cWatches && std::abs(wc - wb) > 2.0f) {
                if (wc < wb) best = &c;
                continue;
            }
        }
        const bool cCurrent = c.root == target_.Get(), bCurrent = best->root == target_.Get();
        if (cCurrent != bCurrent) {
            if (cCurrent) best = &c;
            continue;
        }
        if (c.offAim < best->offAim) best = &c;
    }
    return best;
}

void SniperPilot::Step(Fingers& fingers, const std::function<void(nlohmann::json)>& onDecision) {
    // A tap lasts one frame: what went down last frame comes up now.
    LiftTap();
    if (fingers.fireDown()) fingers.LiftFire();
    if (StaticVariables::mPopUpState != ePOPUP_STATE::InGame ||
        StaticVariables::enum_playerState != ePLAYER_STATE::Input_Ready) {
        fingers.LiftAll();
        return;
    }

    engine::GameObject* playerObject = engine::GameObject::FindWithTag("Player");
    const PlayerBehaviour* player =
        playerObject ? playerObject->GetComponent<PlayerBehaviour>() : nullptr;
    const CameraBehaviour* camera = player ? player->cameraBehaviour.Get() : nullptr;
    const Controller* controller = player ? player->controller.Get() : nullptr;
    const engine::GameObject* cam = player ? player->cam.Get() : nullptr;
    const engine::GameObject* yawPivot =
        player && !player->camPivot.empty() ? player->camPivot[0].Get() : nullptr;
    const engine::GameObject* pitchPivot =
        player && player->camPivot.size() > 1 ? player->camPivot[1].Get() : nullptr;
    const TouchAreaHandler* area =
        playerObject ? playerObject->GetComponentInChildren<TouchAreaHandler>() : nullptr;
    engine::GameObject* fireButton =
        playerObject ? FindActiveChild(*playerObject, "FireButton") : nullptr;
    const WeaponBase* weapon = player ? player->GetCurrentWeapon() : nullptr;
    if (!player || player->dead || !camera || !controller || !cam || !yawPivot || !pitchPivot ||
        !area || !fireButton || !weapon) {
        fingers.LiftAll();
        return;
    }
    const engine::GameObject& aimArea = area->gameObject();
    const double now = engine::Time::time();
    const float dt = engine::Time::deltaTime();
    const bool reloading = StaticVariables::sv_breloadingGun || weapon->reloadProgress;

    // 1. The first press only raises the scope.
    if (!StaticVariables::sv_bsniperScope) {
        fingers.HoldAim(aimArea);
        if (!reloading && now - lastTap_ >= settings_.tapGap) {
            fingers.HoldFire(*fireButton);
            lastTap_ = now;
            if (onDecision) onDecision({{"action", "scope"}});
        }
        return;
    }

    // 2. The strongest lens: step the zoom control until it is reached.
    const int lastStep = static_cast<int>(camera->scopeFieldOfView.size()) - 1;
    if (lastStep > 0 && camera->scopeZoomStep != lastStep && now - lastTap_ >= settings_.tapGap)
        if (engine::GameObject* zoom = FindActiveChild(*playerObject, "ZoomButton");
            zoom && Tap(*zoom)) {
            lastTap_ = now;
            if (onDecision) onDecision({{"action", "zoom"}, {"step", camera->scopeZoomStep + 1}});
        }

    // 3. A mark to take: a head, or an aircraft's gunner or body.
    const engine::Vec3 eye = cam->transform().position();
    const engine::Vec3 forward = cam->transform().forward();
    const engine::GameObject* muzzleObject = weapon->barrel.Get();
    const engine::Vec3 muzzle = muzzleObject ? muzzleObject->transform().position() : eye;
    Collect(eye, forward, muzzle);
    const Candidate* pick = Choose();
    if (!pick) {
        target_ = {};
        onMarkSince_ = -1.0;
        fingers.HoldAim(aimArea);
        return;
    }
    if (pick->root != target_.Get()) {
        if (onDecision)
            onDecision({{"action", "target"},
                        {"name", pick->root->name()},
                        {"aim", pick->onHead ? "head" : "body"},
                        {"distance", std::round(static_cast<double>(pick->distance) * 10.0) / 10.0},
                        {"visible", pick->inSight}});
        target_ = pick->root;
        onMarkSince_ = -1.0;
    }

    // 4. Lay the reticle on it from where the camera really sits: off the pivots' axis by the
    // shoulder and the breath's sway, pushed forward along its own line of sight.
    engine::Vec2 offset(cam->transform().localPosition().x, cam->transform().localPosition().y);
    if (const engine::Transform* sway = cam->transform().parent();
        sway && &sway->gameObject() != pitchPivot)
        offset += engine::Vec2(sway->localPosition().x, sway->localPosition().y);
    const std::optional<LookAngles> want =
        LookThrough(pitchPivot->transform().position(), offset, pick->point);
    AimError error = ErrorBetween(forward, pick->point - eye);
    if (want) {
        error.yaw = Wrap180(want->yaw - YawOf(forward));
        error.pitch = want->pitch - PitchOf(forward);
    }
    const float actualYaw = engine::math::WrapAngle180(yawPivot->transform().localEulerAngles().y);
    const float actualPitch =
        engine::math::WrapAngle180(pitchPivot->transform().localEulerAngles().x);
    const float yawTurn = engine::math::WrapAngle180(actualYaw + error.yaw - camera->camAngleX);
    const float pitchTurn = actualPitch + error.pitch - camera->camAngleZ;
    const DragResponse response{controller->sensitivityX, controller->sensitivityY,
                                camera->mouseSensitivity};
    fingers.Drag(aimArea, DragFor(yawTurn, pitchTurn, dt, response, settings_.maxDragSpeed * dt));

    // 5. One press when the round would strike the mark: the camera's ray meets it and so does
    // the barrel's line to that point.
    bool onMark = false;
    engine::RaycastHit aim;
    if (engine::Physics::Raycast(eye, forward, engine::Physics::kInfinity, WeaponBase::kShotMask,
                                 aim) &&
        Strikes(aim.gameObject, *pick)) {
        engine::RaycastHit line;
        onMark =
            engine::Physics::Linecast(muzzle, aim.point + forward, WeaponBase::kShotMask, line) &&
            Strikes(line.gameObject, *pick);
    }
    if (!onMark || !pick->standing) {
        onMarkSince_ = -1.0;
    } else if (onMarkSince_ < 0.0) {
        onMarkSince_ = now;
    }
    const bool ready = !reloading && !weapon->shootProgress && weapon->currentAmmo > 0 && !tapDown_;
    if (ready && onMarkSince_ >= 0.0 && now - onMarkSince_ >= settings_.steadyFor &&
        now - lastTap_ >= settings_.tapGap) {
        fingers.HoldFire(*fireButton);
        lastTap_ = now;
        onMarkSince_ = -1.0;
        if (onDecision)
            onDecision(
                {{"action", "fire"},
                 {"name", pick->root->name()},
                 {"distance", std::round(static_cast<double>(pick->distance) * 10.0) / 10.0}});
    }

    if (now >= nextTrace_) {
        nextTrace_ = now + 1.0;
        engine::Log::Write(
            engine::LogLevel::Debug,
            fmt::format("autoplay: sniper on {} ({:.1f} m, in sight {}{}, standing {}) off by "
                        "{:.2f}/{:.2f} deg, zoom step {}, ammo {}",
                        pick->root->name(), pick->distance, pick->inSight,
                        pick->blocker ? " behind " + PathOf(*pick->blocker) : std::string(),
                        pick->standing,
                        error.yaw, error.pitch, camera->scopeZoomStep, weapon->currentAmmo));
    }
}

}  // namespace autoplay
