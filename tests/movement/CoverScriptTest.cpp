// A cover's read-out and its theme: the percentage is truncated, never rounded up to hide a
// nearly broken cover, and the material follows the city in the scene's name.
#include <gtest/gtest.h>

#include "WorldFixture.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Scene.h"
#include "engine/runtime/World.h"
#include "engine/view/MeshRenderer.h"
#include "player/CoverScript.h"

namespace {

// Checks a cover first through plain calls on CoverScript with no frame run, then as a live object
// with an intact model, a shattered one and a canvas. The live cover is taken through activation,
// damage, breaking and activation again. Damage is written straight into its health field there,
// so a frame has to run before the label, bar and models show the result.
struct ReadOutCase {
    float current, max;
    const char* shown;
};

TEST(CoverScriptTest, ReadOutIsTheTruncatedPercentage) {
    // 29 of 100 guards against a fraction with no exact float: 0.29f times 100, worked in double,
    // is just under 29 and would truncate to 28. 60 of 80 shows that the share of the maximum
    // counts, not the raw health. A maximum of zero must read "0 %" instead of dividing by it.
    const ReadOutCase cases[] = {{100, 100, "100 %"}, {75, 100, "75 %"}, {29, 100, "29 %"}, {0.4f, 100, "0 %"},
                                 {0, 100, "0 %"},     {60, 80, "75 %"},  {99.99f, 100, "99 %"}, {5, 0, "0 %"}};
    for (const ReadOutCase& c : cases) EXPECT_EQ(CoverScript::ReadOut(c.current, c.max), c.shown) << c.current << "/" << c.max;
}

TEST(CoverScriptTest, ThemeMaterialFollowsTheSceneName) {
    CoverScript cover;
    cover._CoverSlum.color = {0.8f, 0.6f, 0.4f, 1.0f};
    cover._coverDesert.color = {0.9f, 0.9f, 0.8f, 1.0f};
    // Results are compared by address, so the cover must hand back its own member and not a copy.
    // The two slum names differ in spacing and case, and both have to match.
    EXPECT_EQ(cover.ThemeMaterial("Slum city_Baking"), &cover._CoverSlum);
    EXPECT_EQ(cover.ThemeMaterial("SlumCityWarehouse_baking"), &cover._CoverSlum);
    EXPECT_EQ(cover.ThemeMaterial("ArabicCity"), &cover._coverDesert);
    EXPECT_EQ(cover.ThemeMaterial("DockTheme_Baking"), nullptr) << "no dock material set: keep the model's own";
    // "Desert" in a scene's name does not select _coverDesert; of the names tried here only
    // ArabicCity does.
    EXPECT_EQ(cover.ThemeMaterial("TrainDesert"), nullptr);
    EXPECT_EQ(cover.ThemeMaterial("EnemyTestScene"), nullptr);
}

// Built in code in a scene called as the test world's scene is (no city in its name).
class CoverLifecycleTest : public hc_test::WorldFixture {
protected:
    // Every reference is set before the frame at the end, so the cover's first frame finds them in
    // place.
    void SetUp() override {
        WorldFixture::SetUp();
        engine::Scene& s = engine::World::Get().ActiveScene();
        root = &s.CreateObject("Cover");
        normal = &s.CreateObject("Normal", root);
        hit = &s.CreateObject("Hit", root);
        canvas = &s.CreateObject("Canvas", root);
        normal->setTag("Cover");
        auto* r = normal->AddComponent<engine::MeshRenderer>();
        r->material.color = {0.1f, 0.2f, 0.3f, 1.0f};
        label = canvas->AddComponent<engine::WorldLabel>();
        bar = canvas->AddComponent<engine::WorldBar>();
        cover = root->AddComponent<CoverScript>();
        // A maximum other than 100 keeps health points and percentages apart: 50 points are 25 %.
        cover->f_CoverMaxHealth = 200.0f;
        cover->obj_CoverNormal = normal;
        cover->obj_CoverHit = hit;
        cover->obj_Canvas = canvas;
        cover->UI_CoverText = label;
        cover->UI_CoverBar = bar;
        // Red, unlike the model's own colour, so a theme applied by mistake would show up.
        cover->_CoverSlum.color = {1.0f, 0.0f, 0.0f, 1.0f};
        engine::World::Get().RunFrame(1.0f / 60.0f);
    }
    engine::GameObject *root = nullptr, *normal = nullptr, *hit = nullptr, *canvas = nullptr;
    engine::WorldLabel* label = nullptr;
    engine::WorldBar* bar = nullptr;
    CoverScript* cover = nullptr;
};

TEST_F(CoverLifecycleTest, StartsInactiveAndKeepsItsOwnMaterialOutsideTheCities) {
    EXPECT_FALSE(cover->isEnabledUI);
    EXPECT_TRUE(normal->activeSelf());
    EXPECT_FALSE(hit->activeSelf());
    EXPECT_FALSE(canvas->activeSelf());
    EXPECT_EQ(normal->GetComponent<engine::MeshRenderer>()->material.color, engine::Color(0.1f, 0.2f, 0.3f, 1.0f));
    EXPECT_FALSE(CoverScript::DamageFromHit(*normal, 10.0f)) << "an inactive cover takes no damage";
}

TEST_F(CoverLifecycleTest, DamageShowsNextFrameAndAlmostBrokenStaysIntact) {
    cover->EnableCoverUI();
    EXPECT_EQ(label->text, "100 %");
    EXPECT_EQ(bar->fillAmount, 1.0f);
    EXPECT_TRUE(canvas->activeSelf());
    // 200 - 50 leaves 150, and 150 / 200 is 0.75.
    cover->f_CoverCurrentHealth -= 50.0f;
    engine::World::Get().RunFrame(1.0f / 60.0f);
    EXPECT_EQ(label->text, "75 %");
    EXPECT_FLOAT_EQ(bar->fillAmount, 0.75f);
    EXPECT_FLOAT_EQ(cover->f_CoverUIPercentage, 0.75f);
    cover->f_CoverCurrentHealth = 0.8f;  // 0.4 %
    engine::World::Get().RunFrame(1.0f / 60.0f);
    EXPECT_EQ(label->text, "0 %");
    EXPECT_TRUE(cover->isEnabledUI);
    EXPECT_TRUE(normal->activeSelf());
    EXPECT_FALSE(hit->activeSelf());
    // 0.8 - 30 would be -29.2; the next frame brings it up to zero and swaps the models.
    cover->f_CoverCurrentHealth -= 30.0f;
    engine::World::Get().RunFrame(1.0f / 60.0f);
    EXPECT_EQ(cover->f_CoverCurrentHealth, 0.0f) << "never below zero";
    EXPECT_FALSE(cover->isEnabledUI);
    EXPECT_FALSE(normal->activeSelf());
    EXPECT_TRUE(hit->activeSelf());
    // Reached again (a retried point): whole once more.
    cover->EnableCoverUI();
    EXPECT_EQ(cover->f_CoverCurrentHealth, 200.0f);
    EXPECT_TRUE(normal->activeSelf());
    EXPECT_FALSE(hit->activeSelf());
    EXPECT_EQ(label->text, "100 %");
}

}  // namespace
