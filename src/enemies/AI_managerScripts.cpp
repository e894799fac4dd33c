// The enemy factory: one creation operation per kind, the wave list and its one report a wave.
// Routines it starts for enemies belong to the factory and so must outlive those enemies.
#include "enemies/AI_managerScripts.h"

#include <algorithm>
#include <string>

#include "enemies/AI_BehaviuorScript.h"
#include "enemies/AI_BodyguardScript.h"
#include "enemies/AI_BossScript.h"
#include "enemies/AI_JeepArmy.h"
#include "enemies/AI_PatrollingScript.h"
#include "enemies/AI_RobotScript.h"
#include "enemies/BossGuardScript.h"
#include "enemies/ChopperScript.h"
#include "enemies/DroneScript.h"
#include "enemies/JeepMovement_Script.h"
#include "enemies/testFlight.h"
#include "engine/runtime/Instantiate.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Random.h"
#include "state/MissionEvents.h"

namespace {

using engine::GameObject;
using engine::Handle;
using engine::Vec3;

// The template lacks the component its kind is configured through: the copy stands in the
// scene unconfigured, which the designers must hear about.
template <class T>
T* Expect(GameObject& copy, std::string_view op, std::string_view component) {
    // Null goes back to the caller after the log, so each creator keeps its configuration inside
    // an if. The creators of listed kinds still list such a copy, and it holds the wave open until
    // it is gone.
    T* c = copy.GetComponent<T>();
    if (!c) engine::LogError("{}: template of '{}' has no {}", op, copy.name(), component);
    return c;
}

}  // namespace

HC_DEFINE_COMPONENT(AI_managerScripts) {}

// The factory enabled last takes over Instance, even while an earlier one is still enabled.
void AI_managerScripts::OnEnable() {
    Instance = this;
}

void AI_managerScripts::OnDisable() {
    // Cleared only by its holder. When a second factory is enabled before the first is disabled,
    // the first one's late call must not wipe the newer claim.
    if (Instance == this) Instance.Reset();
}

void AI_managerScripts::Update() {
    // A handle that reads empty is an enemy that no longer exists, whichever way it went.
    std::erase_if(AI_CharactersList, [](const Handle<GameObject>& h) { return !h; });
    // The flag separates "emptied" from "not filled yet": before the first creation, and in the
    // frames after a report, the list is empty too but nothing is sent.
    if (!AI_CharactersList.empty() || !isCallLevelManager) return;
    // Flag and number are reset before the event goes out. A listener that creates the next wave
    // during the call sets both again through List; resetting afterwards would erase that and the
    // new wave would not be reported.
    isCallLevelManager = false;
    createdPlayerCount = 0;
    mission_events::Emit(MissionEvent::WaveEmpty);
}

// Matches by object identity and sends no report itself. The next Update sees the emptied list, so
// an enemy created in the same frame as the last removal, before that Update, keeps the wave open.
void AI_managerScripts::RemoveCharacter(const GameObject* character) {
    std::erase_if(AI_CharactersList,
                  [character](const Handle<GameObject>& h) { return h.Get() == character; });
}

std::vector<Handle<GameObject>> AI_managerScripts::RouteOf(const GameObject* parent) {
    std::vector<Handle<GameObject>> route;
    if (!parent) return route;
    // Handles rather than raw pointers, so a route point destroyed later can be noticed by whoever
    // walks the route.
    for (GameObject* child : parent->transform().children()) route.emplace_back(child);
    return route;
}

// The copy is not in the wave yet; the caller has to pass it to List once it is configured. Naming
// reads createdPlayerCount and List advances it, so the two calls belong together, in this order.
GameObject* AI_managerScripts::Spawn(std::string_view op, const GameObject* tmpl,
                                     const GameObject* at, bool takeRotation,
                                     std::string_view prefix) {
    // With both missing, the message names only the template.
    if (!tmpl || !at) {
        engine::LogError("{}: no {} given on '{}'; nothing created", op,
                         tmpl ? "create point" : "template", name());
        return nullptr;
    }
    // Quat takes w first, so (1, 0, 0, 0) is no rotation at all; the template's own rotation is
    // not used in either case.
    const engine::Quat rotation =
        takeRotation ? at->transform().rotation() : engine::Quat(1, 0, 0, 0);
    GameObject* copy = engine::Instantiate(*tmpl, at->transform().position(), rotation);
    // The number is shared by the kinds: a soldier followed by a drone gives AI_Soldier0 and
    // Drone1.
    copy->setName(std::string(prefix) + std::to_string(createdPlayerCount));
    return copy;
}

