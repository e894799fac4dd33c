// Agents on DetourCrowd: seating them on the mesh, the per-frame crowd update, braking
// and arrival (which Detour leaves to its user), and writing positions back to objects.
#include "engine/nav/NavigationSystem.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>

#include "engine/nav/NavMeshAgent.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Scene.h"
#include "engine/runtime/Transform.h"

namespace engine {

namespace {

// Detour's steering goes wrong with long steps (agents cut corners, overshoot): long
// frames are walked in pieces of at most this.
constexpr float kMaxSubStep = 0.1f;  // [Units: s]
constexpr int kMaxSubSteps = 5;      // longer frames lose the rest, like the fixed step
// How far from the mesh an agent is still seated on it, and how far a destination
// off the mesh is brought onto it. [Units: m]
constexpr float kPlacementSearch = 5.0f;
constexpr float kDestinationSearch = 50.0f;
// Arrival within this of the stopping distance; the last bit is closed exactly.
constexpr float kArriveTolerance = 0.02f;  // [Units: m]
constexpr float kArriveInside = 0.001f;    // [Units: m]
// A destination this far (horizontally) from the path end is only approached.
constexpr float kPartialTolerance = 0.1f;  // [Units: m]
constexpr float kMaxCrowdRadius = 2.0f;    // [Units: m]
constexpr int kInitialCapacity = 64;

bool Finite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
float Positive(float v, float fallback) {
    return std::isfinite(v) && v > 0.0f ? v : fallback;
}
float NonNegative(float v) {
    return std::isfinite(v) && v > 0.0f ? v : 0.0f;
}
Vec3 ToVec(const float* p) {
    return Vec3(p[0], p[1], p[2]);
}
// The object's origin above the agent's feet; a broken value must not become a NaN position.
Vec3 Lift(const NavMeshAgent& a) {
    return Vec3(0.0f, std::isfinite(a.baseOffset) ? a.baseOffset : 0.0f, 0.0f);
}

float CrowdRadius(const NavMeshAgent& a) {
    return std::min(Positive(a.radius, 0.5f), kMaxCrowdRadius * 4.0f);
}

// `largestRadius`: of any agent in the crowd.
void ApplyParams(const NavMeshAgent& a, dtCrowdAgentParams& p,
                 float largestRadius = kMaxCrowdRadius * 4.0f) {
    p.radius = CrowdRadius(a);
    p.height = Positive(a.height, 2.0f);
    p.maxAcceleration = NonNegative(a.acceleration);
    p.maxSpeed = NonNegative(a.speed);
    p.collisionQueryRange = p.radius * 12.0f;
    // The walls and agents around are gathered this far out for avoidance; an agent that does
    // not avoid needs only the agents it could touch, to be pushed apart from them, and the
    // crowd refreshes its walls (which nothing else reads) over a far smaller patch.
    if (!a.obstacleAvoidance)
        p.collisionQueryRange = std::min(p.collisionQueryRange, p.radius + largestRadius + 0.1f);
    p.pathOptimizationRange = p.radius * 30.0f;
    // No separation steering: it pushes with full weight from neighbours up to the query
    // range away, which near a goal outweighs the braking speed and keeps agents from
    // ever settling. Avoidance and the crowd's overlap resolution keep them apart.
    p.separationWeight = 0.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    if (a.obstacleAvoidance) p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    p.obstacleAvoidanceType = 0;
    p.queryFilterType = 0;
    p.userData = nullptr;
}

float PathLength(const Vec3& from, const float* corners, int n) {
    float len = 0.0f;
    Vec3 prev = from;
    for (int i = 0; i < n; ++i) {
        const Vec3 c = ToVec(corners + 3 * i);
        len += glm::distance(prev, c);
        prev = c;
    }
    return len;
}

}  // namespace

void NavigationSystem::CrowdDeleter::operator()(dtCrowd* c) const {
    dtFreeCrowd(c);
}

NavigationSystem::NavigationSystem() = default;
NavigationSystem::~NavigationSystem() = default;

NavigationSystem& NavigationSystem::Get() {
    // Never destroyed: agents destroyed at process exit still find it.
    static NavigationSystem* system = [] {
        auto* s = new NavigationSystem();
        World::Get().AddSystem(s);
        return s;
    }();
    return *system;
}

int NavigationSystem::agentsOnMesh() const {
    return static_cast<int>(std::count_if(
        agents_.begin(), agents_.end(),
        [](const Handle<NavMeshAgent>& h) { return h && h.Get()->crowdIndex_ >= 0; }));
}

int NavigationSystem::agentsOffMesh() const {
    return static_cast<int>(
        std::count_if(agents_.begin(), agents_.end(),
                      [](const Handle<NavMeshAgent>& h) { return h && h.Get()->crowdIndex_ < 0; }));
}

void NavigationSystem::RebuildCrowd(int capacity) {
    for (NavMeshAgent* a : bySlot_)
        if (a) a->crowdIndex_ = -1;
    bySlot_.clear();
    crowd_.reset();
    capacity_ = 0;
    if (!mesh_) return;
    crowd_.reset(dtAllocCrowd());
    if (!crowd_ || !crowd_->init(capacity, kMaxCrowdRadius, mesh_->detour())) {
        LogError("navigation: the crowd for {} agents could not be set up", capacity);
        crowd_.reset();
        return;
    }
    capacity_ = capacity;
    bySlot_.assign(static_cast<size_t>(capacity), nullptr);
    crowd_->getEditableFilter(0)->setIncludeFlags(NavMesh::kWalkableFlag);
    crowd_->getEditableFilter(0)->setExcludeFlags(0);
    // Adaptive sampling, two rings deep: one ring makes agents circle their goal; deeper
    // costs time and does not free an agent boxed in behind one who stands in its way.
    dtObstacleAvoidanceParams oa{};
    oa.velBias = 0.5f;
    oa.weightDesVel = 2.0f;
    oa.weightCurVel = 0.75f;
    oa.weightSide = 0.75f;
    oa.weightToi = 2.5f;
    oa.horizTime = 2.5f;
    oa.gridSize = 33;
    oa.adaptiveDivs = 7;
    oa.adaptiveRings = 2;
    oa.adaptiveDepth = 2;
    crowd_->setObstacleAvoidanceParams(0, &oa);
}

void NavigationSystem::SetNavMesh(std::shared_ptr<NavMesh> mesh, const void* owner) {
    mesh_ = std::move(mesh);
    meshOwner_ = mesh_ ? owner : nullptr;
    RebuildCrowd(std::max(kInitialCapacity, capacity_));
    // Re-seat everyone where they stand, and send them on to where they were going.
    for (auto& h : agents_) {
        NavMeshAgent* a = h.Get();
        if (!a) continue;
        a->crowdIndex_ = -1;
        a->moveRequested_ = false;
        a->warnedOffMesh_ = false;
        const Vec3 feet = a->wrote_ ? a->position_ : a->transform().position() - Lift(*a);
        if (Place(*a, feet) && a->hasDestination_ && !a->arrived_) RequestDestination(*a);
    }
}

void NavigationSystem::ClearNavMesh(const void* owner) {
    if (mesh_ && meshOwner_ == owner) SetNavMesh(nullptr, nullptr);
}

void NavigationSystem::OnSceneUnloading(Scene&) {
    // Agents of the old scene leave through OnDisable; kept ones wait for the next mesh.
    DropDeadAgents();
}

void NavigationSystem::Add(NavMeshAgent& agent) {
    Handle<NavMeshAgent> h(&agent);
    if (std::find(agents_.begin(), agents_.end(), h) == agents_.end()) agents_.push_back(h);
    agent.warnedOffMesh_ = false;
    agent.wrote_ = false;
    if (mesh_ && agent.crowdIndex_ < 0) {
        if (Place(agent, agent.transform().position() - Lift(agent)) && agent.hasDestination_ &&
            !agent.arrived_)
            RequestDestination(agent);
    }
}

void NavigationSystem::Remove(NavMeshAgent& agent) {
    Unplace(agent);
    for (auto& h : agents_)
        if (h.Get() == &agent) h.Reset();
    if (!stepping_) DropDeadAgents();
}

void NavigationSystem::DropDeadAgents() {
    std::erase_if(agents_, [](const Handle<NavMeshAgent>& h) { return !h; });
}

bool NavigationSystem::Place(NavMeshAgent& agent, const Vec3& feet) {
    if (!mesh_ || !crowd_) return false;
    Vec3 onMesh;
    const dtPolyRef ref =
        Finite(feet) ? mesh_->FindNearestPolygonWidening(feet, kPlacementSearch, onMesh) : 0;
    if (!ref) {
        if (!agent.warnedOffMesh_) {
            LogWarning(
                "navigation: agent '{}' at ({:.2f}, {:.2f}, {:.2f}) is not within {} m of the "
                "navigation "
                "mesh; it stays put until warped onto it",
                agent.name(), feet.x, feet.y, feet.z, kPlacementSearch);
            agent.warnedOffMesh_ = true;
        }
        return false;
    }
    dtCrowdAgentParams params{};
    ApplyParams(agent, params);
    int idx = crowd_->addAgent(&onMesh.x, &params);
    if (idx < 0) {
        // Full: a crowd twice the size, everyone seated again where they stand.
        std::vector<NavMeshAgent*> seated;
        for (NavMeshAgent* a : bySlot_)
            if (a) seated.push_back(a);
        RebuildCrowd(capacity_ * 2);
        for (NavMeshAgent* a : seated) {
            dtCrowdAgentParams p{};
            ApplyParams(*a, p);
            const int j = crowd_ ? crowd_->addAgent(&a->position_.x, &p) : -1;
            a->crowdIndex_ = j;
            a->moveRequested_ = false;
            if (j >= 0) {
                bySlot_[static_cast<size_t>(j)] = a;
                if (a->hasDestination_ && !a->arrived_) RequestDestination(*a);
            }
        }
        idx = crowd_ ? crowd_->addAgent(&onMesh.x, &params) : -1;
        if (idx < 0) {
            LogError("navigation: no room in the crowd for agent '{}'", agent.name());
            return false;
        }
    }
    agent.crowdIndex_ = idx;
    bySlot_[static_cast<size_t>(idx)] = &agent;
    agent.position_ = onMesh;
    agent.velocity_ = agent.desiredVelocity_ = Vec3(0.0f);
    agent.moveRequested_ = false;
    agent.warnedOffMesh_ = false;
    return true;
}

void NavigationSystem::Unplace(NavMeshAgent& agent) {
    if (agent.crowdIndex_ >= 0 && crowd_ && agent.crowdIndex_ < capacity_) {
        crowd_->removeAgent(agent.crowdIndex_);
        bySlot_[static_cast<size_t>(agent.crowdIndex_)] = nullptr;
    }
    agent.crowdIndex_ = -1;
    agent.moveRequested_ = false;
    agent.velocity_ = agent.desiredVelocity_ = Vec3(0.0f);
}

bool NavigationSystem::RequestDestination(NavMeshAgent& agent) {
    if (!mesh_ || !crowd_ || agent.crowdIndex_ < 0) return false;
    Vec3 target;
    const dtPolyRef ref =
        mesh_->FindNearestPolygonWidening(agent.destination_, kDestinationSearch, target);
    if (!ref) {
        LogWarning(
            "navigation: agent '{}': no navigation mesh within {} m of its destination ({:.2f}, "
            "{:.2f}, {:.2f})",
            agent.name(), kDestinationSearch, agent.destination_.x, agent.destination_.y,
            agent.destination_.z);
        agent.pathStatus_ = NavMeshPathStatus::Invalid;
        return false;
    }
    if (!crowd_->requestMoveTarget(agent.crowdIndex_, ref, &target.x)) return false;
    agent.moveRequested_ = true;
    agent.pathReady_ = false;
    agent.arrived_ = false;
    agent.pathEnd_ = target;
    const float dx = target.x - agent.destination_.x, dz = target.z - agent.destination_.z;
    agent.pathStatus_ = dx * dx + dz * dz > kPartialTolerance * kPartialTolerance
                            ? NavMeshPathStatus::Partial
                            : NavMeshPathStatus::Complete;
    agent.remaining_ = glm::distance(agent.position_, target);
    agent.remainingExact_ = true;
    return true;
}

void NavigationSystem::ResetMove(NavMeshAgent& agent) {
    if (crowd_ && agent.crowdIndex_ >= 0) crowd_->resetMoveTarget(agent.crowdIndex_);
    agent.moveRequested_ = false;
}

bool NavigationSystem::Warp(NavMeshAgent& agent, const Vec3& feet) {
    if (!mesh_ || !crowd_) return false;
    Vec3 onMesh;
    if (!Finite(feet) || !mesh_->FindNearestPolygonWidening(feet, kPlacementSearch, onMesh))
        return false;
    // Detour has no teleport: the agent leaves the crowd and joins again at the new place.
    Unplace(agent);
    agent.warnedOffMesh_ = false;
    if (!Place(agent, feet)) return false;
    agent.hasDestination_ = false;
    agent.arrived_ = false;
    agent.pathStatus_ = NavMeshPathStatus::Invalid;
    agent.remaining_ = 0.0f;
    agent.remainingExact_ = true;
    WriteTransform(agent, 0.0f);
    return true;
}

float NavigationSystem::RemainingAlongCorridor(const NavMeshAgent& agent) const {
    if (!crowd_ || agent.crowdIndex_ < 0) return agent.remaining_;
    const dtCrowdAgent* ag = crowd_->getAgent(agent.crowdIndex_);
    if (!ag || !ag->active || ag->targetState != DT_CROWDAGENT_TARGET_VALID)
        return agent.remaining_;
    const dtPathCorridor& c = ag->corridor;
    const int n = c.getPathCount();
    if (n <= 0) return agent.remaining_;
    constexpr int kMaxCorners = 256;
    float pts[3 * kMaxCorners];
    int count = 0;
    // The corners in view end short of the path's end: the rest is the straight path from the
    // last of them along the corridor's polygons from the one it enters.
    const int last = ag->ncorners - 1;
    if (last >= 0 && !(ag->cornerFlags[last] & DT_STRAIGHTPATH_END) &&
        dtVequal(c.getPos(), ag->npos)) {
        const dtPolyRef* path = c.getPath();
        const dtPolyRef* at = std::find(path, path + n, ag->cornerPolys[last]);
        if (at != path + n) {
            const Vec3 from = ToVec(&ag->cornerVerts[last * 3]);
            const Vec3 target = ToVec(c.getTarget());
            const auto tail = static_cast<size_t>(path + n - at);
            const bool same = agent.tailLength_ >= 0.0f && agent.tailFrom_ == from &&
                              agent.tailTarget_ == target && agent.tailPolys_.size() == tail &&
                              std::equal(at, path + n, agent.tailPolys_.begin());
            if (!same) {
                mesh_->query()->findStraightPath(&from.x, c.getTarget(), at, static_cast<int>(tail),
                                                 pts, nullptr, nullptr, &count, kMaxCorners);
                agent.tailFrom_ = from;
                agent.tailTarget_ = target;
                agent.tailPolys_.assign(at, path + n);
                agent.tailLength_ = PathLength(from, pts, count);
            }
            const float len =
                PathLength(ToVec(c.getPos()), ag->cornerVerts, ag->ncorners) + agent.tailLength_;
            if (std::isfinite(len)) return len;
        }
    }
    mesh_->query()->findStraightPath(c.getPos(), c.getTarget(), c.getPath(), n, pts, nullptr,
                                     nullptr, &count, kMaxCorners);
    const float len = PathLength(ToVec(c.getPos()), pts, count);
    return std::isfinite(len) ? len : agent.remaining_;
}

void NavigationSystem::PrepareAgent(NavMeshAgent& a, float dt, float largestRadius) {
    dtCrowdAgent* ag = crowd_->getEditableAgent(a.crowdIndex_);
    if (!ag || !ag->active) return;
    ApplyParams(a, ag->params, largestRadius);
    const float topSpeed = ag->params.maxSpeed;
    float wanted = a.stopped_ || a.arrived_ ? 0.0f : topSpeed;
    // Detour slows every agent linearly over the last two radii of a path; aim the
    // speed we want instead: braking at `acceleration` to halt at the stopping
    // distance, never a step past it. Only once the path's end is among the corners
    // in view is the distance to it known.
    if (wanted > 0.0f && ag->targetState == DT_CROWDAGENT_TARGET_VALID && ag->ncorners > 0 &&
        (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END)) {
        const float along = PathLength(ToVec(ag->npos), ag->cornerVerts, ag->ncorners);
        const float toStop = std::max(0.0f, along - NonNegative(a.stoppingDistance));
        if (a.autoBraking)
            wanted = std::min(wanted, std::sqrt(2.0f * ag->params.maxAcceleration * toStop));
        if (dt > 0.0f) wanted = std::min(wanted, toStop / dt);
        const float slowRadius = ag->params.radius * 2.0f;
        const float toLast = dtVdist2D(ag->npos, &ag->cornerVerts[(ag->ncorners - 1) * 3]);
        const float scale = std::max(std::min(toLast, slowRadius) / slowRadius, 0.05f);
        wanted /= scale;
        // Avoidance keeps a radius off the mesh's edges, which the mesh has already
        // been shrunk by: on the last stretch it would halt an agent whose path ends
        // at an edge (the nearest point to an unreachable target) a radius short.
        if (toLast < ag->params.radius * 4.0f)
            ag->params.updateFlags &= ~DT_CROWD_OBSTACLE_AVOIDANCE;
    }
    ag->params.maxSpeed = wanted;
    // An agent that wants to stand still samples only standing still: the crowd would spend
    // most of its update on avoidance for it and come to the velocity it would take without.
    // With a target it wants the speed asked for here; without one it keeps what it wanted last.
    const bool wantsNothing =
        ag->targetState == DT_CROWDAGENT_TARGET_NONE
            ? ag->desiredSpeed == 0.0f && ag->dvel[0] == 0.0f && ag->dvel[1] == 0.0f &&
                  ag->dvel[2] == 0.0f
            : wanted == 0.0f;
    if (wantsNothing && !(ag->params.updateFlags & DT_CROWD_SEPARATION))
        ag->params.updateFlags &= ~DT_CROWD_OBSTACLE_AVOIDANCE;
}

void NavigationSystem::FinishAgent(NavMeshAgent& a) {
    dtCrowdAgent* ag = crowd_->getEditableAgent(a.crowdIndex_);
    if (!ag || !ag->active) return;
    Vec3 pos = ToVec(ag->npos);
    Vec3 vel = ToVec(ag->vel);
    if (!Finite(pos) || !Finite(vel)) {
        // Never hand a NaN to the object: back to the last good place, at rest.
        LogError("navigation: agent '{}' got a non-finite position; put back at its last position",
                 a.name());
        const Vec3 last = a.position_;
        Unplace(a);
        Place(a, last);
        return;
    }
    a.position_ = pos;
    a.velocity_ = vel;
    a.desiredVelocity_ = ToVec(ag->dvel);

    if (a.arrived_) a.remaining_ = glm::distance(pos, a.pathEnd_);
    if (!a.moveRequested_) return;
    switch (ag->targetState) {
        case DT_CROWDAGENT_TARGET_FAILED:
            LogWarning("navigation: agent '{}' found no path to its destination", a.name());
            a.pathStatus_ = NavMeshPathStatus::Invalid;
            a.moveRequested_ = false;
            a.remaining_ = glm::distance(pos, a.destination_);
            return;
        case DT_CROWDAGENT_TARGET_VALID:
            a.pathReady_ = true;
            break;
        default:
            a.remaining_ = glm::distance(pos, a.pathEnd_);
            return;  // still pending
    }
    // The corridor's target is where the path really ends (nearest reachable point).
    a.pathEnd_ = ToVec(ag->corridor.getTarget());
    if (ag->partial) a.pathStatus_ = NavMeshPathStatus::Partial;
    const bool exact =
        ag->ncorners > 0 && (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END);
    a.remaining_ = ag->ncorners > 0 ? PathLength(pos, ag->cornerVerts, ag->ncorners)
                                    : glm::distance(pos, a.pathEnd_);
    a.remainingExact_ = exact || ag->ncorners == 0;
    const float stop = NonNegative(a.stoppingDistance);
    if (!a.remainingExact_ || a.remaining_ > stop + kArriveTolerance) return;

    // Arrived. Close the last centimetre or two exactly, so the remaining distance
    // really ends within the stopping distance, and come to rest when braking.
    // A millimetre inside, so rounding cannot leave it a hair outside.
    const float inside = std::min(kArriveInside, stop);
    if (a.remaining_ > stop - inside && ag->ncorners > 0) {
        const Vec3 next = ToVec(ag->cornerVerts);
        const Vec3 dir = next - pos;
        const float len = glm::length(dir);
        if (len > 1e-6f) {
            const Vec3 target = pos + dir * (std::min(len, a.remaining_ - stop + inside) / len);
            ag->corridor.movePosition(&target.x, mesh_->query(), crowd_->getFilter(0));
            dtVcopy(ag->npos, ag->corridor.getPos());
            a.position_ = ToVec(ag->npos);
            a.remaining_ = std::max(0.0f, a.remaining_ - glm::distance(pos, a.position_));
        }
    }
    if (a.autoBraking) {
        dtVset(ag->vel, 0, 0, 0);
        dtVset(ag->dvel, 0, 0, 0);
        dtVset(ag->nvel, 0, 0, 0);
        a.velocity_ = a.desiredVelocity_ = Vec3(0.0f);
    }
    crowd_->resetMoveTarget(a.crowdIndex_);
    a.moveRequested_ = false;
    a.arrived_ = true;
    a.remainingExact_ = true;
}

void NavigationSystem::WriteTransform(NavMeshAgent& a, float dt) {
    if (!a.updatePosition && !a.updateRotation) return;
    Transform& t = a.transform();
    if (a.updatePosition) {
        const Vec3 p = a.position_ + Lift(a);
        t.setPosition(p);
        a.writtenPosition_ = t.position();
        a.wrote_ = true;
    }
    if (a.updateRotation && dt > 0.0f) {
        const Vec3 flat(a.velocity_.x, 0.0f, a.velocity_.z);
        if (glm::dot(flat, flat) > 0.01f) {
            // Characters stand upright: only the heading turns, from the way they face now.
            const Vec3 f = t.forward();
            const float current = glm::degrees(std::atan2(f.x, f.z));
            const float target = glm::degrees(std::atan2(flat.x, flat.z));
            const float maxTurn = NonNegative(a.angularSpeed) * dt;
            const float delta =
                std::clamp(std::remainder(target - current, 360.0f), -maxTurn, maxTurn);
            if (std::isfinite(current) && std::isfinite(delta))
                t.setRotation(
                    glm::angleAxis(glm::radians(current + delta), Vec3(0.0f, 1.0f, 0.0f)));
        }
    }
}

void NavigationSystem::OnAnimate(float dt) {
    Step(dt);
}

void NavigationSystem::Step(float dt) {
    if (!std::isfinite(dt) || dt <= 0.0f) return;
    DropDeadAgents();
    if (!crowd_) return;
    stepping_ = true;
    // Somebody else moved the object (a cut-scene, a spawn point): the agent follows it.
    for (auto& h : agents_) {
        NavMeshAgent* a = h.Get();
        if (!a || a->crowdIndex_ < 0 || !a->wrote_ || !a->updatePosition) continue;
        const Vec3 now = a->transform().position();
        if (glm::distance(now, a->writtenPosition_) > 1e-3f) {
            const bool going = a->hasDestination_ && !a->arrived_;
            const Vec3 keep = a->destination_;
            if (Warp(*a, now - Lift(*a)) && going) {
                a->destination_ = keep;
                a->hasDestination_ = true;
                RequestDestination(*a);
            }
        }
    }
    const int steps = std::min(kMaxSubSteps, static_cast<int>(std::ceil(dt / kMaxSubStep - 1e-4f)));
    const float sub = std::min(dt / static_cast<float>(std::max(steps, 1)), kMaxSubStep);
    float largest = 0.0f;
    for (const NavMeshAgent* a : bySlot_)
        if (a) largest = std::max(largest, CrowdRadius(*a));
    for (int s = 0; s < std::max(steps, 1); ++s) {
        // By index: an agent put back after a fault may rebuild the crowd under us.
        for (size_t i = 0; i < bySlot_.size(); ++i)
            if (NavMeshAgent* a = bySlot_[i]) PrepareAgent(*a, sub, largest);
        if (!crowd_) break;
        crowd_->update(sub, nullptr);
        for (size_t i = 0; i < bySlot_.size(); ++i)
            if (NavMeshAgent* a = bySlot_[i]) FinishAgent(*a);
    }
    for (size_t i = 0; i < bySlot_.size(); ++i)
        if (NavMeshAgent* a = bySlot_[i]) WriteTransform(*a, dt);
    stepping_ = false;
}

}  // namespace engine
