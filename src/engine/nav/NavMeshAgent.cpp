// NavMeshAgent: the component's own side: lifecycle, requests and the values it reports.
// The crowd work itself is in NavigationSystem.
#include "engine/nav/NavMeshAgent.h"

#include <cmath>

#include "engine/nav/NavigationSystem.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Transform.h"

namespace engine {

// Registers the agent's tunable fields and callable operations, then keeps the agent's own record
// of what it was asked to do, while NavigationSystem does the crowd work. A request passes from
// here to that singleton, which as a friend class can read and write the private members directly.
// Several methods branch on crowdIndex_: below zero the agent has no crowd slot, so a destination
// is only remembered and distances are straight lines. Disabling and ResetPath both put the path
// state back to "no destination".
HC_DEFINE_COMPONENT(NavMeshAgent) {
    t.field("speed", &NavMeshAgent::speed)
        .field("acceleration", &NavMeshAgent::acceleration)
        .field("angularSpeed", &NavMeshAgent::angularSpeed)
        .field("stoppingDistance", &NavMeshAgent::stoppingDistance)
        .field("radius", &NavMeshAgent::radius)
        .field("height", &NavMeshAgent::height)
        .field("baseOffset", &NavMeshAgent::baseOffset)
        .field("autoBraking", &NavMeshAgent::autoBraking)
        .field("obstacleAvoidance", &NavMeshAgent::obstacleAvoidance)
        .field("updatePosition", &NavMeshAgent::updatePosition)
        .field("updateRotation", &NavMeshAgent::updateRotation);
    t.op("SetDestination", &NavMeshAgent::SetDestination)
        .op("ResetPath", &NavMeshAgent::ResetPath)
        .op("Stop", &NavMeshAgent::Stop)
        .op("Resume", &NavMeshAgent::Resume)
        .op("Warp", &NavMeshAgent::Warp);
}

// Only an agent that still holds a crowd slot calls the singleton here.
NavMeshAgent::~NavMeshAgent() {
    if (crowdIndex_ >= 0) NavigationSystem::Get().Remove(*this);
}

void NavMeshAgent::OnEnable() {
    NavigationSystem::Get().Add(*this);
}

void NavMeshAgent::OnDisable() {
    // A disabled agent leaves the crowd and forgets its path, as a re-enabled one starts afresh.
    NavigationSystem::Get().Remove(*this);
    // destination_ keeps its old value; this flag is what makes remainingDistance() answer 0.
    hasDestination_ = false;
    arrived_ = false;
    pathStatus_ = NavMeshPathStatus::Invalid;
    remaining_ = 0.0f;
    remainingExact_ = true;
}

void NavMeshAgent::OnDestroy() {
    NavigationSystem::Get().Remove(*this);
}

bool NavMeshAgent::SetDestination(const Vec3& target) {
    if (!std::isfinite(target.x) || !std::isfinite(target.y) || !std::isfinite(target.z)) {
        LogWarning("navigation: agent '{}' was sent to a non-finite destination; ignored", name());
        return false;
    }
    if (crowdIndex_ < 0) {
        // Kept for when the agent gets onto a mesh (one arriving with the scene, a Warp).
        destination_ = target;
        hasDestination_ = true;
        arrived_ = false;
        return false;
    }
    // RequestDestination takes only the agent, so the new target must be in the members before the
    // call. The old pair is put back on refusal, so an agent walking to A that is refused B still
    // reports A.
    const Vec3 old = destination_;
    const bool had = hasDestination_;
    destination_ = target;
    hasDestination_ = true;
    if (!NavigationSystem::Get().RequestDestination(*this)) {
        destination_ = old;
        hasDestination_ = had;
        return false;
    }
    return true;
}

void NavMeshAgent::ResetPath() {
    NavigationSystem::Get().ResetMove(*this);
    hasDestination_ = false;
    arrived_ = false;
    pathStatus_ = NavMeshPathStatus::Invalid;
    remaining_ = 0.0f;
    remainingExact_ = true;
}

bool NavMeshAgent::pathPending() const {
    return moveRequested_ && !pathReady_;
}

bool NavMeshAgent::hasPath() const {
    return moveRequested_ && pathReady_;
}

float NavMeshAgent::remainingDistance() const {
    if (!hasDestination_) return 0.0f;
    if (crowdIndex_ < 0) {
        // Off the mesh nothing is walked, but it is not there either.
        const float d = glm::distance(transform().position(), destination_);
        return std::isfinite(d) ? d : 0.0f;
    }
    // The corridor is measured only when someone asks, and the result is kept until the flag is
    // cleared again; hence the mutable members in a const method.
    if (!remainingExact_) {
        remaining_ = NavigationSystem::Get().RemainingAlongCorridor(*this);
        remainingExact_ = true;
    }
    return std::isfinite(remaining_) ? remaining_ : 0.0f;
}

void NavMeshAgent::setIsStopped(bool value) {
    stopped_ = value;
}

bool NavMeshAgent::Warp(const Vec3& position) {
    if (!isActiveAndEnabled()) return false;
    // Callers give the object's origin but the crowd works with feet: with baseOffset 1, a warp to
    // y = 5 looks for mesh around y = 4. A non-finite offset counts as 0.
    const float lift = std::isfinite(baseOffset) ? baseOffset : 0.0f;
    return NavigationSystem::Get().Warp(*this, position - Vec3(0.0f, lift, 0.0f));
}

}  // namespace engine
