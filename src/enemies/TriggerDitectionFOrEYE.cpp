// The vision cone: what it catches, the alert it raises, and the failure sequence that follows
// when the player is caught (the second chance first, then the shot-down and the loss).
#include "enemies/TriggerDitectionFOrEYE.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "enemies/AI_PatrollingScript.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshData.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Scene.h"
#include "engine/runtime/World.h"
#include "engine/view/Figure.h"
#include "engine/view/MeshRenderer.h"
#include "player/PlayerBehaviour.h"
#include "state/MissionEvents.h"
#include "state/StaticVariables.h"

namespace {

using engine::GameObject;
using engine::Vec3;

// Twelve slices need thirteen arc points, so loops over points include kArcSegments and loops over
// slices stop before it.
constexpr int kArcSegments = 12;
constexpr int kFanSheets = 3;
// The guard's uniform turns red while he fires.
const engine::Color kAlertFigure{0.9f, 0.08f, 0.04f, 0.45f};
constexpr float kDegToRad = 3.14159265358979f / 180.0f;

}  // namespace

HC_DEFINE_COMPONENT(TriggerDitectionFOrEYE) {
    t.field("Eye", &TriggerDitectionFOrEYE::Eye);
    t.field("mf_Range", &TriggerDitectionFOrEYE::mf_Range);
    t.field("mf_HalfAngle", &TriggerDitectionFOrEYE::mf_HalfAngle);
    t.field("mf_Height", &TriggerDitectionFOrEYE::mf_Height);
    t.field("mf_TouchRange", &TriggerDitectionFOrEYE::mf_TouchRange);
    t.op("OnResetResume", &TriggerDitectionFOrEYE::OnResetResume);
}

// The limits come first because BuildShape reads these values once. Changing mf_Range or
// mf_HalfAngle later alters what Covers answers, but not the wedge or the drawn fan.
void TriggerDitectionFOrEYE::Awake() {
    mf_HalfAngle = std::clamp(mf_HalfAngle, 1.0f, 80.0f);
    mf_Range = std::max(mf_Range, 0.5f);
    mf_Height = std::max(mf_Height, 0.2f);
    BuildShape();
    Tint(kCalmColor);
}

void TriggerDitectionFOrEYE::BuildShape() {
    const float half = mf_HalfAngle * kDegToRad;
    std::vector<Vec3> arc;
    for (int i = 0; i <= kArcSegments; ++i) {
        // The angle sweeps evenly from one edge to the other: with a half angle of 40, i = 0 gives
        // -40 degrees, i = 3 gives -20, i = 6 gives 0 and i = 12 gives 40.
        const float a = -half + 2.0f * half * static_cast<float>(i) / kArcSegments;
        arc.emplace_back(mf_Range * std::sin(a), 0.0f, mf_Range * std::cos(a));
    }
    // The volume: the fan raised into a wedge, convex because the opening stays under 180 degrees.
    if (auto* volume = gameObject().GetComponent<engine::MeshCollider>()) {
        std::vector<Vec3> v;
        std::vector<int> idx;
        const Vec3 up(0.0f, mf_Height, 0.0f);
        // Vertices 0 and 1 are the apex, low and raised; arc point i follows at 2 + 2i (low) and 3
        // + 2i (raised). The index arithmetic below depends on this order.
        v.push_back(Vec3(0.0f));
        v.push_back(up);
        for (const Vec3& p : arc) {
            v.push_back(p);
            v.push_back(p + up);
        }
        for (int i = 0; i < kArcSegments; ++i) {
            // Slice 0 uses 2, 3, 4 and 5, slice 11 uses 24 to 27. Each slice adds a floor
            // triangle, a top triangle and two for the outer wall.
            const int b0 = 2 + 2 * i, t0 = b0 + 1, b1 = b0 + 2, t1 = b0 + 3;
            idx.insert(idx.end(), {0, b1, b0, 1, t0, t1, b0, b1, t1, b0, t1, t0});
        }
        // The two flat sides, from the apex to the first and last arc points, close the wedge.
        const int first = 2, last = 2 + 2 * kArcSegments;
        idx.insert(idx.end(), {0, first, first + 1, 0, first + 1, 1, 0, 1, last + 1, 0, last + 1, last});
        volume->setMesh(std::move(v), std::move(idx));
        volume->setConvex(true);
        volume->setIsTrigger(true);
        // Switched on only now: without its wedge it would have joined the world with no shape.
        volume->setEnabled(true);
    }
    // The drawn fan, a hand's breadth above the ground so it never flickers into the street.
    if (GameObject* eye = Eye.Get()) {
        if (auto* renderer = eye->GetComponent<engine::MeshRenderer>()) {
            // The tint's faint alpha is laid down in a few sheets, so the fan reads on a sunlit
            // street while its colour stays the tint's.
            auto mesh = std::make_shared<engine::render::MeshData>();
            for (int layer = 0; layer < kFanSheets; ++layer) {
                // The sheets lie at heights 0, 0.004 and 0.008, so no two share a plane.
                const Vec3 lift(0.0f, 0.004f * static_cast<float>(layer), 0.0f);
                for (int i = 0; i < kArcSegments; ++i) {
                    // Taken before the slice's three vertices are added, so it is the index of the
                    // first: slice 0 of the second sheet starts at 36.
                    const auto base = static_cast<std::uint32_t>(mesh->vertices.size());
                    for (const Vec3& p : {Vec3(0.0f), arc[static_cast<size_t>(i)], arc[static_cast<size_t>(i) + 1]}) {
                        engine::render::Vertex vert;
                        vert.position = p + lift;
                        mesh->vertices.push_back(vert);
                    }
                    mesh->indices.insert(mesh->indices.end(), {base, base + 1, base + 2});
                }
            }
            renderer->SetCustomMesh(std::move(mesh));
        }
    }
}