// The counter only grows within a wave and is not the list's size. After three creations and one
// removal the list holds two, but the next name ends in 3, so numbers are not reused before the
// report.
void AI_managerScripts::List(GameObject& created) {
    AI_CharactersList.emplace_back(&created);
    isCallLevelManager = true;
    ++createdPlayerCount;
}

GameObject* AI_managerScripts::CreateAIFunction(const GameObject* _AIObj, const GameObject* _stPos,
                                                const GameObject* coverPoint, int AiLevel,
                                                AICoverState eCoverState) {
    constexpr std::string_view op = "CreateAIFunction";
    GameObject* obj = Spawn(op, _AIObj, _stPos, false, "AI_Soldier");
    if (!obj) return nullptr;
    // Replaces the template's local scale instead of multiplying it: a template scaled to 2 also
    // ends at 1.2.
    obj->transform().setLocalScale(Vec3(1.2f));
    if (auto* soldier = Expect<AI_BehaviuorScript>(*obj, op, "AI_BehaviuorScript")) {
        // Level and cover state are stored before the alert routine below is started, so its first
        // step already finds them.
        soldier->mi_AILevel = AiLevel;
        soldier->SetLevelLabel(AiLevel);
        soldier->_Maicoverstate = eCoverState;
        // Staggered, so a wave does not break from its spawn point in one block.
        StartCoroutine(soldier->DelayOnAlert(engine::Random::Range(0.5f, 2.0f), coverPoint));
    }
    List(*obj);
    return obj;
}

GameObject* AI_managerScripts::CreatePatrollingAI(const GameObject* _AIObj,
                                                  const GameObject* _stPos,
                                                  const GameObject* _endPoint,
                                                  float delayToStartMovement) {
    constexpr std::string_view op = "CreatePatrollingAI";
    GameObject* obj = Spawn(op, _AIObj, _stPos, false, "AIPatrolling_");
    if (!obj) return nullptr;
    if (auto* guard = Expect<AI_PatrollingScript>(*obj, op, "AI_PatrollingScript")) {
        guard->mtStartPos = _stPos;
        guard->mtEndPos = _endPoint;
        // The delay is only handed over; unlike for soldiers and drones, no routine is started
        // here for a patrolling guard.
        guard->mfPatrollingDelay = delayToStartMovement;
    }
    List(*obj);
    return obj;
}

GameObject* AI_managerScripts::CreateDroneAIFunction(const GameObject* _AIObj,
                                                     const GameObject* _stPos,
                                                     const GameObject* _endPoint, int AiLevel,
                                                     float delayToStartMovement) {
    constexpr std::string_view op = "CreateDroneAIFunction";
    GameObject* obj = Spawn(op, _AIObj, _stPos, false, "Drone");
    if (!obj) return nullptr;
    if (auto* drone = Expect<DroneScript>(*obj, op, "DroneScript")) {
        drone->mi_AILevel = AiLevel;
        // 100 life per level: level 3 gives 300. The level itself is kept as well, in mi_AILevel.
        drone->mfLifeTIme = static_cast<float>(AiLevel) * 100.0f;
        drone->mtStartPos = _stPos;
        drone->mtEndpos = _endPoint;
        // Started last, when life and both end points are in place. The routine runs on the
        // factory, not on the drone.
        StartCoroutine(drone->DelayOnAlert(delayToStartMovement));
    }
    List(*obj);
    return obj;
}

