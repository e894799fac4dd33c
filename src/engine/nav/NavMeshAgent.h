// A character that walks the navigation mesh: give it a destination and it finds a path,
// steers round walls and other agents, and moves its object there (NavigationSystem steps it).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/nav/NavMesh.h"
#include "engine/runtime/Component.h"

namespace engine {

class NavigationSystem;

// The agent's position is its object's world position minus `baseOffset` (the feet).
// It joins the crowd when enabled on an active object and leaves it when disabled or
// destroyed. An agent that is not near the mesh when it joins stays where it is, says
// so once in the log, and tries again when warped or when a mesh arrives.
class NavMeshAgent : public Component {
    HC_COMPONENT(NavMeshAgent, Component)
public:
    // ---- designer values (read every frame, so game code may change them at any time) ----
    float speed = 3.5f;           // top speed [Units: m/s] [Limit: >= 0]
    float acceleration = 8.0f;    // also the braking rate [Units: m/s^2] [Limit: >= 0]
    float angularSpeed = 120.0f;  // turning the object to face its motion [Units: degrees/s]
    float stoppingDistance =
        0.0f;                 // arrives this far from the destination [Units: m] [Limit: >= 0]
    float radius = 0.5f;      // for avoidance and walls [Units: m] [Limit: > 0]
    float height = 2.0f;      // [Units: m] [Limit: > 0]
    float baseOffset = 0.0f;  // the object's origin above the agent's feet [Units: m]
    // Slow down so as to stop at the stopping distance; off, the agent runs at full
    // speed until it arrives (patrols that are handed the next point on arrival).
    bool autoBraking = true;
    bool obstacleAvoidance = true;  // steer round other agents (off: only pushed apart on contact)
    bool updatePosition = true;     // the agent moves its object
    bool updateRotation = true;     // and turns it to face where it goes

    // ---- destination and path ----
    // Heads for the point, or for the reachable point of the mesh nearest to it. False for
    // a non-finite point (ignored) or one with no mesh within 50 m (ignored), and while
    // the agent is not on a mesh (kept: it sets off once it gets onto one).
    bool SetDestination(const Vec3& target);
    // The point last asked for (not where the path ends; see pathEndPosition).
    const Vec3& destination() const { return destination_; }
    void setDestination(const Vec3& target) { SetDestination(target); }
    // Forgets the destination: the agent brakes and stays.
    void ResetPath();
    // A path is being worked out (the first frames after SetDestination).
    bool pathPending() const;
    // The agent is following a path to (or towards) its destination; false once it arrived.
    bool hasPath() const;
    NavMeshPathStatus pathStatus() const { return pathStatus_; }
    // Where the path ends: the destination, or the reachable point nearest to it.
    const Vec3& pathEndPosition() const { return pathEnd_; }
    // [Units: m] Along the path from the agent to its end. While the path is pending or
    // the agent is off the mesh, the straight-line distance to where it is headed; 0 with
    // no destination. Never NaN.
    float remainingDistance() const;

    // ---- motion ----
    // [Units: m/s] The agent's current velocity; exactly zero once it has come to rest.
    Vec3 velocity() const { return velocity_; }
    Vec3 desiredVelocity() const { return desiredVelocity_; }
    // A stopped agent brakes and stays where it is, keeping its destination for Resume.
    bool isStopped() const { return stopped_; }
    void setIsStopped(bool value);
    void Stop() { setIsStopped(true); }
    void Resume() { setIsStopped(false); }
    // Moves the agent to the mesh point nearest `position` at once (no walking),
    // dropping its path. False when there is no mesh near the point.
    bool Warp(const Vec3& position);
    // Placed on a navigation mesh (moves, answers paths).
    bool isOnNavMesh() const { return crowdIndex_ >= 0; }
    // The agent's feet on the mesh.
    Vec3 nextPosition() const { return position_; }
    // Reached its destination (remaining distance within the stopping distance) and has not been
    // given another.
    bool hasArrived() const { return arrived_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    ~NavMeshAgent() override;

private:
    friend class NavigationSystem;

    int crowdIndex_ = -1;         // slot in the crowd, -1 while off the mesh
    Vec3 position_{0.0f};         // feet, as the crowd last placed them
    Vec3 writtenPosition_{0.0f};  // the object position the agent last wrote
    bool wrote_ = false;
    Vec3 velocity_{0.0f};
    Vec3 desiredVelocity_{0.0f};
    Vec3 destination_{0.0f};
    Vec3 pathEnd_{0.0f};
    bool hasDestination_ = false;  // asked to go somewhere and not yet reset
    bool moveRequested_ = false;   // a move target is with the crowd
    bool pathReady_ = false;       // and the crowd has found its path
    bool arrived_ = false;
    bool stopped_ = false;
    bool warnedOffMesh_ = false;
    NavMeshPathStatus pathStatus_ = NavMeshPathStatus::Invalid;
    mutable float remaining_ = 0.0f;
    mutable bool remainingExact_ =
        true;  // false: remaining_ is only a lower bound, work out on demand
    // The straight path beyond the last corner the crowd looks at, which stays the same while
    // the agent walks towards its next corners along an unchanged corridor: asked every frame,
    // the remaining distance then costs the few corners in view, not the whole corridor.
    mutable Vec3 tailFrom_{0.0f};
    mutable Vec3 tailTarget_{0.0f};
    mutable std::vector<std::uint32_t> tailPolys_;
    mutable float tailLength_ = -1.0f;
};

}  // namespace engine