void TriggerDitectionFOrEYE::Tint(const engine::Color& c) {
    if (GameObject* eye = Eye.Get())
        if (auto* renderer = eye->GetComponent<engine::MeshRenderer>()) renderer->SetColor("_TintColor", c);
}

// The nearest ancestor carrying the guard script, looked up afresh on each call. The search starts
// at the parent, and callers must handle null.
AI_PatrollingScript* TriggerDitectionFOrEYE::Guard() const {
    for (engine::Transform* t = transform().parent(); t; t = t->parent())
        if (auto* guard = t->gameObject().GetComponent<AI_PatrollingScript>()) return guard;
    return nullptr;
}

// Works on the ground plane, ignoring height. The extras widen the cone for this question only:
// half angle 40 with 10 extra accepts a point 45 degrees off, as cos 45 (0.71) is above cos 50
// (0.64).
bool TriggerDitectionFOrEYE::Covers(const Vec3& point, float extraRange, float extraAngle) const {
    const Vec3 origin = transform().position();
    Vec3 to = point - origin;
    to.y = 0.0f;
    Vec3 forward = transform().forward();
    forward.y = 0.0f;
    const float d = glm::length(to);
    if (d > mf_Range + extraRange) return false;
    // A point on the cone's own spot has no direction, and a cone facing straight up or down has
    // no flat heading. Both count as covered, which also keeps the divisions below away from zero.
    if (d < 1e-3f || glm::length(forward) < 1e-4f) return true;
    const float cosAngle = glm::dot(to / d, glm::normalize(forward));
    return cosAngle >= std::cos(std::min(89.0f, mf_HalfAngle + extraAngle) * kDegToRad);
}

// Records the object once, however often it enters, and checks it at once instead of waiting for
// Update.
void TriggerDitectionFOrEYE::OnTriggerEnter(engine::Collider& other) {
    GameObject& seen = other.gameObject();
    if (seen.tag() != "Player" && seen.tag() != "PlayerProtect") return;
    if (std::none_of(inside_.begin(), inside_.end(), [&seen](const auto& h) { return h.Get() == &seen; }))
        inside_.emplace_back(&seen);
    Check(seen);
}

void TriggerDitectionFOrEYE::OnTriggerExit(engine::Collider& other) {
    GameObject* left = &other.gameObject();
    std::erase_if(inside_, [left](const auto& h) { return !h || h.Get() == left; });
}

void TriggerDitectionFOrEYE::Update() {
    // Whoever sat inside the cone and then stands up to run is seen too, not only who walks in.
    if (StaticVariables::mPopUpState != ePOPUP_STATE::InGame) return;
    // Objects destroyed or switched off inside the cone are dropped here, without relying on an
    // exit event.
    std::erase_if(inside_, [](const auto& h) { return !h || !h->activeInHierarchy(); });
    // Check can raise an alert and run other code, so the loop walks a copy that changes to
    // inside_ cannot disturb.
    const auto snapshot = inside_;
    for (const auto& h : snapshot)
        if (GameObject* seen = h.Get()) Check(*seen);
}

// A guard already alerted ignores further sightings until OnResetResume clears MbAlert. The player
// counts only outside protect levels, the "PlayerProtect" object only in them.
void TriggerDitectionFOrEYE::Check(GameObject& seen) {
    AI_PatrollingScript* guard = Guard();
    if (!guard || !guard->mbAlive || guard->MbAlert) return;
    if (StaticVariables::isRetriveLevel) return;
    if (seen.tag() == "Player") {
        // Input_Stop is the state taken here as moving. In any other state the player goes
        // unnoticed unless he is within mf_TouchRange, measured flat.
        const bool moving = StaticVariables::enum_playerState == ePLAYER_STATE::Input_Stop;
        const engine::Vec3 apart = seen.transform().position() - transform().position();
        const bool touching = std::hypot(apart.x, apart.z) <= mf_TouchRange;
        if (!moving && !touching) return;
        if (StaticVariables::sv_levelProtect) return;
        // Only in play: a second cone meeting the player in the step the first caught him must
        // not take over the offer the first has just put up.
        if (StaticVariables::mPopUpState != ePOPUP_STATE::InGame) return;
        GameObject* lookAt = GameObject::Find("PlayerLookAt");
        const auto* player =
            lookAt ? lookAt->transform().root().gameObject().GetComponent<PlayerBehaviour>() : nullptr;
        if (player && player->dead) return;
        // Alert must come first: a granted second chance ends in OnResetResume, which has to undo
        // the alert. Without a PlayerBehaviour the guard is still alerted, but no failure sequence
        // starts.
        Alert();
        if (player) CheckForRetriveLevel();
    } else if (seen.tag() == "PlayerProtect") {
        if (!StaticVariables::sv_levelProtect) return;
        Alert();
    }
}

