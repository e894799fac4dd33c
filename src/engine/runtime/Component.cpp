// Component lifecycle steps, delayed calls and routine starts.
// The lifecycle helpers are the one place that decides when Awake/OnEnable/OnDisable run.
#include "engine/runtime/Component.h"

#include <algorithm>
#include <utility>

#include "engine/runtime/GameObject.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Scene.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/World.h"

namespace engine {

// Built once, on the first call, and never freed, so references to it stay valid even while
// statics are destroyed at exit.
const TypeInfo& Component::StaticType() {
    static const TypeInfo* info = [] {
        auto* t = new TypeInfo();
        t->name = "Component";
        return t;
    }();
    return *info;
}

Component::~Component() = default;

Transform& Component::transform() const { return gameObject_->transform(); }
const std::string& Component::name() const { return gameObject_->name(); }
const std::string& Component::tag() const { return gameObject_->tag(); }
bool Component::CompareTag(std::string_view t) const { return gameObject_->CompareTag(t); }

// The tests run left to right, so the owner and its scene are checked for null before they are
// used.
bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_ && gameObject_->activeInHierarchy() && gameObject_->scene() &&
           gameObject_->scene()->isLive();
}

// The flag is stored before the lifecycle step because Enable asks isActiveAndEnabled, which reads
// it. Setting the current value again does nothing.
void Component::setEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    if (gameObject_) gameObject_->WatchedChanged();
    if (value) {
        lifecycle::Enable(*this);
    } else {
        lifecycle::Disable(*this);
    }
}

namespace lifecycle {

// Ignores enabled_, so a disabled component still awakes. On an inactive object it returns without
// setting the mark, leaving a later call free to try again. The mark is set before Awake, so a
// nested call cannot run it twice.
void Awaken(Component& c) {
    if (c.awoken_) return;
    GameObject& go = *c.gameObject_;
    if (!go.activeInHierarchy() || !go.scene() || !go.scene()->isLive()) return;
    c.awoken_ = true;
    c.Awake();
}

// Needs Awaken to have run first. The mark is set before OnEnable so that a component disabling
// itself in there still gets its OnDisable.
void Enable(Component& c) {
    if (!c.awoken_ || c.enabledCalled_ || c.destroyPending_ || !c.isActiveAndEnabled()) return;
    c.enabledCalled_ = true;
    World::Get().OnComponentEnabled(c);
    c.OnEnable();
}

// Does nothing unless OnEnable was called, which keeps the two paired. Routines are stopped after
// OnDisable; delayed calls are left alone.
void Disable(Component& c) {
    if (!c.enabledCalled_) return;
    c.enabledCalled_ = false;
    c.OnDisable();
    World::Get().routines().StopAll(c);
}

}  // namespace lifecycle

// ---- delayed calls ----

namespace {
// Searches the table of the component's actual type. An unknown name is logged and falls through
// to the last return, which then gives null.
const OpInfo* FindOwnOp(const Component& c, std::string_view op, const char* what) {
    const OpInfo* info = c.type().FindOp(op);
    if (!info) {
        LogError("{}: '{}' has no operation '{}' (object '{}')", what, c.type().name, op, c.name());
    } else if (info->arg != ArgKind::None) {
        LogError("{}: operation '{}' of '{}' takes an argument ({}); delayed calls pass none", what, op,
                 c.type().name, ArgKindName(info->arg));
        return nullptr;
    }
    return info;
}
}  // namespace

// The name is resolved now, so a wrong one is logged here and queues nothing. At time 12, a delay
// of 1.5 is due at 13.5, and a delay of -3 is due at 12. Calling twice queues two entries.
void Component::Invoke(std::string_view op, float seconds) {
    if (const OpInfo* info = FindOwnOp(*this, op, "Invoke"))
        World::Get().delayedCalls().push_back({this, info, Time::time() + std::max(0.0f, seconds), 0.0f, false});
}

