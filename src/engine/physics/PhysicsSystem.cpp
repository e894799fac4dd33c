// The physics service's place in the frame: sync at the start of the frame,
// one step per fixed step, a fresh Bullet world per scene.
#include "engine/physics/PhysicsSystem.h"

#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
bool g_optedOut = false;  // Uninstall() was called: colliders must not put it back
}

PhysicsSystem::PhysicsSystem() : world_(std::make_unique<physics_detail::PhysicsWorld>()) {}

PhysicsSystem& PhysicsSystem::Get() {
    // Never destroyed: components freed at process exit still leave through it.
    static PhysicsSystem* system = new PhysicsSystem();
    return *system;
}

void PhysicsSystem::Install() {
    g_optedOut = false;
    PhysicsSystem& s = Get();
    if (s.installed_) return;
    World::Get().AddSystem(&s);
    s.installed_ = true;
}

void PhysicsSystem::EnsureInstalled() {
    if (!g_optedOut && !Get().installed_) Install();
}

void PhysicsSystem::Uninstall() {
    g_optedOut = true;
    PhysicsSystem& s = Get();
    if (!s.installed_) return;
    World::Get().RemoveSystem(&s);
    s.installed_ = false;
}

bool PhysicsSystem::IsInstalled() {
    return Get().installed_;
}

void PhysicsSystem::OnInput() {
    world_->SyncTransforms();
}

void PhysicsSystem::OnPhysicsStep(float fixedDt) {
    world_->Step(fixedDt);
}

void PhysicsSystem::OnSceneUnloading(Scene& scene) {
    world_->DropScene(scene);
}

PhysicsSystem::Stats PhysicsSystem::stats() const {
    return world_->stats();
}

}  // namespace engine
