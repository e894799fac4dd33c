// Civilians from the shipped template on a floor with a navigation mesh: one round kills one and
// marks the mission once, a civilian with a single wander point stays there, and the street
// stands still only on the pause and instructions pages. The radar: markers on the map's edge
// for far enemies, fading with distance, the map's sides the camera's sides whichever way it
// faces, and markers hidden while play is held.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "EnemyCombatFixture.h"
#include "enemies/AI_CivilianScript.h"
#include "enemies/Blip.h"
#include "enemies/EnemyMapHandler.h"
#include "enemies/MiniMap.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace enemytest {
namespace {

using SV = StaticVariables;

// Every test here gets its civilian from Spawn, which needs the template loaded and the floor in
// place, so SetUp does both first. A template that fails to load is a fatal failure there, and the
// test body then does not run.
class CivilianTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        const engine::LoadResult r = engine::Templates::Load("Civilian");
        ASSERT_TRUE(r.ok()) << r.FullText();
        InstallFloor();
        SV::mPopUpState = ePOPUP_STATE::InGame;
    }
    // A civilian as the layout makes one: copied, its wander points handed over, its start
    // routine begun.
    AI_CivilianScript* Spawn(Vec3 at, const std::vector<Vec3>& points) {
        GameObject* c = engine::Instantiate(*engine::Templates::Get("Civilian"), at, engine::Quat(1, 0, 0, 0));
        auto* civilian = c->GetComponent<AI_CivilianScript>();
        GameObject& area = Make("Area");
        // The points go in before the first frame runs, so the civilian never has a frame with an
        // empty list. The copy starts without them because they are scene objects made for each
        // test.
        for (const Vec3& p : points) civilian->_Civilianpoint.emplace_back(&Make("Point", &area, p));
        Frames(1);
        // Half a second is 25 frames of 0.02 s. The tests lean on that: 10 frames after Spawn are
        // still inside the delay, 40 are past it.
        civilian->StartCoroutine(civilian->DelayOnAlert(0.5f));
        return civilian;
    }
};

TEST_F(CivilianTest, OneRoundKillsACivilianAndMarksTheMissionOnce) {
    // Its only wander point is its starting place, so it stays in the line of fire for both
    // rounds.
    AI_CivilianScript* civilian = Spawn(Vec3(0, 0, 8), {Vec3(0, 0, 8)});
    const engine::Handle<GameObject> body(&civilian->gameObject());
    ASSERT_FALSE(SV::isCiviliansKilled);
    ASSERT_NE(Shoot(Vec3(0, 1.2f, 0), Vec3(0, 1.2f, 8)), nullptr);
    EXPECT_TRUE(SV::isCiviliansKilled);
    EXPECT_FALSE(civilian->mbalive);
    // A second round in the following second finds the body but changes nothing.
    SV::isCiviliansKilled = false;
    Frames(10);
    // The body must still be there, or the second round would hit nothing and the flag would stay
    // false without proving anything.
    ASSERT_TRUE(body);
    Shoot(Vec3(0, 1.2f, 0), Vec3(0, 1.2f, 8));
    EXPECT_FALSE(SV::isCiviliansKilled) << "a dead civilian was killed again";
    EXPECT_TRUE(RunUntil([&] { return !body; }, 1.5f)) << "the body stays more than a second";
}

TEST_F(CivilianTest, WithOneWanderPointACivilianWalksThereAndStays) {
    AI_CivilianScript* civilian = Spawn(Vec3(-4, 0, 0), {Vec3(4, 0, 2)});
    const auto at = [&] { return civilian->transform().position(); };
    Frames(10);  // the start delay: no step yet
    EXPECT_LT(glm::distance(at(), Vec3(-4, 0, 0)), 0.05f);
    // The way is about 8.2 m, so 15 seconds, with the half-second delay taken off, ask for little
    // more than half a metre a second.
    ASSERT_TRUE(RunUntil([&] { return glm::distance(at(), Vec3(4, 0, 2)) < 0.25f; }, 15.0f));
    // Four more seconds, time for a civilian that looked for another point to walk off. With a
    // list of one, 0 is the only valid index, so Nextpoint must not have moved on either.
    Frames(200);
    EXPECT_LT(glm::distance(at(), Vec3(4, 0, 2)), 0.3f) << "it left its only point";
    EXPECT_EQ(civilian->Nextpoint, 0);
}

