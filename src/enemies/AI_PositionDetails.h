// A trigger volume at a cover position: sets the posture and difficulty class of a cover
// soldier that walks into it.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/runtime/Component.h"
#include "engine/runtime/GameObject.h"

// Copied into the soldier's AICoverState by number: LeftStandCover 1 is RightSideCover 1, etc.
enum class PosState : std::int32_t {
    None = 0,
    LeftStandCover = 1,
    RightStandCover = 2,
    SitLeftCover = 3,
    StandAndShoot = 4,
};

enum class AilevelState : std::int32_t { None = 0, Easy = 1, Medium = 2, Hard = 3 };

// Names as written in the code: cover volumes may give these by name.
std::string_view ToString(PosState state);
std::string_view ToString(AilevelState state);

class AI_PositionDetails : public engine::Component {
    HC_COMPONENT(AI_PositionDetails, engine::Component)
public:
    PosState ePosState = PosState::None;
    AilevelState eAiLevelState = AilevelState::None;

    void OnTriggerEnter(engine::Collider& other) override;
    // What entering does, for the object that carries the entering collider: an object tagged
    // "AI" whose cover soldier sits on it or a parent takes this volume's posture (None leaves
    // it) and difficulty class (None included).
    void OnObjectEntered(engine::GameObject& entering);
};
