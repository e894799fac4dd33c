// The enabled drawables of one kind, so a frame visits only what it draws
// instead of walking every object of the scene. Components sign in from
// OnEnable and out from OnDisable; entries are weak handles, never dangling.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/runtime/Handle.h"

namespace engine::view {

template <class T>
class DrawRegistry {
public:
    static DrawRegistry& Get() {
        static DrawRegistry registry;
        return registry;
    }

    // `slot` is the component's own index field (-1 when signed out).
    void Add(T* item, int& slot) {
        if (slot >= 0) return;
        slot = static_cast<int>(items_.size());
        items_.emplace_back(item);
    }
    void Remove(int& slot) {
        if (slot < 0 || static_cast<size_t>(slot) >= items_.size()) {
            slot = -1;
            return;
        }
        const size_t i = static_cast<size_t>(slot);
        items_[i] = items_.back();
        items_.pop_back();
        if (i < items_.size()) {
            if (T* moved = items_[i].Get()) moved->drawSlot_ = static_cast<int>(i);
        }
        slot = -1;
    }

    // Calls f(T&) for every live entry; entries whose component went away
    // without signing out (its scene ended) are dropped afterwards.
    template <class F>
    void ForEach(F&& f) {
        bool dead = false;
        for (const Handle<T>& h : items_) {
            if (T* t = h.Get())
                f(*t);
            else
                dead = true;
        }
        if (dead) Compact();
    }
    size_t size() const { return items_.size(); }

private:
    void Compact() {
        size_t n = 0;
        for (size_t i = 0; i < items_.size(); ++i) {
            T* t = items_[i].Get();
            if (!t) continue;
            t->drawSlot_ = static_cast<int>(n);
            items_[n++] = items_[i];
        }
        items_.resize(n);
    }

    std::vector<Handle<T>> items_;
};

}  // namespace engine::view
