// The routine pass: resume due routines, end those whose owner went away.
// A routine that stops itself (or its owner) while running is ended once it suspends.
#include "engine/runtime/RoutineScheduler.h"

#include <algorithm>

#include "engine/runtime/Component.h"
#include "engine/runtime/Time.h"

namespace engine {

namespace {
// Waits are due within a microsecond of their time, so sums of frame times
// that land a hair short of a whole number still count.
constexpr double kDueEpsilon = 1e-6;
}  // namespace

RoutineScheduler::~RoutineScheduler() { Clear(); }

uint32_t RoutineScheduler::Start(Component& owner, Routine routine, std::string name) {
    if (!routine.valid()) return 0;
    auto state = std::make_unique<RoutineState>();
    state->root = routine.Release();
    state->leaf = state->root;
    state->owner = &owner;
    state->id = nextId_++;
    state->name = std::move(name);
    state->root.promise().state = state.get();
    ++owner.routineCount_;
    RoutineState& s = *state;
    states_.push_back(std::move(state));
    Resume(s);
    return s.finished ? 0 : s.id;
}

void RoutineScheduler::Resume(RoutineState& s) {
    s.wait = WaitKind::None;
    s.until = nullptr;
    s.running = true;
    s.leaf.resume();
    s.running = false;
    if (s.finished || s.cancelled) Kill(s);
}

void RoutineScheduler::Kill(RoutineState& s) {
    // Let go of the owner at once: when a running routine ends because its owner
    // is being destroyed, the owner is gone by the time the routine suspends.
    if (s.owner) --s.owner->routineCount_;
    s.owner = nullptr;
    if (s.running) {
        s.cancelled = true;  // ended when it next suspends
        return;
    }
    if (s.root) s.root.destroy();  // destroys nested sub-routines with it
    s.root = {};
    s.leaf = {};
    s.finished = true;
    dirty_ = true;
}

void RoutineScheduler::Step() {
    const int64_t frame = Time::frameCount();
    const double now = Time::time();
    const size_t n = states_.size();  // routines started during the pass wait
    for (size_t i = 0; i < n; ++i) {
        RoutineState& s = *states_[i];
        if (s.finished || !s.root || s.suspendedFrame >= frame) continue;
        bool due = false;
        switch (s.wait) {
            case WaitKind::None:
            case WaitKind::Frame: due = true; break;
            case WaitKind::Seconds: due = now + kDueEpsilon >= s.resumeAt; break;
            case WaitKind::Until: due = !s.until || s.until(); break;
        }
        if (due) Resume(s);
    }
    if (dirty_) Compact();
}

void RoutineScheduler::StopAll(const Component& owner) {
    if (owner.routineCount_ == 0) return;
    for (auto& s : states_)
        if (s->owner == &owner && !s->finished) Kill(*s);
}

void RoutineScheduler::StopNamed(const Component& owner, std::string_view name) {
    for (auto& s : states_)
        if (s->owner == &owner && !s->finished && s->name == name) Kill(*s);
}

void RoutineScheduler::Stop(uint32_t id) {
    for (auto& s : states_)
        if (s->id == id && !s->finished) Kill(*s);
}

bool RoutineScheduler::IsRunning(const Component& owner, std::string_view name) const {
    return std::any_of(states_.begin(), states_.end(), [&](const auto& s) {
        return s->owner == &owner && !s->finished && !s->cancelled && s->name == name;
    });
}

size_t RoutineScheduler::size() const {
    return static_cast<size_t>(std::count_if(states_.begin(), states_.end(),
                                             [](const auto& s) { return !s->finished; }));
}

void RoutineScheduler::Compact() {
    // Only safe outside a pass; Step calls it after its loop.
    std::erase_if(states_, [](const auto& s) { return s->finished && !s->running; });
    dirty_ = false;
}

void RoutineScheduler::Clear() {
    for (auto& s : states_) {
        if (s->root && !s->running) s->root.destroy();
        s->root = {};
    }
    states_.clear();
}

}  // namespace engine
