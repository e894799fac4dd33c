// The radar's markers follow the mission's living enemies: the factory's wave and the guards a
// layout posts (roots tagged "AI"), so the radar shows what the player has to face.
#include "enemies/EnemyMapHandler.h"

#include <algorithm>

#include "enemies/AI_ActionsScript.h"
#include "enemies/AI_BehaviuorScript.h"
#include "enemies/AI_PatrollingScript.h"
#include "enemies/AI_managerScripts.h"
#include "enemies/Blip.h"
#include "enemies/DroneScript.h"
#include "engine/runtime/Instantiate.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"
#include "state/StaticVariables.h"

// Keeps two lists paired by index, the tracked enemies and their radar markers, and shows or hides
// each marker as its enemy lives or dies. Update drives it: a timed refresh through
// CollectMissionEnemies adds new enemies and drops dead ones, then a pass on each frame of play
// creates the markers still lacking and sets their visibility by IsAlive. Any change to one list
// must keep the other in step, or a marker would answer for the wrong enemy.
HC_DEFINE_COMPONENT(EnemyMapHandler) {
    t.field("obj_MarkerTemplate", &EnemyMapHandler::obj_MarkerTemplate);
    t.field("_parentTransform", &EnemyMapHandler::_parentTransform);
    t.field("mb_trackMissionEnemies", &EnemyMapHandler::mb_trackMissionEnemies);
    t.op("DeleteObjBasedOnDeletedDatas", &EnemyMapHandler::DeleteObjBasedOnDeletedDatas);
}

void EnemyMapHandler::Awake() {
    Instance = this;
}

void EnemyMapHandler::OnEnable() {
    // Awake takes Instance over unconditionally, but this only fills an empty one, for example
    // when the handler is enabled again after OnDisable has cleared it.
    if (!Instance) Instance = this;
}

void EnemyMapHandler::OnDisable() {
    // Clears Instance only if it is this handler, so disabling an older one does not unhook its
    // successor.
    if (Instance == this) Instance.Reset();
}

bool EnemyMapHandler::IsAlive(const engine::GameObject* tracked) {
    if (!tracked || !tracked->activeInHierarchy() || tracked->IsDestroyPending()) return false;
    // A drone is also an AI_ActionsScript, so its own flag is asked before the general state test
    // below.
    if (const auto* drone = tracked->GetComponent<DroneScript>()) return drone->mbAlive;
    if (const auto* soldier = tracked->GetComponent<AI_BehaviuorScript>()) return soldier->mbalive;
    if (const auto* guard = tracked->GetComponent<AI_PatrollingScript>()) return guard->mbAlive;
    if (const auto* enemy = tracked->GetComponent<AI_ActionsScript>())
        return enemy->_mAiState != AIState::Die;
    // An object with none of these scripts counts as living for as long as it exists and is
    // active.
    return true;
}

void EnemyMapHandler::InitilaizeMapDataForZombieTheme(
    const std::vector<engine::GameObject*>& _ZombieArray) {
    _ObjectsForMap.clear();
    // Null entries and objects without a DroneScript are skipped, so positions here need not match
    // those in the given array.
    for (engine::GameObject* obj : _ZombieArray)
        if (obj && obj->GetComponent<DroneScript>()) _ObjectsForMap.emplace_back(obj);
}

void EnemyMapHandler::createIndicator(engine::GameObject* _ObjToTrack) {
    const engine::GameObject* tmpl = obj_MarkerTemplate.Get();
    engine::GameObject* holder = _parentTransform.Get();
    // Nothing is appended when the template or holder is missing, so Update tries again on the
    // next frame.
    if (!_ObjToTrack || !tmpl || !holder) return;
    engine::GameObject* marker = engine::Instantiate(*tmpl, &holder->transform());
    marker->transform().setLocalScale(engine::Vec3(1.0f));
    if (Blip* blip = marker->GetComponent<Blip>()) blip->mt_targetPosi = _ObjToTrack;
    _UIObjectsIndicatingEnemies.emplace_back(marker);
}

