// Timed routines: C++20 coroutines owned by a component.
// A routine waits seconds, one frame, or until a condition; disabling or destroying its owner ends it.
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

namespace engine {

class Component;
struct RoutineState;

// The return type of a routine:
//   engine::Routine Blink() { for (;;) { Toggle(); co_await engine::WaitForSeconds(0.5f); } }
// Start it with Component::StartCoroutine. A routine may co_await another Routine;
// the caller resumes when the inner one has finished.
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        RoutineState* state = nullptr;
        Handle parent{};

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(Handle h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    ~Routine() { Destroy(); }

    bool valid() const { return static_cast<bool>(h_); }
    Handle Release() { return std::exchange(h_, {}); }

    // Awaiting a routine runs it as a sub-routine of the awaiting one.
    bool await_ready() const noexcept { return !h_ || h_.done(); }
    std::coroutine_handle<> await_suspend(Handle caller) noexcept;
    void await_resume() const noexcept {}

private:
    explicit Routine(Handle h) : h_(h) {}
    void Destroy() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_{};
};

// What a suspended routine is waiting for.
enum class WaitKind : uint8_t { None, Seconds, Frame, Until };

struct RoutineState {
    Routine::Handle root{};
    Routine::Handle leaf{};  // the innermost running sub-routine
    Component* owner = nullptr;
    uint32_t id = 0;
    std::string name;
    WaitKind wait = WaitKind::None;
    double resumeAt = 0.0;       // Seconds: game time when due
    int64_t suspendedFrame = 0;  // no routine resumes in the frame pass it suspended in
    std::function<bool()> until;
    bool running = false;
    bool finished = false;
    bool cancelled = false;
};

struct WaitForSeconds {
    explicit WaitForSeconds(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Resumes in the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Resumes in the first routine pass in which the condition holds.
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    std::function<bool()> condition;
    bool await_ready() const { return condition && condition(); }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() const noexcept {}
};

}  // namespace engine
