// The Bullet world behind the physics components: who is in it, how each
// collider is represented, transform sync, the step, events and queries.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/physics/ColliderShape.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/runtime/Handle.h"

namespace engine::physics_detail {

struct BodyEntry;

// How one enabled collider is held in the world. A solid collider with a body
// is a child of that body's compound shape; any other collider (triggers,
// colliders without a body, non-convex meshes) is a collision object of its
// own that follows its transform.
struct ColliderEntry {
    Collider* owner = nullptr;
    std::unique_ptr<ColliderShape> shape;                 // null: no usable shape, not in Bullet
    std::unique_ptr<btCollisionObject> object;            // when standalone
    BodyEntry* body = nullptr;                            // when part of a body's shape
    BodyEntry* attached = nullptr;                        // the body it moves with (either way)
    int child = -1;                                       // index in body->compound
    btTransform childLocal = btTransform::getIdentity();  // shape frame in the body object's frame
    Vec3 builtScale{1.0f};
    Vec3 lastPos{0.0f};
    Quat lastRot{1, 0, 0, 0};
    // What the last full sync saw: the transform's world version and the world's body
    // generation. While both stand, nothing about this collider can have changed.
    std::uint32_t syncedVersion = 0;
    std::uint32_t syncedBodies = ~0u;
    size_t slot = 0;  // index in PhysicsWorld::colliders_
    bool orphan =
        false;  // its body went away while objects were being freed; re-homed at the next sync
    bool reportedBadPose = false;
};

struct BodyEntry {
    Rigidbody* owner = nullptr;
    const GameObject* object = nullptr;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::vector<ColliderEntry*> children;  // in compound order
    btVector3 com{0, 0, 0};                // centre of mass in the object's frame
    btVector3 inertia{1, 1, 1};            // diagonal, about the centre of mass
    btScalar sweepRadius = 0;              // sphere swept along the path of a fast step
    Vec3 lastPos{0.0f};                    // the object pose last synced or written back
    Quat lastRot{1, 0, 0, 0};
    btTransform preStep = btTransform::getIdentity();
    btVector3 preLinear{0, 0, 0}, preAngular{0, 0, 0};
    size_t slot = 0;
    bool reportedBadPose = false;
    bool warnedConcave = false;
};

// Which colliders a query may see.
struct QueryFilter {
    uint32_t layerMask = ~0u;
    bool triggers = false;
    const BodyEntry* ignoreBody = nullptr;  // the sweeping body itself
};

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // ---- membership (called by the components) ----
    void AddCollider(Collider& c);
    // `destroying`: the object is being freed without having been disabled
    // (process exit); nothing above the collider may be looked at.
    void RemoveCollider(Collider& c, bool destroying = false);
    void RebuildCollider(Collider& c);
    void AddBody(Rigidbody& rb);
    void RemoveBody(Rigidbody& rb, bool destroying = false);
    // Kinematic on/off: out of the world, new flags and mass, back in; stopped.
    void ApplyBodyType(BodyEntry& b);
    // Mass, gravity and constraints, which Bullet takes while the body stays in.
    void ApplyBodySettings(BodyEntry& b);
    void WakeBody(BodyEntry& b);
    void SleepBody(BodyEntry& b);
    // Mass split over the parts by volume, centre of mass, inertia and the
    // radius fast steps are swept with.
    void RecomputeMass(BodyEntry& b);
    // [Units: m] The point of the body's parts closest to `p` (p itself when inside).
    Vec3 ClosestPointOfBody(const BodyEntry& b, const Vec3& p) const;

    // ---- the step ----
    void SyncTransforms();
    void Step(float dt);
    void DropScene(const Scene& scene);
    PhysicsSystem::Stats stats() const;

    // ---- queries ----
    bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                 const QueryFilter& filter, RaycastHit* closest, std::vector<RaycastHit>* all);
    bool SphereCast(const Vec3& origin, float radius, const Vec3& direction, float maxDistance,
                    const QueryFilter& filter, RaycastHit* hit);
    void OverlapSphere(const Vec3& center, float radius, const QueryFilter& filter,
                       std::vector<Collider*>* out, bool* any);

    Vec3 gravity() const { return gravity_; }
    void setGravity(const Vec3& g);
    bool hitBackfaces = false;

    // ---- lookups shared by the callbacks ----
    // The collider behind a collision object; `childIndex` picks a body's part.
    static ColliderEntry* EntryAt(const btCollisionObject* object, int childIndex);
    static ColliderEntry* StandaloneEntry(const btCollisionObject* object);
    static BodyEntry* BodyOf(const btCollisionObject* object);
    // Pairs that never interact: colliders of one object, a trigger and its own body.
    bool Excluded(const btCollisionObject* a, const btCollisionObject* b) const;
    static bool ExcludedPair(const ColliderEntry& a, const ColliderEntry& b);
    static bool Accepts(const ColliderEntry& e, const QueryFilter& f);
    // May any collider of this collision object pass the filter?
    static bool MayAccept(const btCollisionObject* object, const QueryFilter& f);
    // The world pose of a collider's shape frame.
    static btTransform ShapeToWorld(const ColliderEntry& e);

