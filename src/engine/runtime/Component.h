// The base of every behaviour attached to a game object.
// Lifecycle: Awake and OnEnable inside creation/activation, Start before the first Update.
#pragma once

#include <string>
#include <string_view>

#include "engine/runtime/Handle.h"
#include "engine/runtime/Message.h"
#include "engine/runtime/Routine.h"
#include "engine/runtime/TypeRegistry.h"

namespace engine {

class GameObject;
class Transform;
struct Collision;
class Collider;

class Component;
namespace lifecycle {
void Awaken(Component& c);
void Enable(Component& c);
void Disable(Component& c);
}  // namespace lifecycle

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    static const TypeInfo& StaticType();
    virtual const TypeInfo& type() const { return StaticType(); }
    static void Describe(TypeBuilder<Component>&) {}

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view t) const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool value);
    // Enabled, on an object that is active in its hierarchy, in a running scene.
    bool isActiveAndEnabled() const;

    // ---- lifecycle (override what the component needs; keep overrides public) ----
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Physics and animation callbacks, raised by the engine services.
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnAnimatorIK(int /*layer*/) {}

    // ---- delayed calls of this component's own operations ----
    // Calls the named operation (registered in the type's table) once, `seconds`
    // from now, in the first frame at or after that time. Delayed calls survive
    // disabling and end with the component.
    void Invoke(std::string_view op, float seconds);
    void InvokeRepeating(std::string_view op, float seconds, float repeatRate);
    void CancelInvoke(std::string_view op);
    void CancelInvoke();
    bool IsInvoking(std::string_view op) const;
    bool IsInvoking() const;

    // ---- timed routines ----
    // Runs the routine at once up to its first wait. A named routine can be
    // stopped by name. Routines end when the component is disabled or destroyed.
    uint32_t StartCoroutine(Routine routine, std::string name = {});
    // Starts the routine-returning operation of that name from the type's table.
    uint32_t StartCoroutine(std::string_view op);
    void StopCoroutine(std::string_view name);
    void StopCoroutine(uint32_t id);
    void StopAllCoroutines();
    bool IsCoroutineRunning(std::string_view name) const;

private:
    friend class GameObject;
    friend class World;

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool destroyPending_ = false;
    bool listed_ = false;         // in the world's per-frame lists
    int routineCount_ = 0;        // live routines, so disabling skips the scheduler when 0
    friend class RoutineScheduler;
    friend class TemplateCopier;
    // The lifecycle steps, each a no-op when it does not apply. Used by the
    // world, game objects and template copies; game code never calls them.
    friend void lifecycle::Awaken(Component& c);
    friend void lifecycle::Enable(Component& c);
    friend void lifecycle::Disable(Component& c);
};

// ---- the game's shorthands, as the game code reads best ----

// Destroys the object (or component) at the end of the frame, or `delay` seconds later.
void Destroy(GameObject* object, float delay = 0.0f);
void Destroy(Component* component, float delay = 0.0f);

}  // namespace engine
