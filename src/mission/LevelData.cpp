// The layout's start, its point-to-point progression and its wave creation by enemy kind.
// Waves of the next point start the moment the player is sent off, not when he arrives.
#include "mission/LevelData.h"

#include <cmath>
#include <string>
#include <string_view>

#include "enemies/AI_PatrollingScript.h"
#include "enemies/AI_managerScripts.h"
#include "enemies/EnemyKinds.h"
#include "enemies/TrainMovement_Script.h"
#include "engine/runtime/Instantiate.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Scene.h"
#include "engine/runtime/World.h"
#include "mission/GameTimerHandler.h"
#include "mission/InGameUIManager.h"
#include "mission/LevelManager.h"
#include "mission/MissionStartRefusal.h"
#include "player/PlayerNavmeshController.h"
#include "player/StealthNavmeshController.h"
#include "state/RigKinds.h"

namespace {

using engine::GameObject;

// Takes one mission layout from its start to its last point. Start prepares the timer, the HUD and
// the player by the rig kind, then MoveCharacterToNextPoint sends the player to the current point
// and creates its first wave. From there LevelManager drives: it raises the wave or point counter
// and calls back in, and CreateAIObjects either creates that wave or reports the point as done.
// Stealth layouts, and protect layouts whose rig brings guards, skip the waves and put patrol
// guards on LevelManager's _StealthAIObjects list instead.
constexpr engine::Quat kNoRotation(1, 0, 0, 0);

// Depth-first, so the aim point is found however deep the rig keeps it.
GameObject* FindInTree(GameObject& root, std::string_view name) {
    // The root itself is not tested, only what lies below it. When a name occurs more than once,
    // the first match in depth-first order wins.
    for (GameObject* child : root.transform().children()) {
        if (child->name() == name) return child;
        if (GameObject* deeper = FindInTree(*child, name)) return deeper;
    }
    return nullptr;
}

}  // namespace

HC_DEFINE_COMPONENT(LevelData) {
    t.field("mi_TimeForLevel", &LevelData::mi_TimeForLevel);
    t.field("mb_IsTargetOnlyProtectPlayer", &LevelData::mb_IsTargetOnlyProtectPlayer);
    t.field("mLevelPlayer", &LevelData::mLevelPlayer);
    t.field("levelPtData", &LevelData::levelPtData);
    t.field("enum_SniperStance", &LevelData::enum_SniperStance);
    t.field("mi_CharacterPoint", &LevelData::mi_CharacterPoint);
    // obj_player, mi_AIToCreateBasedOnOrder and _StealthObjs are not registered above: this class
    // fills them at run time.
    t.op("MoveCharacterToNextPoint", &LevelData::MoveCharacterToNextPoint);
    t.op("CreateAIObjects", &LevelData::CreateAIObjects);
    t.op("CreatStealthAIObjects", &LevelData::CreatStealthAIObjects);
    t.op("OnStealthModeMovePoints", &LevelData::OnStealthModeMovePoints);
    t.op("onStealthEnableNextPoint", &LevelData::onStealthEnableNextPoint);
}

// With three points, 0 to 2 are valid; 3, the value left after the last point is cleared, gives
// null. The pointer goes into levelPtData, so it holds only while that vector is not resized.
const LevelPointData* LevelData::CurrentPoint() const {
    if (mi_CharacterPoint < 0 || static_cast<size_t>(mi_CharacterPoint) >= levelPtData.size())
        return nullptr;
    return &levelPtData[static_cast<size_t>(mi_CharacterPoint)];
}

