// The old city as shipped: for every layout it holds (placed by its mission, or written and
// waiting for it), the navigation mesh carries the player from cover to cover, every soldier to
// his cover, every vehicle along its route and every boss round its walk, every patrol guard
// along his leg, every townsman round his area, the sneaking player from hiding spot to hiding
// spot and the partner from doorway to doorway, across the lanes and through the arcade into the
// Great Square; and a player on the Gate House's roof (the rifleman on the lookout, the launcher
// beside it) sees every cover, parking place, hover point and guard's leg he has to shoot at.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ShippedSceneTest.h"
#include "player/ProtectPlayerNavmeshHandler.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using hc_test::Flat;
using hc_test::kSightMask;

constexpr const char* kScene = "ArabicCity";

class ArabicCityTest : public hc_test::ShippedSceneTest {
protected:
    void SetUp() override {
        ShippedSceneTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(LoadShippedScene(kScene, 19));
    }

    static void Collect(const engine::Transform& t, std::vector<const GameObject*>& out) {
        out.push_back(&t.gameObject());
        for (int i = 0; i < t.childCount(); ++i) Collect(*t.GetChild(i), out);
    }
};

}  // namespace

TEST_F(ArabicCityTest, EveryoneHasAWayAndTheRoofSeesWhatItMustShoot) {
    const auto layouts = Layouts();
    ASSERT_EQ(layouts.size(), 18u) << "every mission of the city has its layout";
    int throughTheArcade = 0;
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
        // The player runs from cover to cover up the street.
        for (size_t i = 0; !onTheRoof && i < data->levelPtData.size(); ++i) {
            const Vec3 from = i == 0 ? start : data->levelPtData[i - 1].obj_CharacterShootPoint->transform().position();
            ExpectWay(*mesh, from, data->levelPtData[i].obj_CharacterShootPoint->transform().position(), 1.0f);
        }
        for (const LevelPointData& point : data->levelPtData) {
            for (const AICreatePoints& e : point.obj_enemyPoints) {
                const GameObject* from = e.obj_AiCreatePoint.Get();
                const GameObject* to = e.obj_AiMoveToPoint.Get();
                ASSERT_TRUE(from && to);
                const Vec3 a = from->transform().position();
                const Vec3 b = to->transform().position();
                SCOPED_TRACE(point.name + ", " + e.name);
                if (a.z > 101.0f && b.z < 99.0f) ++throughTheArcade;
                std::string blocker;
                switch (e.m_AI_Type) {
                    case e_AI_TYPE::AI_Normal:
                        ExpectWay(*mesh, a, b, 1.5f);
                        if (onTheRoof) {
                            EXPECT_TRUE(Sees(eye, b + Vec3(0, 1.9f, 0), blocker)) << "hidden by " << blocker;
                        }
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
                        EXPECT_TRUE(Sees(eye, at + Vec3(0, 1.5f, 0), blocker)) << "parks hidden by " << blocker;
                        break;
                    }
                    case e_AI_TYPE::AI_RobotBoss:
                    case e_AI_TYPE::AI_HumanBoss:
                        ExpectWay(*mesh, a, b);
                        for (int i = 0; i < to->transform().childCount(); ++i)
                            ExpectWay(*mesh, b, to->transform().GetChild(i)->position());
                        break;
                    case e_AI_TYPE::AI_Patrol:
                        // He walks his leg there and back; from the roof both ends are in sight.
                        ExpectWay(*mesh, a, b);
                        ExpectWay(*mesh, b, a);
                        if (onTheRoof) {
                            EXPECT_TRUE(Sees(eye, a + Vec3(0, 1.5f, 0), blocker)) << "hidden by " << blocker;
                            EXPECT_TRUE(Sees(eye, b + Vec3(0, 1.5f, 0), blocker)) << "hidden by " << blocker;
                        }
                        break;
                    case e_AI_TYPE::AI_Civilians:
                        ASSERT_GT(to->transform().childCount(), 0) << "a townsman walks an area";
                        for (int i = 0; i < to->transform().childCount(); ++i)
                            ExpectWay(*mesh, a, to->transform().GetChild(i)->position());
                        break;
                    case e_AI_TYPE::AI_Helicopter:
                    case e_AI_TYPE::AI_Drone:
                        EXPECT_TRUE(Sees(eye, b, blocker)) << "hovers hidden by " << blocker;
                        EXPECT_GT(b.y, 10.0f) << "in the air over the roofs";
                        break;
                    default:
                        ADD_FAILURE() << "a kind the city's layouts do not expect: " << ToString(e.m_AI_Type);
                }
            }
        }
        // A stealth run: each hiding spot (in its number's order) and then the destination can
        // be reached from the one before.
        std::vector<const GameObject*> all;
        Collect(data->transform(), all);
        std::vector<std::pair<int, Vec3>> moves;
        for (const GameObject* o : all) {
            const std::string& n = o->name();
            if (n.rfind("Stealth_Move_", 0) != 0) continue;
            const std::string rest = n.substr(13);
            moves.emplace_back(rest == "Destination" ? 1000 : std::stoi(rest), o->transform().position());
        }
        std::sort(moves.begin(), moves.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
        Vec3 at = data->levelPtData[0].obj_CharacterShootPoint->transform().position();
        for (const auto& [n, p] : moves) {
            SCOPED_TRACE("hiding spot " + std::to_string(n));
            ExpectWay(*mesh, at, p, 1.0f);
            at = p;
        }
        if (!moves.empty()) {
            EXPECT_EQ(moves.back().first, 1000) << "the run ends at its destination";
        }
        // A protect run: the partner's way from spot to spot.
        if (const auto* mate = data->gameObject().GetComponentInChildren<ProtectPlayerNavmeshHandler>(true)) {
            Vec3 from = mate->transform().position();
            ASSERT_GE(mate->mt_RunToPositionArray.size(), 2u);
            for (const auto& spot : mate->mt_RunToPositionArray) {
                ASSERT_TRUE(spot.Get());
                const Vec3 to = spot->transform().position();
                ExpectWay(*mesh, from, to);
                from = to;
            }
        }
        engine::Destroy(&data->gameObject());
        engine::World::Get().RunFrame(1.0f / 60.0f);
    }
    EXPECT_GT(throughTheArcade, 10) << "soldiers come down from the Great Square into Souk Street";
}
