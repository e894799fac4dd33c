// The developer's health keys, sent by name so they reach whatever receives "Damage".
#include "player/DeductHealth.h"

#include "engine/input/Input.h"
#include "engine/runtime/GameObject.h"

HC_DEFINE_COMPONENT(DeductHealth) {}

namespace {
const engine::MessageId kDamage{"Damage"};
const engine::MessageId kRevive{"Revive"};
}  // namespace

void DeductHealth::Update() {
    if (engine::Input::GetKey(engine::Key::F1))
        gameObject().SendMessage(kDamage, kDamagePerFrame,
                                 engine::SendMessageOptions::DontRequireReceiver);
    else if (engine::Input::GetKey(engine::Key::F2))
        gameObject().SendMessage(kRevive, {}, engine::SendMessageOptions::DontRequireReceiver);
}