void TriggerDitectionFOrEYE::Alert() {
    if (const GameObject* lookAt = GameObject::Find("PlayerLookAt")) {
        const Vec3 me = transform().position(), f = transform().forward(), them = lookAt->transform().position();
        engine::Log::Write(engine::LogLevel::Debug,
                           fmt::format("cone of '{}' at ({:.1f}, {:.1f}) facing ({:.2f}, {:.2f}) sees the target at "
                                       "({:.1f}, {:.1f})",
                                       Guard() ? Guard()->gameObject().name() : "?", me.x, me.z, f.x, f.z, them.x,
                                       them.z));
    }
    Tint(kAlertColor);
    if (AI_PatrollingScript* guard = Guard()) {
        guard->MbAlert = true;
        guard->AlertFunction();
        if (auto* figure = guard->gameObject().GetComponent<engine::Figure>()) figure->flashColor = kAlertFigure;
    }
    if (auto* shout = gameObject().GetComponent<engine::AudioSource>(); shout && shout->clip)
        shout->PlayOneShot(shout->clip);
    // Keeps the result of Emit: the event is raised again on later alerts until one returns true,
    // and OnResetResume does not clear it.
    if (!isShowUI) isShowUI = mission_events::Emit(MissionEvent::GuardAlert);
}

// Either branch takes mPopUpState out of InGame, which stops Update and keeps other cones from
// catching the player meanwhile.
void TriggerDitectionFOrEYE::CheckForRetriveLevel() {
    ISecondChance* chance = ISecondChance::Instance();
    if (chance && chance->HasSecondChance()) {
        StaticVariables::mPopUpState = ePOPUP_STATE::None;
        // The answer may come after this cone is destroyed; the handle then yields null and the
        // answer is dropped.
        const engine::Handle<TriggerDitectionFOrEYE> self(this);
        chance->OfferSecondChanceFromGuard([self](bool granted) {
            if (TriggerDitectionFOrEYE* cone = self.Get()) cone->OnRetrive(granted);
        });
        return;
    }
    StaticVariables::mPopUpState = ePOPUP_STATE::CameraMode;
    StartCoroutine(ShotDown(kShotDownDelay), "ShotDown");
}

void TriggerDitectionFOrEYE::OnRetrive(bool granted) {
    if (!granted) {
        // A refusal asks again, so the shot-down follows only once HasSecondChance is false.
        CheckForRetriveLevel();
        return;
    }
    StaticVariables::mPopUpState = ePOPUP_STATE::InGame;
    // While this is set, Check returns early for every cone, so the player is not caught again on
    // the spot.
    StaticVariables::isRetriveLevel = true;
    OnResetResume();
}

engine::Routine TriggerDitectionFOrEYE::ShotDown(float delay) {
    mission_events::Emit(MissionEvent::PlayerLife, 0.0f);
    // Several cones may catch the player at once: the mission is lost once.
    if (StaticVariables::isLFCalled) co_return;
    StaticVariables::isLFCalled = true;
    co_await engine::WaitForSeconds(delay);
    // Looked up after the wait, since the player may have gone by then; the loss is reported even
    // if he has.
    if (GameObject* lookAt = GameObject::Find("PlayerLookAt"))
        if (auto* player = lookAt->transform().root().gameObject().GetComponent<PlayerBehaviour>())
            player->Die();
    co_await engine::WaitForSeconds(kFailDelay);
    // Set before the event, so whoever handles PlayerLost can already read the reason.
    StaticVariables::str_LevelFailedReason = "Player got Detected..!!";
    mission_events::Emit(MissionEvent::PlayerLost);
}

// Undoes Alert for this cone and its guard. inside_ is kept, so someone still in the cone can be
// seen again on the next Update.
void TriggerDitectionFOrEYE::OnResetResume() {
    Tint(kCalmColor);
    if (AI_PatrollingScript* guard = Guard()) {
        guard->MbAlert = false;
        guard->ShootMAkeFalse();
        if (auto* figure = guard->gameObject().GetComponent<engine::Figure>())
            figure->flashColor = engine::Color(0.0f);
    }
}

void ResetEveryVisionCone() {
    // The cones are gathered before the first reset, so guard code run by a reset cannot disturb
    // the walk over the scene's objects. Only the active scene is covered.
    std::vector<TriggerDitectionFOrEYE*> cones;
    for (GameObject* go : engine::World::Get().ActiveScene().AllObjects())
        if (auto* cone = go->GetComponent<TriggerDitectionFOrEYE>()) cones.push_back(cone);
    for (TriggerDitectionFOrEYE* cone : cones) cone->OnResetResume();
}
