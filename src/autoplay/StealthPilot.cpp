// Sneaking for the autoplay bot: the forecast of the guards' walks and cones, and the marker taps.
#include "autoplay/StealthPilot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>

#include "autoplay/AimMath.h"
#include "enemies/AI_PatrollingScript.h"
#include "enemies/TriggerDitectionFOrEYE.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Math.h"
#include "engine/runtime/Time.h"
#include "engine/view/Camera.h"
#include "engine/view/Screen.h"
#include "player/CameraBehaviour.h"
#include "player/Controller.h"
#include "player/PlayerBehaviour.h"
#include "player/StealthAnimationHandler.h"
#include "player/StealthNavmeshController.h"
#include "player/TouchAreaHandler.h"
#include "state/StaticVariables.h"

namespace autoplay {

namespace {

using engine::GameObject;
using engine::Vec3;

constexpr float kDegToRad = 3.14159265358979f / 180.0f;
constexpr const char* kMarkerPrefix = "Stealth_Move_";
constexpr const char* kDestination = "Stealth_Move_Destination";
// From the tap to the run: the stand-up clip, and the frame the tap takes. [Units: s]
constexpr float kSetOff = 0.55f;
// A tap that started no run within this long is given up and tried again. [Units: s]
constexpr double kTapTimeout = 2.0;
// Where on a marker the tap lands: the middle of its volume. [Units: m above its foot]
constexpr float kTapHeight = 0.7f;

Vec3 Flat(Vec3 v) {
    v.y = 0.0f;
    return v;
}

Vec3 Direction(Vec3 from, Vec3 to, Vec3 fallback) {
    const Vec3 d = Flat(to - from);
    const float len = glm::length(d);
    return len > 1e-4f ? d / len : fallback;
}

bool Covers(Vec3 apex, Vec3 heading, float range, float halfAngle, Vec3 point) {
    const Vec3 to = Flat(point - apex);
    const float d = glm::length(to);
    if (d > range) return false;
    if (d < 1e-3f) return true;
    return glm::dot(to / d, heading) >= std::cos(std::min(89.0f, halfAngle) * kDegToRad);
}

// Where a guard is and which ways it may face `t` seconds on, if it stops `pause` seconds at
// each end of its walk. Around a turn both headings count: the agent swings round in a moment.
struct GuardAt {
    Vec3 position;
    std::array<Vec3, 2> headings;
    int count = 1;
    // Swinging round through a wide turn (which way the agent turns is not known): its cone
    // may point anywhere for the moment.
    bool allRound = false;
};

GuardAt Foresee(const GuardForecast& g, float pause, float t) {
    constexpr float kTurning = 0.8f;  // [Units: s]
    GuardAt at{g.position, {g.heading, g.heading}, 1};
    if (g.speed <= 0.0f) return at;
    Vec3 pos = g.position, target = g.legTarget, other = g.otherEnd;
    Vec3 heading = g.heading;
    float left = t;
    float sinceTurn = 1e9f;
    Vec3 before = heading;
    for (int legs = 0; legs < 8 && left > 0.0f; ++legs) {
        const float dist = glm::length(Flat(target - pos));
        const Vec3 dir = Direction(pos, target, heading);
        if (dist > 1e-3f && glm::dot(dir, heading) < 0.999f) {
            before = heading;
            sinceTurn = 0.0f;
        }
        if (dist > 1e-3f) heading = dir;
        const float walk = dist / g.speed;
        if (left <= walk) {
            pos += dir * (left * g.speed);
            sinceTurn += left;
            left = 0.0f;
            break;
        }
        pos = target;
        left -= walk;
        sinceTurn += walk;
        if (left <= pause) {
            sinceTurn += left;
            left = 0.0f;
            break;
        }
        left -= pause;
        sinceTurn += pause;
        std::swap(target, other);
    }
    at.position = pos;
    at.headings = {heading, before};
    at.count = sinceTurn < kTurning ? 2 : 1;
    at.allRound = sinceTurn < kTurning && glm::dot(before, heading) < 0.7f;
    return at;
}

}  // namespace

bool RunIsUnseen(Vec3 from, Vec3 to, float runSpeed, float setOff,
                 const std::vector<GuardForecast>& guards, const SneakMargins& m) {
    const float length = glm::length(Flat(to - from));
    const float runTime = runSpeed > 0.0f ? length / runSpeed : 0.0f;
    const float end = setOff + runTime + m.after;
    const Vec3 along = Direction(from, to, Vec3(0.0f, 0.0f, 1.0f));
    for (const GuardForecast& g : guards) {
        for (const float share : {0.0f, 0.5f, 1.0f}) {
            const float pause = g.pauseMax * share;
            for (float t = setOff; t <= end; t += m.step) {
                const float run = std::min(length, (t - setOff) * runSpeed);
                const Vec3 me = from + along * run;
                const GuardAt at = Foresee(g, pause, t);
                if (at.allRound &&
                    glm::length(Flat(me - at.position)) <= g.coneRange + m.range + m.body)
                    return false;
                for (int h = 0; h < at.count; ++h) {
                    // The runner is a body, not a point: the wedge is grown by its width all
                    // round by moving its apex back, so one who brushes past the guard counts.
                    const Vec3 heading = at.headings[static_cast<size_t>(h)];
                    const float half = g.coneHalfAngle + m.angle;
                    const float back = m.body / std::sin(std::max(5.0f, half) * kDegToRad);
                    const Vec3 apex = at.position + heading * (g.coneOffset - back);
                    if (Covers(apex, heading, g.coneRange + m.range + back, half, me)) return false;
                }
            }
        }
    }
    return true;
}

bool StealthPilot::Flies() {
    return StaticVariables::mGunSelectedState == eLEVEL_GUN_STATE::Stealth;
}

void StealthPilot::Reset() {
    reached_ = 0;
    tapped_ = -1;
    sawRun_ = false;
    tappedAt_ = -1e9;
    waitingSince_ = -1.0;
    liftFrames_ = 0;
}

std::vector<GuardForecast> StealthPilot::ReadGuards() {
    std::vector<GuardForecast> out;
    for (GameObject* go : GameObject::FindGameObjectsWithTag("AI")) {
        const auto* guard = go->GetComponent<AI_PatrollingScript>();
        if (!guard || !guard->mbAlive) continue;
        const auto* cone = go->GetComponentInChildren<TriggerDitectionFOrEYE>();
        if (!cone) continue;
        GuardForecast g;
        g.position = Flat(go->transform().position());
        g.heading = Direction(Vec3(0.0f), go->transform().forward(), Vec3(0.0f, 0.0f, 1.0f));
        g.coneOffset = glm::length(Flat(cone->transform().position() - go->transform().position()));
        g.coneRange = cone->mf_Range;
        g.coneHalfAngle = cone->mf_HalfAngle;
        const GameObject* start = guard->mtStartPos.Get();
        const GameObject* finish = guard->mtEndPos.Get();
        const engine::NavMeshAgent* agent = guard->agent.Get();
        const bool departed = agent && agent->hasPath();
        const GameObject* walkingTo = guard->CurrentLegTarget();
        const GameObject* turnTo = walkingTo == finish ? start : finish;
        g.legTarget = walkingTo ? Flat(walkingTo->transform().position()) : g.position;
        g.otherEnd = turnTo ? Flat(turnTo->transform().position()) : g.position;
        g.speed = guard->MbAlert || guard->mbNearAlert ? 0.0f : guard->WalkSpeed();
        // Before its first leg a guard waits up to two seconds; at each end up to its delay and
        // the frame of its next check.
        g.pauseMax = std::max(guard->mfPatrollingDelay, departed ? 0.0f : 2.0f) + 0.1f;
        out.push_back(g);
    }
    return out;
}

void StealthPilot::Step(Fingers& fingers, const std::function<void(nlohmann::json)>& onDecision) {
    fingers.LiftTap();
    GameObject* playerObject = GameObject::FindWithTag("Player");
    const auto* player = playerObject ? playerObject->GetComponent<PlayerBehaviour>() : nullptr;
    const auto* mover =
        playerObject ? playerObject->GetComponent<StealthNavmeshController>() : nullptr;
    const StealthAnimationHandler* body =
        mover ? mover->mscript_stealthAnimationHandler.Get() : nullptr;
    if (StaticVariables::mPopUpState != ePOPUP_STATE::InGame || !player || player->dead || !mover ||
        !body || mover->_lastPoint) {
        fingers.LiftAll();
        return;
    }
    const double now = engine::Time::time();
    if (now >= nextTrace_) {
        // One line a second for whoever watches a run with --log-level debug.
        nextTrace_ = now + 1.0;
        const Vec3 at = playerObject->transform().position();
        engine::Log::Write(
            engine::LogLevel::Debug,
            fmt::format("autoplay: stealth at ({:.1f}, {:.1f}), {}, {}, sat at {}, tapped {}", at.x,
                        at.z,
                        StaticVariables::enum_playerState == ePLAYER_STATE::Input_Stop ? "running"
                                                                                       : "ready",
                        body->IsCrouched() ? "crouched" : "standing", reached_, tapped_));
    }
    if (StaticVariables::enum_playerState == ePLAYER_STATE::Input_Stop) {
        fingers.LiftAll();
        if (tapped_ >= 0) sawRun_ = true;
        return;
    }
    if (tapped_ >= 0) {
        if (sawRun_ && body->IsCrouched()) {
            reached_ = std::max(reached_, tapped_);
            tapped_ = -1;
            sawRun_ = false;
        } else if (now - tappedAt_ < kTapTimeout) {
            return;  // standing up: the run is about to begin
        } else {
            tapped_ = -1;  // the tap did not take; choose again
        }
    }
    if (!body->IsCrouched()) return;  // still on the way to the first hiding spot

    // The offered markers still ahead: the destination first, then the furthest along.
    struct Pick {
        GameObject* marker;
        int number;
    };
    std::vector<Pick> picks;
    for (GameObject* m : GameObject::FindGameObjectsWithTag(StealthNavmeshController::kMarkerTag)) {
        const std::string& name = m->name();
        if (name.rfind(kMarkerPrefix, 0) != 0) continue;
        if (name == kDestination) {
            picks.push_back({m, 1000});
            continue;
        }
        const int n = std::atoi(name.c_str() + std::char_traits<char>::length(kMarkerPrefix));
        if (n > reached_) picks.push_back({m, n});
    }
    std::sort(picks.begin(), picks.end(),
              [](const Pick& a, const Pick& b) { return a.number > b.number; });
    if (picks.empty()) return;

    const std::vector<GuardForecast> guards = ReadGuards();
    const Vec3 here = Flat(playerObject->transform().position());
    const engine::NavMeshAgent* agent = mover->agent.Get();
    const float runSpeed = agent ? agent->speed : 4.0f;
    engine::Camera* cam = engine::Camera::main();
    const auto* camera = player->cameraBehaviour.Get();
    const auto* controller = player->controller.Get();
    const GameObject* yawPivot = player->camPivot.empty() ? nullptr : player->camPivot[0].Get();
    const auto* area = playerObject->GetComponentInChildren<TouchAreaHandler>();
    if (!cam || !camera || !controller || !yawPivot || !area) return;
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    const auto onScreen = [&](const GameObject& marker) {
        const Vec3 screen =
            cam->WorldToScreenPoint(marker.transform().position() + Vec3(0.0f, kTapHeight, 0.0f));
        return screen.z > 0.0f && screen.x > 0.2f * w && screen.x < 0.8f * w &&
               screen.y > 0.15f * h && screen.y < 0.85f * h;
    };
    // Where on a marker a tap reaches it: its middle, or another part a crate leaves in sight.
    const auto tapPoint = [&](GameObject& marker) -> std::optional<engine::Vec2> {
        for (const Vec3 part :
             {Vec3(0.0f, kTapHeight, 0.0f), Vec3(0.0f, 1.25f, 0.0f), Vec3(0.0f, 0.2f, 0.0f),
              Vec3(0.6f, 0.5f, 0.0f), Vec3(-0.6f, 0.5f, 0.0f), Vec3(0.0f, 0.5f, -0.6f)}) {
            const Vec3 p = cam->WorldToScreenPoint(marker.transform().position() + part);
            if (p.z <= 0.0f) continue;
            if (StealthNavmeshController::MarkerUnder(engine::Vec2(p.x, p.y)) == &marker)
                return engine::Vec2(p.x, p.y);
        }
        return std::nullopt;
    };
    // The furthest marker whose run no cone reaches; one on screen but hidden behind goods from
    // where he crouches cannot be tapped, so the next such marker is taken instead.
    const Pick* chosen = nullptr;
    std::optional<engine::Vec2> pixel;
    for (const Pick& p : picks) {
        if (!RunIsUnseen(here, Flat(p.marker->transform().position()), runSpeed, kSetOff, guards))
            continue;
        if (onScreen(*p.marker)) {
            pixel = tapPoint(*p.marker);
            if (!pixel) continue;
        }
        chosen = &p;
        break;
    }
    if (waitingSince_ < 0.0) waitingSince_ = now;
    // Face the chosen marker, or while every run is watched, the one wanted most.
    GameObject* face = chosen ? chosen->marker : picks.front().marker;
    const Vec3 aimPoint = face->transform().position() + Vec3(0.0f, kTapHeight, 0.0f);
    if (!onScreen(*face)) {
        const Vec3 camPos = cam->gameObject().transform().position();
        const AimError error =
            ErrorBetween(cam->gameObject().transform().forward(), aimPoint - camPos);
        const float actualYaw =
            engine::math::WrapAngle180(yawPivot->transform().localEulerAngles().y);
        const float yawTurn = engine::math::WrapAngle180(actualYaw + error.yaw - camera->camAngleX);
        const float dt = engine::Time::deltaTime();
        const DragResponse response{controller->sensitivityX, controller->sensitivityY,
                                    camera->mouseSensitivity};
        fingers.Drag(area->gameObject(), DragFor(yawTurn, 0.0f, dt, response, 1600.0f * dt));
        return;
    }
    if (!chosen) {
        fingers.LiftAim();
        return;
    }
    // The tap must be the first touch of its frame: no thumb left on the aim area.
    if (fingers.aimDown()) {
        fingers.LiftAim();
        liftFrames_ = 1;
        return;
    }
    if (liftFrames_ > 0) {
        --liftFrames_;
        return;
    }
    if (!pixel) pixel = tapPoint(*chosen->marker);
    if (!pixel) return;
    fingers.Tap(*pixel);
    tapped_ = chosen->number;
    tappedAt_ = now;
    sawRun_ = false;
    if (onDecision)
        onDecision({{"action", "sneak"},
                    {"marker", chosen->marker->name()},
                    {"waited", std::round((now - waitingSince_) * 10.0) / 10.0}});
    waitingSince_ = -1.0;
    for (const GuardForecast& g : guards)
        engine::Log::Write(
            engine::LogLevel::Debug,
            fmt::format(
                "autoplay: sneak from ({:.1f}, {:.1f}) to {} past a guard at ({:.1f}, {:.1f}) "
                "walking to ({:.1f}, {:.1f})",
                here.x, here.z, chosen->marker->name(), g.position.x, g.position.z, g.legTarget.x,
                g.legTarget.z));
}

}  // namespace autoplay
