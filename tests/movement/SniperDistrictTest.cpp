// The sniper district as shipped: the player's spot stands on the Lookout's roof, and for each
// layout the district holds (placed by its mission, or written and waiting for its mission's
// rig), its navigation mesh carries every soldier to its cover and every vehicle along its
// route, and the spot sees every cover and every hover point it has to shoot at.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ShippedSceneTest.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using hc_test::Flat;
using hc_test::kSightMask;

// Has to match the scene's name in missions.json letter for letter, because Layouts() picks out
// the missions by comparing against it.
constexpr const char* kScene = "Slum city Sniper_Baking";

class SniperDistrictTest : public hc_test::ShippedSceneTest {
protected:
    void SetUp() override {
        ShippedSceneTest::SetUp();
        // An ASSERT inside LoadShippedScene returns from that function alone. The wrapper turns
        // its failure into a fatal one here as well.
        ASSERT_NO_FATAL_FAILURE(LoadShippedScene(kScene, 13));
    }
};

}  // namespace

TEST_F(SniperDistrictTest, ThePlayersSpotStandsOnTheLookoutsRoofOverLongStreet) {
    const auto layouts = Layouts();
    // Layouts() lists a mission only if its layout file exists, so a missing file shows up here as
    // a wrong count and not as a layout silently passed over.
    ASSERT_EQ(layouts.size(), 2u) << "missions 13 and 14 each have a layout";
    for (const auto& [mission, layout] : layouts) {
        SCOPED_TRACE(layout);
        LevelData* data = Place(layout);
        ASSERT_NE(data, nullptr);
        ASSERT_FALSE(data->levelPtData.empty());
        const Vec3 spot = data->levelPtData[0].obj_CharacterCreatePoint->transform().position();
        engine::RaycastHit hit;
        // The ray starts 2 above the spot and reaches 3 below it, so a spot sunk slightly into the
        // roof or floating over it still gets a hit, and the height check that follows tells how
        // far off it is.
        ASSERT_TRUE(engine::Physics::Raycast(spot + Vec3(0, 2, 0), Vec3(0, -1, 0), 5.0f, kSightMask, hit));
        EXPECT_NEAR(hit.point.y, spot.y, 0.05f) << "standing on " << hit.gameObject->name();
        EXPECT_GT(spot.y, 12.0f) << "a high vantage point";
        // Long Street runs away from it for well over a hundred metres.
        std::string blocker;
        EXPECT_TRUE(Sees(spot + Vec3(0, 1.2f, 0), Vec3(0, 1.5f, 170), blocker)) << blocker;
        // The layout is destroyed and a frame run before the next one is placed, so that its
        // covers do not stand among the other's.
        engine::Destroy(&data->gameObject());
        engine::World::Get().RunFrame(1.0f / 60.0f);
    }
}

// Each enemy entry is checked by its kind: soldiers by path and sight, vehicles leg by leg and at
// the parking place, aircraft by sight and height alone.
TEST_F(SniperDistrictTest, EverySoldierAndVehicleHasAWayAndEveryTargetIsInSightOfTheSpot) {
    for (const auto& [mission, layout] : Layouts()) {
        SCOPED_TRACE(layout);
        LevelData* data = Place(layout);
        ASSERT_NE(data, nullptr);
        // Fetched again for each layout, after Place() has rebuilt the mesh around that layout's
        // covers. A pointer kept from an earlier round could refer to a mesh since replaced.
        engine::NavMesh* mesh = engine::NavigationSystem::Get().navMesh();
        ASSERT_NE(mesh, nullptr);
        const Vec3 eye = data->levelPtData[0].obj_CharacterCreatePoint->transform().position() + Vec3(0, 1.2f, 0);
        // The counts are compared with minimums at the end, since a layout with empty enemy lists
        // would otherwise pass without a single check.
        int soldiers = 0, routes = 0, aircraft = 0;
        for (const LevelPointData& point : data->levelPtData) {
            for (const AICreatePoints& e : point.obj_enemyPoints) {
                const GameObject* from = e.obj_AiCreatePoint.Get();
                const GameObject* to = e.obj_AiMoveToPoint.Get();
                ASSERT_TRUE(from && to);
                const Vec3 a = from->transform().position();
                const Vec3 b = to->transform().position();
                SCOPED_TRACE(point.name + ", " + e.name + " from " + glm::to_string(a) + " to " + glm::to_string(b));
                std::vector<Vec3> corners;
                std::string blocker;
                switch (e.m_AI_Type) {
                    case e_AI_TYPE::AI_Normal:
                        ++soldiers;
                        EXPECT_EQ(mesh->CalculatePath(a, b, corners), engine::NavMeshPathStatus::Complete)
                            << "stops at " << (corners.empty() ? std::string("-") : glm::to_string(corners.back()));
                        ASSERT_FALSE(corners.empty());
                        EXPECT_LT(Flat(corners.back(), b), 0.5f) << "ends at its cover";
                        // Height is checked apart from the flat distance, because a path ending on
                        // the floor directly below or above the cover would pass the flat check.
                        EXPECT_LT(std::abs(corners.back().y - b.y), 0.4f) << "on the floor it was given";
                        // The head of a soldier in cover, standing to fire.
                        EXPECT_TRUE(Sees(eye, b + Vec3(0, 1.9f, 0), blocker)) << "hidden by " << blocker;
                        break;
                    case e_AI_TYPE::AI_Truck:
                    case e_AI_TYPE::AI_Jeep_Normal:
                    case e_AI_TYPE::AI_Jeep_WithPlayerShoot: {
                        ++routes;
                        // The route is the children of the move-to point, in child order, and the
                        // point itself is not a stop. With three children the legs are create spot
                        // to child 0, child 0 to child 1, and child 1 to child 2.
                        Vec3 at = a;
                        ASSERT_GT(to->transform().childCount(), 0) << "a vehicle needs a route";
                        for (int i = 0; i < to->transform().childCount(); ++i) {
                            const Vec3 next = to->transform().GetChild(i)->position();
                            EXPECT_EQ(mesh->CalculatePath(at, next, corners), engine::NavMeshPathStatus::Complete)
                                << "leg " << i;
                            at = next;
                        }
                        // After the loop `at` holds the last stop, where the vehicle parks.
                        EXPECT_TRUE(Sees(eye, at + Vec3(0, 1.5f, 0), blocker)) << "parks hidden by " << blocker;
                        break;
                    }
                    case e_AI_TYPE::AI_Helicopter:
                    case e_AI_TYPE::AI_Drone:
                        ++aircraft;
                        EXPECT_TRUE(Sees(eye, b, blocker)) << "hovers hidden by " << blocker;
                        // The hover point may lie up to 4 below the eye: with the spot at 12.8 the
                        // eye is at 14, and anything above 10 passes.
                        EXPECT_GT(b.y, eye.y - 4.0f) << "in the air over the roofs";
                        break;
                    default:
                        // A kind without a case of its own fails the test, so a new one cannot
                        // enter these layouts unchecked.
                        ADD_FAILURE() << "a kind this district's layouts do not expect: " << ToString(e.m_AI_Type);
                }
            }
        }
        EXPECT_GE(soldiers, 7);
        EXPECT_GE(aircraft, 2);
        if (mission == 14) {
            EXPECT_GE(routes, 2) << "the rocket's mission brings vehicles";
        }
        engine::Destroy(&data->gameObject());
        engine::World::Get().RunFrame(1.0f / 60.0f);
    }
}
