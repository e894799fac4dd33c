// The enemy base: damage receivers that report hits to the star tracker, the difficulty
// tables of the three gunner kinds and the firing-event rule they all share.
#include "enemies/AI_ActionsScript.h"

#include <array>

#include "engine/audio/AudioSource.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Instantiate.h"
#include "engine/runtime/Random.h"
#include "state/MissionEvents.h"

namespace {

// One level's tuning for two enemy kinds: life and spread are shared, and only N differs. The two
// N columns part from level 7 on, where the jeep gunner fires on every event and the cover soldier
// on every second one.
struct SoldierRow {
    float life;
    std::int32_t soldierN;
    std::int32_t jeepN;
    // Divided by 3 before it becomes an aim spread, so 0.45 here ends up as 0.15 in AI_Difficulty.
    float spreadBase;
};

// Index = level - 1; the last row is also every level outside 1..8 (0 and 9 included).
// Level 3 really is back at N 7: the designers tuned it as a breather after level 2.
constexpr std::array<SoldierRow, 9> kSoldierRows = {{
    {150.0f, 7, 7, 0.5f},
    {200.0f, 5, 5, 0.45f},
    {300.0f, 7, 7, 0.4f},
    {350.0f, 4, 4, 0.35f},
    {400.0f, 3, 3, 0.3f},
    {500.0f, 2, 2, 0.25f},
    {600.0f, 2, 1, 0.2f},
    {700.0f, 2, 1, 0.15f},
    {700.0f, 2, 1, 0.1f},
}};

// The range test comes before the cast, so a zero or negative level can't turn into a huge index.
// Level 8 reads index 7 (spread base 0.15), while level 9 and level 0 both read the last row
// (0.1).
const SoldierRow& RowFor(int level) {
    if (level >= 1 && level <= 8) return kSoldierRows[static_cast<size_t>(level - 1)];
    return kSoldierRows.back();
}

}  // namespace

// The enumeration has a fixed underlying type, so it can hold a number that matches no case; such
// a value leaves the switch and reads as "Unknown". The views point at string literals and stay
// valid for the whole run.
std::string_view ToString(AIState state) {
    switch (state) {
        case AIState::None: return "None";
        case AIState::Die: return "Die";
        case AIState::Cover: return "Cover";
        case AIState::Running: return "Running";
        case AIState::Shooting: return "Shooting";
        case AIState::BulletHit: return "BulletHit";
    }
    return "Unknown";
}

std::string_view ToString(AICoverState state) {
    switch (state) {
        case AICoverState::None: return "None";
        case AICoverState::RightSideCover: return "RightSideCover";
        case AICoverState::LeftSideCover: return "LeftSideCover";
        case AICoverState::LeftSitandUpCover: return "LeftSitandUpCover";
        case AICoverState::StandAndShoot: return "StandAndShoot";
    }
    return "Unknown";
}

std::string_view ToString(AI_LevelState state) {
    switch (state) {
        case AI_LevelState::None: return "None";
        case AI_LevelState::Easy: return "Easy";
        case AI_LevelState::Medium: return "Medium";
        case AI_LevelState::Hard: return "Hard";
    }
    return "Unknown";
}

HC_DEFINE_COMPONENT(AI_ActionsScript) {
    t.field("pmfBulletSpeed", &AI_ActionsScript::pmfBulletSpeed);
    t.field("mfDelayForShoot", &AI_ActionsScript::mfDelayForShoot);
    t.field("mfGunAccuracy", &AI_ActionsScript::mfGunAccuracy);
    t.field("miShootingFreaquency", &AI_ActionsScript::miShootingFreaquency);
    t.field("_Maicoverstate", &AI_ActionsScript::_Maicoverstate);
    t.field("_mAiState", &AI_ActionsScript::_mAiState);
    t.field("_mAiLevelState", &AI_ActionsScript::_mAiLevelState);
    t.field("mi_AILevel", &AI_ActionsScript::mi_AILevel);
    t.field("T_aiTarget", &AI_ActionsScript::T_aiTarget);
    t.field("obj_Bullet", &AI_ActionsScript::obj_Bullet);
    t.field("obj_MuzzleFlash", &AI_ActionsScript::obj_MuzzleFlash);
    t.field("GunPoint", &AI_ActionsScript::GunPoint);
    t.field("obj_Explosion", &AI_ActionsScript::obj_Explosion);
    t.field("ImLifeBar", &AI_ActionsScript::ImLifeBar);
    t.field("txt_AILevel", &AI_ActionsScript::txt_AILevel);
    t.field("LifeBar_Canvas", &AI_ActionsScript::LifeBar_Canvas);
    // The player's weapon reaches enemies by these names; they are the hit protocol.
    t.op("OnUpdateHealthCount", &AI_ActionsScript::OnUpdateHealthCount);
    // Like the other operations here, this is a pointer to a virtual method, so a call through it
    // runs the derived enemy's override.
    t.op("ResponseTimeCalculation", &AI_ActionsScript::ResponseTimeCalculation);
    t.op("ShootingFreaquency", &AI_ActionsScript::ShootingFreaquency);
    t.op("GettingHitFromPlayer", &AI_ActionsScript::GettingHitFromPlayer);
    t.op("DeathAnimation", &AI_ActionsScript::DeathAnimation);
    t.op("MovementFunction", &AI_ActionsScript::MovementFunction);
    t.op("TriggerPress", &AI_ActionsScript::TriggerPress);
}

