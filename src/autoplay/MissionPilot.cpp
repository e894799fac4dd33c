// Aiming and firing for the autoplay bot, closed on the camera as it stands each frame.
#include "autoplay/MissionPilot.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "autoplay/AimMath.h"
#include "autoplay/BossPilot.h"
#include "enemies/AI_ActionsScript.h"
#include "enemies/AI_BehaviuorScript.h"
#include "enemies/AI_CivilianScript.h"
#include "enemies/AI_PatrollingScript.h"
#include "enemies/EnemyKinds.h"
#include "engine/physics/Physics.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Math.h"
#include "engine/runtime/Time.h"
#include "player/CameraBehaviour.h"
#include "player/ClampControl.h"
#include "player/Controller.h"
#include "player/PlayerBehaviour.h"
#include "player/PlayerLinks.h"
#include "player/TouchAreaHandler.h"
#include "player/WeaponBase.h"
#include "state/StaticVariables.h"

namespace autoplay {

namespace {

// The tags of a target's body: the hit tags of every kind the bot fights (a head is found
// below the body), each once.
const std::vector<std::string>& BodyTags() {
    static const std::vector<std::string> tags = [] {
        std::vector<std::string> out;
        for (const EnemyKind& kind : EnemyKinds()) {
            if (!kind.isTarget) continue;
            for (std::string_view tag : kind.hitTags)
                if (std::find(out.begin(), out.end(), tag) == out.end()) out.emplace_back(tag);
        }
        return out;
    }();
    return tags;
}

bool HasEnemyTag(const engine::GameObject& go) {
    const std::vector<std::string>& tags = BodyTags();
    return std::find(tags.begin(), tags.end(), go.tag()) != tags.end();
}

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

// On false, center and size are left untouched, so callers must test the result before using them.
// A box from y 0 to y 2 gives centre 1 and size 2.
bool BoundsOf(const engine::GameObject& go, engine::Vec3& center, engine::Vec3& size) {
    const engine::Collider* c = go.GetComponent<engine::Collider>();
    engine::Vec3 lo, hi;
    if (!c || !c->GetWorldBounds(lo, hi)) return false;
    center = (lo + hi) * 0.5f;
    size = hi - lo;
    return true;
}

// The thing a finger on the screen steers: the HUD's aim area and fire button of the rig.
engine::GameObject* FindNamedChild(engine::GameObject& root, std::string_view name) {
    // The root itself may match. An object that has the name but is inactive does not end the
    // search; it goes on through the children.
    if (root.name() == name && root.activeInHierarchy()) return &root;
    for (engine::GameObject* child : root.transform().children())
        if (engine::GameObject* hit = FindNamedChild(*child, name)) return hit;
    return nullptr;
}

}  // namespace

bool IsLivingEnemy(const engine::GameObject& root) {
    if (!root.activeInHierarchy() || root.IsDestroyPending()) return false;
    if (const std::optional<bool> boss = BossPartWorthShooting(root)) return *boss;
    if (const auto* soldier = root.GetComponent<AI_BehaviuorScript>())
        return soldier->mbalive && soldier->_mAiState != AIState::Die;
    // A fallen guard lies a few seconds before he is taken away.
    if (const auto* guard = root.GetComponent<AI_PatrollingScript>()) return guard->mbAlive;
    if (const auto* enemy = root.GetComponent<AI_ActionsScript>()) return enemy->_mAiState != AIState::Die;
    return true;
}

engine::GameObject* EnemyRootOf(engine::GameObject* struck) {
    for (engine::Transform* t = struck ? &struck->transform() : nullptr; t; t = t->parent())
        if (HasEnemyTag(t->gameObject())) return &t->gameObject();
    return nullptr;
}

bool CivilianInLineOfFire(engine::Vec3 eye, engine::Vec3 direction, float margin) {
    for (engine::GameObject* civilian : engine::GameObject::FindGameObjectsWithTag("Civilians")) {
        const auto* script = civilian->GetComponent<AI_CivilianScript>();
        if (!civilian->activeInHierarchy() || (script && !script->mbalive)) continue;
        // The body as a segment from the feet to the head, against the ray.
        const engine::Vec3 feet = civilian->transform().position();
        for (const float h : {0.3f, 0.9f, 1.5f}) {
            const engine::Vec3 p = feet + engine::Vec3(0.0f, h, 0.0f);
            const float along = glm::dot(p - eye, direction);
            if (along <= 0.0f) continue;
            if (glm::length(eye + direction * along - p) < margin) return true;
        }
    }
    return false;
}

void MissionPilot::Reset() {
    sniper_.Reset();
    rocket_.Reset();
    train_.Reset();
    stealth_.Reset();
    target_ = {};
    head_ = false;
    candidates_.clear();
    lastOnTarget_ = -1e9;
}

void MissionPilot::Collect(const PlayerBehaviour& player, engine::Vec3 eye) {
    candidates_.clear();
    const CameraBehaviour* camera = player.cameraBehaviour.Get();
    const engine::GameObject* yaw = player.camPivot.empty() ? nullptr : player.camPivot[0].Get();
    const engine::GameObject* cam = player.cam.Get();
    const CameraLimits limits = player_links::CurrentCameraLimits();
    const bool limited = limits.yMinimum != 0 || limits.yMaximum != 0;
    for (const std::string& tag : BodyTags()) {
        for (engine::GameObject* root : engine::GameObject::FindGameObjectsWithTag(tag)) {
            if (!IsLivingEnemy(*root)) continue;
            Candidate c;
            c.root = root;
            engine::Vec3 center, size;
            if (BoundsOf(*root, center, size)) {
                // The chest: a little above the middle of the body's collider.
                c.body = center + engine::Vec3(0.0f, size.y * 0.2f, 0.0f);
            } else {
                c.body = root->transform().position() + engine::Vec3(0.0f, 1.0f, 0.0f);
            }
            if (engine::GameObject* head = FindHead(*root)) {
                engine::Vec3 hc, hs;
                if (BoundsOf(*head, hc, hs)) {
                    c.hasHead = true;
                    c.head = hc;
                    c.headRadius = std::min({hs.x, hs.y, hs.z}) * 0.5f;
                }
            }
            c.distance = glm::length(c.body - eye);
            auto visible = [&](engine::Vec3 point) {
                const engine::Vec3 d = point - eye;
                const float len = glm::length(d);
                if (len < 1e-3f) return true;
                engine::RaycastHit hit;
                if (!engine::Physics::Raycast(eye, d / len, len + 0.5f, WeaponBase::kShotMask, hit)) return false;
                return EnemyRootOf(hit.gameObject) == root;
            };
            c.bodyVisible = visible(c.body);
            c.headVisible = c.hasHead && visible(c.head);
            if (limited && camera && yaw && cam) {
                // A target outside the point's turn limits cannot be faced from this cover.
                const float actual = engine::math::WrapAngle180(yaw->transform().localEulerAngles().y);
                const AimError e = ErrorBetween(cam->transform().forward(), c.body - eye);
                const float wanted = actual + e.yaw;
                const float clamped = ClampControl::ClampAngle(wanted, static_cast<float>(limits.yMinimum),
                                                               static_cast<float>(limits.yMaximum));
                c.reachable = std::abs(engine::math::WrapAngle180(clamped - wanted)) < 3.0f;
            }
            candidates_.push_back(c);
        }
    }
}

// The result points into candidates_ and is valid only until the next Collect. It compares against
// target_ from the previous frame, so Step must call this before updating target_.
const MissionPilot::Candidate* MissionPilot::Choose() {
    // Nearest first among what can be seen and faced; with nothing in sight, the nearest that
    // can be faced, so the crosshair waits where it will pop up.
    const Candidate* best = nullptr;
    auto better = [](const Candidate& a, const Candidate* b) {
        if (!b) return true;
        const bool va = a.headVisible || a.bodyVisible, vb = b->headVisible || b->bodyVisible;
        // Sight outranks distance: a visible enemy at 50 beats a hidden one at 10.
        if (va != vb) return va;
        return a.distance < b->distance;
    };
    const Candidate* current = nullptr;
    for (const Candidate& c : candidates_) {
        if (!c.reachable) continue;
        if (c.root == target_.Get()) current = &c;
        if (better(c, best)) best = &c;
    }
    if (current && best && current != best) {
        // Stay on a target in sight unless a much nearer one shows up: swinging between two
        // soldiers wastes the time the first one needed.
        const bool currentSeen = current->headVisible || current->bodyVisible;
        const bool bestSeen = best->headVisible || best->bodyVisible;
        // With the current target at 20 and a ratio of 0.6, the limit is 12: a rival at 13 is
        // refused, one at 11 takes over. The ratio applies only when both are seen or both hidden;
        // a visible rival replaces a hidden target at once.
        if (currentSeen == bestSeen && best->distance > current->distance * settings_.switchRatio) best = current;
        if (currentSeen && !bestSeen) best = current;
    }
    return best;
}

// Any living enemy under the crosshair counts, not just the chosen target, so the bot also fires
// at one it sweeps across.
bool MissionPilot::CrosshairOnEnemy(engine::Vec3 eye, engine::Vec3 forward) const {
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(eye, forward, engine::Physics::kInfinity, WeaponBase::kShotMask, hit)) return false;
    engine::GameObject* root = EnemyRootOf(hit.gameObject);
    return root && IsLivingEnemy(*root);
}

