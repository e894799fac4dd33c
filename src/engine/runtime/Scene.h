// A scene: the objects of one level, menu or template library.
// A scene is dormant until the world runs it; only running scenes wake their objects.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/GameObject.h"

namespace engine {

class Scene {
public:
    explicit Scene(std::string name, int buildIndex = -1);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    // Part of the running world: its objects wake, update and receive messages.
    bool isLive() const { return live_; }

    // A new object in this scene, at the root or under `parent` (which must be in this scene).
    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    std::vector<GameObject*> RootObjects() const;
    // Every object of the scene (creation order), including inactive ones.
    std::vector<GameObject*> AllObjects() const;
    size_t ObjectCount() const;
    // An object by name anywhere in the scene, active or not (for loaders and tests).
    GameObject* FindAny(std::string_view name) const;
    // An object by its path of names from the scene root: "Canvas/HUD/Pause".
    GameObject* FindPath(std::string_view path) const;

private:
    friend class World;
    friend class GameObject;
    void Adopt(std::unique_ptr<GameObject> object);
    std::unique_ptr<GameObject> Release(GameObject* object);
    void Compact();

    std::string name_;
    int buildIndex_;
    bool live_ = false;
    std::vector<std::unique_ptr<GameObject>> objects_;
    bool needsCompact_ = false;
    size_t releaseHint_ = 0;  // where the last object released was: trees leave in runs
};

}  // namespace engine