void EnemyMapHandler::DeleteObjBasedOnDeletedDatas() {
    engine::LogLine("{}:: {}", _ObjectsForMap.size(), _UIObjectsIndicatingEnemies.size());
    _ObjectsForMap.clear();
    _UIObjectsIndicatingEnemies.clear();
}

void EnemyMapHandler::CollectMissionEnemies() {
    std::vector<engine::GameObject*> found;
    if (const AI_managerScripts* factory = AI_managerScripts::Instance.Get())
        for (const auto& h : factory->AI_CharactersList)
            if (engine::GameObject* o = h.Get()) found.push_back(o);
    // Only roots are taken: a collider deeper in an enemy can carry the same tag and must not get
    // a marker of its own.
    for (engine::GameObject* o : engine::GameObject::FindGameObjectsWithTag("AI"))
        if (!o->transform().parent()) found.push_back(o);
    for (engine::GameObject* o : found) {
        if (!IsAlive(o)) continue;
        // An enemy can be both in the factory's list and tagged "AI". Since each is added at once,
        // its second appearance in found is already known here.
        const bool known = std::any_of(_ObjectsForMap.begin(), _ObjectsForMap.end(),
                                       [o](const engine::Handle<engine::GameObject>& h) { return h.Get() == o; });
        if (!known) _ObjectsForMap.emplace_back(o);
    }
    // The dead are forgotten together with their markers, so the lists stay short.
    for (size_t i = _ObjectsForMap.size(); i-- > 0;) {
        // Walking backwards lets an erase shift only entries already checked. With A, B, C tracked
        // and B dead, index 1 leaves both lists, and C moves to 1 along with its marker. A
        // destroyed object's handle gives null, which IsAlive also counts as dead.
        if (IsAlive(_ObjectsForMap[i].Get())) continue;
        // An enemy added by this same refresh has no marker yet, so the marker list may be the
        // shorter one.
        if (i < _UIObjectsIndicatingEnemies.size()) {
            if (engine::GameObject* marker = _UIObjectsIndicatingEnemies[i].Get())
                engine::Destroy(marker);
            _UIObjectsIndicatingEnemies.erase(_UIObjectsIndicatingEnemies.begin() +
                                              static_cast<std::ptrdiff_t>(i));
        }
        _ObjectsForMap.erase(_ObjectsForMap.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void EnemyMapHandler::Update() {
    const double now = engine::Time::time();
    // nextRefresh_ starts at 0, so the first Update already collects; after a refresh at 2.0 s the
    // next comes at 2.25 s or later. Collecting before the pass below gives a new enemy its marker
    // in the same frame.
    if (mb_trackMissionEnemies && now >= nextRefresh_) {
        nextRefresh_ = now + kRefreshEvery;
        CollectMissionEnemies();
    }
    if (_ObjectsForMap.empty() || StaticVariables::mPopUpState != ePOPUP_STATE::InGame) {
        for (const auto& h : _UIObjectsIndicatingEnemies)
            if (engine::GameObject* marker = h.Get()) marker->SetActive(false);
        return;
    }
    for (size_t i = 0; i < _ObjectsForMap.size(); ++i) {
        engine::GameObject* tracked = _ObjectsForMap[i].Get();
        if (i < _UIObjectsIndicatingEnemies.size()) {
            engine::GameObject* marker = _UIObjectsIndicatingEnemies[i].Get();
            if (!marker) continue;
            // Tested every frame, so a marker hides as soon as its enemy dies instead of waiting
            // for the next refresh to remove it.
            const bool alive = IsAlive(tracked);
            if (!alive && marker->activeSelf()) marker->SetActive(false);
            if (alive && !marker->activeSelf()) marker->SetActive(true);
        } else if (tracked) {
            createIndicator(tracked);
        } else {
            // Keeps the indexes of later objects and their markers together.
            _UIObjectsIndicatingEnemies.emplace_back();
        }
    }
}