GameObject* AI_managerScripts::CreateAIBossRobot(const GameObject* _AIObj, const GameObject* _stPos,
                                                 const GameObject* _endPointParent,
                                                 float delayToStartMovement, int lifeLevel) {
    constexpr std::string_view op = "CreateAIBossRobot";
    GameObject* obj = Spawn(op, _AIObj, _stPos, true, "AIPlayer_Boss_Robot_");
    if (!obj) return nullptr;
    if (auto* robot = Expect<AI_RobotScript>(*obj, op, "AI_RobotScript")) {
        robot->RobotPath = RouteOf(_endPointParent);
        robot->fDelayToStart = delayToStartMovement;
        // Only 10 per level, so level 5 gives 50. This is the maximum; the current life is left
        // alone here because the guns derive it.
        robot->mfLifeTIme = static_cast<float>(lifeLevel) * 10.0f;
        engine::LogLine("robot boss '{}' created at level {}", obj->name(), lifeLevel);
    }
    List(*obj);
    return obj;
}

GameObject* AI_managerScripts::CreateAIBossHuman(const GameObject* _AIObj, const GameObject* _stPos,
                                                 const GameObject* _endPointParent,
                                                 float delayToStartMovement, int lifeLevel) {
    constexpr std::string_view op = "CreateAIBossHuman";
    GameObject* obj = Spawn(op, _AIObj, _stPos, true, "AIPlayer_Boss_Human_");
    if (!obj) return nullptr;
    if (auto* boss = Expect<AI_BossScript>(*obj, op, "AI_BossScript")) {
        boss->BossPath = RouteOf(_endPointParent);
        boss->fDelayToStart = delayToStartMovement;
        // 500 life per level: level 2 gives 1000, where the robot boss would get 20. A level means
        // something only together with its kind.
        boss->mfLifeTIme = static_cast<float>(lifeLevel) * 500.0f;
    }
    List(*obj);
    return obj;
}

GameObject* AI_managerScripts::CreateAIHelicopterBoss(const GameObject* _AIObj,
                                                      const GameObject* _stPos,
                                                      const GameObject* _endPoint,
                                                      float delayToStartMovement, int lifeLevel) {
    constexpr std::string_view op = "CreateAIHelicopterBoss";
    GameObject* obj = Spawn(op, _AIObj, _stPos, true, "AIPlayer_Boss_Helicopter_");
    if (!obj) return nullptr;
    if (auto* flight = Expect<testFlight>(*obj, op, "testFlight")) {
        // _endPoint is the parent of the route here, not a point to fly to: its children become
        // the path. An object without children gives an empty path.
        flight->FLightPath = RouteOf(_endPoint);
        StartCoroutine(flight->NextPontCheck(delayToStartMovement));
        flight->mfLifeTIme = static_cast<float>(lifeLevel) * 100.0f;
    }
    List(*obj);
    return obj;
}

GameObject* AI_managerScripts::CreateAIHelicopter(const GameObject* _AIObj,
                                                  const GameObject* _stPos,
                                                  const GameObject* _endPoint,
                                                  float delayToStartMovement, int lifeLevel) {
    constexpr std::string_view op = "CreateAIHelicopter";
    GameObject* obj = Spawn(op, _AIObj, _stPos, true, "AIPlayer_Helicopter_");
    if (!obj) return nullptr;
    if (auto* chopper = Expect<ChopperScript>(*obj, op, "ChopperScript")) {
        // Unlike the helicopter boss, this kind flies between two objects, so _endPoint is used as
        // the point itself and its children are ignored.
        chopper->mtStartPos = _stPos;
        chopper->mtEndpos = _endPoint;
        // Kept for the record only: the helicopter flies on its own designer timing and its
        // gunner's strength comes from its difficulty class.
        chopper->fDelayToStart = delayToStartMovement;
        chopper->mi_AILevel = lifeLevel;
    }
    List(*obj);
    return obj;
}

