// The selection pages in the real menu scene: the mission strip opens from the stored
// progress, a tap on an open tile leads to the gun page of that mission, and the gun page
// arms the weapon with the designer data's starting rifle.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/prefs/Prefs.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/Transform.h"
#include "engine/runtime/World.h"
#include "engine/scene/ContentDir.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Ui.h"
#include "selection/GunSelectionHandler.h"
#include "selection/LevelDetails.h"
#include "selection/LevelSelectionAnimationHandler.h"
#include "state/StaticVariables.h"

namespace {

using SV = StaticVariables;

// Each test runs the real scene from a clean start: world, clock and statics reset, and an
// in-memory preference store. The test writes its progress first and loads the scene after that.
// An error logged along the way fails the test in TearDown, even if its own checks pass.
class MenuSceneSelectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::World::Get().Reset();
        engine::SceneManager::Reset();
        engine::Time::Reset();
        if (const char* dir = std::getenv("HC_TEST_CONTENT"); dir && *dir)
            engine::SetContentDir(dir);
        // The store has to be installed before the write below, so that the write lands in this
        // test's memory store.
        engine::Prefs::Install(engine::MakeMemoryPrefStore());
        SV::ResetToDefaults();
        engine::Prefs::SetInt("FIRST_TIME_DATA", 1);
        // The callback captures this fixture, so TearDown must remove it before the fixture is
        // destroyed.
        engine::Log::SetCapture([this](engine::LogLevel level, std::string_view text) {
            if (level == engine::LogLevel::Error) errors_.emplace_back(text);
        });
    }
    void TearDown() override {
        for (const std::string& e : errors_) ADD_FAILURE() << "error logged: " << e;
        engine::Log::SetCapture(nullptr);
        engine::SceneManager::Reset();
        engine::World::Get().Reset();
        engine::Templates::Clear();
        engine::ResetContentDir();
        SV::ResetToDefaults();
    }
    // Steps the world at 60 frames per second. The added 0.5 rounds to the nearest frame, so 2.0 s
    // gives 120 frames even if the product comes out slightly under 120.
    static void Seconds(float s) {
        for (int i = 0; i < static_cast<int>(s * 60.0f + 0.5f); ++i)
            engine::World::Get().RunFrame(1.0f / 60.0f);
    }
    // The menu scene, opened on the mission selection page as after a mission's "Home".
    static void OpenOnMissionSelection() {
        // Set before the load so that the flag is in place while the scene starts. The two seconds
        // that follow let the page settle before its state is checked.
        SV::IsLoadLevelSelection = true;
        const engine::LoadResult loaded = engine::SceneManager::LoadScene("MenuScene");
        ASSERT_TRUE(loaded.ok()) << loaded.FullText();
        Seconds(2.0f);
        ASSERT_EQ(SV::mPopUpState, ePOPUP_STATE::LevelSelection);
    }
    // Returns null both when the active scene has no such object and when the object has no
    // LevelDetails.
    static LevelDetails* Tile(int n) {
        engine::GameObject* go =
            engine::World::Get().ActiveScene().FindAny("Level" + std::to_string(n));
        return go ? go->GetComponent<LevelDetails>() : nullptr;
    }

    std::vector<std::string> errors_;
};

// The two statics start at 1, unlike the 35 and 10 expected later, so matching values show that
// the page wrote them.
TEST_F(MenuSceneSelectionTest, ANewPlayerTapsTheFirstMissionAndGetsTheStartingRifle) {
    SV::i_Assault_ClipSize = 1;  // whatever the last page left: the gun page sets it again
    SV::i_Assault_BulletDamage = 1;
    OpenOnMissionSelection();
    ASSERT_NE(Tile(1), nullptr);
    EXPECT_FALSE(Tile(1)->isLocked);
    EXPECT_TRUE(Tile(2)->isLocked);
    EXPECT_TRUE(Tile(55)->isLocked);

    ASSERT_TRUE(engine::ui::PressButton("LevelButton_1"));
    Seconds(2.0f);
    EXPECT_EQ(SV::iSelectedLevel(), 1);
    ASSERT_EQ(SV::mPopUpState, ePOPUP_STATE::GunSelection);
    GunSelectionHandler* page = GunSelectionHandler::Instance.Get();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->isActiveAndEnabled());
    ASSERT_NE(page->txt_GunName.Get(), nullptr);
    // The gun list counts from zero while guns count from one: the starting rifle is entry 0, and
    // Gun2 is entry 1.
    EXPECT_EQ(page->txt_GunName->text, page->AssaultGunDetails.at(0).str_GunName);
    EXPECT_FALSE(page->txt_GunName->text.empty());
    EXPECT_EQ(SV::i_Assault_ClipSize, 35);
    EXPECT_EQ(SV::i_Assault_BulletDamage, 10);

    // The second rifle is offered for its price.
    ASSERT_TRUE(engine::ui::PressButton("Gun2"));
    Seconds(1.0f);
    EXPECT_EQ(SV::iSelectedAssaultGun(), 2);
    EXPECT_EQ(page->iCostOfGun, page->AssaultGunDetails.at(1).i_GunCost);
    // Choosing a rifle that has a price changes the selection and the cost shown, but does not
    // leave the page.
    EXPECT_EQ(SV::mPopUpState, ePOPUP_STATE::GunSelection);
}

TEST_F(MenuSceneSelectionTest, AReturningPlayerSeesTheStripAtTheirMissionAndTheArabicCityOpen) {
    // Progress and stars go in before the scene loads, because the page builds its tiles from what
    // is stored.
    SV::iUnlockedLevel(20);
    engine::Prefs::SetInt(SV::MakeKey(SV::str_LevelStarsData, 19), 3);
    OpenOnMissionSelection();
    auto* handler = engine::World::Get()
                        .ActiveScene()
                        .FindAny("LevelSelectionPage")
                        ->GetComponent<LevelSelectionAnimationHandler>();
    ASSERT_NE(handler, nullptr);
    ASSERT_NE(handler->_SliderContent.Get(), nullptr);
    EXPECT_LT(handler->_SliderContent->transform().localPosition().x, 0.0f)
        << "scrolled towards mission 20";
    EXPECT_FALSE(Tile(20)->isLocked);
    EXPECT_TRUE(Tile(21)->isLocked);
    EXPECT_EQ(Tile(19)->Star3->color, engine::Color(1.0f));
    // The number inside the tile differs from the one in its object name: Level20 holds 5, which
    // is 15 less.
    EXPECT_EQ(Tile(20)->_iLevelNo, 5);
    auto* lock2 = handler->Obj_Theme2Lock->GetComponent<engine::ui::Image>();
    auto* lock3 = handler->Obj_Theme3Lock->GetComponent<engine::ui::Image>();
    // With mission 20 unlocked the second theme's lock has the open colour, while the third
    // theme's is still locked.
    EXPECT_EQ(lock2->color, LevelSelectionAnimationHandler::kOpenColor);
    EXPECT_EQ(lock3->color, LevelSelectionAnimationHandler::kLockedColor);
}

}  // namespace
