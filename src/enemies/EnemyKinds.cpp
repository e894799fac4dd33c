// The rows of the enemy kinds. A new kind is a value of e_AI_TYPE, one row here, its own
// component with its factory operation, its template and the level manager's field for it.
#include "enemies/EnemyKinds.h"

#include <algorithm>
#include <array>
#include <vector>

#include "enemies/AI_CivilianScript.h"
#include "enemies/AI_managerScripts.h"
#include "enemies/TrainMovement_Script.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Instantiate.h"
#include "engine/runtime/Log.h"

namespace {

using engine::GameObject;
using F = AI_managerScripts;
using R = SpawnRequest;

// Ties each spawn type to the factory call that creates it and to the collider tags that rounds
// hit it by. A row is fetched with FindEnemyKind, and its spawn pointer is then run with the
// factory and a SpawnRequest. The lambdas only pass the request's fields on to the matching
// factory call, while train jeeps and civilians need steps of their own. TargetTags folds the
// rows' tags into one list. The tag arrays stand before the table because its rows hold spans that
// point into them.
constexpr std::string_view kSoldierBody[] = {"AI"};
constexpr std::string_view kSoldierHead[] = {"HeadShot"};
constexpr std::string_view kDrone[] = {"Drone"};
constexpr std::string_view kRobot[] = {"RobotGun", "RobotBody"};
constexpr std::string_view kHumanBoss[] = {"MinigunBoss"};
constexpr std::string_view kBossHelicopter[] = {"ChopperGun"};
constexpr std::string_view kHelicopter[] = {"ChoperSoldier"};
// Vehicles ignore bullets (only a rocket's blast destroys them); a jeep is hurt through its gunner.
constexpr std::string_view kGunnerJeep[] = {"JeepSoldier"};
constexpr std::string_view kGunnerHead[] = {"JeepAIHead"};
constexpr std::string_view kEscortedTarget[] = {"AI", "Boss"};
constexpr std::string_view kCivilian[] = {"Civilians"};

// Train jeeps come off the train, whatever the entry's points say.
GameObject* SpawnTrainJeep(F& f, const R& r) {
    // Only the template, delay and level come from the request; both points are read from the
    // running train at the moment of the spawn.
    TrainMovement_Script* train = TrainMovement_Script::Instance.Get();
    if (!train) {
        engine::LogError("spawn entry '{}' is a train jeep but no train runs", r.entryName);
        return nullptr;
    }
    return f.CreateJeepTrain(r.tmpl, train->SpawnPos.Get(), train->targetPoint.Get(), r.delay,
                             r.level);
}

// Civilians are the layout's own: copied without rotation, never listed in the wave, and their
// alert routine belongs to the layout so it outlives nothing it should not.
GameObject* SpawnCivilians(F&, const R& r) {
    if (!r.tmpl || !r.at) {
        engine::LogError("civilians of entry '{}' have no {}", r.entryName,
                         r.tmpl ? "create point" : "template");
        return nullptr;
    }
    GameObject* group =
        engine::Instantiate(*r.tmpl, r.at->transform().position(), engine::Quat(1, 0, 0, 0));
    group->setName("CIVILIANS");
    auto* civilian = group->GetComponentInChildren<AI_CivilianScript>();
    if (!civilian) {
        engine::LogError("the civilian template has no AI_CivilianScript");
        // The copy already exists in the scene, so it is returned rather than null; it merely gets
        // no route and no alert.
        return group;
    }
    // The route is set before the alert routine starts, so the routine never begins without it.
    civilian->_Civilianpoint = AI_managerScripts::RouteOf(r.to);
    // The alert waits a fixed 0.5, not the entry's own delay. Without an owner nothing runs the
    // routine, and the group is created but not alerted.
    if (r.owner) r.owner->StartCoroutine(civilian->DelayOnAlert(0.5f));
    return group;
}

// The lambdas capture nothing, which is what lets them convert to the plain function pointer in
// EnemyKind and keeps the table constexpr. The None row has a null spawn, so test the pointer
// before calling it. If the array size is raised without adding a row, the last element is
// default-built with type None, and RowsInOrder then fails the build.
constexpr std::array<EnemyKind, 14> kKinds = {{
    {e_AI_TYPE::None, "None", nullptr, false, {}, {}, {}, false},
    {e_AI_TYPE::AI_Normal, "AI_Normal",
     [](F& f, const R& r) { return f.CreateAIFunction(r.tmpl, r.at, r.to, r.level, r.cover); },
     true, "obj_AINormal", kSoldierBody, kSoldierHead},
    {e_AI_TYPE::AI_Patrol, "AI_Patrol",
     [](F& f, const R& r) { return f.CreatePatrollingAI(r.tmpl, r.at, r.to, r.delay); }, true,
     "obj_AIPatrolling", kSoldierBody, kSoldierHead},
    {e_AI_TYPE::AI_Drone, "AI_Drone",
     [](F& f, const R& r) { return f.CreateDroneAIFunction(r.tmpl, r.at, r.to, r.level, r.delay); },
     true, "obj_AIDrone", kDrone, {}},
    {e_AI_TYPE::AI_RobotBoss, "AI_RobotBoss",
     [](F& f, const R& r) { return f.CreateAIBossRobot(r.tmpl, r.at, r.to, r.delay, r.level); },
     true, "obj_AIRobotBoss", kRobot, {}},
    {e_AI_TYPE::AI_HumanBoss, "AI_HumanBoss",
     [](F& f, const R& r) { return f.CreateAIBossHuman(r.tmpl, r.at, r.to, r.delay, r.level); },
     true, "obj_AIHumanBoss", kHumanBoss, {}},
    {e_AI_TYPE::AI_HelicopterBoss, "AI_HelicopterBoss",
     [](F& f, const R& r) {
         return f.CreateAIHelicopterBoss(r.tmpl, r.at, r.to, r.delay, r.level);
     },
     true, "obj_AIHelicopterBoss", kBossHelicopter, {}},
    {e_AI_TYPE::AI_Helicopter, "AI_Helicopter",
     [](F& f, const R& r) { return f.CreateAIHelicopter(r.tmpl, r.at, r.to, r.delay, r.level); },
     true, "obj_AIHelicopter", kHelicopter, {}},
    {e_AI_TYPE::AI_Truck, "AI_Truck",
     [](F& f, const R& r) { return f.CreateTruck(r.tmpl, r.at, r.to, r.delay); }, true,
     "obj_AITruck", {}, {}},
    {e_AI_TYPE::AI_BodyGuard, "AI_BodyGuard",
     [](F& f, const R& r) {
         // The one kind that needs two templates: its own and the escorts'.
         return f.CreateAIBodyGuard(r.tmpl, r.at, r.to, r.delay, r.level, r.escortTemplate);
     },
     true, "obj_AIBodyGuard", kEscortedTarget, kSoldierHead},
    {e_AI_TYPE::AI_Civilians, "AI_Civilians", &SpawnCivilians, false, "obj_AICivilians", kCivilian,
     {}, false},
    {e_AI_TYPE::AI_Jeep_Normal, "AI_Jeep_Normal",
     [](F& f, const R& r) { return f.CreateJeep(r.tmpl, r.at, r.to, r.delay); }, true,
     "obj_AIJeep", {}, {}},
    {e_AI_TYPE::AI_Jeep_WithPlayerShoot, "AI_Jeep_WithPlayerShoot",
     [](F& f, const R& r) { return f.CreateJeepMoveShoot(r.tmpl, r.at, r.to, r.delay, r.level); },
     true, "obj_AIJeepWithShoot", kGunnerJeep, kGunnerHead},
    {e_AI_TYPE::AI_Jeep_Train, "AI_Jeep_Train", &SpawnTrainJeep, true, "obj_AIJeepTrain",
     kGunnerJeep, kGunnerHead},
}};

// The rows stand in the enumeration's order, so a kind's row is found by its number.
constexpr bool RowsInOrder() {
    // Compares each row's type with its index: AI_Normal in second place must have the value 1.
    // Swapping two rows makes this false, and the static_assert in FindEnemyKind stops the build.
    for (size_t i = 0; i < kKinds.size(); ++i)
        if (static_cast<size_t>(kKinds[i].type) != i) return false;
    return true;
}

}  // namespace

