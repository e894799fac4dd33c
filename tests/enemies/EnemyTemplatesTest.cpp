// The shipped soldier and bullet templates and the soldier's animator controller, loaded from
// a content folder laid out as the game reads it: they load without a fault, wire the soldier
// together, and a wave of one soldier runs, takes cover and shoots the player.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "EnemyCombatFixture.h"
#include "enemies/AI_PositionDetails.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/ContentDir.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/view/MeshRenderer.h"

namespace enemytest {
namespace {

namespace fs = std::filesystem;

constexpr const char* kTemplates[] = {"AI_Soldier", "AI_Bullet", "AI_MuzzleFlash", "AI_BulletDust",
                                      "AI_BulletBlood"};

class EnemyTemplatesTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        const char* real = std::getenv("HC_TEST_CONTENT");
        const fs::path content = real && *real ? fs::path(real) : fs::path("content");
        root = fs::temp_directory_path() / ("hc-enemy-templates-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "templates");
        fs::create_directories(root / "animators");
        // The enemy templates are kept together under templates/enemies; read from there or,
        // once moved beside the others, from templates/.
        for (const char* name : kTemplates) {
            const std::string file = std::string(name) + ".json";
            fs::path from = content / "templates" / "enemies" / file;
            if (!fs::exists(from)) from = content / "templates" / file;
            fs::copy_file(from, root / "templates" / file);
        }
        fs::copy_file(content / "animators" / "soldier.json", root / "animators" / "soldier.json");
        std::ofstream(root / "build.json") << R"({"scenes": []})";
        engine::SetContentDir(root);
    }
    void TearDown() override {
        CombatTest::TearDown();
        fs::remove_all(root);
    }
    fs::path root;
};

TEST_F(EnemyTemplatesTest, TheSoldierTemplateRunsToCoverAndShootsThePlayer) {
    for (const char* name : kTemplates) {
        const engine::LoadResult r = engine::Templates::Load(name);
        ASSERT_TRUE(r.ok()) << name << ": " << r.FullText();
    }
    const GameObject* pattern = engine::Templates::Get("AI_Soldier");
    ASSERT_NE(pattern, nullptr);

    InstallFloor();
    MakePlayer(Vec3(0, 0, 14));
    Make("HUD").AddComponent<InGameUIManager>();
    auto* factory = Make("Factory").AddComponent<AI_managerScripts>();
    GameObject& coverPoint = Make("CoverPoint", nullptr, Vec3(2, 0, 3));
    // A cover-position volume on the way tells the soldier to stand and shoot there.
    GameObject& volume = Make("StandHere", nullptr, Vec3(2, 1, 3));
    auto* box = volume.AddComponent<engine::BoxCollider>();
    box->setIsTrigger(true);
    box->setSize(Vec3(2.0f));
    volume.AddComponent<AI_PositionDetails>()->ePosState = PosState::StandAndShoot;
    StaticVariables::mPopUpState = ePOPUP_STATE::InGame;

    GameObject* made = factory->CreateAIFunction(pattern, &Make("Spawn"), &coverPoint, 1,
                                                 AICoverState::RightSideCover);
    ASSERT_NE(made, nullptr);
    auto* s = made->GetComponent<AI_BehaviuorScript>();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->agent);
    ASSERT_TRUE(s->script_animIkHandler);
    EXPECT_TRUE(made->GetComponent<engine::Animator>()->hasController());
    ASSERT_TRUE(s->BulletPosition);
    EXPECT_EQ(s->BulletPosition->transform().parent(), &made->transform()) << "its own muzzle";
    ASSERT_TRUE(s->ImLifeBar);
    EXPECT_EQ(s->txt_AILevel->text, "1");
    EXPECT_TRUE(s->_bodyColor) << "a uniform was picked";

    ASSERT_TRUE(RunUntil([&] { return s->_mAiState == AIState::Cover; }, 10.0f));
    EXPECT_EQ(s->_Maicoverstate, AICoverState::StandAndShoot) << "the volume was noticed";
    // Level 1 fires on every seventh event; a few fire windows bring a bullet to the player.
    ASSERT_TRUE(RunUntil([&] { return !damage->amounts.empty(); }, 40.0f))
        << "events seen: " << s->miBulletNo;
    EXPECT_FLOAT_EQ(damage->amounts[0], 1.0f) << "mission 1: one point a bullet";

    for (int i = 0; i < 15; ++i) made->SendMessage("OnUpdateHealthCount");
    EXPECT_FLOAT_EQ(s->ImLifeBar->fillAmount, 0.0f);
    const engine::Handle<GameObject> soldier(made);
    ASSERT_TRUE(RunUntil([&] { return !soldier; }, 3.0f));
    EXPECT_TRUE(factory->AI_CharactersList.empty());
}

}  // namespace
}  // namespace enemytest
