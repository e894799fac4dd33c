// The bosses' and the escorted target's parts as the bot ranks them.
#include "autoplay/BossPilot.h"

#include "enemies/AI_BodyguardScript.h"
#include "enemies/AI_BossScript.h"
#include "enemies/AI_RobotScript.h"
#include "enemies/BossGuardScript.h"

namespace autoplay {

std::optional<bool> BossPartWorthShooting(const engine::GameObject& root) {
    const std::string& tag = root.tag();
    if (tag == "RobotGun" || tag == "RobotBody") {
        const AI_RobotScript* robot = root.GetComponentInParent<AI_RobotScript>();
        if (!robot) return std::nullopt;
        if (!robot->mbalive) return false;
        // Rounds on the hull count for nothing while a gun is mounted.
        return tag == "RobotGun" || !robot->Armed();
    }
    if (const auto* boss = root.GetComponent<AI_BossScript>()) return boss->mbAlive;
    if (const auto* target = root.GetComponent<BossGuardScript>()) return target->mbalive;
    if (const auto* escort = root.GetComponent<AI_BodyguardScript>()) {
        if (escort->_isDead) return false;
        const BossGuardScript* target = escort->_goBoss.Get();
        return escort->mbAlertAI || !target || !target->mbalive;
    }
    return std::nullopt;
}

}  // namespace autoplay
