// Aiming and firing the rocket launcher for the autoplay bot: target choice by weight, the
// lead on moving targets, and one tap per rocket.
#include "autoplay/RocketPilot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include <fmt/format.h>

#include "autoplay/AimMath.h"
#include "autoplay/MissionPilot.h"
#include "enemies/EnemyKinds.h"
#include "enemies/JeepMovement_Script.h"
#include "engine/physics/Physics.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"
#include "player/CameraBehaviour.h"
#include "player/ClampControl.h"
#include "player/Controller.h"
#include "player/PlayerBehaviour.h"
#include "player/PlayerLinks.h"
#include "player/WeaponBase.h"
#include "state/StaticVariables.h"

namespace autoplay {

namespace {

// What a rocket is for: vehicles, then what flies (drones, helicopter crews, the boss
// helicopter's guns). The aircraft are aimed at where they are, not at the road under them.
constexpr std::string_view kVehicleTag = "vehicle";
constexpr std::array<std::string_view, 3> kAircraftTags = {"Drone", "ChoperSoldier", "ChopperGun"};
// A track not seen for this long belongs to something gone. [Units: s]
constexpr double kTrackForget = 1.0;
// The aim is held this close before the tap: the rocket flies where the camera looks.
constexpr float kMinTolerance = 0.35f;  // [Units: degrees]
constexpr float kMaxTolerance = 2.5f;

bool IsAircraftTag(std::string_view tag) {
    return std::find(kAircraftTags.begin(), kAircraftTags.end(), tag) != kAircraftTags.end();
}

bool Alive(const engine::GameObject& root) {
    if (root.IsDestroyPending() || !root.activeInHierarchy()) return false;
    if (const auto* vehicle = root.GetComponent<JeepMovement_Script>()) return vehicle->mbAlive;
    return IsLivingEnemy(root);
}

bool Bounds(const engine::GameObject& go, engine::Vec3& lo, engine::Vec3& hi) {
    const engine::Collider* c = go.GetComponent<engine::Collider>();
    return c && c->enabled() && c->GetWorldBounds(lo, hi);
}

}  // namespace

engine::Vec3 LeadPoint(engine::Vec3 position, engine::Vec3 velocity, engine::Vec3 muzzle,
                       float speed) {
    if (speed <= 0.0f || !std::isfinite(speed)) return position;
    engine::Vec3 at = position;
    for (int i = 0; i < 6; ++i) {
        const float t = glm::length(at - muzzle) / speed;
        at = position + velocity * t;
    }
    // Something faster than the rocket running away is never met: fire at where it is.
    if (!std::isfinite(at.x) || glm::length(at - position) > glm::length(position - muzzle))
        return position;
    return at;
}

void RocketPilot::Reset() {
    target_ = {};
    candidates_.clear();
    tracks_.clear();
}

RocketPilot::Track& RocketPilot::TrackOf(engine::GameObject& root, engine::Vec3 at, double now) {
    for (Track& t : tracks_) {
        if (t.root.Get() != &root) continue;
        const double dt = now - t.seen;
        if (dt > 1e-6) {
            // Smoothed, so one jerky frame of the agent does not throw the lead off.
            const engine::Vec3 v = (at - t.last) / static_cast<float>(dt);
            t.velocity = t.fresh ? v : t.velocity + (v - t.velocity) * 0.3f;
            t.fresh = false;
            t.last = at;
            t.seen = now;
        }
        return t;
    }
    tracks_.push_back(Track{&root, at, engine::Vec3(0.0f), now, -1.0, true});
    return tracks_.back();
}

void RocketPilot::Collect(const RocketRig& rig, engine::Vec3 eye) {
    candidates_.clear();
    const double now = engine::Time::time();
    std::erase_if(tracks_,
                  [now](const Track& t) { return !t.root || now - t.seen > kTrackForget; });
    const CameraLimits limits = player_links::CurrentCameraLimits();
    const bool limited = limits.yMinimum != 0 || limits.yMaximum != 0;
    const auto add = [&](engine::GameObject& tagged, bool heavy, bool airborne) {
        engine::GameObject& root = tagged.transform().root().gameObject();
        if (!Alive(root)) return;
        for (const Candidate& c : candidates_)
            if (c.root == &root) return;  // a jeep's gunner is the jeep
        engine::Vec3 lo, hi;
        if (!Bounds(tagged, lo, hi)) return;
        Candidate c;
        c.root = &root;
        c.heavy = heavy;
        c.airborne = airborne;
        c.centre = (lo + hi) * 0.5f;
        // Low on a vehicle: a rocket led ahead of it then lands on the road where it is going.
        c.low = engine::Vec3(c.centre.x, lo.y + std::min(0.5f, 0.3f * (hi.y - lo.y)), c.centre.z);
        c.distance = glm::length(c.centre - eye);
        c.track = &TrackOf(root, c.centre, now);
        if (limited) {
            // Something outside the point's turn limits cannot be faced from here.
            const float actual =
                engine::math::WrapAngle180(rig.yawPivot->transform().localEulerAngles().y);
            const AimError e = ErrorBetween(rig.cam->transform().forward(), c.centre - eye);
            const float wanted = actual + e.yaw;
            const float clamped = ClampControl::ClampAngle(
                wanted, static_cast<float>(limits.yMinimum), static_cast<float>(limits.yMaximum));
            c.reachable = std::abs(engine::math::WrapAngle180(clamped - wanted)) < 3.0f;
        }
        candidates_.push_back(c);
    };
    for (engine::GameObject* go : engine::GameObject::FindGameObjectsWithTag(kVehicleTag))
        add(*go, true, false);
    for (std::string_view tag : kAircraftTags)
        for (engine::GameObject* go : engine::GameObject::FindGameObjectsWithTag(tag))
            add(*go, true, true);
    // Then every other kind the bot fights, by the tags the kinds table gives their bodies.
    for (const EnemyKind& kind : EnemyKinds()) {
        if (!kind.isTarget) continue;
        for (std::string_view tag : kind.hitTags) {
            if (tag == kVehicleTag || IsAircraftTag(tag)) continue;
            for (engine::GameObject* go : engine::GameObject::FindGameObjectsWithTag(tag))
                add(*go, false, false);
        }
    }
}

const RocketPilot::Candidate* RocketPilot::Choose() const {
    const double now = engine::Time::time();
    const Candidate* best = nullptr;
    const auto better = [this](const Candidate& a, const Candidate* b) {
        if (!b) return true;
        if (a.heavy != b->heavy) return a.heavy;
        if (a.visible != b->visible) return a.visible;
        // Stay on the one being aimed at unless another is much nearer: each swing costs time.
        const float da = a.root == target_.Get() ? a.distance * 0.7f : a.distance;
        const float db = b->root == target_.Get() ? b->distance * 0.7f : b->distance;
        return da < db;
    };
    for (const Candidate& c : candidates_) {
        if (!c.reachable || (c.track && c.track->busyUntil > now)) continue;
        if (better(c, best)) best = &c;
    }
    return best;
}

void RocketPilot::Step(Fingers& fingers, const RocketRig& rig,
                       const std::function<void(nlohmann::json)>& decide) {
    const engine::Vec3 eye = rig.cam->transform().position();
    const engine::Vec3 forward = rig.cam->transform().forward();
    const WeaponBase* weapon = rig.player->GetCurrentWeapon();
    const engine::GameObject* muzzle = weapon ? weapon->barrel.Get() : nullptr;
    const engine::Vec3 from = muzzle ? muzzle->transform().position() : eye;

    Collect(rig, eye);
    // A shot at a candidate: where the rocket must pass to meet it (`meet`), and where the camera
    // must look for that (`aim`). The rocket flies from the tube to the point the camera's line
    // strikes, and the tube is not the camera: so the camera looks at where the line from the
    // tube through the meeting point strikes, and the rocket then passes through the meeting
    // point on its way there.
    struct Shot {
        engine::Vec3 meet{0.0f}, aim{0.0f};
        bool surface = false;  // `aim` is on something (else it is the meeting point in the air)
        bool clear = false;    // nothing stops the rocket before it gets there
    };
    const auto rootOf = [](const engine::RaycastHit& hit) -> const engine::GameObject* {
        return hit.gameObject ? &hit.gameObject->transform().root().gameObject() : nullptr;
    };
    const auto shotAt = [&](const Candidate& c) {
        Shot shot;
        const engine::Vec3 base = c.heavy && !c.airborne ? c.low : c.centre;
        const engine::Vec3 v = c.track ? c.track->velocity : engine::Vec3(0.0f);
        shot.meet = LeadPoint(base, v, from, settings_.rocketSpeed);
        shot.aim = shot.meet;
        const engine::Vec3 d = shot.meet - from;
        const float len = glm::length(d);
        if (len < 1e-3f) return shot;
        engine::RaycastHit hit;
        if (engine::Physics::Raycast(from, d / len, engine::Physics::kInfinity,
                                     WeaponBase::kShotMask, hit)) {
            shot.surface = true;
            shot.aim = hit.point;
            shot.clear = rootOf(hit) == c.root || hit.distance >= len - settings_.blastReach;
        } else {
            shot.clear = true;
        }
        return shot;
    };
    // Whether the camera's line along `dir` sends the rocket on `shot`'s way: it strikes where
    // the shot aims (or the target itself), or, for a meeting point in the air, anything beyond
    // it (a line into the sky sends nothing).
    const auto sends = [&](const Candidate& c, const Shot& shot, engine::Vec3 dir) {
        const float len = glm::length(dir);
        if (!shot.clear || len < 1e-4f) return false;
        engine::RaycastHit hit;
        if (!engine::Physics::Raycast(eye, dir / len, engine::Physics::kInfinity,
                                      WeaponBase::kShotMask, hit))
            return false;
        if (rootOf(hit) == c.root) return true;
        const float far = glm::length(shot.aim - eye);
        if (!shot.surface) return hit.distance >= far - settings_.blastReach;
        return glm::length(hit.point - shot.aim) <= std::max(1.0f, 0.03f * far);
    };
    for (Candidate& c : candidates_) {
        const Shot shot = shotAt(c);
        c.visible =
            glm::length(shot.meet - from) <= settings_.maxRange && sends(c, shot, shot.aim - eye);
    }
    const Candidate* pick = Choose();
    if (!pick) {
        target_ = {};
        fingers.HoldAim(*rig.aimArea);
        fingers.LiftFire();
        return;
    }
    if (pick->root != target_.Get()) {
        if (decide)
            decide({{"action", "target"},
                    {"name", pick->root->name()},
                    {"aim", pick->heavy ? "vehicle" : "body"},
                    {"distance", std::round(static_cast<double>(pick->distance) * 10.0) / 10.0},
                    {"visible", pick->visible}});
        target_ = pick->root;
    }
    const Shot shot = shotAt(*pick);
    const engine::Vec3 point = shot.aim;

    // Closed on the camera as drawn (see MissionPilot): ask for where it looks now plus the error.
    const AimError error = ErrorBetween(forward, point - eye);
    const float actualYaw =
        engine::math::WrapAngle180(rig.yawPivot->transform().localEulerAngles().y);
    const float actualPitch =
        engine::math::WrapAngle180(rig.pitchPivot->transform().localEulerAngles().x);
    const float yawTurn = engine::math::WrapAngle180(actualYaw + error.yaw - rig.camera->camAngleX);
    const float pitchTurn = actualPitch + error.pitch - rig.camera->camAngleZ;
    const float dt = engine::Time::deltaTime();
    const DragResponse response{rig.controller->sensitivityX, rig.controller->sensitivityY,
                                rig.camera->mouseSensitivity};
    fingers.Drag(*rig.aimArea,
                 DragFor(yawTurn, pitchTurn, dt, response, settings_.maxDragSpeed * dt));

    // One rocket in the tube: tap when it is loaded, the crosshair is on the meeting point and
    // the camera's line ends where the blast would take the target.
    const float distance = glm::length(point - eye);
    const float tolerance =
        std::clamp(glm::degrees(std::atan2(0.4f * settings_.blastReach, std::max(distance, 1.0f))),
                   kMinTolerance, kMaxTolerance);
    const bool loaded = weapon && weapon->currentAmmo > 0 && !weapon->reloadProgress &&
                        !weapon->shootProgress && !StaticVariables::sv_breloadingGun;
    const bool onPoint = error.total <= tolerance &&
                         glm::length(shot.meet - from) <= settings_.maxRange &&
                         sends(*pick, shot, forward);
    const bool fire = rig.fireButton && loaded && onPoint && !fingers.fireDown();
    if (fire) {
        fingers.HoldFire(*rig.fireButton);
        if (pick->track) {
            const double now = engine::Time::time();
            const float flight =
                glm::length(shot.meet - from) / std::max(settings_.rocketSpeed, 1.0f);
            pick->track->busyUntil = now + flight + settings_.settleSeconds;
        }
        if (decide)
            decide({{"action", "fire"},
                    {"name", pick->root->name()},
                    {"distance", std::round(static_cast<double>(distance) * 10.0) / 10.0},
                    {"lead",
                     std::round(static_cast<double>(glm::length(
                                    shot.meet -
                                    (pick->heavy && !pick->airborne ? pick->low : pick->centre))) *
                                10.0) /
                         10.0}});
    } else {
        fingers.LiftFire();
    }

    const double now = engine::Time::time();
    if (now >= nextTrace_) {
        nextTrace_ = now + 1.0;
        engine::Log::Write(
            engine::LogLevel::Debug,
            fmt::format(
                "autoplay: rocket at {} ({}, {:.1f} m, seen {}) off by {:.2f} deg (tol {:.2f}), "
                "loaded {}",
                pick->root->name(), pick->heavy ? "heavy" : "soldier", pick->distance,
                pick->visible, error.total, tolerance, loaded));
    }
}

}  // namespace autoplay
