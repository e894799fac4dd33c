// The radar's enemy markers: one marker per tracked enemy, copied from the marker template into
// the map's marker holder, shown while the enemy lives and play runs, hidden otherwise.
#pragma once

#include <vector>

#include "engine/runtime/Component.h"
#include "engine/runtime/GameObject.h"

class EnemyMapHandler : public engine::Component {
    HC_COMPONENT(EnemyMapHandler, engine::Component)
public:
    static inline engine::Handle<EnemyMapHandler> Instance;
    // How often the mission's enemies are looked for. [Units: s]
    static constexpr float kRefreshEvery = 0.25f;

    engine::Handle<engine::GameObject> obj_MarkerTemplate;
    engine::Handle<engine::GameObject> _parentTransform;  // the map's marker holder
    // Follow the mission's enemies by themselves (the shipped HUD does); off, only what
    // InitilaizeMapDataForZombieTheme hands over is tracked.
    bool mb_trackMissionEnemies = true;
    std::vector<engine::Handle<engine::GameObject>> _ObjectsForMap;
    std::vector<engine::Handle<engine::GameObject>> _UIObjectsIndicatingEnemies;  // same index

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // Tracks the drones among `_ZombieArray` instead of what was tracked before.
    void InitilaizeMapDataForZombieTheme(const std::vector<engine::GameObject*>& _ZombieArray);
    // A marker for `_ObjToTrack`, appended to the markers; nothing for a missing object.
    void createIndicator(engine::GameObject* _ObjToTrack);
    // Forgets every tracked object and marker (the marker objects stay where they are).
    void DeleteObjBasedOnDeletedDatas();

    // Whether the tracked object still counts as a living enemy.
    static bool IsAlive(const engine::GameObject* tracked);

private:
    void CollectMissionEnemies();
    double nextRefresh_ = 0.0;
};
