// What the bot knows of the bosses and the escorted target: which of their parts is worth a
// round now. The robot's hull is not while a gun is left (its guns first), the escorts are not
// while their target lives and they stand quiet (the target is picked out of them: an escort's
// death would send the target running and every escort firing), and a part of a boss that is
// down is not at all.
#pragma once

#include <optional>

#include "engine/runtime/GameObject.h"

namespace autoplay {

// Whether the enemy part `root` (a collider's tagged object) is worth shooting now; nothing
// when it is not a part of a boss or of the escorted target's party.
std::optional<bool> BossPartWorthShooting(const engine::GameObject& root);

}  // namespace autoplay