// Shared by trucks and the jeep kinds. It leaves listing to the caller, so a gunner can be
// configured first and the vehicle enters the wave complete.
GameObject* AI_managerScripts::CreateVehicle(std::string_view op, const GameObject* tmpl,
                                             const GameObject* at,
                                             std::vector<Handle<GameObject>> route, float delay) {
    // The operation name is more than a log label: exactly "CreateTruck" selects the truck prefix
    // and any other text gives a jeep name, so renaming the operation changes object names too.
    GameObject* obj = Spawn(op, tmpl, at, true, op == "CreateTruck" ? "AITruck_" : "AIJeep_");
    if (!obj) return nullptr;
    if (auto* vehicle = Expect<JeepMovement_Script>(*obj, op, "JeepMovement_Script")) {
        // The route was taken by value and is moved on, as nothing here reads it afterwards.
        vehicle->m_TargetList = std::move(route);
        vehicle->f_StartDelay = delay;
    }
    return obj;
}

void AI_managerScripts::ConfigureGunner(GameObject& vehicle, int level) {
    // The gunner is found by position, not by search: it must sit on the vehicle's first child.
    // Putting another child before it in the template ends in the error below, and the jeep drives
    // on with its gunner unconfigured.
    engine::Transform* first = vehicle.transform().GetChild(0);
    AI_JeepArmy* gunner = first ? first->gameObject().GetComponent<AI_JeepArmy>() : nullptr;
    if (!gunner) {
        engine::LogError("jeep '{}' has no AI_JeepArmy gunner on its first child", vehicle.name());
        return;
    }
    // The configuring call takes no level as an argument, so the field has to be set before it.
    gunner->mi_AILevel = level;
    gunner->SetAiConfigurationFunction();
}

GameObject* AI_managerScripts::CreateTruck(const GameObject* _AIObj, const GameObject* _stPos,
                                           const GameObject* _endPoint,
                                           float delayToStartMovement) {
    GameObject* obj =
        CreateVehicle("CreateTruck", _AIObj, _stPos, RouteOf(_endPoint), delayToStartMovement);
    // No gunner is configured for a truck or a plain jeep, which is why neither operation takes a
    // level.
    if (obj) List(*obj);
    return obj;
}

GameObject* AI_managerScripts::CreateJeep(const GameObject* _AIObj, const GameObject* _stPos,
                                          const GameObject* _endPoint, float delayToStartMovement) {
    GameObject* obj =
        CreateVehicle("CreateJeep", _AIObj, _stPos, RouteOf(_endPoint), delayToStartMovement);
    if (obj) List(*obj);
    return obj;
}

GameObject* AI_managerScripts::CreateJeepMoveShoot(const GameObject* _AIObj,
                                                   const GameObject* _stPos,
                                                   const GameObject* _endPoint,
                                                   float delayToStartMovement, int level) {
    GameObject* obj = CreateVehicle("CreateJeepMoveShoot", _AIObj, _stPos, RouteOf(_endPoint),
                                    delayToStartMovement);
    if (!obj) return nullptr;
    ConfigureGunner(*obj, level);
    List(*obj);
    return obj;
}

GameObject* AI_managerScripts::CreateJeepTrain(const GameObject* _AIObj, const GameObject* _stPos,
                                               const GameObject* _endPoint,
                                               float delayToStartMovement, int level) {
    std::vector<Handle<GameObject>> route;
    // The end point itself is the only route entry, not its children as for the other vehicles.
    // Without one the route stays empty and the jeep is still created.
    if (_endPoint) route.emplace_back(_endPoint);
    GameObject* obj =
        CreateVehicle("CreateJeepTrain", _AIObj, _stPos, std::move(route), delayToStartMovement);
    if (!obj) return nullptr;
    ConfigureGunner(*obj, level);
    List(*obj);
    return obj;
}

