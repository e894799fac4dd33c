// Shared pieces of the sniper and rocket rigs.
#include "player/HeavyRig.h"

#include <algorithm>

#include "engine/runtime/Log.h"
#include "engine/runtime/Tween.h"
#include "player/WeaponManager.h"
#include "state/StaticVariables.h"

namespace heavy_rig {

// Works out reload speeds, moves guns between poses, picks hand anchors and starts the reload
// clip, keeping no state of its own. The speed from here or from StoredReloadSpeed is what
// StartReloadClip takes; if that returns false, ReloadWithoutClipSeconds turns the same speed into
// a waiting time. Gun 3 at level 2 gives 2 * 0.2 + 1 + 2 * 0.15 = 1.7.
float ReloadSpeed(int gunNumber, int level) {
    return static_cast<float>(gunNumber - 1) * 0.2f + 1.0f + static_cast<float>(level) * 0.15f;
}

float StoredReloadSpeed(int gunNumber, std::string_view levelPrefix) {
    const int gun = std::max(gunNumber, 1);
    const int level = StaticVariables::GetUpgradeLevel(levelPrefix, gun);
    return ReloadSpeed(gun, level);
}

void TweenPose(engine::GameObject* gun, const engine::Vec3& position, const engine::Vec3& euler,
               float seconds, float delay, std::function<void()> onTurned) {
    if (!gun) {
        // Without a gun there is nothing to wait for: the pose is reached at once.
        if (onTurned) onTurned();
        return;
    }
    engine::TweenParams move;
    move.time = seconds;
    move.delay = delay;
    move.isLocal = true;
    engine::Tween::MoveTo(*gun, position, move);
    // Copied before the callback is set, so onTurned hangs on the turn alone and does not also run
    // for the move.
    engine::TweenParams turn = move;
    turn.onComplete = std::move(onTurned);
    engine::Tween::RotateTo(*gun, euler, turn);
}

void TakeAnchorsFromManager(engine::Component& rig, engine::Handle<engine::GameObject>& left,
                            engine::Handle<engine::GameObject>& right,
                            engine::Handle<engine::GameObject>* tubeRocket) {
    const WeaponManager* manager = rig.gameObject().GetComponentInParent<WeaponManager>();
    if (!manager) return;
    // mi_weaponSelected counts from 1: 3 reads index 2, and 0 gives -1, which at() turns into null
    // so the anchors stay.
    const int n = manager->mi_weaponSelected - 1;
    auto at = [n](const std::vector<engine::Handle<engine::GameObject>>& list) {
        return n >= 0 && n < static_cast<int>(list.size()) ? list[static_cast<size_t>(n)].Get()
                                                           : nullptr;
    };
    if (engine::GameObject* l = at(manager->mt_leftHandIK)) left = l;
    if (engine::GameObject* r = at(manager->mt_rightHandIK)) right = r;
    if (tubeRocket)
        if (engine::GameObject* d = at(manager->mg_Dummy)) *tubeRocket = d;
}

bool StartReloadClip(engine::Component& rig, engine::Animator* anim, float speed) {
    if (!anim || !anim->hasController() || !anim->HasParameter("Reload")) {
        engine::LogError(
            "{} on '{}': no animator with a \"Reload\" trigger; the reload ends "
            "without its clip",
            rig.type().name, rig.gameObject().name());
        return false;
    }
    // Only "Reload" is required. Without "ReloadSpeed" the clip is still triggered and the result
    // is true, but the speed is not passed on.
    if (anim->HasParameter("ReloadSpeed")) anim->SetFloat("ReloadSpeed", speed);
    anim->SetTrigger("Reload");
    return true;
}

float ReloadWithoutClipSeconds(float speed) {
    // At speed 1.7 this is about 0.59 s; a zero or negative speed falls back to one second.
    return speed > 0.0f ? 1.0f / speed : 1.0f;
}

}  // namespace heavy_rig
