// Names of the enemy kinds, for diagnostics and the event log.
// Out-of-range values come from bad data and read as "Unknown".
#include "mission/AICreatePoints.h"

// Each case returns its enumerator's own spelling, so renaming one means changing its string too.
// The views point at string literals and stay valid for the whole run, so callers may keep them
// without copying. With no default label, compilers can warn when a new enumerator is missing
// here.
std::string_view ToString(e_AI_TYPE type) {
    switch (type) {
        case e_AI_TYPE::None:
            return "None";
        case e_AI_TYPE::AI_Normal:
            return "AI_Normal";
        case e_AI_TYPE::AI_Patrol:
            return "AI_Patrol";
        case e_AI_TYPE::AI_Drone:
            return "AI_Drone";
        case e_AI_TYPE::AI_RobotBoss:
            return "AI_RobotBoss";
        case e_AI_TYPE::AI_HumanBoss:
            return "AI_HumanBoss";
        case e_AI_TYPE::AI_HelicopterBoss:
            return "AI_HelicopterBoss";
        case e_AI_TYPE::AI_Helicopter:
            return "AI_Helicopter";
        case e_AI_TYPE::AI_Truck:
            return "AI_Truck";
        case e_AI_TYPE::AI_BodyGuard:
            return "AI_BodyGuard";
        case e_AI_TYPE::AI_Civilians:
            return "AI_Civilians";
        case e_AI_TYPE::AI_Jeep_Normal:
            return "AI_Jeep_Normal";
        case e_AI_TYPE::AI_Jeep_WithPlayerShoot:
            return "AI_Jeep_WithPlayerShoot";
        case e_AI_TYPE::AI_Jeep_Train:
            return "AI_Jeep_Train";
    }
    // Reached only by a number cast to the enum that matches no case.
    return "Unknown";
}