private:
    friend struct SweepCallback;
    struct PairKey {
        uint32_t a, ga, b, gb;
        bool operator==(const PairKey&) const = default;
    };
    struct PairKeyHash {
        size_t operator()(const PairKey& k) const;
    };
    struct PairRecord {
        Handle<Collider> a, b;
        bool trigger = false;
        bool seen = false;
    };
    enum class EventKind { TriggerEnter, TriggerExit, CollisionEnter };
    struct PendingEvent {
        EventKind kind;
        PairKey key;
        Handle<Collider> a, b;
        Handle<Rigidbody> bodyA,
            bodyB;  // as they stood at the contact (a callback may switch a collider off)
        Vec3 point{0.0f};
        Vec3 normalTowardA{0.0f};    // b's surface normal, pointing at a
        Vec3 velocityOfBRelA{0.0f};  // before the step
    };
    struct Touch {  // one contact the step found, before deduplication
        ColliderEntry* a;
        ColliderEntry* b;
        btVector3 pointOnA, pointOnB, normalOnB;  // normalOnB points from b towards a
        btScalar distance;
    };

    void CreateBulletWorld();
    void DestroyBulletWorld();
    void InsertIntoBullet(ColliderEntry& e);
    void InsertIntoBullet(BodyEntry& b);

    void BuildShape(ColliderEntry& e);
    void Home(ColliderEntry& e);
    void Unhome(ColliderEntry& e, bool bodyGoing = false);
    void MakeStandalone(ColliderEntry& e);
    void AttachToBody(ColliderEntry& e, BodyEntry& b);
    void DetachFromBody(ColliderEntry& e, bool recompute);
    void ApplyCcd(BodyEntry& b);
    // Forgets every pair the collider is in, so it begins afresh when it comes back.
    void ForgetPairs(const Collider& c);
    void ConfigureBody(BodyEntry& b);
    Rigidbody* FindBodyFor(const Collider& c) const;
    BodyEntry* NearestBodyObject(const GameObject& g) const;
    void WakeAround(const btVector3& aabbMin, const btVector3& aabbMax);
    void WakeAround(const btCollisionObject& o);
    btTransform BodyTarget(const BodyEntry& b, const Vec3& pos, const Quat& rot) const;

    void SyncBody(BodyEntry& b, std::vector<ColliderEntry*>& rebuild,
                  std::vector<ColliderEntry*>& rehome);
    void SyncStandalone(ColliderEntry& e, std::vector<ColliderEntry*>& rebuild,
                        std::vector<ColliderEntry*>& rehome);
    void SweepFastBodies(std::vector<Touch>& touches);
    void WriteBackPoses();
    void CollectEvents(const std::vector<Touch>& swept);
    void QueueBegin(const Touch& t, const PairKey& key);
    void DispatchEvents();
    void Deliver(const PendingEvent& ev, bool toA);
    Vec3 PreStepVelocityAt(const ColliderEntry& e, const btVector3& point) const;
    static PairKey MakeKey(const Collider& a, const Collider& b);

    // Bullet objects, in construction order.
    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics_;
    std::unique_ptr<btOverlapFilterCallback> pairFilter_;

    std::vector<ColliderEntry*> colliders_;
    std::vector<BodyEntry*> bodies_;
    std::unordered_map<const GameObject*, BodyEntry*> bodyObjects_;
    // Rises whenever a body joins or leaves: which body a collider belongs to may then change.
    std::uint32_t bodiesGeneration_ = 0;
    // Transform::anyChange() and the body generation as the last full sync left them.
    std::uint32_t syncedChanges_ = ~0u;
    std::uint32_t syncedBodies_ = ~0u;
    std::vector<ColliderEntry*> orphans_;
    std::unordered_map<PairKey, PairRecord, PairKeyHash> pairs_;
    std::vector<PendingEvent> events_;
    // Scratch of the step, kept so a steady step does not allocate.
    std::vector<PendingEvent> delivering_;
    std::vector<Touch> swept_;
    std::unordered_map<PairKey, Touch, PairKeyHash> touching_;
    std::vector<std::pair<ColliderEntry*, ColliderEntry*>> triggerTouches_;
    std::vector<std::pair<const btDbvtNode*, btScalar>> rayStack_;  // scratch of Raycast
    Vec3 gravity_{0.0f, -9.81f, 0.0f};
    bool anySleeping_ = false;
    bool dispatching_ = false;
    PhysicsSystem::Stats last_{};
};

}  // namespace engine::physics_detail
