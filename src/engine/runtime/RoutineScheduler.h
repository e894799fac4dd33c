// Resumes the world's timed routines once per frame and ends them with their owners.
// Routines started or woken during a pass wait for the next frame.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/runtime/Routine.h"

namespace engine {

class Component;

class RoutineScheduler {
public:
    ~RoutineScheduler();
    // Runs the routine up to its first wait; returns its id (0 if it finished at once).
    uint32_t Start(Component& owner, Routine routine, std::string name);
    // One pass: resume every routine whose wait is over.
    void Step();
    void StopAll(const Component& owner);
    void StopNamed(const Component& owner, std::string_view name);
    void Stop(uint32_t id);
    bool IsRunning(const Component& owner, std::string_view name) const;
    size_t size() const;
    void Clear();

private:
    void Resume(RoutineState& s);
    void Kill(RoutineState& s);
    void Compact();
    std::vector<std::unique_ptr<RoutineState>> states_;
    uint32_t nextId_ = 1;
    bool dirty_ = false;
};

}  // namespace engine
