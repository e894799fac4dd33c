// One character point of a layout: where the player fights from, the camera limits there, and
// the spawn entries of its waves. Designer data.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/runtime/GameObject.h"
#include "engine/runtime/TypeRegistry.h"
#include "enemies/AICreatePoints.h"
#include "player/CoverScript.h"

struct LevelPointData {
    std::string name = "Character Point";
    engine::Handle<engine::GameObject> obj_CharacterCreatePoint;  // used on the first point only
    engine::Handle<engine::GameObject> obj_CharacterShootPoint;   // the cover spot to fight from
    engine::Handle<CoverScript> scr_Cover;
    // Camera pitch and yaw limits at this point [Units: degrees].
    std::int32_t xRotationMaximum = 45;
    std::int32_t xRotationMinimum = -45;
    std::int32_t yRotationMaximum = 45;
    std::int32_t yRotationMinimum = -45;
    std::vector<AICreatePoints> obj_enemyPoints;
    std::int32_t mi_TotalDifferentAIInterval = 1;  // waves at this point, fired 1..n in turn

    static void Describe(engine::StructBuilder<LevelPointData>& b) {
        b.field("name", &LevelPointData::name);
        b.field("obj_CharacterCreatePoint", &LevelPointData::obj_CharacterCreatePoint);
        b.field("obj_CharacterShootPoint", &LevelPointData::obj_CharacterShootPoint);
        b.field("scr_Cover", &LevelPointData::scr_Cover);
        b.field("xRotationMaximum", &LevelPointData::xRotationMaximum);
        b.field("xRotationMinimum", &LevelPointData::xRotationMinimum);
        b.field("yRotationMaximum", &LevelPointData::yRotationMaximum);
        b.field("yRotationMinimum", &LevelPointData::yRotationMinimum);
        b.field("obj_enemyPoints", &LevelPointData::obj_enemyPoints);
        b.field("mi_TotalDifferentAIInterval", &LevelPointData::mi_TotalDifferentAIInterval);
    }
};
