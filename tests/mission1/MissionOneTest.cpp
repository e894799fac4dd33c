// Mission 1, "Assault Journey", started as the mission selection starts it, in the slum scene
// the catalogue gives it: the player rig comes in at the layout's first point and runs to its
// cover, the HUD is up, and the first wave's soldiers come out and run to their own covers.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "InputPump.h"
#include "enemies/AI_managerScripts.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiSystem.h"
#include "mission/InGameUIManager.h"
#include "mission/LevelData.h"
#include "mission/LevelManager.h"
#include "mission/StarRewardsManager.h"
#include "player/CoverScript.h"
#include "player/PlayerBehaviour.h"
#include "player/WeaponBase.h"
#include "state/StaticVariables.h"

namespace {

// Horizontal distance: the agents stand on the navigation surface, a few centimetres off the
// authored spots.
float Flat(engine::Vec3 a, engine::Vec3 b) {
    return glm::length(engine::Vec2(a.x - b.x, a.z - b.z));
}

using hc_test::InputPump;

class MissionOneTest : public hc_test::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        engine::Random::InitState(3);
        UseShippedContent();
        // What the mission selection and the gun page leave behind for mission 1.
        StaticVariables::iSelectedLevel(1);
        StaticVariables::mGunSelectedState =
            StaticVariables::GetLevelGunState(1, StaticVariables::mGunSelectedState);
        StarRewardsManager::ForSelectedLevel();
    }
    static void Seconds(float s) {
        for (int i = 0; i < static_cast<int>(s * 60.0f + 0.5f); ++i) engine::World::Get().RunFrame(1.0f / 60.0f);
    }
};

TEST_F(MissionOneTest, RigHudAndFirstWaveComeUpInTheSlumScene) {
    const std::string scene(StaticVariables::GetLevelSceneName(1));
    ASSERT_EQ(scene, "Slum city_Baking");
    ASSERT_EQ(StaticVariables::mGunSelectedState, eLEVEL_GUN_STATE::Assault);
    const engine::LoadResult loaded = engine::SceneManager::LoadScene(scene);
    ASSERT_TRUE(loaded.ok()) << loaded.FullText();
    Seconds(1.0f / 60.0f);

    // The level manager plays the selected mission's layout and copied the rig to its create point.
    LevelManager* level = LevelManager::Instance.Get();
    ASSERT_NE(level, nullptr);
    engine::GameObject* layout = engine::GameObject::Find("Level 1");
    ASSERT_NE(layout, nullptr);
    EXPECT_TRUE(layout->activeInHierarchy());
    LevelData* data = layout->GetComponent<LevelData>();
    ASSERT_NE(data, nullptr);
    ASSERT_FALSE(data->levelPtData.empty());
    engine::GameObject* create = data->levelPtData[0].obj_CharacterCreatePoint.Get();
    engine::GameObject* shoot = data->levelPtData[0].obj_CharacterShootPoint.Get();
    ASSERT_NE(create, nullptr);
    ASSERT_NE(shoot, nullptr);
    const std::vector<engine::GameObject*> players = engine::GameObject::FindGameObjectsWithTag("Player");
    ASSERT_EQ(players.size(), 1u) << "exactly one player rig";
    engine::GameObject* player = players.front();
    EXPECT_EQ(data->obj_player.Get(), player);
    ASSERT_NE(player->GetComponent<PlayerBehaviour>(), nullptr);
    EXPECT_LT(Flat(player->transform().position(), create->transform().position()), 0.5f);
    EXPECT_FLOAT_EQ(player->GetComponent<PlayerBehaviour>()->life, PlayerBehaviour::StartingLife(1));

    // The HUD is up.
    InGameUIManager* hud = InGameUIManager::Instance.Get();
    ASSERT_NE(hud, nullptr);
    EXPECT_TRUE(hud->gameObject().activeInHierarchy());
    engine::GameObject* hudRoot = engine::GameObject::Find("HUD");
    ASSERT_NE(hudRoot, nullptr);
    EXPECT_TRUE(hudRoot->activeInHierarchy());

    // The player runs to the first cover.
    Seconds(6.0f);
    EXPECT_LT(Flat(player->transform().position(), shoot->transform().position()), 0.8f)
        << "the player reached the first cover spot";
    // Taking cover opens mission 1's instructions (five pages); the soldiers hold still until
    // they are read.
    EXPECT_EQ(StaticVariables::mPopUpState, ePOPUP_STATE::Instructions);
    int pages = 0;
    for (; pages < 8 && StaticVariables::mPopUpState != ePOPUP_STATE::InGame; ++pages) {
        ASSERT_TRUE(engine::ui::PressButton("Ok")) << "page " << pages + 1;
        Seconds(0.6f);
    }
    EXPECT_EQ(pages, 5);
    ASSERT_EQ(StaticVariables::mPopUpState, ePOPUP_STATE::InGame);
    Seconds(5.0f);
    AI_managerScripts* factory = AI_managerScripts::Instance.Get();
    ASSERT_NE(factory, nullptr);
    std::vector<engine::Vec3> covers;
    for (const AICreatePoints& entry : data->levelPtData[0].obj_enemyPoints)
        if (entry.i_CreateOrder == 1)
            if (engine::GameObject* to = entry.obj_AiMoveToPoint.Get()) covers.push_back(to->transform().position());
    ASSERT_EQ(covers.size(), 2u);
    const std::vector<engine::GameObject*> soldiers = engine::GameObject::FindGameObjectsWithTag("AI");
    ASSERT_EQ(soldiers.size(), covers.size()) << "the first wave only";
    for (const engine::Vec3& cover : covers) {
        float nearest = 1e9f;
        for (engine::GameObject* s : soldiers) nearest = std::min(nearest, Flat(s->transform().position(), cover));
        EXPECT_LT(nearest, 0.8f) << "a soldier reached the cover at z " << cover.z;
    }

    // The fire button, held by a real finger (bottom right of a 1280 x 720 screen), fires.
    InputPump pump;
    engine::ui::UiSystem ui;
    ui.SetViewport({1280, 720});
    WeaponBase* rifle = player->GetComponentInChildren<WeaponBase>();
    ASSERT_NE(rifle, nullptr);
    const int before = rifle->currentAmmo;
    engine::Input::TouchDown(7, {1130, 170});
    Seconds(2.0f);
    engine::Input::TouchUp(7, {1130, 170});
    Seconds(0.5f);
    EXPECT_LT(rifle->currentAmmo, before) << "holding the fire button shot the rifle";
}

