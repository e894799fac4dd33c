// The death alert: the radius check in list order, the suspicious pose and the open fire.
#include "enemies/AI_PatrollingManager.h"

#include <algorithm>
#include <string>

#include "enemies/AI_PatrollingScript.h"
#include "engine/runtime/Log.h"

// Carries a guard's death to its neighbours in two timed steps. Shortly after the start the
// manager lists the scene's patrol guards. A dying guard reports through OnGuardDied, which marks
// living guards in range, puts them in the alert pose and starts a delayed routine that lets them
// fire. The guards' own flags hold the state between the steps: mbNearAlert while the bar runs,
// MbAlert as the permission to fire.
HC_DEFINE_COMPONENT(AI_PatrollingManager) {
    t.field("mfAlertRadius", &AI_PatrollingManager::mfAlertRadius);
    t.field("mfDealyForDitect", &AI_PatrollingManager::mfDealyForDitect);
    t.op("CollectGuards", &AI_PatrollingManager::CollectGuards);
}

namespace {

AI_PatrollingScript* GuardOf(const engine::Handle<engine::GameObject>& h) {
    engine::GameObject* go = h.Get();
    return go ? go->GetComponent<AI_PatrollingScript>() : nullptr;
}

}  // namespace

void AI_PatrollingManager::Start() {
    Invoke("CollectGuards", 0.25f);
}

void AI_PatrollingManager::CollectGuards() {
    for (engine::GameObject* go : engine::GameObject::FindGameObjectsWithTag("AI")) {
        if (go->name().find("AIPatrolling") == std::string::npos) continue;
        // Running the collection again adds no second entry for a guard already listed.
        const bool listed = std::any_of(PatrolingLIst.begin(), PatrolingLIst.end(),
                                        [go](const auto& h) { return h.Get() == go; });
        if (!listed) PatrolingLIst.emplace_back(go);
    }
}

void AI_PatrollingManager::OnGuardDied(engine::GameObject& guard) {
    engine::LogLine(" calling function from parent ");
    LastDiedObject = &guard;
    const engine::Vec3 at = guard.transform().position();
    for (const auto& h : PatrolingLIst) {
        AI_PatrollingScript* g = GuardOf(h);
        if (!g) continue;
        // The dying guard is still listed, at distance 0, and the mbAlive test below keeps it from
        // being marked. With a radius of 10, a guard at 9.9 passes and one at exactly 10 does not.
        if (glm::distance(g->transform().position(), at) >= mfAlertRadius) continue;
        // A guard already suspicious means this part of the list was alerted before.
        if (g->mbNearAlert) break;
        if (g->mbAlive) {
            g->mbNearAlert = true;
            g->AlertTimerSet();
        }
    }
    for (const auto& h : PatrolingLIst) {
        AI_PatrollingScript* g = GuardOf(h);
        if (!g || !g->mbAlive || !g->mbNearAlert) continue;
        // Must be set before OpenFire resumes, because FireFunction ignores a guard without it.
        g->MbAlert = true;
        g->SetAlert();
        StartCoroutine(OpenFire());
    }
}

engine::Routine AI_PatrollingManager::OpenFire() {
    const engine::Handle<AI_PatrollingManager> self(this);
    co_await engine::WaitForSeconds(mfDealyForDitect);
    if (!self) co_return;
    for (const auto& h : PatrolingLIst) {
        AI_PatrollingScript* g = GuardOf(h);
        if (!g || !g->mbAlive) continue;
        g->mbNearAlert = false;
        g->FireFunction();
    }
}

void AI_PatrollingManager::Forget(const engine::GameObject& guard) {
    // Expired handles go in the same pass. Erasing invalidates a running loop over the list, so
    // this must not be called from inside one.
    std::erase_if(PatrolingLIst, [&guard](const auto& h) { return !h || h.Get() == &guard; });
}
