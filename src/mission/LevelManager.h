// The level manager of a mission scene: enables the selected mission's layout, holds the
// templates, and moves the mission on from wave to wave and from point to point.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/runtime/Component.h"
#include "engine/runtime/GameObject.h"
#include "mission/LevelData.h"
#include "state/MissionEvents.h"
#include "state/StaticVariables.h"

struct EnemyKind;

// It hears the wave reports and the player's arrival through the mission seam, and answers the
// rig's questions about the layout (its kind, the current point's camera limits).
class LevelManager : public engine::Component, public MissionListener, public ILevelQueries {
    HC_COMPONENT(LevelManager, engine::Component)
public:
    static inline engine::Handle<LevelManager> Instance;

    // Indices into obj_PlayerTemplates.
    static constexpr int kAssaultRig = 0;
    static constexpr int kStealthRig = 1;
    static constexpr int kRPGRig = 2;
    static constexpr int kSniperRig = 3;

    // The layouts of the scene, by the mission's position in the scene's list.
    std::vector<engine::Handle<engine::GameObject>> obj_Levels;
    engine::Handle<engine::GameObject> obj_EnabledLevel;
    engine::Handle<LevelData> scr_LvlData;
    // Player rigs: assault, stealth, rocket launcher, sniper.
    std::vector<engine::Handle<engine::GameObject>> obj_PlayerTemplates;
    // Enemy templates, one per kind.
    engine::Handle<engine::GameObject> obj_AINormal;
    engine::Handle<engine::GameObject> obj_AIPatrolling;
    engine::Handle<engine::GameObject> obj_AIDrone;
    engine::Handle<engine::GameObject> obj_AIRobotBoss;
    engine::Handle<engine::GameObject> obj_AIHumanBoss;
    engine::Handle<engine::GameObject> obj_AIHelicopterBoss;
    engine::Handle<engine::GameObject> obj_AIHelicopter;
    engine::Handle<engine::GameObject> obj_AIJeepWithShoot;
    engine::Handle<engine::GameObject> obj_AIJeep;
    engine::Handle<engine::GameObject> obj_AIJeepTrain;
    engine::Handle<engine::GameObject> obj_AITruck;
    engine::Handle<engine::GameObject> obj_AIBodyGuard;
    engine::Handle<engine::GameObject> obj_AIBodyGuardEscort;
    engine::Handle<engine::GameObject> obj_AICivilians;
    // Patrol guards of a stealth or protect layout; they never hold a wave.
    std::vector<engine::Handle<engine::GameObject>> _StealthAIObjects;
    eLEVEL_GUN_STATE mLevelState = eLEVEL_GUN_STATE::Assault;
    // Camera limits of the current point [Units: degrees].
    std::int32_t i_xMaximum = 0;
    std::int32_t i_xMinimum = 0;
    std::int32_t i_yMaximum = 0;
    std::int32_t i_yMinimum = 0;
    std::int32_t i_DUMMYLEVELNO = 0;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Resets the mission counters and enables the selected mission's layout.
    void Start() override;
    // Delivers a wave clear that came in while play was held (see OnAllAIKilled).
    void Update() override;

    // The position of the selected mission in its scene's list.
    int SetLevelNo() const;
    // The factory's report that the current wave is gone: the next wave fires. Outside InGame
    // (paused, second-chance pop-up, player between covers) the report is kept and delivered
    // in the first frame play is back, so the mission can still be won.
    void OnAllAIKilled();
    // The current point has no wave left: on to the next point, or the mission is won.
    // Only while InGame.
    void OnPointAllAIKilled();
    // The player has reached the current point's cover.
    void OnEnableCoverHealth();
    // The stealth player crouched: offers the move targets within reach.
    void OnStealthModePlayerSit();
    // A patrol guard's object was removed: with no guard left, the friend runs for the end.
    void CheckIfAllAIKilledForProtectGameplay();

    // Copies the point's camera limits.
    void SetCameraLimits(const LevelPointData& point);
    // The template this scene holds for an enemy kind (the field its row names); null when
    // the scene has none.
    const engine::GameObject* TemplateFor(const EnemyKind& kind) const;

    // ---- the mission seam ----
    bool OnMissionEvent(const MissionEventData& e) override;
    eLEVEL_GUN_STATE LevelKind() const override { return mLevelState; }
    CameraLimits CurrentCameraLimits() const override;
    // A wave clear is waiting for play to resume.
    bool IsWaveClearPending() const { return _isWaveClearPending; }

private:
    bool _isWaveClearPending = false;
};
