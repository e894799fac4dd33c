// The destination: the player's arrival wins the mission once, after the hacking scene when
// it has one, and never if the mission was lost meanwhile.
#include "player/StealthDestinationReached.h"

#include "engine/physics/Collider.h"
#include "engine/runtime/GameObject.h"
#include "player/StealthNavmeshController.h"
#include "state/MissionEvents.h"
#include "state/StaticVariables.h"

namespace {

// Wins the stealth mission when a collider tagged "Player" enters the trigger. An entry marks the
// controller's last point, so his arrival ends standing instead of crouched; _isComplete lets the
// rest run only once. Without the scene the event goes out at once; with it, the typing pose is
// started on the player and a coroutine emits the event after the wait.
const engine::MessageId kTyping{"TypingAnimationCall"};

}  // namespace

HC_DEFINE_COMPONENT(StealthDestinationReached) {
    t.field("mb_isShowCinematics", &StealthDestinationReached::mb_isShowCinematics);
    t.field("mf_yAxis", &StealthDestinationReached::mf_yAxis);
}

void StealthDestinationReached::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& entering = other.gameObject();
    if (entering.tag() != "Player") return;
    // The collider may belong to a child of the player, while the controller is looked up on the
    // root.
    engine::GameObject& player = entering.transform().root().gameObject();
    if (auto* controller = player.GetComponent<StealthNavmeshController>()) controller->_lastPoint = true;
    if (_isComplete) return;
    _isComplete = true;
    if (!mb_isShowCinematics) {
        if (StaticVariables::InGame()) mission_events::Emit(MissionEvent::StealthDestinationReached);
        return;
    }
    const auto& children = transform().children();
    if (!children.empty()) children.front()->SetActive(false);
    const auto& playerChildren = player.transform().children();
    // The typing message goes to the second child, so at least two must exist.
    if (playerChildren.size() > 1)
        playerChildren[1]->SendMessage(kTyping, engine::Arg(mf_yAxis),
                                       engine::SendMessageOptions::DontRequireReceiver);
    if (!StaticVariables::isLFCalled && StaticVariables::InGame()) StartCoroutine(CompleteAfterHacking(), "Hacking");
}

engine::Routine StealthDestinationReached::CompleteAfterHacking() {
    co_await engine::WaitForSeconds(kHackingSeconds);
    // The mission can be lost during the wait, so both conditions are read again.
    if (!StaticVariables::isLFCalled && StaticVariables::InGame())
        mission_events::Emit(MissionEvent::StealthDestinationReached);
}