// Refusing 0 keeps that value free for the single calls queued by Invoke.
void Component::InvokeRepeating(std::string_view op, float seconds, float repeatRate) {
    if (repeatRate <= 0.0f) {
        LogError("InvokeRepeating '{}' on '{}': the repeat rate must be above 0", op, name());
        return;
    }
    if (const OpInfo* info = FindOwnOp(*this, op, "InvokeRepeating"))
        World::Get().delayedCalls().push_back(
            {this, info, Time::time() + std::max(0.0f, seconds), repeatRate, false});
}

// Marks every matching entry, single or repeating, but erases none, so a loop already walking the
// list is not invalidated.
void Component::CancelInvoke(std::string_view op) {
    for (auto& d : World::Get().delayedCalls())
        if (!d.cancelled && d.owner == this && d.op->name == op) d.cancelled = true;
}

void Component::CancelInvoke() {
    for (auto& d : World::Get().delayedCalls())
        if (d.owner == this) d.cancelled = true;
}

// Cancelled entries can still be in the list, so they are skipped.
bool Component::IsInvoking(std::string_view op) const {
    const auto& calls = World::Get().delayedCalls();
    return std::any_of(calls.begin(), calls.end(),
                       [&](const auto& d) { return !d.cancelled && d.owner == this && d.op->name == op; });
}

bool Component::IsInvoking() const {
    const auto& calls = World::Get().delayedCalls();
    return std::any_of(calls.begin(), calls.end(), [&](const auto& d) { return !d.cancelled && d.owner == this; });
}

// ---- routines ----

namespace {
// The id of the routine the last by-name start began; the operation's invoker
// is type-erased and returns nothing, so the id comes back this way.
uint32_t gLastOpRoutine = 0;
}  // namespace

// An id of 0 means that nothing was started.
uint32_t Component::StartCoroutine(Routine routine, std::string routineName) {
    if (!isActiveAndEnabled()) {
        LogError("routine '{}' not started: '{}' on '{}' is not active and enabled", routineName, type().name,
                 name());
        return 0;
    }
    return World::Get().routines().Start(*this, std::move(routine), std::move(routineName));
}

uint32_t Component::StartCoroutine(std::string_view op) {
    const OpInfo* info = type().FindOp(op);
    if (!info || !info->startsRoutine || info->arg != ArgKind::None) {
        LogError("StartCoroutine: '{}' has no routine operation '{}' without argument", type().name, op);
        return 0;
    }
    // Cleared first, so an operation that starts no routine yields 0 and not the id of an earlier
    // start.
    gLastOpRoutine = 0;
    info->invoke(*info, *this, Arg{});
    return std::exchange(gLastOpRoutine, 0);
}

// If routine 5 starts routine 6 by name in its first steps, 6 is stored and taken by the inner
// call, then 5 is stored for the outer one. A refused start stores 0.
void StartRoutineFromOp(Component& c, const std::string& opName, Routine r) {
    // Set after the start returns, so routines the new one starts by name
    // in its first steps do not take its place.
    const uint32_t id = c.StartCoroutine(std::move(r), opName);
    gLastOpRoutine = id;
}

void Component::StopCoroutine(std::string_view routineName) { World::Get().routines().StopNamed(*this, routineName); }
// The id alone picks the routine; unlike the stops by name, this component is not passed along.
void Component::StopCoroutine(uint32_t id) { World::Get().routines().Stop(id); }
void Component::StopAllCoroutines() { World::Get().routines().StopAll(*this); }
bool Component::IsCoroutineRunning(std::string_view routineName) const {
    return World::Get().routines().IsRunning(*this, routineName);
}

// Null is ignored. The object is only scheduled here, so it still exists when this returns.
void Destroy(GameObject* object, float delay) {
    if (object) World::Get().ScheduleDestroy(*object, delay);
}

void Destroy(Component* component, float delay) {
    if (component) World::Get().ScheduleDestroy(*component, delay);
}

}  // namespace engine
