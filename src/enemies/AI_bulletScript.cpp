// Enemy bullets: first contact decides the damage by the tag of what was met, then the
// impact effect and sound, then the bullet goes (unless it met another bullet).
#include "enemies/AI_bulletScript.h"

#include <set>
#include <string>

#include "audio/SoundsHandler.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/runtime/Instantiate.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Operation.h"
#include "player/CoverScript.h"
#include "player/PlayerBehaviour.h"
#include "player/ProtectPlayerNavmeshHandler.h"
#include "state/StaticVariables.h"

namespace {

using engine::GameObject;

// The message carries an int amount to the player's root. BulletHitFunction also calls an
// operation of the same name through CallOperation, so a rename has to cover both.
const engine::MessageId kDamage{"Damage"};

// Chooses only the sound and the effect; the damage branches test the tags again for themselves.
bool IsPlayerSide(const GameObject& hit) {
    return hit.CompareTag("Bone") || hit.CompareTag("Player") || hit.CompareTag("PlayerProtect");
}

GameObject& RootOf(GameObject& o) {
    return o.transform().root().gameObject();
}

// The player a struck part belongs to: the nearest of it and its parents tagged "Player", else
// its root. The player is the root of his tree but on the train, which carries its rider.
GameObject& PlayerOf(GameObject& o) {
    for (engine::Transform* t = &o.transform(); t; t = t->parent())
        if (t->gameObject().CompareTag("Player")) return t->gameObject();
    return RootOf(o);
}

// The friend's health is reached by its operation's name: a friend without health yet takes
// no damage, which its designers hear about once.
void HurtFriend(ProtectPlayerNavmeshHandler& friendController, int amount) {
    engine::CallOperation(friendController, "DeductHealth", static_cast<float>(amount));
}

}  // namespace

HC_DEFINE_COMPONENT(AI_bulletScript) {
    t.field("iBulletHitVal", &AI_bulletScript::iBulletHitVal);
    t.field("obj_CoverHitEffect", &AI_bulletScript::obj_CoverHitEffect);
    t.field("obj_BloodEffect", &AI_bulletScript::obj_BloodEffect);
    t.field("mfMaxLifeTime", &AI_bulletScript::mfMaxLifeTime);
    t.op("BulletHitFunction", &AI_bulletScript::BulletHitFunction);
}

// A lifetime of zero or less falls back to 5 seconds, while 2.5 stays 2.5. A hit does not cancel
// this timer.
void AI_bulletScript::Start() {
    // Without this, every shot into the open would stay in the scene for good.
    engine::Destroy(&gameObject(), mfMaxLifeTime > 0.0f ? mfMaxLifeTime : 5.0f);
}

// A contact without an object is dropped before hit_ is set, so it does not use up the bullet's
// one hit.
void AI_bulletScript::OnCollisionEnter(const engine::Collision& collision) {
    if (collision.gameObject) OnHitObject(*collision.gameObject);
}

void AI_bulletScript::OnHitObject(GameObject& hit) {
    // Set before any damage is dealt, so touching two bones at once hurts once. Untagged objects
    // and other bullets use up the hit too.
    if (hit_) return;
    hit_ = true;
    for (engine::Collider* c : gameObject().GetComponents<engine::Collider>()) c->setEnabled(false);

    // The root decides who is hurt: a bone under a root with the friend's controller costs the
    // friend iBulletHitVal, any other goes to BulletHitFunction.
    if (hit.CompareTag("Bone") || hit.CompareTag("Player")) {
        if (auto* friendController = RootOf(hit).GetComponent<ProtectPlayerNavmeshHandler>())
            HurtFriend(*friendController, iBulletHitVal);
        else
            BulletHitFunction(&hit);
    } else if (hit.CompareTag("Cover")) {
        engine::Transform* parent = hit.transform().parent();
        CoverScript* cover = parent ? parent->gameObject().GetComponent<CoverScript>() : nullptr;
        if (!cover) {
            // Shared by all bullets, so a badly set up cover is logged once per name and not once
            // per shot.
            static std::set<std::string> reported;
            if (reported.insert(hit.name()).second)
                engine::LogError("cover collider '{}' has no CoverScript on its parent",
                                 hit.name());
        } else if (cover->isEnabledUI) {
            // A cover the player has not reached (display off) cannot be shot away early.
            cover->f_CoverCurrentHealth -= static_cast<float>(iBulletHitVal);
        }
    } else if (hit.CompareTag("PlayerProtect")) {
        // Looked up on the hit object itself, not on its root. Without a controller no health is
        // taken, yet the blood effect still plays because that goes by tag.
        if (auto* friendController = hit.GetComponent<ProtectPlayerNavmeshHandler>())
            HurtFriend(*friendController, iBulletHitVal);
    }

    const bool body = IsPlayerSide(hit);
    if (SoundsHandler* sounds = SoundsHandler::Instance.Get())
        sounds->OnPlayEffect(body ? eEffectSoundSource::Impact_Player
                                  : eEffectSoundSource::Impact_Cover);
    // The one-second timer is set on the effect copy, so the effect outlasts the bullet destroyed
    // below.
    if (const GameObject* effect = body ? obj_BloodEffect.Get() : obj_CoverHitEffect.Get()) {
        GameObject* made =
            engine::Instantiate(*effect, transform().position(), engine::Quat(1, 0, 0, 0));
        hitEffect = made;
        engine::Destroy(made, 1.0f);
    }

    // The name must match exactly. A bullet spared here has its colliders off and waits for the
    // timer from Start.
    if (hit.name() != "bullet") engine::Destroy(&gameObject());
}

// Stealth is tested first, so a stealth mission 1 gives 25, not 1.
int AI_bulletScript::PlayerDamageForMission() {
    if (StaticVariables::mGunSelectedState == eLEVEL_GUN_STATE::Stealth) return 25;
    return StaticVariables::iSelectedLevel() == 1 ? 1 : 5;
}

void AI_bulletScript::BulletHitFunction(GameObject* player) {
    if (!player) return;
    GameObject& root = PlayerOf(*player);
    if (StaticVariables::mGunSelectedState == eLEVEL_GUN_STATE::Stealth) {
        engine::LogLine("STEALTH KILL_0");
        if (!root.CompareTag("Player")) return;
        engine::LogLine("STEALTH KILL_1");
        root.SendMessage(kDamage, PlayerDamageForMission());
        return;
    }
    const int amount = PlayerDamageForMission();
    if (root.CompareTag("Player")) {
        iBulletHitVal = amount;
        root.SendMessage(kDamage, amount);
    } else if (PlayerBehaviour* body = player->GetComponentInParent<PlayerBehaviour>()) {
        iBulletHitVal = amount;
        body->Damage(static_cast<float>(amount));
    }
}
