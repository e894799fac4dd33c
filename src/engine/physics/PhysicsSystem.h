// The physics service in the frame: keeps the Bullet world in step with the
// scene, steps it at the fixed rate and raises contact and trigger events.
#pragma once

#include <memory>

#include "engine/runtime/World.h"

namespace engine {

namespace physics_detail {
class PhysicsWorld;
}

class PhysicsSystem : public WorldSystem {
public:
    SystemOrder order() const override { return SystemOrder::Physics; }
    // The one physics service. It exists from first use and is never torn down,
    // so colliders destroyed at process exit still find it.
    static PhysicsSystem& Get();
    // Hooks the service into World::Get()'s frame (idempotent); Uninstall takes
    // it out again. Colliders join the physics world either way; only stepping
    // and events need the service installed.
    static void Install();
    static void Uninstall();
    // Installs the service when the first collider or body joins, unless a
    // test took it out with Uninstall().
    static void EnsureInstalled();
    static bool IsInstalled();

    // Start of the frame: transforms moved since the last step reach the world,
    // so this frame's queries see objects where they stand.
    void OnInput() override;
    // One Bullet step of exactly `fixedDt`, then the contact and trigger events.
    void OnPhysicsStep(float fixedDt) override;
    // Drops the old scene's bodies and starts a fresh Bullet world for the next
    // scene; bodies of objects kept across scenes carry over.
    void OnSceneUnloading(Scene& scene) override;

    struct Stats {
        int colliders = 0;  // in the world, standalone or part of a body
        int bodies = 0;
        int awakeBodies = 0;
        int manifolds = 0;      // touching pairs Bullet tracked in the last step
        int contactsBegun = 0;  // in the last step
        int triggersEntered = 0;
        int triggersExited = 0;
        int sweptBodies = 0;  // fast bodies whose path was swept in the last step
    };
    Stats stats() const;

    physics_detail::PhysicsWorld& world() { return *world_; }

private:
    PhysicsSystem();
    std::unique_ptr<physics_detail::PhysicsWorld> world_;
    bool installed_ = false;
};

}  // namespace engine
