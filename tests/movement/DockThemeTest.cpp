// The harbour as shipped: Quay Road, the Box Yard's aisles and lanes and the Apron are one
// walkable floor, and the Harbour Office's control room sees down the whole road; then, for every
// layout the scene holds (placed by its mission, or written and waiting for it), the navigation
// mesh carries the player from cover to cover, every soldier to his cover, every guard along his
// beat, every stealth run from hiding spot to hiding spot, every vehicle along its route and
// every boss round its walk; and a player on the office (the rifleman on the control room, the
// launcher on the roof) sees every cover, parking place and hover point he has to shoot at.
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

constexpr const char* kScene = "DockTheme_Baking";
// The control room's front edge (tools/levels/dock_theme.py: PERCH_X, PERCH_TOP, PERCH_FRONT),
// where a lying rifleman's eyes are.
const Vec3 kPerchEye{-1.5f, 8.12f + 0.6f, -14.6f};

class DockThemeTest : public hc_test::ShippedSceneTest {
protected:
    void SetUp() override {
        ShippedSceneTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(LoadShippedScene(kScene, 38, true));
    }
};

}  // namespace

// The world alone, before any layout is placed: the ways every kind of dock mission counts on.
TEST_F(DockThemeTest, TheRoadTheMazeAndTheApronAreOneFloorUnderTheOfficesEye) {
    engine::NavMesh* mesh = engine::NavigationSystem::Get().navMesh();
    ASSERT_NE(mesh, nullptr);
    struct Way {
        const char* what;
        Vec3 from, to;
    };
    const Way ways[] = {
        {"up Quay Road onto the Apron", {0, 0, -10}, {0, 0, 123}},
        {"across the Apron's open middle", {-12, 0, 112}, {12, 0, 134}},
        {"up the maze's first aisle", {16.5f, 0, 2}, {16.5f, 0, 94}},
        {"up the second aisle", {25.5f, 0, 2}, {25.5f, 0, 94}},
        {"along the first cross lane to the sheds", {2, 0, 32}, {34, 0, 32}},
        {"along the second cross lane", {2, 0, 64}, {34, 0, 64}},
        {"from the road into a hiding notch", {0, 0, 20}, {13.25f, 0, 24.3f}},
        {"to the tally office's door", {0, 0, 90}, {16.5f, 0, 98.2f}},
        {"along the quay strip by the cranes' legs", {-10.7f, 0, -8}, {-10.7f, 0, 96}},
    };
    for (const Way& w : ways) {
        SCOPED_TRACE(w.what);
        ExpectWay(*mesh, w.from, w.to);
    }
    // Nothing in the water: the quay wall is the mesh's edge.
    std::vector<Vec3> corners;
    mesh->CalculatePath({-10, 0, 40}, {-20, 0, 40}, corners);
    ASSERT_FALSE(corners.empty());
    EXPECT_GT(corners.back().x, -14.5f) << "the way ends at the quay edge, not on the water";

    // The rifleman on the control room sees down the road's length on both sides of it: no
    // crane leg, boom or lamp in the way.
    for (float z = 10.0f; z <= 95.0f; z += 8.5f) {
        for (float x : {-4.5f, 0.0f, 4.5f}) {
            std::string blocker;
            EXPECT_TRUE(Sees(kPerchEye, Vec3(x, 1.0f, z), blocker))
                << "(" << x << ", " << z << ") hidden by " << blocker;
        }
    }
}

