// What the bot weighs in a protect mission and on a street with civilians: the friend's next
// leg (from where it is to the spot it runs to next), a guard's distance from that leg, and
// whether a civilian stands in the line of fire.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WorldFixture.h"
#include "autoplay/MissionPilot.h"
#include "autoplay/ProtectPilot.h"
#include "enemies/AI_CivilianScript.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Scene.h"
#include "engine/runtime/World.h"
#include "player/ProtectPlayerNavmeshHandler.h"

namespace {

using engine::GameObject;
using engine::Vec3;

class ProtectPilotTest : public hc_test::WorldFixture {
protected:
    static GameObject& Make(std::string name, Vec3 at = Vec3(0.0f)) {
        GameObject& go = engine::World::Get().ActiveScene().CreateObject(std::move(name));
        go.transform().setPosition(at);
        return go;
    }
    // A friend at `at` with its spots; not started, so nothing moves it.
    ProtectPlayerNavmeshHandler& Friend(Vec3 at, const std::vector<Vec3>& spots) {
        GameObject& mate = Make("Friend", at);
        mate.setTag("PlayerProtect");
        auto* nav = mate.AddComponent<ProtectPlayerNavmeshHandler>();
        for (const Vec3& s : spots) nav->mt_RunToPositionArray.emplace_back(&Make("Spot", s));
        return *nav;
    }
};

TEST_F(ProtectPilotTest, TheNextLegRunsToTheNextSpotWhileHidingAndToTheCurrentOneWhileRunning) {
    EXPECT_FALSE(autoplay::FriendsNextLeg()) << "no friend, no leg";
    ProtectPlayerNavmeshHandler& mate = Friend(Vec3(-4, 0, 6), {Vec3(-4, 0, 6), Vec3(4, 0, 17), Vec3(-4, 0, 29)});
    mate._isReached = true;  // hiding at spot 0
    auto leg = autoplay::FriendsNextLeg();
    ASSERT_TRUE(leg);
    EXPECT_EQ(leg->to, Vec3(4, 0, 17));
    mate.mi_indexPosition = 1;
    mate._isReached = false;  // on its way to spot 1
    mate.transform().setPosition(Vec3(0, 0, 11));
    leg = autoplay::FriendsNextLeg();
    ASSERT_TRUE(leg);
    EXPECT_EQ(leg->from, Vec3(0, 0, 11));
    EXPECT_EQ(leg->to, Vec3(4, 0, 17));
    mate.mi_indexPosition = 2;
    mate._isReached = true;  // safe at the last: the leg ends where it is
    EXPECT_EQ(autoplay::FriendsNextLeg()->to, Vec3(-4, 0, 29));
    mate.mb_death = true;
    EXPECT_FALSE(autoplay::FriendsNextLeg()) << "a dead friend has no leg to cover";
}

TEST(ProtectPilotLeg, AGuardsDistanceFromTheLegIsMeasuredOnTheGround) {
    const autoplay::FriendLeg leg{Vec3(-4, 0, 0), Vec3(4, 0, 0)};
    struct Case {
        Vec3 guard;
        float distance;
    };
    for (const Case c : {Case{Vec3(0, 0, 3), 3.0f}, Case{Vec3(0, 5, -2), 2.0f}, Case{Vec3(7, 0, 4), 5.0f},
                         Case{Vec3(-10, 0, 0), 6.0f}}) {
        EXPECT_NEAR(autoplay::DistanceToLeg(leg, c.guard), c.distance, 1e-4f)
            << c.guard.x << "," << c.guard.y << "," << c.guard.z;
    }
    const autoplay::FriendLeg still{Vec3(1, 0, 1), Vec3(1, 0, 1)};
    EXPECT_NEAR(autoplay::DistanceToLeg(still, Vec3(4, 0, 5)), 5.0f, 1e-4f);
}

TEST_F(ProtectPilotTest, ACivilianInTheLineOfFireHoldsItEvenBehindTheTarget) {
    const Vec3 eye(0, 1.5f, 0), ahead(0, 0, 1);
    GameObject& civilian = Make("Civilian", Vec3(0, 0, 40));  // behind a soldier at 20 m
    civilian.setTag("Civilians");
    auto* script = civilian.AddComponent<AI_CivilianScript>();
    script->mbalive = true;
    EXPECT_TRUE(autoplay::CivilianInLineOfFire(eye, ahead));
    civilian.transform().setPosition(Vec3(1.5f, 0, 40));
    EXPECT_FALSE(autoplay::CivilianInLineOfFire(eye, ahead)) << "a metre and a half aside is clear";
    civilian.transform().setPosition(Vec3(0.5f, 0, 15));
    EXPECT_TRUE(autoplay::CivilianInLineOfFire(eye, ahead));
    civilian.transform().setPosition(Vec3(0, 0, -5));
    EXPECT_FALSE(autoplay::CivilianInLineOfFire(eye, ahead)) << "behind the rifle";
    civilian.transform().setPosition(Vec3(0, 0, 15));
    script->mbalive = false;
    EXPECT_FALSE(autoplay::CivilianInLineOfFire(eye, ahead)) << "the dead are no reason to hold fire";
}

}  // namespace