GameObject* AI_managerScripts::CreateAIBodyGuard(const GameObject* _AIObj, const GameObject* _stPos,
                                                 const GameObject* _endPointParent,
                                                 float delayToStartMovement,
                                                 [[maybe_unused]] int lifeLevel,
                                                 const GameObject* escortTemplate) {
    constexpr std::string_view op = "CreateAIBodyGuard";
    GameObject* obj = Spawn(op, _AIObj, _stPos, false, "AIPlayer_Boss_BodyGuard_");
    if (!obj) return nullptr;
    std::vector<Handle<GameObject>> route = RouteOf(_endPointParent);
    if (auto* target = Expect<BossGuardScript>(*obj, op, "BossGuardScript")) {
        // Copied, not moved: the escorts below are placed from the same route.
        target->_myPath = route;
        target->fDelayToStart = delayToStartMovement;
    }
    // Only the target holds the wave; its escorts stand or fall on their own.
    List(*obj);
    // _stPos can be dereferenced here because Spawn returns null without a create point, and the
    // function has then already left.
    CreateEscorts(*obj, *_stPos, route, escortTemplate);
    return obj;
}

void AI_managerScripts::CreateEscorts(GameObject& target, const GameObject& createPoint,
                                      const std::vector<Handle<GameObject>>& route,
                                      const GameObject* escortTemplate) {
    if (!escortTemplate) {
        engine::LogError(
            "CreateAIBodyGuard: no escort template on the level manager; '{}' walks alone",
            target.name());
        return;
    }
    // A short route is reported but does not stop the work; the loop drops the placements it
    // cannot fill. With one or two points the pair at the create point still appears, with none no
    // escort does.
    if (route.size() < 3) {
        engine::LogError("CreateAIBodyGuard: the route of '{}' has {} points, escorts need 3",
                         target.name(), route.size());
    }
    auto* boss = target.GetComponent<BossGuardScript>();
    // Null for an index past the end as well as for a point that no longer exists, so the loop has
    // one test for both.
    const auto point = [&route](size_t i) -> const GameObject* {
        return i < route.size() ? route[i].Get() : nullptr;
    };
    const Vec3 start = createPoint.transform().position();
    const Vec3 right(1.0f, 0.0f, 0.0f);  // world x: the escort's right at identity rotation

    struct Placement {
        bool sideLeft;
        const GameObject* anchor;  // where it stands: create point or route point 1
        float offset;              // along world x from the anchor
        bool anchorRotation;
        const GameObject* startPos;
        const GameObject* endPos;
    };
    // Two pairs: one beside the create point heading for point 0, one beside point 1 heading for
    // point 2. The signs are mirrored in the second pair: with the create point at x = 0 the right
    // escort stands at 1 and the left at -1, but with point 1 at x = 10 the right one stands at 9
    // and the left at 11. Offsets follow world x even where the anchor's rotation is taken.
    const Placement placements[4] = {
        {false, &createPoint, +1.0f, false, &createPoint, point(0)},
        {true, &createPoint, -1.0f, false, &createPoint, point(0)},
        {false, point(1), -1.0f, true, point(1), point(2)},
        {true, point(1), +1.0f, true, point(1), point(2)},
    };
    int created = 0;
    for (const Placement& p : placements) {
        if (!p.anchor || !p.endPos) continue;
        GameObject* escort = engine::Instantiate(*escortTemplate, start, engine::Quat(1, 0, 0, 0));
        // The guard list grows by one each pass, so its size is the next free number. Without a
        // BossGuardScript on the target the local count gives the same 0, 1, 2, 3.
        // createdPlayerCount plays no part, since escorts are not listed.
        const int k = boss ? static_cast<int>(boss->myGuards.size()) : created;
        escort->setName("AIPlayer_Boss_BodyGuard_" + std::to_string(k));
        // Each escort is created at the create point and moved to its own place here, so the
        // second pair does not have to walk to point 1.
        escort->transform().setPosition(p.anchor->transform().position() + right * p.offset);
        escort->transform().setRotation(p.anchorRotation ? p.anchor->transform().rotation()
                                                         : engine::Quat(1, 0, 0, 0));
        if (auto* guard =
                Expect<AI_BodyguardScript>(*escort, "CreateAIBodyGuard", "AI_BodyguardScript")) {
            guard->SideLeft = p.sideLeft;
            guard->StartPOs = p.startPos;
            guard->EndPOs = p.endPos;
        }
        // This list is the target's only link to its escorts from here. An escort lacking its
        // AI_BodyguardScript is entered too.
        if (boss) boss->myGuards.emplace_back(escort);
        ++created;
    }
}
