// The mission's start, its wave and point progression, and the stealth and protect hooks.
// A wave clear is never dropped: one that arrives while play is held waits for play to resume.
#include "mission/LevelManager.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include "enemies/AI_PatrollingScript.h"
#include "enemies/EnemyKinds.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Scene.h"
#include "mission/GamePlayManager.h"
#include "mission/MissionStartRefusal.h"
#include "player/ProtectPlayerNavmeshHandler.h"

namespace {

using TemplateSlot = engine::Handle<engine::GameObject> LevelManager::*;

// The enemy templates by the field names the kinds table gives; registered as designer fields
// from this one list, so a field and its lookup cannot drift apart.
const std::pair<std::string_view, TemplateSlot> kEnemyTemplates[] = {
    {"obj_AINormal", &LevelManager::obj_AINormal},
    {"obj_AIPatrolling", &LevelManager::obj_AIPatrolling},
    {"obj_AIDrone", &LevelManager::obj_AIDrone},
    {"obj_AIRobotBoss", &LevelManager::obj_AIRobotBoss},
    {"obj_AIHumanBoss", &LevelManager::obj_AIHumanBoss},
    {"obj_AIHelicopterBoss", &LevelManager::obj_AIHelicopterBoss},
    {"obj_AIHelicopter", &LevelManager::obj_AIHelicopter},
    {"obj_AIJeepWithShoot", &LevelManager::obj_AIJeepWithShoot},
    {"obj_AIJeep", &LevelManager::obj_AIJeep},
    {"obj_AIJeepTrain", &LevelManager::obj_AIJeepTrain},
    {"obj_AITruck", &LevelManager::obj_AITruck},
    {"obj_AIBodyGuard", &LevelManager::obj_AIBodyGuard},
    {"obj_AIBodyGuardEscort", &LevelManager::obj_AIBodyGuardEscort},
    {"obj_AICivilians", &LevelManager::obj_AICivilians},
};

}  // namespace

// Opens the selected mission's layout and moves it forward on mission events. Start picks the
// layout from obj_Levels, keeps its LevelData and switches it on. An empty wave raises the wave
// counter and asks the layout for the next one; when none is left the layout calls
// OnPointAllAIKilled, which raises the point counter and either sends the player on or completes
// the mission. Patrol guards stand outside the waves, on _StealthAIObjects, and once that list is
// empty the protected friend walks on.
HC_DEFINE_COMPONENT(LevelManager) {
    t.field("obj_Levels", &LevelManager::obj_Levels);
    t.field("obj_PlayerTemplates", &LevelManager::obj_PlayerTemplates);
    // The names are literals, so their data ends in a terminator.
    for (const auto& [fieldName, slot] : kEnemyTemplates) t.field(fieldName.data(), slot);
    t.op("OnAllAIKilled", &LevelManager::OnAllAIKilled);
    t.op("OnPointAllAIKilled", &LevelManager::OnPointAllAIKilled);
    t.op("OnEnableCoverHealth", &LevelManager::OnEnableCoverHealth);
    t.op("OnStealthModePlayerSit", &LevelManager::OnStealthModePlayerSit);
    t.op("CheckIfAllAIKilledForProtectGameplay",
         &LevelManager::CheckIfAllAIKilledForProtectGameplay);
}

void LevelManager::Awake() {
    // Takes the place of any earlier instance, unlike OnEnable, which only fills an empty one.
    Instance = this;
}

void LevelManager::OnEnable() {
    // OnDisable empties Instance, and Awake does not run again when the component is switched back
    // on.
    if (!Instance) Instance = this;
    mission_events::Subscribe(this);
    ILevelQueries::Provide(this);
}

void LevelManager::OnDisable() {
    // Clears only its own entry, so a manager going away does not remove another that has already
    // taken over.
    if (Instance == this) Instance.Reset();
    mission_events::Unsubscribe(this);
    ILevelQueries::Withdraw(this);
}

// Returns true for the events handled here and false for the rest.
bool LevelManager::OnMissionEvent(const MissionEventData& e) {
    switch (e.event) {
        case MissionEvent::WaveEmpty:
            OnAllAIKilled();
            return true;
        case MissionEvent::PointReached:
            OnEnableCoverHealth();
            return true;
        case MissionEvent::StealthPlayerSat:
            OnStealthModePlayerSit();
            return true;
        case MissionEvent::GuardRemoved:
            // The guard's object lives on a moment for its fall, but it is off the list now.
            std::erase_if(_StealthAIObjects, [](const engine::Handle<engine::GameObject>& h) {
                // A dead guard leaves the list though its object still exists. An object without
                // the patrol script stays until its handle reads empty.
                const auto* guard = h ? h->GetComponent<AI_PatrollingScript>() : nullptr;
                return !h || (guard && !guard->mbAlive);
            });
            // Comes after the removal, so the last guard's event already finds the list empty.
            CheckIfAllAIKilledForProtectGameplay();
            return true;
        default:
            return false;
    }
}

// Gives the limits copied by the latest SetCameraLimits call, in the order x minimum, x maximum, y
// minimum, y maximum.
CameraLimits LevelManager::CurrentCameraLimits() const {
    return {i_xMinimum, i_xMaximum, i_yMinimum, i_yMaximum};
}

// Null means either that no slot has the kind's field name or that the slot is empty; the caller
// cannot tell which. The slots are member pointers, so they are read from this instance.
const engine::GameObject* LevelManager::TemplateFor(const EnemyKind& kind) const {
    for (const auto& [fieldName, slot] : kEnemyTemplates)
        if (fieldName == kind.templateField) return (this->*slot).Get();
    return nullptr;
}