void LevelData::Start() {
    // Static state outlives the layout, so each mission start has to reset it.
    StaticVariables::isLFCalled = false;
    if (GameTimerHandler* timer = GameTimerHandler::Instance()) {
        timer->UpdateTime(mi_TimeForLevel);
        timer->SetTimerUpdateValues(true);
    }
    LevelManager* level = LevelManager::Instance.Get();
    // The failure page reads this copy to choose its bonus row and its payment.
    if (level) level->mLevelState = mLevelPlayer;
    InGameUIManager* hud = InGameUIManager::Instance.Get();

    const RigKind& rigKind = FindRigKind(mLevelPlayer);
    if (hud) hud->SetPlayerProgressBar(rigKind.portrait);
    // The kind decides who starts play. Only AtOnce sets InGame here; for the others the state
    // changes elsewhere, and until then LevelManager holds back wave clears.
    switch (rigKind.playStart) {
        case RigPlayStart::AtOnce:
            // Hides the move targets before play begins; they come back one range at a time
            // through onStealthEnableNextPoint.
            OnStealthModeMovePoints();
            StaticVariables::mPopUpState = ePOPUP_STATE::InGame;
            if (hud) hud->CheckforShowInstructions();
            break;
        case RigPlayStart::AtFirstCover:
            break;  // play starts when the player first takes cover, not here
        case RigPlayStart::Cinematic:
            // A protect mission opens on its cinematic camera, which starts play itself.
            if (hud && !mb_IsTargetOnlyProtectPlayer) hud->SlideTopCinematicOut();
            break;
        case RigPlayStart::ByTrain:
            if (hud) hud->SlideTopCinematicOut();
            if (TrainMovement_Script* train = TrainMovement_Script::Instance.Get()) {
                train->EnablePlayer();
                obj_player = train->Rider();
                // The layout's points ride on the train, so whatever is sent to one of them
                // meets the train there, however far it has run.
                train->Carry(gameObject());
            } else {
                engine::LogError("layout '{}': a train mission without a running train", name());
            }
            break;
    }
    const int rig = rigKind.templateSlot;

    // An empty levelPtData skips the player's creation and the camera limits here;
    // MoveCharacterToNextPoint then reports it and refuses the start.
    const LevelPointData* first = levelPtData.empty() ? nullptr : &levelPtData.front();
    // A negative slot means that no copy is made, so obj_player keeps what the switch above gave
    // it, such as the train's rider.
    if (rig >= 0 && level && first) {
        const auto index = static_cast<size_t>(rig);
        GameObject* tmpl = index < level->obj_PlayerTemplates.size()
                               ? level->obj_PlayerTemplates[index].Get()
                               : nullptr;
        GameObject* at = first->obj_CharacterCreatePoint.Get();
        if (tmpl && at) {
            obj_player =
                engine::Instantiate(*tmpl, at->transform().position(), at->transform().rotation());
            // Must follow the copy: the stance goes to the rifleman found in obj_player, and the
            // template stays as it is.
            TakeSniperStance();
        } else {
            // Names one missing part. If both are missing, the template is the one reported.
            engine::LogError("layout '{}': no {} for the player rig {}", name(),
                             tmpl ? "create point on the first point" : "template", rig);
            // When Refuse returns false, Start goes on without a player and the point's enemies
            // are still created.
            if (MissionStartRefusal::Refuse(tmpl ? "its layout has no start point for the player"
                                                 : "the player's rig template is missing"))
                return;
        }
    }
    if (level && first) level->SetCameraLimits(*first);
    // Needs obj_player to be set, since the aim point is looked up in the player's own tree. Only
    // that child is switched off; the player stays active.
    if (mb_IsTargetOnlyProtectPlayer) {
        // Enemies then aim at the friend, the only other thing they look for.
        if (GameObject* player = obj_player.Get())
            if (GameObject* lookAt = FindInTree(*player, "PlayerLookAt")) lookAt->SetActive(false);
    }
    MoveCharacterToNextPoint();
}

// The rifleman may sit anywhere in the rig's tree, hence the search through the children. A stance
// named for a rig without one is only logged, and the mission goes on.
void LevelData::TakeSniperStance() {
    if (enum_SniperStance == eSTANCE_STATE::None) return;
    GameObject* player = obj_player.Get();
    SniperIKHandler* rifleman = player ? player->GetComponentInChildren<SniperIKHandler>() : nullptr;
    if (!rifleman) {
        engine::LogError("layout '{}': a stance ({}) for a rig without a rifleman", name(),
                         ToString(enum_SniperStance));
        return;
    }
    rifleman->TakeStance(enum_SniperStance);
}