std::span<const EnemyKind> EnemyKinds() {
    return kKinds;
}

const EnemyKind* FindEnemyKind(e_AI_TYPE type) {
    static_assert(RowsInOrder(), "enemy kind rows must follow e_AI_TYPE's numbering");
    const auto i = static_cast<std::int64_t>(type);
    // The number may come from data, so it is checked before it is used as an index. With 14 rows,
    // 0 to 13 pass, while -1 and 14 give null. An enumeration value added at the end without a row
    // also gives null here.
    if (i < 0 || i >= static_cast<std::int64_t>(kKinds.size())) return nullptr;
    return &kKinds[static_cast<size_t>(i)];
}

std::span<const std::string_view> TargetTags() {
    // Built on the first call and kept for the life of the program, so the returned span stays
    // valid. The views point at string literals, so no text is copied.
    static const std::vector<std::string_view> tags = [] {
        std::vector<std::string_view> out;
        const auto add = [&out](std::string_view tag) {
            // Several rows share tags. AI_Normal adds "AI" and "HeadShot", AI_Patrol then adds
            // nothing new, and AI_BodyGuard adds only "Boss". The linear search keeps the order of
            // first appearance, and the list is short.
            if (std::find(out.begin(), out.end(), tag) == out.end()) out.push_back(tag);
        };
        for (const EnemyKind& k : kKinds) {
            if (!k.isTarget) continue;
            for (std::string_view t : k.hitTags) add(t);
            for (std::string_view t : k.headTags) add(t);
        }
        return out;
    }();
    return tags;
}
