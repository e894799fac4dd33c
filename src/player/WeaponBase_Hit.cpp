// The hit protocol: the struck collider's tag picks the message, its receiver, the impact
// sound and the effect pool. Enemies apply the damage themselves when the message arrives.
#include <array>

#include "engine/runtime/GameObject.h"
#include "player/HitEffectHandler.h"
#include "player/PlayerLinks.h"
#include "player/WeaponBase.h"

namespace {

using S = eEffectSoundSource;

// How a row picks its message: fixed, or "DeathAnimation" with the sniper only.
enum class Msg { None, Fixed, KillWithSniperElseHealth, KillWithSniperElseIgnore };

// One tag's row, with message left empty unless pick is Fixed, because ResolveHit supplies the
// text for the two sniper-dependent picks. The flag comes last with a default, so rows may leave
// it out; ChopperGun alone sets it.
struct HitRow {
    std::string_view tag;
    std::optional<S> sound;
    Msg pick;
    std::string_view message;  // for Fixed
    HitTarget target;
    HitEffectSlot effect;
    bool soundAfterEffect = false;
};

// First match wins; the order matters.
constexpr std::string_view kHealth = "OnUpdateHealthCount";
constexpr std::string_view kKill = "DeathAnimation";
const std::array<HitRow, 13> kHitTable = {{
    {"AI",
     S::Impact_Enemy,
     Msg::KillWithSniperElseHealth,
     {},
     HitTarget::Root,
     HitEffectSlot::Blood},
    {"HeadShot", S::Impact_Enemy, Msg::Fixed, "HeadShotFunction", HitTarget::Root,
     HitEffectSlot::Blood},
    {"Cover", S::Impact_Cover, Msg::None, {}, HitTarget::None, HitEffectSlot::Sparks},
    {"RobotGun", S::Impact_Metal, Msg::Fixed, "RedusingGunLife", HitTarget::Struck,
     HitEffectSlot::Sparks},
    {"ChopperGun", S::Impact_Metal, Msg::Fixed, "ChopperBossGunDIstroying", HitTarget::Struck,
     HitEffectSlot::Sparks, true},
    {"JeepSoldier",
     S::Impact_Enemy,
     Msg::KillWithSniperElseHealth,
     {},
     HitTarget::RootFirstChild,
     HitEffectSlot::Blood},
    // A round in a jeep gunner's head is a head shot and a kill, as a soldier's is: sent
    // straight to his death it counted neither, and the train's kill stars could be earned only
    // by emptying clips into the gunners' bodies.
    {"JeepAIHead", S::Impact_Enemy, Msg::Fixed, "HeadShotFunction", HitTarget::RootFirstChild,
     HitEffectSlot::Blood},
    {"ChoperSoldier",
     S::Impact_Enemy,
     Msg::KillWithSniperElseHealth,
     {},
     HitTarget::RootFirstChild,
     HitEffectSlot::Blood},
    {"MinigunBoss", S::Impact_Enemy, Msg::Fixed, kHealth, HitTarget::Struck, HitEffectSlot::Blood},
    {"Boss",
     std::nullopt,
     Msg::KillWithSniperElseIgnore,
     {},
     HitTarget::Struck,
     HitEffectSlot::Blood},
    {"Drone", S::Impact_Metal, Msg::Fixed, kHealth, HitTarget::Root, HitEffectSlot::Sparks},
    {"RobotBody", S::Impact_Metal, Msg::Fixed, "RobortLifeReduce", HitTarget::Struck,
     HitEffectSlot::Sparks},
    {"Civilians", S::Impact_Player, Msg::Fixed, kKill, HitTarget::Root, HitEffectSlot::Blood},
}};

// Finds the object that gets the message, starting from the struck collider's object. A null
// answer means no message is sent, while the sound and effect of the hit still go ahead in
// HandleHit.
engine::GameObject* Receiver(engine::GameObject& struck, HitTarget target) {
    switch (target) {
        case HitTarget::Root:
            return &struck.transform().root().gameObject();
        case HitTarget::RootFirstChild: {
            engine::Transform* child = struck.transform().root().GetChild(0);
            return child ? &child->gameObject() : nullptr;
        }
        case HitTarget::Struck:
            return &struck;
        case HitTarget::None:
            return nullptr;
    }
    return nullptr;
}

}  // namespace

// Copies the matching row and then settles the message by gun kind, touching no game state. For
// example, "AI" gives DeathAnimation with the sniper and OnUpdateHealthCount with an assault gun,
// in both cases for the root object with a blood effect.
HitOutcome WeaponBase::ResolveHit(std::string_view tag, eLEVEL_GUN_STATE kind) {
    const bool sniper = kind == eLEVEL_GUN_STATE::Sniper;
    for (const HitRow& row : kHitTable) {
        if (row.tag != tag) continue;
        HitOutcome out;
        out.sound = row.sound;
        out.soundAfterEffect = row.soundAfterEffect;
        out.target = row.target;
        out.effect = row.effect;
        switch (row.pick) {
            case Msg::None:
                out.target = HitTarget::None;
                break;
            case Msg::Fixed:
                out.message = row.message;
                break;
            case Msg::KillWithSniperElseHealth:
                out.message = sniper ? kKill : kHealth;
                break;
            case Msg::KillWithSniperElseIgnore:
                // The boss reacts to the sniper alone. With another gun the row's target and
                // effect are dropped for a fresh outcome, and HandleHit stops at the ignored flag
                // before any sound or effect.
                if (!sniper) return HitOutcome{.ignored = true, .effect = HitEffectSlot::None};
                out.message = kKill;
                break;
        }
        return out;
    }
    // Anything else, vehicles included, is scenery to the gun.
    return HitOutcome{.sound = S::Impact_Cover, .effect = HitEffectSlot::Sparks};
}

// Plays out one hit in the order sound, message, effect, with the sound moved to the end for rows
// that ask for it. The gun kind comes from the shared selection state and not from a field of this
// weapon.
void WeaponBase::HandleHit(const engine::RaycastHit& hit) {
    const eLEVEL_GUN_STATE kind = StaticVariables::mGunSelectedState;
    if (kind == eLEVEL_GUN_STATE::RPG) {
        // The missile resolves its own impact; the rig only learns the rocket has left.
        if (engine::GameObject* rig = script_RpgIK.Get())
            rig->SendMessage(engine::MessageId("ShootRPG"), {},
                             engine::SendMessageOptions::DontRequireReceiver);
        return;
    }
    engine::GameObject* struck = hit.gameObject;
    if (!struck) return;
    const HitOutcome out = ResolveHit(struck->tag(), kind);
    if (out.ignored) return;

    if (out.sound && !out.soundAfterEffect) player_links::PlayEffect(*out.sound);
    if (!out.message.empty())
        if (engine::GameObject* receiver = Receiver(*struck, out.target))
            receiver->SendMessage(out.message, {}, engine::SendMessageOptions::DontRequireReceiver);
    if (out.effect != HitEffectSlot::None) {
        // None is -1 and has been excluded above, so the cast gives 0 or 1, the pool's index in
        // the list. The size test covers a list with fewer pools, in which case the hit shows no
        // effect.
        const auto slot = static_cast<size_t>(out.effect);
        if (slot < mscript_hitEffecthandler.size())
            if (HitEffectHandler* pool = mscript_hitEffecthandler[slot].Get())
                pool->EffectIntoGame(hit);
    }
    if (out.sound && out.soundAfterEffect) player_links::PlayEffect(*out.sound);
}
