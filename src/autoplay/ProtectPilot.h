// What the bot weighs when it covers the friend of a protect mission: the leg the friend runs
// next, and how closely a guard watches it. The sniper pilot takes the guards watching that leg
// first, so the friend's way is clear before it sets off.
#pragma once

#include <optional>

#include "engine/runtime/GameObject.h"
#include "engine/runtime/Math.h"

namespace autoplay {

// A guard within this of the friend's next leg watches it. [Units: m]
inline constexpr float kWatchesLeg = 12.0f;

struct FriendLeg {
    engine::Vec3 from{0.0f};  // where the friend is
    engine::Vec3 to{0.0f};    // the spot it runs to next (where it runs now, while running)
};

// The living friend's next leg, or nothing outside a protect mission.
std::optional<FriendLeg> FriendsNextLeg();
// The ground distance from `p` to the leg (a segment).
float DistanceToLeg(const FriendLeg& leg, engine::Vec3 p);

}  // namespace autoplay