// Reads mi_CharacterPoint but does not advance it. Start calls this for the first point,
// LevelManager::OnPointAllAIKilled after it has raised the counter.
void LevelData::MoveCharacterToNextPoint() {
    const LevelPointData* point = CurrentPoint();
    if (!point) {
        engine::LogError("layout '{}': point {} does not exist ({} points)", name(),
                         mi_CharacterPoint, levelPtData.size());
        // The start can be refused only while nothing has been played, so a bad index later on is
        // just logged.
        if (mi_CharacterPoint == 0) MissionStartRefusal::Refuse("its layout has no points");
        return;
    }
    // The limits change as the player is sent off, together with the point's enemies, not on
    // arrival.
    if (LevelManager* level = LevelManager::Instance.Get()) level->SetCameraLimits(*point);
    GameObject* player = obj_player.Get();

    const RigKind& rigKind = FindRigKind(mLevelPlayer);
    switch (rigKind.pointMove) {
        case RigPointMove::StealthRoute:
            // A missing controller skips only the route; the guards are created all the same.
            if (auto* stealth = player ? player->GetComponent<StealthNavmeshController>() : nullptr)
                stealth->_firstPosition = point->obj_CharacterShootPoint;
            CreatStealthAIObjects();
            return;  // stealth layouts have no waves
        case RigPointMove::RunsToCover:
            if (auto* nav = player ? player->GetComponent<PlayerNavmeshController>() : nullptr) {
                nav->_targetPosi = point->obj_CharacterShootPoint;
                if (mi_CharacterPoint == 0) {
                    nav->_isFirstPosition = true;  // runs from the create point to the first cover
                } else {
                    // From the second point on the run is started here. The coroutine is hosted by
                    // this component, not by the player's controller.
                    nav->ChangePositionIndex();
                    StartCoroutine(nav->MoveToNextPosition(0.0f));
                }
            }
            break;
        case RigPointMove::StaysPut:
            break;
    }
    // Waves count from 1 at each point. Without the reset, a point with three waves would leave 4
    // here, and a next point with two waves would be reported done at once, because 2 < 4.
    mi_AIToCreateBasedOnOrder = 1;
    // A sniper protecting the friend has no waves: the guards come once, not the factory's.
    if (mb_IsTargetOnlyProtectPlayer && rigKind.protectBringsGuards) {
        CreatStealthAIObjects();
    } else {
        CreateAIObjects();
    }
}

void LevelData::CreateAIObjects() {
    const LevelPointData* point = CurrentPoint();
    if (!point) return;
    LevelManager* level = LevelManager::Instance.Get();
    if (!level) {
        engine::LogError("layout '{}': no level manager; wave {} not created", name(),
                         mi_AIToCreateBasedOnOrder);
        return;
    }
    // With two waves, 1 and 2 are created and 3 ends the point. The report may re-enter this
    // method for the next point before it returns, so nothing may follow it here but the return.
    if (point->mi_TotalDifferentAIInterval < mi_AIToCreateBasedOnOrder) {
        level->OnPointAllAIKilled();
        return;
    }
    AI_managerScripts* factory = AI_managerScripts::Instance.Get();
    if (!factory) {
        engine::LogError("layout '{}': no enemy factory; wave {} not created", name(),
                         mi_AIToCreateBasedOnOrder);
        return;
    }
    const int wave = mi_AIToCreateBasedOnOrder;
    // Entries that share an order appear together. An order below 1 or above
    // mi_TotalDifferentAIInterval is never reached.
    for (const AICreatePoints& entry : point->obj_enemyPoints)
        if (entry.i_CreateOrder == wave) CreateEntry(entry, *level, *factory);
}