TEST_F(DockThemeTest, EveryLayoutHasItsWaysAndTheRoofSeesWhatItMustShoot) {
    const auto layouts = Layouts();
    for (const auto& [mission, layout] : layouts) {
        SCOPED_TRACE(layout);
        LevelData* data = Place(layout);
        ASSERT_NE(data, nullptr);
        engine::NavMesh* mesh = engine::NavigationSystem::Get().navMesh();
        ASSERT_NE(mesh, nullptr);
        ASSERT_FALSE(data->levelPtData.empty());
        const Vec3 start = data->levelPtData[0].obj_CharacterCreatePoint->transform().position();
        const bool onTheRoof = start.y > 4.0f;
        const Vec3 eye = start + Vec3(0, 1.2f, 0);
        for (size_t i = 0; !onTheRoof && i < data->levelPtData.size(); ++i) {
            const Vec3 from =
                i == 0 ? start
                       : data->levelPtData[i - 1].obj_CharacterShootPoint->transform().position();
            const GameObject* shoot = data->levelPtData[i].obj_CharacterShootPoint.Get();
            ExpectWay(*mesh, from, shoot->transform().position(), 1.0f);
            // A stealth run: from the first hiding spot to each marker after it, then the goal.
            Vec3 at = shoot->transform().position();
            const engine::Transform* point = shoot->transform().parent();
            for (int n = 1; point; ++n) {
                const engine::Transform* next = point->Find("Stealth_Move_" + std::to_string(n));
                if (!next) next = n > 1 ? point->Find("Stealth_Move_Destination") : nullptr;
                if (!next) break;
                ExpectWay(*mesh, at, next->position(), 1.0f);
                at = next->position();
                if (next->gameObject().name() == "Stealth_Move_Destination") break;
            }
        }
        for (const LevelPointData& point : data->levelPtData) {
            for (const AICreatePoints& e : point.obj_enemyPoints) {
                const GameObject* from = e.obj_AiCreatePoint.Get();
                const GameObject* to = e.obj_AiMoveToPoint.Get();
                ASSERT_TRUE(from && to);
                const Vec3 a = from->transform().position();
                const Vec3 b = to->transform().position();
                SCOPED_TRACE(point.name + ", " + e.name);
                std::string blocker;
                switch (e.m_AI_Type) {
                    case e_AI_TYPE::AI_Normal:
                        ExpectWay(*mesh, a, b, 1.5f);
                        if (onTheRoof) {
                            EXPECT_TRUE(Sees(eye, b + Vec3(0, 1.9f, 0), blocker))
                                << "hidden by " << blocker;
                        }
                        break;
                    case e_AI_TYPE::AI_Patrol:
                        ExpectWay(*mesh, a, b);
                        break;
                    case e_AI_TYPE::AI_Civilians:
                        for (int i = 0; i + 1 < to->transform().childCount(); ++i)
                            ExpectWay(*mesh, to->transform().GetChild(i)->position(),
                                      to->transform().GetChild(i + 1)->position());
                        break;
                    case e_AI_TYPE::AI_Truck:
                    case e_AI_TYPE::AI_Jeep_Normal:
                    case e_AI_TYPE::AI_Jeep_WithPlayerShoot: {
                        Vec3 at = a;
                        ASSERT_GT(to->transform().childCount(), 0) << "a vehicle needs a route";
                        for (int i = 0; i < to->transform().childCount(); ++i) {
                            const Vec3 next = to->transform().GetChild(i)->position();
                            ExpectWay(*mesh, at, next);
                            at = next;
                        }
                        if (onTheRoof) {
                            EXPECT_TRUE(Sees(eye, at + Vec3(0, 1.5f, 0), blocker))
                                << "parks hidden by " << blocker;
                        }
                        break;
                    }
                    case e_AI_TYPE::AI_RobotBoss:
                    case e_AI_TYPE::AI_HumanBoss:
                        ExpectWay(*mesh, a, b);
                        for (int i = 0; i < to->transform().childCount(); ++i)
                            ExpectWay(*mesh, b, to->transform().GetChild(i)->position());
                        break;
                    case e_AI_TYPE::AI_Helicopter:
                    case e_AI_TYPE::AI_HelicopterBoss:
                    case e_AI_TYPE::AI_Drone:
                        EXPECT_TRUE(Sees(eye, b, blocker)) << "hovers hidden by " << blocker;
                        EXPECT_GT(b.y, 10.0f) << "in the air over the stacks";
                        break;
                    default:
                        ADD_FAILURE() << "a kind the harbour's layouts do not expect: "
                                      << ToString(e.m_AI_Type);
                }
            }
        }
        engine::Destroy(&data->gameObject());
        engine::World::Get().RunFrame(1.0f / 60.0f);
    }
}
