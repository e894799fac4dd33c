// Cover-position volumes: posture and difficulty class of the soldier that enters, by number.
// The soldier applies the posture at its next firing cycle.
#include "enemies/AI_PositionDetails.h"

#include "enemies/AI_BehaviuorScript.h"

#include "engine/physics/Collider.h"

// Hands a cover volume's settings to the soldier that enters it. The trigger callback passes on
// the collider's object, and OnObjectEntered looks for the soldier there or on a parent and writes
// both states into it by number. The ToString pair turns the same enums into text, with "Unknown"
// for a number outside them.
std::string_view ToString(PosState state) {
    switch (state) {
        case PosState::None: return "None";
        case PosState::LeftStandCover: return "LeftStandCover";
        case PosState::RightStandCover: return "RightStandCover";
        case PosState::SitLeftCover: return "SitLeftCover";
        case PosState::StandAndShoot: return "StandAndShoot";
    }
    return "Unknown";
}

std::string_view ToString(AilevelState state) {
    switch (state) {
        case AilevelState::None: return "None";
        case AilevelState::Easy: return "Easy";
        case AilevelState::Medium: return "Medium";
        case AilevelState::Hard: return "Hard";
    }
    return "Unknown";
}

HC_DEFINE_COMPONENT(AI_PositionDetails) {
    t.field("ePosState", &AI_PositionDetails::ePosState);
    t.field("eAiLevelState", &AI_PositionDetails::eAiLevelState);
}

void AI_PositionDetails::OnTriggerEnter(engine::Collider& other) {
    OnObjectEntered(other.gameObject());
}

void AI_PositionDetails::OnObjectEntered(engine::GameObject& entering) {
    if (!entering.CompareTag("AI")) return;
    AI_BehaviuorScript* soldier = entering.GetComponentInParent<AI_BehaviuorScript>();
    if (!soldier) return;
    // SitLeftCover is written as 3, whatever AICoverState calls 3, so renumbering either enum
    // changes the posture without a compile error.
    if (ePosState != PosState::None)
        soldier->_Maicoverstate = static_cast<AICoverState>(static_cast<std::int32_t>(ePosState));
    // Not guarded like the posture: a volume left at None overwrites a class set by an earlier
    // volume.
    soldier->_mAiLevelState = static_cast<AI_LevelState>(static_cast<std::int32_t>(eAiLevelState));
}
