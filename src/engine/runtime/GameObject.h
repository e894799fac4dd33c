// A named object in a scene: a transform, a tag, a layer, an active flag and components.
// Creation, activation, messages and finds all go through here.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "engine/runtime/Message.h"
#include "engine/runtime/Transform.h"

namespace engine {

class Scene;

class GameObject : public Object {
public:
    ~GameObject() override;

    // ---- identity ----
    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t) { tag_ = std::move(t); }
    bool CompareTag(std::string_view t) const { return tag_ == t; }
    // 0..31.
    int layer() const { return layer_; }
    void setLayer(int l) { layer_ = (l >= 0 && l < 32) ? l : 0; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene* scene() const { return scene_; }

    // ---- activation ----
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Runs OnEnable/OnDisable (and the first Awake) of every component that
    // becomes active or inactive, before it returns.
    void SetActive(bool value);

    // ---- components ----
    template <class T, class... A>
    T* AddComponent(A&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        return static_cast<T*>(Attach(std::make_unique<T>(std::forward<A>(args)...)));
    }
    // Adds a component created by its registered type name; null if unknown or abstract.
    Component* AddComponent(const TypeInfo& type);
    // The first component of type T (or derived), or null.
    template <class T>
    T* GetComponent() const {
        return static_cast<T*>(FindComponent(T::StaticType()));
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (c && c->type().IsA(T::StaticType())) out.push_back(static_cast<T*>(c.get()));
        return out;
    }
    // Searches this object, then its descendants depth-first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        return static_cast<T*>(FindComponentInChildren(T::StaticType(), includeInactive));
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<Component*> raw;
        CollectComponentsInChildren(T::StaticType(), includeInactive, raw);
        std::vector<T*> out;
        out.reserve(raw.size());
        for (Component* c : raw) out.push_back(static_cast<T*>(c));
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        return static_cast<T*>(FindComponentInParent(T::StaticType()));
    }
    Component* FindComponent(const TypeInfo& type) const;
    Component* FindComponentInChildren(const TypeInfo& type, bool includeInactive) const;
    Component* FindComponentInParent(const TypeInfo& type) const;
    void CollectComponentsInChildren(const TypeInfo& type, bool includeInactive,
                                     std::vector<Component*>& out) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // ---- named messages ----
    // Calls the named operation on every component of this object (active
    // objects only). Returns whether any component received it. With
    // RequireReceiver a message nobody handles is logged as an error.
    bool SendMessage(MessageId message, const Arg& arg = {},
                     SendMessageOptions options = SendMessageOptions::RequireReceiver);
    bool SendMessage(std::string_view message, const Arg& arg = {},
                     SendMessageOptions options = SendMessageOptions::RequireReceiver);
    // This object, then each parent up to the root.
    bool SendMessageUpwards(MessageId message, const Arg& arg = {},
                            SendMessageOptions options = SendMessageOptions::RequireReceiver);
    // This object and all its active descendants.
    bool BroadcastMessage(MessageId message, const Arg& arg = {},
                          SendMessageOptions options = SendMessageOptions::RequireReceiver);

    // ---- finds across the running scenes (active objects only) ----
    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    // Keeps the object (its root, with the whole tree) when the scene changes.
    void DontDestroyOnLoad();
    bool IsDestroyPending() const { return destroyPending_; }

    // ---- watching ----
    // A service that mirrors part of the hierarchy (the screen layout) marks the objects it read.
    // Whenever a watched object gains, loses or reorders a child, gains or loses a component,
    // has one enabled or disabled, changes its active state in the hierarchy, changes parent
    // or is destroyed, WatchedChanges() rises: the mirror knows when to rebuild without walking
    // what it mirrors, and its raw pointers stay good while the count stands. Local values are
    // followed through Transform::worldVersion(), component fields by the mirror itself.
    void Watch() { watched_ = true; }
    bool watched() const { return watched_; }
    static std::uint32_t WatchedChanges() { return watchedChanges_; }

private:
    friend class Scene;
    friend class World;
    friend class Transform;
    friend class Component;
    friend class TemplateCopier;
    GameObject(Scene& scene, std::string name);

    Component* Attach(std::unique_ptr<Component> c);
    // Moves this subtree into another scene; waking or disabling it when it
    // crosses between a dormant and a running scene.
    void MoveToScene(Scene& target);
    // Awake and OnEnable for every active object of this subtree, parents first.
    void WakeTree();
    bool Deliver(MessageId message, const Arg& arg, bool& mismatch);
    void ReportNoReceiver(MessageId message) const;
    // Recomputes activeInHierarchy for this subtree and runs the callbacks.
    void RefreshActive(bool parentActive);

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyPending_ = false;
    bool watched_ = false;
    Scene* scene_;
    Transform transform_{*this};
    std::vector<std::unique_ptr<Component>> components_;
    static inline std::uint32_t watchedChanges_ = 0;
    void WatchedChanged() const {
        if (watched_) ++watchedChanges_;
    }
};

}  // namespace engine
