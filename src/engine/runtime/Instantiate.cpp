// Template copies: build the copy in a dormant staging scene, copy every
// designer field with references remapped, then move it into place and wake it.
#include "engine/runtime/Instantiate.h"

#include <unordered_map>

#include "engine/runtime/Log.h"
#include "engine/runtime/Scene.h"
#include "engine/runtime/World.h"

namespace engine {

class TemplateCopier : public CopyContext {
public:
    GameObject* Copy(const GameObject& original, Transform* parent, const Vec3* position, const Quat* rotation) {
        Scene staging("staging");
        GameObject* root = CopyTree(staging, original, nullptr);
        for (auto& [src, dst] : componentPairs_)
            for (const FieldInfo& f : src->type().fields) f.copy(*src, *dst, *this);
        root->name_ += "(Clone)";

        // Placed before it wakes, so Awake already sees where the copy stands.
        Transform& t = root->transform();
        if (position) t.setLocalPosition(parent ? parent->InverseTransformPoint(*position) : *position);
        if (rotation) t.setLocalRotation(parent ? glm::inverse(parent->rotation()) * *rotation : *rotation);
        if (parent) {
            t.SetParent(parent, false);
        } else {
            root->MoveToScene(World::Get().ActiveScene());
        }
        // The copy now lives in its scene (and woke there if that scene runs);
        // the staging scene only held empty slots.
        return root;
    }

    GameObject* MapObject(GameObject* source) const override {
        auto it = objects_.find(source);
        return it == objects_.end() ? source : it->second;
    }
    Component* MapComponent(Component* source) const override {
        auto it = components_.find(source);
        return it == components_.end() ? source : it->second;
    }

private:
    GameObject* CopyTree(Scene& staging, const GameObject& src, GameObject* parent) {
        GameObject& g = staging.CreateObject(src.name_, parent);
        g.tag_ = src.tag_;
        g.layer_ = src.layer_;
        g.activeSelf_ = src.activeSelf_;
        g.activeInHierarchy_ = src.activeSelf_ && (!parent || parent->activeInHierarchy_);
        g.transform_.localPosition_ = src.transform_.localPosition_;
        g.transform_.localRotation_ = src.transform_.localRotation_;
        g.transform_.localScale_ = src.transform_.localScale_;
        g.transform_.MarkWorldDirty();
        objects_[const_cast<GameObject*>(&src)] = &g;
        for (auto& c : src.components_) {
            const TypeInfo& t = c->type();
            if (!t.create) {
                LogError("template '{}': component '{}' cannot be copied (no factory)", src.name_, t.name);
                continue;
            }
            std::unique_ptr<Component> copy = t.create();
            copy->enabled_ = c->enabled_;
            Component* raw = g.Attach(std::move(copy));  // staging is dormant: no lifecycle yet
            components_[c.get()] = raw;
            componentPairs_.emplace_back(c.get(), raw);
        }
        for (GameObject* k : src.transform_.children_) CopyTree(staging, *k, &g);
        return &g;
    }

    std::unordered_map<GameObject*, GameObject*> objects_;
    std::unordered_map<Component*, Component*> components_;
    std::vector<std::pair<Component*, Component*>> componentPairs_;
};

GameObject* Instantiate(const GameObject& original, Transform* parent) {
    TemplateCopier copier;
    return copier.Copy(original, parent, nullptr, nullptr);
}

GameObject* Instantiate(const GameObject& original, const Vec3& position, const Quat& rotation, Transform* parent) {
    TemplateCopier copier;
    return copier.Copy(original, parent, &position, &rotation);
}

}  // namespace engine