TEST_F(CivilianTest, TheStreetFreezesOnlyOnThePauseAndInstructionsPages) {
    struct Case {
        ePOPUP_STATE state;
        bool walks;
    };
    // LevelComplete and RetriveGame are in the table because they are not play either, and yet the
    // street walks on: the freeze belongs to two named pages, not to everything other than InGame.
    for (const Case c : {Case{ePOPUP_STATE::Pause, false}, Case{ePOPUP_STATE::Instructions, false},
                         Case{ePOPUP_STATE::LevelComplete, true}, Case{ePOPUP_STATE::RetriveGame, true},
                         Case{ePOPUP_STATE::InGame, true}}) {
        // The case before may have left a freezing page set; this civilian has to get under way
        // before its own page is applied.
        SV::mPopUpState = ePOPUP_STATE::InGame;
        // The diagonal is about 17 m, so a walking civilian is still on its way when the
        // measurement ends, 105 frames or 2.1 s after its start routine began. One that had
        // arrived would look frozen.
        AI_CivilianScript* civilian = Spawn(Vec3(-6, 0, -6), {Vec3(6, 0, 6)});
        Frames(40);  // past the start delay, under way
        SV::mPopUpState = c.state;
        Frames(15);  // the agent brakes
        const Vec3 before = civilian->transform().position();
        // One second is measured, after the braking: a walker must cover more than half a metre in
        // it, a frozen one less than five centimetres.
        Frames(50);
        const float moved = glm::distance(before, civilian->transform().position());
        if (c.walks)
            EXPECT_GT(moved, 0.5f) << ToString(c.state);
        else
            EXPECT_LT(moved, 0.05f) << ToString(c.state);
        engine::Destroy(&civilian->gameObject());
        Frames(1);
    }
}

// The camera stands at the origin, unturned unless a test turns it, so a world position (x, z)
// should appear at (x, y) on the map. Tests make a marker with Marker, run a frame so that it is
// placed, then read it with MapPoint.
class RadarTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        camera = &Make("Camera");
        camera->setTag("MainCamera");
        GameObject& mapObject = Make("Radar");
        auto* rect = mapObject.AddComponent<engine::ui::RectTransform>();
        rect->sizeDelta = engine::Vec2(100.0f, 100.0f);  // 50 map units each side of the middle
        map = mapObject.AddComponent<MiniMap>();
        // At zoom 1 a metre is one map unit, which lets the tables below give expected map points
        // in the same numbers as the world positions.
        map->mf_zoomLevel = 1.0f;
        map->mt_target = camera;
        holder = &Make("Markers", &mapObject);
        // The holder has no size, so the edge at 50 that the tests expect can only come from the
        // map's own rectangle, not from the markers' parent.
        holder->AddComponent<engine::ui::RectTransform>()->sizeDelta = engine::Vec2(0.0f);
        SV::mPopUpState = ePOPUP_STATE::InGame;
    }
    // A marker on the map tracking `tracked`.
    Blip* Marker(GameObject& tracked) {
        GameObject& m = Make("Marker", holder);
        // The marker is 8 units wide, yet the edge cases expect its middle at exactly 50: the
        // middle is what is held to the edge, and half the marker hangs over.
        m.AddComponent<engine::ui::RectTransform>()->sizeDelta = engine::Vec2(8.0f);
        m.AddComponent<engine::ui::Image>()->color = engine::Color(1.0f, 0.2f, 0.2f, 1.0f);
        auto* blip = m.AddComponent<Blip>();
        blip->mt_targetPosi = &tracked;
        return blip;
    }
    static engine::Vec2 MapPoint(const Blip& b) {
        const Vec3 p = b.transform().localPosition();
        return engine::Vec2(p.x, p.y);
    }
    GameObject* camera = nullptr;
    MiniMap* map = nullptr;
    GameObject* holder = nullptr;
};

TEST_F(RadarTest, AFarMarkerStaysOnTheMapsEdgeAndANearOneWhereItIs) {
    struct Case {
        Vec3 at;
        engine::Vec2 expected;
    };
    // Each axis is held on its own. (300, 10) becomes (50, 10); pulling the marker in along its
    // line to the middle would give about (50, 1.7) instead. Out of range on both axes, it lands
    // in the corner.
    for (const Case c : {Case{Vec3(0, 0, 20), {0, 20}}, Case{Vec3(-10, 0, 5), {-10, 5}},
                         Case{Vec3(0, 0, 500), {0, 50}}, Case{Vec3(300, 0, 10), {50, 10}},
                         Case{Vec3(-400, 0, -400), {-50, -50}}}) {
        GameObject& enemy = Make("Enemy", nullptr, c.at);
        Blip* blip = Marker(enemy);
        Frames(1);
        EXPECT_NEAR(MapPoint(*blip).x, c.expected.x, 1e-3f) << c.at.x << "," << c.at.z;
        EXPECT_NEAR(MapPoint(*blip).y, c.expected.y, 1e-3f) << c.at.x << "," << c.at.z;
    }
    // Unbounded, the far one goes where the map's scale puts it.
    GameObject& far = Make("Far", nullptr, Vec3(0, 0, 500));
    Blip* loose = Marker(far);
    loose->mb_keepInBound = false;
    Frames(1);
    EXPECT_NEAR(MapPoint(*loose).y, 500.0f, 1e-2f);
}

