// A scene loading in the background: read and parsed on a worker, built on the main
// thread a slice per frame, and made the active scene at the end of the frame it completes.
#pragma once

#include <memory>
#include <string>

#include "engine/scene/LoadResult.h"

namespace engine {

class SceneLoadOperation {
public:
    enum class State {
        Reading,     // the worker reads and parses the files
        Building,    // objects are being made, a slice per frame
        Activating,  // built; replaces the active scene at the end of this frame
        Done,        // the scene is live
        Failed,      // refused (see result()); the scene that was running still runs
        Cancelled,   // a later load took its place
    };

    ~SceneLoadOperation();
    SceneLoadOperation(const SceneLoadOperation&) = delete;
    SceneLoadOperation& operator=(const SceneLoadOperation&) = delete;

    const std::string& sceneName() const;
    int buildIndex() const;
    State state() const;
    // 0 when started, rising while the objects are built, 1 once the scene is live. [Limit: 0..1]
    float progress() const;
    // Finished one way or another: live, failed or cancelled.
    bool isDone() const;
    bool succeeded() const { return state() == State::Done; }
    const LoadResult& result() const;

    // The loader's side.
    struct Impl;
    explicit SceneLoadOperation(std::unique_ptr<Impl> impl);
    Impl& impl() { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