// A new player who only crouches behind the first sandbags: the soldiers' rounds strike the
// cover, which wears down visibly, and the player is barely touched; holding fire (leaning
// out over the cover) exposes the body to the same soldiers.
TEST_F(MissionOneTest, CrouchedBehindCoverThePlayerIsShieldedAndTheCoverWearsDownLeaningOutIsExposed) {
    const engine::LoadResult loaded = engine::SceneManager::LoadScene(std::string(StaticVariables::GetLevelSceneName(1)));
    ASSERT_TRUE(loaded.ok()) << loaded.FullText();
    Seconds(6.0f);
    for (int pages = 0; pages < 8 && StaticVariables::mPopUpState != ePOPUP_STATE::InGame; ++pages) {
        ASSERT_TRUE(engine::ui::PressButton("Ok"));
        Seconds(0.6f);
    }
    ASSERT_EQ(StaticVariables::mPopUpState, ePOPUP_STATE::InGame);
    const std::vector<engine::GameObject*> players = engine::GameObject::FindGameObjectsWithTag("Player");
    ASSERT_EQ(players.size(), 1u);
    PlayerBehaviour* player = players.front()->GetComponent<PlayerBehaviour>();
    ASSERT_NE(player, nullptr);
    CoverScript* cover = CoverScript::Current.Get();
    ASSERT_NE(cover, nullptr) << "the first cover is the player's";
    EXPECT_TRUE(player->Crouched());

    // Thirty seconds of the first wave's fire at a player who never shoots back.
    const float lifeBefore = player->life;
    const int hitsBefore = player->hitsTaken;
    Seconds(30.0f);
    const float crouchedLoss = lifeBefore - player->life;
    const float coverLoss = cover->f_CoverMaxHealth - cover->f_CoverCurrentHealth;
    EXPECT_GT(coverLoss, 30.0f) << "the rounds strike the cover";
    EXPECT_GT(cover->f_CoverCurrentHealth, 0.0f) << "one wave does not shatter it in half a minute";
    EXPECT_LE(crouchedLoss, 3.0f) << "crouched, " << player->hitsTaken - hitsBefore << " rounds reached the body";

    // Leaning out: the fire button held, without a finger on the aim (the rifle fires at nothing).
    InputPump pump;
    engine::ui::UiSystem ui;
    ui.SetViewport({1280, 720});
    const float exposedBefore = player->life;
    engine::Input::TouchDown(7, {1130, 170});
    Seconds(1.0f);
    EXPECT_FALSE(player->Crouched());
    Seconds(19.0f);
    engine::Input::TouchUp(7, {1130, 170});
    Seconds(1.0f);
    EXPECT_TRUE(player->Crouched()) << "letting go ducks back";
    EXPECT_GT(exposedBefore - player->life, 3.0f * std::max(1.0f, crouchedLoss))
        << "leaning out takes far more hits than crouching";
}

}  // namespace