// Only reports the hit; no life is taken here. An override that doesn't call this one has to emit
// the event itself to be counted.
void AI_ActionsScript::OnUpdateHealthCount() {
    mission_events::Emit(MissionEvent::EnemyHit);
}

engine::Routine AI_ActionsScript::ShootingFreaquency(float delay) {
    co_await engine::WaitForSeconds(delay);
}

// Emits the same event as an ordinary hit, not a separate one for a kill.
void AI_ActionsScript::DeathAnimation() {
    mission_events::Emit(MissionEvent::EnemyHit);
}

void AI_ActionsScript::SetLevelLabel(int level) {
    if (engine::ui::Text* label = txt_AILevel.Get()) label->text = std::to_string(level);
}

// The caller owns the counter, so each gun can keep its own rhythm. With N = 3 and a counter
// starting at 0, events 1 and 2 return false and event 3 returns true.
bool AI_ActionsScript::CountFiringEvent(std::int32_t& shotCounter) const {
    ++shotCounter;
    // A designer N of 0 would divide by zero; firing on every event is the nearest sane reading.
    const std::int32_t n = miShootingFreaquency < 1 ? 1 : miShootingFreaquency;
    return shotCounter % n == 0;
}

// One r shifts all three axes, so the aim slides along a single diagonal instead of filling a
// ball. With a spread of 0.1 the point moves at most about 0.17 units.
engine::Vec3 AI_ActionsScript::SpreadAimPoint(const engine::Vec3& target) const {
    const float r = engine::Random::Range(-mfGunAccuracy, mfGunAccuracy);
    return target + engine::Vec3(r, r, r);
}

engine::GameObject* AI_ActionsScript::FireRound(const engine::GameObject& bulletTemplate,
                                                engine::Vec3 from, engine::Quat turn,
                                                engine::Vec3 aim, float impulse,
                                                float flashSeconds,
                                                engine::Handle<engine::GameObject>& flash) {
    // Without a flash template `flash` keeps whatever it held before the call.
    if (const engine::GameObject* flashTemplate = obj_MuzzleFlash.Get()) {
        engine::GameObject* made = engine::Instantiate(*flashTemplate, from, turn);
        if (auto* ps = made->GetComponentInChildren<engine::ParticleSystem>()) ps->Play();
        engine::Destroy(made, flashSeconds);
        flash = made;
    }
    // The shooter's own source carries its gun's report, so every round fired is heard.
    if (auto* gun = gameObject().GetComponent<engine::AudioSource>(); gun && gun->clip)
        gun->PlayOneShot(gun->clip);
    engine::GameObject* bullet = engine::Instantiate(bulletTemplate, from, turn);
    // The direction is normalised so the push doesn't depend on the distance to the aim point.
    // When aim and muzzle coincide there is no direction to normalise, so the bullet is still
    // created and returned, but gets no push.
    const engine::Vec3 along = aim - from;
    if (auto* body = bullet->GetComponent<engine::Rigidbody>(); body && glm::length(along) > 1e-6f)
        body->AddForce(glm::normalize(along) * impulse, engine::ForceMode::Impulse);
    return bullet;
}

AI_Difficulty AI_ActionsScript::CoverSoldierDifficulty(int level) {
    const SoldierRow& row = RowFor(level);
    return {row.life, row.soldierN, row.spreadBase / 3.0f};
}

// Differs from the cover soldier only in the N column: level 7 gives life 600, N 1 and spread of
// about 0.067, where the soldier has N 2.
AI_Difficulty AI_ActionsScript::JeepGunnerDifficulty(int level) {
    const SoldierRow& row = RowFor(level);
    return {row.life, row.jeepN, row.spreadBase / 3.0f};
}

// These spreads are final values, not divided by 3 as the level rows are. A number outside the
// enumeration also yields nullopt, so callers must test the result before applying it.
std::optional<AI_Difficulty> AI_ActionsScript::ChopperGunnerDifficulty(AI_LevelState state) {
    switch (state) {
        case AI_LevelState::Easy:
            return AI_Difficulty{30.0f, 7, 0.5f};
        case AI_LevelState::Medium:
            return AI_Difficulty{60.0f, 5, 0.2f};
        case AI_LevelState::Hard:
            return AI_Difficulty{90.0f, 3, 0.1f};
        case AI_LevelState::None:
            break;
    }
    return std::nullopt;
}

// Life is not written here; the caller has to take `d.life` itself.
void AI_ActionsScript::ApplyDifficulty(const AI_Difficulty& d) {
    miShootingFreaquency = d.shootingFreaquency;
    mfGunAccuracy = d.gunAccuracy;
}
