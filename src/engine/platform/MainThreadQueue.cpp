// The hand-over from worker threads and outside services to the frame loop.
#include "engine/platform/MainThreadQueue.h"

#include <exception>

#include "engine/runtime/Log.h"

namespace engine {

MainThreadQueue::MainThreadQueue() : mainThread_(std::this_thread::get_id()) {}

void MainThreadQueue::Post(std::function<void()> task) {
    if (!task) return;
    std::lock_guard lock(mutex_);
    pending_.push_back(std::move(task));
}

size_t MainThreadQueue::Drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        if (pending_.empty()) return 0;
        batch.swap(pending_);
    }
    const size_t n = batch.size();
    for (auto& task : batch) {
        // One failing handler must not swallow the rewards and pictures queued behind it.
        try {
            task();
        } catch (const std::exception& e) {
            LogError("a main-thread task threw: {}", e.what());
        } catch (...) {
            LogError("a main-thread task threw");
        }
    }
    return n;
}

size_t MainThreadQueue::PendingCount() const {
    std::lock_guard lock(mutex_);
    return pending_.size();
}

void MainThreadQueue::Clear() {
    std::lock_guard lock(mutex_);
    pending_.clear();
}

void MainThreadQueue::BindToCurrentThread() {
    std::lock_guard lock(mutex_);
    mainThread_ = std::this_thread::get_id();
}

bool MainThreadQueue::IsMainThread() const {
    std::lock_guard lock(mutex_);
    return mainThread_ == std::this_thread::get_id();
}

}  // namespace engine
