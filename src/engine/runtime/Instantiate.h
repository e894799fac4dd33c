// Copying templates: the whole object tree with every component's designer fields.
// References inside the copied tree are remapped to the copies.
#pragma once

#include "engine/runtime/GameObject.h"

namespace engine {

// Copies `original` and its descendants into the active scene (or under
// `parent`, whose scene is used). The copy's components have woken and been
// enabled before this returns, so callers set fields after Awake, as designers expect.
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
GameObject* Instantiate(const GameObject& original, const Vec3& position, const Quat& rotation,
                        Transform* parent = nullptr);

template <class T>
T* Instantiate(const T& originalComponent, Transform* parent = nullptr) {
    GameObject* copy = Instantiate(originalComponent.gameObject(), parent);
    return copy ? copy->template GetComponent<T>() : nullptr;
}

}  // namespace engine
