// The state a background load reports to whoever waits for it (the loading page's bar).
// Its parts are filled in by the load system; this side only reads them.
#include "engine/scene/SceneLoadOperation.h"

#include "engine/scene/internal/SceneLoadSystem.h"

namespace engine {

SceneLoadOperation::SceneLoadOperation(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

SceneLoadOperation::~SceneLoadOperation() {
    // The worker only reads files, but it must finish before what it fills goes away.
    if (impl_ && impl_->reading.valid()) impl_->reading.wait();
}

const std::string& SceneLoadOperation::sceneName() const { return impl_->request.name; }
int SceneLoadOperation::buildIndex() const { return impl_->request.buildIndex; }
SceneLoadOperation::State SceneLoadOperation::state() const { return impl_->state; }
float SceneLoadOperation::progress() const { return impl_->progress; }
bool SceneLoadOperation::isDone() const {
    return impl_->state == State::Done || impl_->state == State::Failed || impl_->state == State::Cancelled;
}
const LoadResult& SceneLoadOperation::result() const { return impl_->result; }

}  // namespace engine
