// Work handed to the game's main thread from anywhere: service callbacks,
// finished downloads. The frame loop runs what was posted, in posting order.
#pragma once

#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class MainThreadQueue {
public:
    // The thread that constructs the queue is taken as the main thread until
    // BindToCurrentThread says otherwise.
    MainThreadQueue();

    // Any thread. The task runs in a later Drain on the main thread.
    void Post(std::function<void()> task);
    // Main thread only: runs every task posted before the call. A task posted
    // by a running task waits for the next Drain, so a chain cannot stall a frame.
    // Returns how many ran.
    size_t Drain();
    size_t PendingCount() const;
    void Clear();

    void BindToCurrentThread();
    bool IsMainThread() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> pending_;
    std::thread::id mainThread_;
};

}  // namespace engine
