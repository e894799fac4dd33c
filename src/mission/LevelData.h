// A mission layout: its time limit, kind and ordered character points. It creates the player
// at the first point and fires each point's waves in create order through the enemy factory.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/runtime/Component.h"
#include "engine/runtime/GameObject.h"
#include "mission/LevelPointData.h"
#include "player/SniperIKHandler.h"
#include "state/StaticVariables.h"

class AI_managerScripts;
class LevelManager;

class LevelData : public engine::Component {
    HC_COMPONENT(LevelData, engine::Component)
public:
    std::int32_t mi_TimeForLevel = 10;  // the mission's time limit [Units: s]
    // Protect mission: the enemies' target is the friend, not the player.
    bool mb_IsTargetOnlyProtectPlayer = false;
    // Stealth, Assault, Sniper, RPG or TrainAssault.
    eLEVEL_GUN_STATE mLevelPlayer = eLEVEL_GUN_STATE::Assault;
    std::vector<LevelPointData> levelPtData;
    // The rifleman's stance at this layout's spot (kneeling to shoot over a parapet, lying on an
    // open ledge); None keeps the stance of the rig's template.
    eSTANCE_STATE enum_SniperStance = eSTANCE_STATE::None;
    engine::Handle<engine::GameObject> obj_player;  // the player created by this layout
    std::int32_t mi_AIToCreateBasedOnOrder = 0;     // current wave at the current point
    std::int32_t mi_CharacterPoint = 0;             // current point; only grows
    std::vector<engine::Handle<engine::GameObject>> _StealthObjs;  // stealth move targets

    // Starts the timer, creates the player by the layout's kind and sends it to point 0.
    void Start() override;

    void MoveCharacterToNextPoint();
    // Fires the current wave, or reports the point done when it has no wave left.
    void CreateAIObjects();
    // Stealth and protect layouts: one patrol guard per entry of the point, outside the waves.
    void CreatStealthAIObjects();
    // Collects and hides the scene's stealth move targets ("Stealth_Move_" in the name).
    void OnStealthModeMovePoints();
    // Shows the move targets between 1.5 and 11 units away, and a destination under 20.
    void onStealthEnableNextPoint();

    // The current point, or null when mi_CharacterPoint is outside levelPtData.
    const LevelPointData* CurrentPoint() const;

private:
    // Gives the copied rig this layout's stance, if it names one.
    void TakeSniperStance();
    // Creates one spawn entry by its kind's row.
    void CreateEntry(const AICreatePoints& entry, LevelManager& level, AI_managerScripts& factory);
};