// Only looks up the index of the selected mission within its scene and stores nothing; Start keeps
// the result.
int LevelManager::SetLevelNo() const {
    return StaticVariables::GetLevelIndexInScene(StaticVariables::iSelectedLevel());
}

void LevelManager::Start() {
    // These are static and would carry over from the mission before. They are cleared before the
    // layout is switched on and play can change them.
    StaticVariables::isCiviliansKilled = false;
    StaticVariables::isPlayerDetected = false;
    StaticVariables::_iHeadShotsCount = 0;
    StaticVariables::_iRewardsInLevel = 0;
    StaticVariables::_iAccuracyInLevel = 0;

    const int index = SetLevelNo();
    i_DUMMYLEVELNO = index;
    // A negative index, one past the end and an empty slot all end as null and are refused
    // together below.
    engine::GameObject* layout = index >= 0 && static_cast<size_t>(index) < obj_Levels.size()
                                     ? obj_Levels[static_cast<size_t>(index)].Get()
                                     : nullptr;
    if (!layout) {
        engine::LogError("level manager '{}': no layout at index {} for mission {} ({} layouts)",
                         name(), index, StaticVariables::iSelectedLevel(), obj_Levels.size());
        MissionStartRefusal::Refuse(
            "its scene '" + std::string(gameObject().scene() ? gameObject().scene()->name() : "") +
            "' has no layout for it");
        // scr_LvlData stays empty, so the wave, point and stealth hooks return at their null
        // checks.
        return;
    }
    obj_EnabledLevel = layout;
    scr_LvlData = layout->GetComponent<LevelData>();
    if (!scr_LvlData) {
        engine::LogError("level manager: layout '{}' has no LevelData", layout->name());
        // When Refuse returns false the layout is still switched on, but without data the hooks do
        // nothing.
        if (MissionStartRefusal::Refuse("its layout '" + layout->name() + "' is incomplete")) return;
    }
    // scr_LvlData is stored before this, because the layout's own start can lead back into this
    // manager.
    layout->SetActive(true);
    // The layout's covers are static colliders that only now take part: paths must go round them.
    engine::NavMeshSurface::RebuildAll(gameObject().scene());
}

void LevelManager::Update() {
    // Retries a held wave clear on the first update after play resumes. One flag is enough, since
    // the next wave is created only once this clear has been handled.
    if (_isWaveClearPending && StaticVariables::mPopUpState == ePOPUP_STATE::InGame)
        OnAllAIKilled();
}

void LevelManager::OnAllAIKilled() {
    if (StaticVariables::mPopUpState != ePOPUP_STATE::InGame) {
        // The factory reports a wave once; dropping it here would leave the mission unwinnable.
        _isWaveClearPending = true;
        return;
    }
    // Reset before going on, or Update would skip ahead by a wave on each following frame.
    _isWaveClearPending = false;
    LevelData* data = scr_LvlData.Get();
    if (!data) return;
    // At a point with two waves, 1 becomes 2 and creates the second. The next clear makes it 3,
    // and CreateAIObjects reports the point as done instead.
    data->mi_AIToCreateBasedOnOrder += 1;
    data->CreateAIObjects();
}

void LevelManager::OnPointAllAIKilled() {
    if (StaticVariables::mPopUpState != ePOPUP_STATE::InGame) return;
    LevelData* data = scr_LvlData.Get();
    if (!data) return;
    // With three points, clearing the last moves the index from 2 to 3, which equals the size and
    // completes the mission. The index stays there, so CurrentPoint returns null from then on.
    data->mi_CharacterPoint += 1;
    if (static_cast<size_t>(data->mi_CharacterPoint) < data->levelPtData.size()) {
        data->MoveCharacterToNextPoint();
    } else if (GamePlayManager* outcome = GamePlayManager::Instance.Get()) {
        outcome->OnLevelComplete();
    }
}

// The index was already raised when the player was sent off, so on arrival the current point is
// the one just reached. A point without a cover is ignored.
void LevelManager::OnEnableCoverHealth() {
    const LevelData* data = scr_LvlData.Get();
    const LevelPointData* point = data ? data->CurrentPoint() : nullptr;
    if (!point) return;
    if (CoverScript* cover = point->scr_Cover.Get()) cover->EnableCoverUI();
}

void LevelManager::OnStealthModePlayerSit() {
    LevelData* data = scr_LvlData.Get();
    // Sitting down in any other kind of mission shows no move targets.
    if (data && data->mLevelPlayer == eLEVEL_GUN_STATE::Stealth) data->onStealthEnableNextPoint();
}

void LevelManager::CheckIfAllAIKilledForProtectGameplay() {
    // A guard whose handle reads empty is gone, whether or not it took itself off the list.
    std::erase_if(_StealthAIObjects,
                  [](const engine::Handle<engine::GameObject>& h) { return !h; });
    // An empty list counts as all guards gone, even if none was ever added.
    if (!_StealthAIObjects.empty()) return;
    // Stealth layouts fill the same list, so a scene without a friend ends the check here.
    engine::GameObject* friendObj = engine::GameObject::FindWithTag("PlayerProtect");
    if (!friendObj) return;
    auto* friendNav = friendObj->GetComponent<ProtectPlayerNavmeshHandler>();
    if (!friendNav) return;
    // Set before the coroutine starts, so the flag is there from its first step. The friend hosts
    // the run himself.
    friendNav->mb_goToLast = true;
    friendNav->StartCoroutine(friendNav->MoveToNextPosition(0.0f));
}

// The values are copied, so they stay in force until LevelData sends the player to another point.
void LevelManager::SetCameraLimits(const LevelPointData& point) {
    i_xMinimum = point.xRotationMinimum;
    i_xMaximum = point.xRotationMaximum;
    i_yMinimum = point.yRotationMinimum;
    i_yMaximum = point.yRotationMaximum;
}