void LevelData::CreateEntry(const AICreatePoints& e, LevelManager& level,
                            AI_managerScripts& factory) {
    // None, and a number outside the kinds, create nothing.
    const EnemyKind* kind = FindEnemyKind(e.m_AI_Type);
    if (!kind || !kind->spawn) return;
    // Only the kind and its spawn function are checked. An empty template or point handle reaches
    // the spawn function as null.
    SpawnRequest request;
    request.tmpl = level.TemplateFor(*kind);
    request.at = e.obj_AiCreatePoint.Get();
    request.to = e.obj_AiMoveToPoint.Get();
    request.level = e.i_AILevel;
    request.cover = e.eCoverState;
    request.delay = e.f_DelayTime;
    request.escortTemplate = level.obj_AIBodyGuardEscort.Get();
    request.owner = this;
    request.entryName = e.name;
    kind->spawn(factory, request);
}

// Creates the guards of the whole point at once: i_CreateOrder and m_AI_Type are not looked at,
// and f_DelayTime becomes the patrol delay.
void LevelData::CreatStealthAIObjects() {
    const LevelPointData* point = CurrentPoint();
    LevelManager* level = LevelManager::Instance.Get();
    if (!point || !level) return;
    const GameObject* tmpl = level->obj_AIPatrolling.Get();
    for (const AICreatePoints& e : point->obj_enemyPoints) {
        const GameObject* at = e.obj_AiCreatePoint.Get();
        // A broken entry costs only its own guard. A missing template is logged once for each
        // entry.
        if (!tmpl || !at) {
            engine::LogError("layout '{}': guard of entry '{}' has no {}", name(), e.name,
                             tmpl ? "create point" : "template");
            continue;
        }
        GameObject* guardObj = engine::Instantiate(*tmpl, at->transform().position(), kNoRotation);
        // Put on the list before the script is checked. LevelManager sends the protected friend on
        // once this list is empty, so each guard created here holds him back.
        level->_StealthAIObjects.emplace_back(guardObj);
        if (auto* guard = guardObj->GetComponent<AI_PatrollingScript>()) {
            guard->mtStartPos = at;
            guard->mtEndPos = e.obj_AiMoveToPoint;
            guard->mfPatrollingDelay = e.f_DelayTime;
        } else {
            engine::LogError("layout '{}': the patrol template has no AI_PatrollingScript", name());
        }
    }
}

// Call it while the targets are still visible. The list is cleared first and only active objects
// are collected, so targets hidden by an earlier call would not be found again.
void LevelData::OnStealthModeMovePoints() {
    _StealthObjs.clear();
    // Collected first: hiding one target may hide another nested under it.
    std::vector<GameObject*> found;
    for (GameObject* obj : engine::World::Get().ActiveScene().AllObjects())
        if (obj->activeInHierarchy() && obj->name().find("Stealth_Move_") != std::string::npos)
            found.push_back(obj);
    for (GameObject* obj : found) {
        obj->SetActive(false);
        _StealthObjs.emplace_back(obj);
    }
}

// Judges each target afresh from where the player is now, so one shown earlier is hidden again
// once it is out of range.
void LevelData::onStealthEnableNextPoint() {
    GameObject* player = obj_player.Get();
    if (!player) return;
    const engine::Vec3 from = player->transform().position();
    for (const engine::Handle<GameObject>& h : _StealthObjs) {
        GameObject* target = h.Get();
        if (!target) continue;
        const engine::Vec3 to = target->transform().position();
        const float d = std::hypot(to.x - from.x, to.z - from.z);  // height does not count
        // A target 9 across and 12 ahead is 15 away: a destination is shown, an ordinary one is
        // not. The lower bound does not apply to a near destination, and one at 20 or more falls
        // through to the ordinary range and is hidden.
        if (d < 20.0f && target->name().find("Destination") != std::string::npos) {
            target->SetActive(true);
        } else {
            // Both bounds are exclusive. The lower one leaves out the spot the player already
            // occupies.
            target->SetActive(d > 1.5f && d < 11.0f);
        }
    }
}
