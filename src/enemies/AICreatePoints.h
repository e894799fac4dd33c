// One spawn entry of a character point: which enemy, where, where to, at which wave and level.
// Designer data; e_AI_TYPE names the fourteen kinds the factory can create.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "enemies/AI_ActionsScript.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/TypeRegistry.h"

enum class e_AI_TYPE : std::int32_t {
    None = 0,
    AI_Normal = 1,  // cover soldier
    AI_Patrol = 2,
    AI_Drone = 3,
    AI_RobotBoss = 4,
    AI_HumanBoss = 5,
    AI_HelicopterBoss = 6,
    AI_Helicopter = 7,
    AI_Truck = 8,
    AI_BodyGuard = 9,  // escorted target with four escorts
    AI_Civilians = 10,
    AI_Jeep_Normal = 11,
    AI_Jeep_WithPlayerShoot = 12,  // jeep with a gunner
    AI_Jeep_Train = 13,            // jeep that chases the train
};

// The name as written in the code; "Unknown" outside the enumeration.
std::string_view ToString(e_AI_TYPE type);

struct AICreatePoints {
    std::string name = "AI Point";
    // Difficulty of soldiers and gunners; life multiplier of the other kinds.
    std::int32_t i_AILevel = 1;
    // Wave number within the point, from 1; 0 or above the point's wave count never spawns.
    std::int32_t i_CreateOrder = 1;
    e_AI_TYPE m_AI_Type = e_AI_TYPE::None;
    AICoverState eCoverState = AICoverState::None;
    engine::Handle<engine::GameObject> obj_AiCreatePoint;
    // A soldier's cover, a path's end, or the parent whose children form a route.
    engine::Handle<engine::GameObject> obj_AiMoveToPoint;
    float f_DelayTime = 1.0f;  // seconds before it starts to move or patrol

    static void Describe(engine::StructBuilder<AICreatePoints>& b) {
        b.field("name", &AICreatePoints::name);
        b.field("i_AILevel", &AICreatePoints::i_AILevel);
        b.field("i_CreateOrder", &AICreatePoints::i_CreateOrder);
        b.field("m_AI_Type", &AICreatePoints::m_AI_Type);
        b.field("eCoverState", &AICreatePoints::eCoverState);
        b.field("obj_AiCreatePoint", &AICreatePoints::obj_AiCreatePoint);
        b.field("obj_AiMoveToPoint", &AICreatePoints::obj_AiMoveToPoint);
        b.field("f_DelayTime", &AICreatePoints::f_DelayTime);
    }
};
