// The friend's next leg as the bot reads it from the friend's spots: the wait at a spot ends in
// a run to the following one, so that is the way that has to be clear.
#include "autoplay/ProtectPilot.h"

#include <algorithm>

#include "player/ProtectPlayerNavmeshHandler.h"

namespace autoplay {

std::optional<FriendLeg> FriendsNextLeg() {
    engine::GameObject* mate = engine::GameObject::FindWithTag("PlayerProtect");
    const auto* nav = mate ? mate->GetComponent<ProtectPlayerNavmeshHandler>() : nullptr;
    if (!nav || nav->mb_death || nav->mt_RunToPositionArray.empty()) return std::nullopt;
    FriendLeg leg;
    leg.from = mate->transform().position();
    // Hiding, it runs on to the next spot; running, it is on its way to the current one.
    int next = nav->mi_indexPosition + (nav->_isReached ? 1 : 0);
    next = std::clamp(next, 0, static_cast<int>(nav->mt_RunToPositionArray.size()) - 1);
    const engine::GameObject* spot = nav->mt_RunToPositionArray[static_cast<size_t>(next)].Get();
    leg.to = spot ? spot->transform().position() : leg.from;
    return leg;
}

float DistanceToLeg(const FriendLeg& leg, engine::Vec3 p) {
    const engine::Vec2 a(leg.from.x, leg.from.z), b(leg.to.x, leg.to.z), q(p.x, p.z);
    const engine::Vec2 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    const float t = len2 > 1e-6f ? std::clamp(glm::dot(q - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(q - (a + ab * t));
}

}  // namespace autoplay
