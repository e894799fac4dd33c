// The base every shooting enemy derives from: combat fields, the damage receivers, the
// difficulty tables and the one rule for spreading aim and firing on every N-th event.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/Component.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Math.h"
#include "engine/runtime/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// Postures and difficulties are copied between enumerations by number, so the numbers are fixed.
enum class AIState : std::int32_t {
    None = 0,
    Die = 1,
    Cover = 2,
    Running = 3,
    Shooting = 4,
    BulletHit = 5
};

enum class AICoverState : std::int32_t {
    None = 0,
    RightSideCover = 1,
    LeftSideCover = 2,
    LeftSitandUpCover = 3,
    StandAndShoot = 4,
};

enum class AI_LevelState : std::int32_t { None = 0, Easy = 1, Medium = 2, Hard = 3 };

// Names as written in the code: layouts and templates may give these by name.
std::string_view ToString(AIState state);
std::string_view ToString(AICoverState state);
std::string_view ToString(AI_LevelState state);

// What a gunner takes from its difficulty: life (maximum and starting), N (firing events per
// bullet) and the aim spread as it is stored in mfGunAccuracy.
struct AI_Difficulty {
    float life = 0.0f;
    std::int32_t shootingFreaquency = 1;
    float gunAccuracy = 0.0f;
    bool operator==(const AI_Difficulty&) const = default;
};

class AI_ActionsScript : public engine::Component {
    HC_COMPONENT(AI_ActionsScript, engine::Component)
public:
    float pmfBulletSpeed = 0.0f;            // push given to boss, robot and helicopter bullets
    float mfDelayForShoot = 0.0f;           // seconds handed to ShootingFreaquency by aircraft
    float mfGunAccuracy = 0.0f;             // aim spread [Units: world units, >= 0]
    std::int32_t miShootingFreaquency = 1;  // N: firing events per bullet actually fired
    AICoverState _Maicoverstate = AICoverState::None;
    AIState _mAiState = AIState::None;
    AI_LevelState _mAiLevelState = AI_LevelState::None;
    std::int32_t mi_AILevel = 1;
    engine::Handle<engine::GameObject> T_aiTarget;  // "PlayerLookAt" for every soldier kind
    engine::Handle<engine::GameObject> obj_Bullet;
    engine::Handle<engine::GameObject> obj_MuzzleFlash;
    std::vector<engine::Handle<engine::GameObject>> GunPoint;  // muzzles
    engine::Handle<engine::GameObject> obj_Explosion;
    engine::Handle<engine::ui::Image> ImLifeBar;   // fill = current life / maximum life
    engine::Handle<engine::ui::Text> txt_AILevel;  // the level number
    // Holder of the life bar and the level label; switched off when the enemy dies.
    engine::Handle<engine::GameObject> LifeBar_Canvas;

    // ---- the damage receivers and hooks, in slot order ----
    // A body hit by the player's assault weapon.
    virtual void OnUpdateHealthCount();
    virtual void ResponseTimeCalculation() {}
    // The firing routine to start on the enemy; the base only waits `delay` seconds once.
    virtual engine::Routine ShootingFreaquency(float delay);
    virtual void GettingHitFromPlayer() {}
    virtual void DeathAnimation();
    virtual void MovementFunction() {}
    // Developer test scene hook.
    virtual void TriggerPress() {}

    // Shows `level` on the level label, as plain decimal digits.
    void SetLevelLabel(int level);

    // ---- the shared firing rule ----
    // One firing event: counts it in `shotCounter` and tells whether this is the N-th one
    // that really fires a bullet. The counter is never reset. An N below 1 fires every event.
    bool CountFiringEvent(std::int32_t& shotCounter) const;
    // The point to shoot at: the target with one random r in [-spread, +spread] added to x, y
    // and z alike.
    engine::Vec3 SpreadAimPoint(const engine::Vec3& target) const;
    // One round from `from` towards `aim`: the muzzle flash (`obj_MuzzleFlash`, played, gone
    // after `flashSeconds`, kept in `flash`), the shooter's own report (its AudioSource's clip),
    // and the bullet turned by `turn` and pushed along the line by `impulse`. Returns the bullet.
    engine::GameObject* FireRound(const engine::GameObject& bulletTemplate, engine::Vec3 from,
                                  engine::Quat turn, engine::Vec3 aim, float impulse,
                                  float flashSeconds, engine::Handle<engine::GameObject>& flash);

    // ---- difficulty tables ----
    // Cover soldier and jeep gunner by mi_AILevel; levels outside 1..8 take the hardest row.
    static AI_Difficulty CoverSoldierDifficulty(int level);
    static AI_Difficulty JeepGunnerDifficulty(int level);
    // Helicopter gunner by difficulty class; None keeps the designer values (nullopt).
    static std::optional<AI_Difficulty> ChopperGunnerDifficulty(AI_LevelState state);
    // Writes N and spread of `d` into this enemy.
    void ApplyDifficulty(const AI_Difficulty& d);
};