void MissionPilot::Step(Fingers& fingers) {
    if (SniperPilot::Flies()) return sniper_.Step(fingers, onDecision);
    if (StealthPilot::Flies()) return stealth_.Step(fingers, onDecision);
    if (StaticVariables::mPopUpState != ePOPUP_STATE::InGame ||
        StaticVariables::enum_playerState != ePLAYER_STATE::Input_Ready) {
        fingers.LiftAll();
        return;
    }
    engine::GameObject* playerObject = engine::GameObject::FindWithTag("Player");
    const PlayerBehaviour* player = playerObject ? playerObject->GetComponent<PlayerBehaviour>() : nullptr;
    const CameraBehaviour* camera = player ? player->cameraBehaviour.Get() : nullptr;
    const Controller* controller = player ? player->controller.Get() : nullptr;
    const engine::GameObject* cam = player ? player->cam.Get() : nullptr;
    const engine::GameObject* yawPivot = player && !player->camPivot.empty() ? player->camPivot[0].Get() : nullptr;
    const engine::GameObject* pitchPivot = player && player->camPivot.size() > 1 ? player->camPivot[1].Get() : nullptr;
    const TouchAreaHandler* area = playerObject ? playerObject->GetComponentInChildren<TouchAreaHandler>() : nullptr;
    engine::GameObject* fireButton = playerObject ? FindNamedChild(*playerObject, "FireButton") : nullptr;
    if (!player || player->dead || !camera || !controller || !cam || !yawPivot || !pitchPivot || !area) {
        fingers.LiftAll();
        return;
    }
    const engine::GameObject& aimArea = area->gameObject();
    if (StaticVariables::mGunSelectedState == eLEVEL_GUN_STATE::RPG) {
        const RocketRig rig{player, camera, controller, cam, yawPivot, pitchPivot, &aimArea, fireButton};
        rocket_.Step(fingers, rig, onDecision);
        return;
    }
    const engine::Vec3 eye = cam->transform().position();
    const engine::Vec3 forward = cam->transform().forward();

    Collect(*player, eye);
    const Candidate* pick = Choose();
    if (!pick) {
        target_ = {};
        fingers.HoldAim(aimArea);
        fingers.LiftFire();
        return;
    }
    const bool useHead = pick->hasHead &&
                         AngularRadius(pick->headRadius, glm::length(pick->head - eye)) >= settings_.headShotMinAngle &&
                         (pick->headVisible || !pick->bodyVisible);
    if (pick->root != target_.Get() || useHead != head_) {
        if (pick->root != target_.Get() && onDecision)
            onDecision({{"action", "target"},
                        {"name", pick->root->name()},
                        {"aim", useHead ? "head" : "body"},
                        {"distance", std::round(static_cast<double>(pick->distance) * 10.0) / 10.0},
                        {"visible", pick->headVisible || pick->bodyVisible}});
        target_ = pick->root;
        head_ = useHead;
    }
    const bool riding = TrainPilot::Rides();
    const engine::Vec3 point = riding ? train_.Lead(pick->root, useHead ? pick->head : pick->body, eye,
                                                    engine::Time::deltaTime())
                                      : (useHead ? pick->head : pick->body);

    // Closed on the camera as drawn: the pivots lag behind the commanded angles, so the drag
    // asks for "where the camera is now, plus the error" rather than adding to the command.
    const AimError error = ErrorBetween(forward, point - eye);
    const float actualYaw = engine::math::WrapAngle180(yawPivot->transform().localEulerAngles().y);
    const float actualPitch = engine::math::WrapAngle180(pitchPivot->transform().localEulerAngles().x);
    const float yawTurn = engine::math::WrapAngle180(actualYaw + error.yaw - camera->camAngleX);
    const float pitchTurn = actualPitch + error.pitch - camera->camAngleZ;
    const float dt = engine::Time::deltaTime();
    const DragResponse response{controller->sensitivityX, controller->sensitivityY, camera->mouseSensitivity};
    fingers.Drag(aimArea, DragFor(yawTurn, pitchTurn, dt, response, settings_.maxDragSpeed * dt));

    // Every round counts (the reserve is small): the trigger is held only while the crosshair
    // is on an enemy. The assault character needs a moment to rise from cover before the
    // first round, so the press comes early, once the aim is nearly there on a target in sight.
    const double now = engine::Time::time();
    const bool seen = useHead ? pick->headVisible : pick->bodyVisible;
    const float tolerance = std::max(2.0f, 3.0f * AngularRadius(useHead ? pick->headRadius : 0.3f,
                                                                 glm::length(point - eye)));
    const bool risen = StaticVariables::sv_CoverToFireAnimComplete;
    if (riding) {
        // From the train only a round that will strike where the bot aims is worth it: the
        // head itself when it aims at the head, and only once the jeep is near.
        const bool near = pick->distance <= TrainPilot::kFireRange;
        engine::RaycastHit hit;
        const bool struck =
            engine::Physics::Raycast(eye, forward, engine::Physics::kInfinity, WeaponBase::kShotMask, hit) &&
            EnemyRootOf(hit.gameObject) == pick->root && (!useHead || IsHeadTag(hit.gameObject->tag()));
        if (near && (struck || (!risen && seen && error.total <= tolerance))) lastOnTarget_ = now;
    } else if (CrosshairOnEnemy(eye, forward) || (!risen && seen && error.total <= tolerance)) {
        lastOnTarget_ = now;
    }
    const WeaponBase* weapon = player->GetCurrentWeapon();
    const bool reloading = StaticVariables::sv_breloadingGun || (weapon && weapon->reloadProgress);
    const float grace = riding ? TrainPilot::kFireGrace : settings_.fireGrace;
    const bool wantFire = fireButton && !reloading && now - lastOnTarget_ <= grace;
    // The scope and the tube fire one round per press: tap instead of holding.
    const eLEVEL_GUN_STATE kind = StaticVariables::mGunSelectedState;
    const bool taps = kind == eLEVEL_GUN_STATE::Sniper || kind == eLEVEL_GUN_STATE::RPG;
    // Never into a civilian: the round would take the mission's civilian star with it.
    const bool civilianInLine = CivilianInLineOfFire(eye, forward);
    if (wantFire && !civilianInLine && !(taps && fingers.fireDown()))
        fingers.HoldFire(*fireButton);
    else
        fingers.LiftFire();

    if (now >= nextTrace_) {
        // One line a second for whoever watches a run with --log-level debug.
        nextTrace_ = now + 1.0;
        engine::Log::Write(engine::LogLevel::Debug,
                           fmt::format("autoplay: {} ({}, {:.1f} m, seen {}/{}) off by {:.2f}/{:.2f} deg, "
                                       "camera {:.1f}/{:.1f} asked {:.1f}/{:.1f}, fire {}, ammo {}",
                                       pick->root->name(), useHead ? "head" : "body", pick->distance,
                                       pick->headVisible, pick->bodyVisible, error.yaw, error.pitch,
                                       actualYaw, actualPitch, camera->camAngleX, camera->camAngleZ,
                                       fingers.fireDown(), weapon ? weapon->currentAmmo : -1));
    }
}

}  // namespace autoplay
