// Copies a template's object tree into a dormant scene that is being built:
// designer fields copied, references inside the tree remapped, nothing woken.
#pragma once

#include <unordered_map>
#include <vector>

#include "engine/runtime/GameObject.h"
#include "engine/runtime/Scene.h"

namespace engine::scene_detail {

class TreeCopier : public CopyContext {
public:
    // The copy of `source` (same names, no "(Clone)"), at the top of `target` or
    // under `parent` (which must belong to `target`).
    GameObject* Copy(const GameObject& source, Scene& target, GameObject* parent);
    size_t copiedObjects() const { return objects_.size(); }

    GameObject* MapObject(GameObject* source) const override;
    Component* MapComponent(Component* source) const override;

private:
    GameObject* CopyTree(const GameObject& src, Scene& target, GameObject* parent);

    std::unordered_map<const GameObject*, GameObject*> objects_;
    std::unordered_map<const Component*, Component*> components_;
    std::vector<std::pair<const Component*, Component*>> pairs_;
};

}  // namespace engine::scene_detail
