// Coroutine plumbing: sub-routine hand-over and the wait awaitables.
// The scheduler that resumes routines lives in RoutineScheduler.cpp.
#include "engine/runtime/Routine.h"

#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"

namespace engine {

// Passes control between nested routines and records what a suspended one waits for, all in the
// RoutineState that the whole chain shares. Awaiting a routine makes it the leaf and jumps into
// it; when it ends, its parent becomes the leaf again and is resumed, or the state is marked
// finished if there is no parent. The wait awaitables only fill in the state, which the scheduler
// reads on its later passes.
std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(Handle h) noexcept {
    promise_type& p = h.promise();
    if (p.parent) {
        if (p.state) p.state->leaf = p.parent;
        return p.parent;
    }
    if (p.state) p.state->finished = true;
    // With no parent to continue, this hands control back to whoever called resume().
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    LogError("a timed routine{} threw; it ends here", state && !state->name.empty() ? " '" + state->name + "'" : "");
}

std::coroutine_handle<> Routine::await_suspend(Handle caller) noexcept {
    promise_type& child = h_.promise();
    // Sharing the state lets a wait deep inside the chain be seen by the scheduler, which resumes
    // the leaf directly.
    child.state = caller.promise().state;
    child.parent = caller;
    if (child.state) child.state->leaf = h_;
    return h_;
}

void WaitForSeconds::await_suspend(Routine::Handle h) const noexcept {
    RoutineState* s = h.promise().state;
    if (!s) return;
    s->wait = WaitKind::Seconds;
    // Counted from the start of the current frame: at game time 10.0, a wait of 0.5 is due at
    // 10.5.
    s->resumeAt = Time::time() + static_cast<double>(seconds);
    s->suspendedFrame = Time::frameCount();
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
    RoutineState* s = h.promise().state;
    if (!s) return;
    s->wait = WaitKind::Frame;
    s->suspendedFrame = Time::frameCount();
}

void WaitUntil::await_suspend(Routine::Handle h) noexcept {
    RoutineState* s = h.promise().state;
    if (!s) return;
    s->wait = WaitKind::Until;
    s->until = std::move(condition);
    s->suspendedFrame = Time::frameCount();
}

}  // namespace engine
