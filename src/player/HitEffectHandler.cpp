// The pooled hit effects: take the last free one, show it, return the oldest a second later.
#include "player/HitEffectHandler.h"

#include "engine/runtime/GameObject.h"
#include "engine/runtime/Log.h"
#include "player/PlayerMath.h"

// Free and playing effects sit in two lists of handles, and an effect moves between them instead
// of being made anew. Start fills the free list from the child objects, so it has to run before
// the first hit. EffectIntoGame moves an entry across and starts one ReturnOne for each effect
// shown, which later moves an entry back. listLength is kept at the free list's size minus one, so
// -1 means none is free.
HC_DEFINE_COMPONENT(HitEffectHandler) {}

void HitEffectHandler::Start() {
    HitEffectInGame.clear();
    HitEffectOnPlay.clear();
    for (engine::GameObject* child : transform().children()) {
        if (!child) continue;
        engine::ParticleSystem* ps = child->GetComponent<engine::ParticleSystem>();
        if (!ps) ps = child->GetComponentInChildren<engine::ParticleSystem>(true);
        if (!ps) {
            engine::LogError(
                "HitEffectHandler on '{}': child '{}' has no particle system; left out of the pool",
                gameObject().name(), child->name());
            continue;
        }
        ps->Stop(true, engine::ParticleStopBehavior::StopEmittingAndClear);
        HitEffectInGame.push_back(ps);
    }
    listLength = static_cast<int>(HitEffectInGame.size()) - 1;
}

void HitEffectHandler::EffectIntoGame(const engine::RaycastHit& hit) {
    EffectIntoGame(hit.point, hit.normal);
}

void HitEffectHandler::EffectIntoGame(const engine::Vec3& point, const engine::Vec3& normal) {
    // More hits than effects within a second: this one goes unseen, the shot carries on.
    if (listLength < 0 || listLength >= static_cast<int>(HitEffectInGame.size())) return;
    // With three children listLength starts at 2: a hit takes index 2 and leaves 1, so the erase
    // below is at the end and shifts nothing.
    const auto index = static_cast<size_t>(listLength);
    engine::ParticleSystem* ps = HitEffectInGame[index].Get();
    if (ps) {
        engine::GameObject& go = ps->gameObject();
        go.SetActive(true);
        go.transform().setPosition(point);
        go.transform().setRotation(engine::Quat(1, 0, 0, 0));
        // Turns the effect's backward axis onto the surface normal.
        go.transform().setRotation(player_math::FromToRotation(-engine::math::kForward, normal));
        ps->Play();
        HitEffectOnPlay.push_back(ps);
    }
    // The entry goes even when its handle is dead, so a destroyed effect leaves the pool for good.
    HitEffectInGame.erase(HitEffectInGame.begin() + static_cast<std::ptrdiff_t>(index));
    listLength -= 1;
    if (ps) StartCoroutine(ReturnOne());
}

engine::Routine HitEffectHandler::ReturnOne() {
    co_await engine::WaitForSeconds(kEffectSeconds);
    if (HitEffectOnPlay.empty()) co_return;
    // Waits are equally long, so the front entry is the one whose time is up and the routine needs
    // no argument.
    engine::Handle<engine::ParticleSystem> oldest = HitEffectOnPlay.front();
    HitEffectOnPlay.erase(HitEffectOnPlay.begin());
    if (engine::ParticleSystem* ps = oldest.Get()) {
        ps->gameObject().transform().setPosition(engine::Vec3(0.0f));
        ps->Stop(true, engine::ParticleStopBehavior::StopEmittingAndClear);
        ps->gameObject().SetActive(false);
        HitEffectInGame.push_back(oldest);
    }
    listLength = static_cast<int>(HitEffectInGame.size()) - 1;
}
