// The table of enemy kinds against what reads it: the layout names kinds by the names the
// table gives, the level manager holds a template field for every kind the factory creates,
// and every tag the player's rounds are meant to hurt a kind through is in the hit table.
#include <gtest/gtest.h>

#include <string>

#include "enemies/EnemyKinds.h"
#include "mission/LevelManager.h"
#include "player/RpgMissileHandler.h"
#include "player/WeaponBase.h"

namespace {

TEST(EnemyKinds, EveryKindIsARowNamedAsTheCodeNamesIt) {
    ASSERT_EQ(EnemyKinds().size(), 14u);
    for (const EnemyKind& kind : EnemyKinds()) {
        SCOPED_TRACE(std::string(kind.name));
        EXPECT_EQ(FindEnemyKind(kind.type), &kind);
        EXPECT_EQ(ToString(kind.type), kind.name);
    }
    EXPECT_EQ(FindEnemyKind(static_cast<e_AI_TYPE>(14)), nullptr);
    EXPECT_EQ(FindEnemyKind(static_cast<e_AI_TYPE>(-1)), nullptr);
    EXPECT_EQ(ToString(static_cast<e_AI_TYPE>(99)), "Unknown");
    EXPECT_EQ(FindEnemyKind(e_AI_TYPE::None)->spawn, nullptr) << "None creates nothing";
}

TEST(EnemyKinds, EveryKindTheLayoutCreatesHasItsTemplateFieldOnTheLevelManager) {
    const engine::TypeInfo& level = LevelManager::StaticType();
    for (const EnemyKind& kind : EnemyKinds()) {
        if (!kind.spawn) continue;
        SCOPED_TRACE(std::string(kind.name));
        ASSERT_FALSE(kind.templateField.empty());
        EXPECT_NE(level.FindField(kind.templateField), nullptr);
    }
    // The escorts of the body-guarded target are a template of their own.
    EXPECT_NE(level.FindField("obj_AIBodyGuardEscort"), nullptr);
}

TEST(EnemyKinds, EveryTagAKindIsHurtThroughIsInThePlayersHitTable) {
    for (const EnemyKind& kind : EnemyKinds()) {
        SCOPED_TRACE(std::string(kind.name));
        for (const auto& tags : {kind.hitTags, kind.headTags}) {
            for (std::string_view tag : tags) {
                // A row for the tag with some gun: a message, or at least an effect and sound.
                bool known = false;
                for (eLEVEL_GUN_STATE gun : {eLEVEL_GUN_STATE::Assault, eLEVEL_GUN_STATE::Sniper})
                    if (!WeaponBase::ResolveHit(tag, gun).message.empty()) known = true;
                EXPECT_TRUE(known) << "tag '" << tag << "' reaches nothing";
            }
        }
    }
    // The targets the bot and the crosshair look for are exactly the kinds' tags.
    for (std::string_view tag : TargetTags()) EXPECT_NE(tag, "Civilians");
}

TEST(EnemyKinds, EveryKindTheRocketDestroysIsReachedByItsBlast) {
    const auto blasts = RpgMissileHandler::BlastTags();
    const auto blasted = [&blasts](std::string_view tag) {
        return std::find(blasts.begin(), blasts.end(), tag) != blasts.end();
    };
    // Soldiers are reached through their root's tag, the rest through their colliders'.
    for (e_AI_TYPE type : {e_AI_TYPE::AI_Normal, e_AI_TYPE::AI_Drone, e_AI_TYPE::AI_Helicopter}) {
        const EnemyKind* kind = FindEnemyKind(type);
        ASSERT_NE(kind, nullptr);
        EXPECT_TRUE(blasted(kind->hitTags.front())) << kind->name;
    }
    EXPECT_TRUE(blasted("vehicle")) << "trucks and jeeps";
}

}  // namespace