TEST_F(RadarTest, AMarkerFadesWithDistanceDownToHalf) {
    struct Case {
        float distance, alpha;
    };
    // The expected alpha is 1 - distance / 50, never below a half: 10 m gives 0.8, 25 m gives 0.5,
    // and 40 m, which would give 0.2, stays at 0.5.
    for (const Case c : {Case{0, 1.0f}, Case{10, 0.8f}, Case{20, 0.6f}, Case{25, 0.5f}, Case{40, 0.5f},
                         Case{500, 0.5f}}) {
        GameObject& enemy = Make("Enemy", nullptr, Vec3(0, 0, c.distance));
        Blip* blip = Marker(enemy);
        Frames(1);
        const auto* img = blip->gameObject().GetComponent<engine::ui::Image>();
        EXPECT_NEAR(img->color.a, c.alpha, 1e-4f) << c.distance << " m";
        EXPECT_FLOAT_EQ(img->color.r, 1.0f) << "the marker keeps its colour";
    }
}

TEST_F(RadarTest, WhatIsOnTheCamerasRightShowsRightOfTheMiddleWhicheverWayItFaces) {
    for (const float yaw : {0.0f, 90.0f, 180.0f, -135.0f}) {
        camera->transform().setRotation(engine::math::Euler(10.0f, yaw, 0.0f));  // looking a little down
        const Vec3 right = camera->transform().right();
        // The downward look tilts the forward vector, so it is flattened and brought back to
        // length one. Otherwise the object would be only 20 x cos 10, about 19.7 m, away over the
        // ground and the expected 20 would not hold.
        const Vec3 forward = glm::normalize(Vec3(camera->transform().forward().x, 0, camera->transform().forward().z));
        // At yaw 180, for example, the camera's right is world -x: the object stands at (-10, 0,
        // 0) and must still show at (10, 0).
        GameObject& onRight = Make("Right", nullptr, right * 10.0f);
        GameObject& ahead = Make("Ahead", nullptr, forward * 20.0f);
        Blip* r = Marker(onRight);
        Blip* a = Marker(ahead);
        Frames(1);
        EXPECT_NEAR(MapPoint(*r).x, 10.0f, 1e-3f) << "yaw " << yaw;
        EXPECT_NEAR(MapPoint(*r).y, 0.0f, 1e-3f) << "yaw " << yaw;
        EXPECT_NEAR(MapPoint(*a).x, 0.0f, 1e-3f) << "yaw " << yaw;
        EXPECT_NEAR(MapPoint(*a).y, 20.0f, 1e-3f) << "yaw " << yaw;
    }
}

TEST_F(RadarTest, MarkersHideWhilePlayIsHeldAndGoWithTheirEnemies) {
    GameObject& pattern = Pattern("RadarBlip");
    pattern.AddComponent<engine::ui::RectTransform>();
    pattern.AddComponent<engine::ui::Image>();
    pattern.AddComponent<Blip>();
    auto* handler = holder->AddComponent<EnemyMapHandler>();
    handler->obj_MarkerTemplate = &pattern;
    handler->_parentTransform = holder;
    GameObject& near = Make("Guard", nullptr, Vec3(0, 0, 10));
    near.setTag("AI");
    // Both enemies share a name as well as the tag, so two markers mean one for each object, not
    // one for each name.
    GameObject& other = Make("Guard", nullptr, Vec3(5, 0, 10));
    other.setTag("AI");
    Frames(2);
    ASSERT_EQ(handler->_UIObjectsIndicatingEnemies.size(), 2u);
    const auto shown = [&] {
        int n = 0;
        // A marker's handle can be empty once the marker has gone with its enemy, so it is tested
        // before it is followed.
        for (const auto& h : handler->_UIObjectsIndicatingEnemies)
            if (h && h->activeSelf()) ++n;
        return n;
    };
    EXPECT_EQ(shown(), 2);
    SV::mPopUpState = ePOPUP_STATE::Pause;
    Frames(1);
    EXPECT_EQ(shown(), 0);
    SV::mPopUpState = ePOPUP_STATE::InGame;
    engine::Destroy(&other);
    Frames(15);  // past the next look for enemies
    // One marker shown proves two things: the survivor's came back when play resumed, and the
    // destroyed enemy's did not.
    EXPECT_EQ(shown(), 1);
    EXPECT_EQ(handler->_ObjectsForMap.size(), 1u) << "a gone enemy is forgotten with its marker";
}

}  // namespace
}  // namespace enemytest
