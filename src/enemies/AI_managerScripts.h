// The enemy factory: copies enemy templates into the scene for the current wave, keeps the
// wave's enemies in a list and reports once when the list has emptied (MissionEvent::WaveEmpty).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "enemies/AI_ActionsScript.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/GameObject.h"

class AI_managerScripts : public engine::Component {
    HC_COMPONENT(AI_managerScripts, engine::Component)
public:
    // The factory of the scene while it is enabled.
    static inline engine::Handle<AI_managerScripts> Instance;

    // Running number in the names of created enemies; back to 0 when a wave is reported clear.
    std::int32_t createdPlayerCount = 0;
    // The enemies of the current wave that still exist. Each kind removes its own object when
    // that object is finally destroyed (after its death sequence), never at the moment of death.
    std::vector<engine::Handle<engine::GameObject>> AI_CharactersList;
    // Set by every creation and cleared by the report, so an emptied list is reported once.
    bool isCallLevelManager = false;

    void OnEnable() override;
    void OnDisable() override;
    // Reports the wave clear: the first frame the list is empty after a creation.
    void Update() override;

    // ---- creation, one operation per enemy kind ----
    // Every operation copies `_AIObj` at `_stPos`, configures the copy for its kind, lists it
    // in the wave and returns it. A missing template or create point is logged and creates
    // nothing. A route is the children of the move-to object, in child order.
    engine::GameObject* CreateAIFunction(const engine::GameObject* _AIObj,
                                         const engine::GameObject* _stPos,
                                         const engine::GameObject* coverPoint, int AiLevel,
                                         AICoverState eCoverState);
    engine::GameObject* CreatePatrollingAI(const engine::GameObject* _AIObj,
                                           const engine::GameObject* _stPos,
                                           const engine::GameObject* _endPoint,
                                           float delayToStartMovement);
    engine::GameObject* CreateDroneAIFunction(const engine::GameObject* _AIObj,
                                              const engine::GameObject* _stPos,
                                              const engine::GameObject* _endPoint, int AiLevel,
                                              float delayToStartMovement);
    engine::GameObject* CreateAIBossRobot(const engine::GameObject* _AIObj,
                                          const engine::GameObject* _stPos,
                                          const engine::GameObject* _endPointParent,
                                          float delayToStartMovement, int lifeLevel);
    engine::GameObject* CreateAIBossHuman(const engine::GameObject* _AIObj,
                                          const engine::GameObject* _stPos,
                                          const engine::GameObject* _endPointParent,
                                          float delayToStartMovement, int lifeLevel);
    engine::GameObject* CreateAIHelicopterBoss(const engine::GameObject* _AIObj,
                                               const engine::GameObject* _stPos,
                                               const engine::GameObject* _endPoint,
                                               float delayToStartMovement, int lifeLevel);
    engine::GameObject* CreateAIHelicopter(const engine::GameObject* _AIObj,
                                           const engine::GameObject* _stPos,
                                           const engine::GameObject* _endPoint,
                                           float delayToStartMovement, int lifeLevel);
    engine::GameObject* CreateTruck(const engine::GameObject* _AIObj,
                                    const engine::GameObject* _stPos,
                                    const engine::GameObject* _endPoint,
                                    float delayToStartMovement);
    // The escorted target, listed, then its four escorts from `escortTemplate` (the level
    // manager's escort template; not listed). The route needs at least three children.
    engine::GameObject* CreateAIBodyGuard(const engine::GameObject* _AIObj,
                                          const engine::GameObject* _stPos,
                                          const engine::GameObject* _endPointParent,
                                          float delayToStartMovement, int lifeLevel,
                                          const engine::GameObject* escortTemplate = nullptr);
    engine::GameObject* CreateJeep(const engine::GameObject* _AIObj,
                                   const engine::GameObject* _stPos,
                                   const engine::GameObject* _endPoint, float delayToStartMovement);
    engine::GameObject* CreateJeepMoveShoot(const engine::GameObject* _AIObj,
                                            const engine::GameObject* _stPos,
                                            const engine::GameObject* _endPoint,
                                            float delayToStartMovement, int level);
    // A train jeep: `_stPos` is the train's spawn transform and its route the single
    // `_endPoint`, the train's target point.
    engine::GameObject* CreateJeepTrain(const engine::GameObject* _AIObj,
                                        const engine::GameObject* _stPos,
                                        const engine::GameObject* _endPoint,
                                        float delayToStartMovement, int level);

    // Takes an enemy out of the wave; enemies call this when their object is destroyed.
    void RemoveCharacter(const engine::GameObject* character);
    // The children of `parent` in child order; empty without a parent.
    static std::vector<engine::Handle<engine::GameObject>> RouteOf(
        const engine::GameObject* parent);

private:
    // Copies the template at the create point's position (and rotation when asked) and names the
    // copy prefix + createdPlayerCount; null when template or point is missing.
    engine::GameObject* Spawn(std::string_view op, const engine::GameObject* tmpl,
                              const engine::GameObject* at, bool takeRotation,
                              std::string_view prefix);
    // The shared end of every creation: listed, the wave marked open, the number counted up.
    void List(engine::GameObject& created);
    engine::GameObject* CreateVehicle(std::string_view op, const engine::GameObject* tmpl,
                                      const engine::GameObject* at,
                                      std::vector<engine::Handle<engine::GameObject>> route,
                                      float delay);
    void ConfigureGunner(engine::GameObject& vehicle, int level);
    void CreateEscorts(engine::GameObject& target, const engine::GameObject& createPoint,
                       const std::vector<engine::Handle<engine::GameObject>>& route,
                       const engine::GameObject* escortTemplate);
};
