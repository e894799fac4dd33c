// Scene object ownership.
// Objects are kept in creation order; removed slots are compacted at the end of the frame.
#include "engine/runtime/Scene.h"

#include <algorithm>

#include "engine/runtime/World.h"

namespace engine {

// Owns game objects in creation order and finds them by name or path. Parent links live in the
// transforms, so roots are simply the objects whose transform has no parent. An object changes
// scene by Release from one and Adopt into another; Release leaves a null slot behind, which is
// why the loops here test for null until Compact drops it.
Scene::Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() {
    // Children before parents so no object outlives the vector entry of its parent.
    for (auto it = objects_.rbegin(); it != objects_.rend(); ++it) it->reset();
}

GameObject& Scene::CreateObject(std::string name, GameObject* parent) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
    GameObject& go = *owned;
    objects_.push_back(std::move(owned));
    // Passing false keeps the fresh object's local values, so it starts at the parent's origin
    // instead of the world's.
    if (parent) go.transform().SetParent(&parent->transform(), false);
    return go;
}

std::vector<GameObject*> Scene::RootObjects() const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (o && !o->transform().parent()) out.push_back(o.get());
    return out;
}

std::vector<GameObject*> Scene::AllObjects() const {
    std::vector<GameObject*> out;
    out.reserve(objects_.size());
    for (auto& o : objects_)
        if (o) out.push_back(o.get());
    return out;
}

size_t Scene::ObjectCount() const {
    return static_cast<size_t>(std::count_if(objects_.begin(), objects_.end(), [](auto& o) { return o != nullptr; }));
}

GameObject* Scene::FindAny(std::string_view name) const {
    for (auto& o : objects_)
        if (o && o->name() == name) return o.get();
    return nullptr;
}

GameObject* Scene::FindPath(std::string_view path) const {
    size_t slash = path.find('/');
    // Without a slash the length is npos, so the whole path becomes the first name.
    std::string_view first = path.substr(0, slash);
    for (auto& o : objects_) {
        if (!o || o->transform().parent() || o->name() != first) continue;
        if (slash == std::string_view::npos) return o.get();
        // A failed search moves on to the next root of the same name: with two roots called A
        // where only the second has a child B, "A/B" still finds it.
        if (Transform* t = o->transform().Find(path.substr(slash + 1))) return &t->gameObject();
    }
    return nullptr;
}

void Scene::Adopt(std::unique_ptr<GameObject> object) {
    object->scene_ = this;
    objects_.push_back(std::move(object));
}

std::unique_ptr<GameObject> Scene::Release(GameObject* object) {
    // A tree moves or dies object by object, its objects mostly side by side in the list, in
    // either order: searching outward from the last one found keeps that linear, not quadratic.
    const size_t n = objects_.size();
    const size_t hint = std::min(releaseHint_, n);
    for (size_t d = 0; d <= std::max(hint, n - hint); ++d) {
        for (size_t i : {hint + d, hint - d}) {
            if (i >= n) continue;  // hint - d wraps round past the front
            if (objects_[i].get() == object) {
                needsCompact_ = true;
                releaseHint_ = i;
                return std::move(objects_[i]);
            }
        }
    }
    return nullptr;
}

void Scene::Compact() {
    if (!needsCompact_) return;
    std::erase_if(objects_, [](auto& o) { return o == nullptr; });
    needsCompact_ = false;
}

}  // namespace engine
