// Every enemy kind a spawn entry can name, created by one wave as the factory configures it,
// and the layouts that have no waves: stealth and protect missions.
#include <gtest/gtest.h>

#include <cmath>

#include "MissionTestSupport.h"
#include "enemies/AI_BehaviuorScript.h"
#include "enemies/AI_BodyguardScript.h"
#include "enemies/AI_BossScript.h"
#include "enemies/AI_CivilianScript.h"
#include "enemies/AI_JeepArmy.h"
#include "enemies/AI_PatrollingScript.h"
#include "enemies/AI_RobotScript.h"
#include "enemies/BossGuardScript.h"
#include "enemies/ChopperScript.h"
#include "enemies/DroneScript.h"
#include "enemies/JeepMovement_Script.h"
#include "enemies/testFlight.h"
#include "engine/runtime/Math.h"
#include "player/StealthNavmeshController.h"
#include "state/StaticVariables.h"

namespace missiontest {
namespace {

using engine::GameObject;
using engine::Handle;
using engine::Vec3;
using Names = std::vector<std::string>;

// The turn about the vertical axis, in (-180, 180].
float Yaw(const GameObject& o) {
    // fmod keeps the sign of its input, so y lands between -360 and 360 and one correction is
    // enough: 270 becomes -90, and -180 becomes 180.
    float y = std::fmod(o.transform().eulerAngles().y, 360.0f);
    if (y > 180.0f) y -= 360.0f;
    if (y <= -180.0f) y += 360.0f;
    return y;
}

// The type argument picks the component, so one lookup serves every kind of enemy, the civilians
// and the friend. Both checks print the name that was asked for.
template <class T>
T& Of(std::string_view name) {
    GameObject* o = engine::World::Get().ActiveScene().FindAny(name);
    EXPECT_NE(o, nullptr) << name;
    T* c = o ? o->GetComponent<T>() : nullptr;
    EXPECT_NE(c, nullptr) << name;
    return *c;
}

// Raw pointers let a path of handles be compared with a plain list of objects in one expectation.
// Length and order both count, so a route with the right points in the wrong order fails.
std::vector<GameObject*> Resolve(const std::vector<Handle<GameObject>>& hs) {
    std::vector<GameObject*> r;
    for (const auto& h : hs) r.push_back(h.Get());
    return r;
}

class LayoutKindsTest : public MissionTest {};

TEST_F(LayoutKindsTest, OneWaveCreatesEveryKindAsItsEntrySays) {
    Play(Arena::AllKinds);
    Frames(1);  // the copies' first frames
    // Nothing in this test sets the state: the layout itself has started play within these two
    // frames, unlike an assault layout that waits for the first cover.
    EXPECT_EQ(StaticVariables::mPopUpState, ePOPUP_STATE::InGame);
    // Kinds 1 to 9 and 11 to 13 are listed in entry order and numbered as created; kind 0,
    // an unknown kind and the entries of create order 0 and 3 create nothing.
    EXPECT_EQ(Listed(), (Names{"AI_Soldier0", "AIPatrolling_1", "Drone2", "AIPlayer_Boss_Robot_3",
                               "AIPlayer_Boss_Human_4", "AIPlayer_Boss_Helicopter_5",
                               "AIPlayer_Helicopter_6", "AITruck_7", "AIPlayer_Boss_BodyGuard_8",
                               "AIJeep_9", "AIJeep_10", "AIJeep_11"}));
    // The count is also the next free number: the twelve names above end in 0 to 11. The civilians
    // and the four escorts take no number from it.
    EXPECT_EQ(Factory().createdPlayerCount, 12);

    // Spawn, Cover and the three route points are the objects the entries refer to. Later checks
    // compare object identity, so a scripted path must hold these very objects and not copies at
    // the same place.
    const GameObject* spawn = At("Spawn");
    const GameObject* cover = At("Cover");
    const Vec3 at = spawn->transform().position();
    const std::vector<GameObject*> route = {At("Route/R0"), At("Route/R1"), At("Route/R2")};

    // The soldier's values come from two places: the level, side of cover and scale are set for
    // this copy, while life, firing and accuracy must agree with level 3.
    auto& soldier = Of<AI_BehaviuorScript>("AI_Soldier0");
    EXPECT_EQ(soldier.transform().localScale(), Vec3(1.2f));
    EXPECT_EQ(soldier.transform().position(), at);
    EXPECT_NEAR(Yaw(soldier.gameObject()), 0.0f, 1e-3f)
        << "soldiers stand up straight, whatever the point's turn";
    EXPECT_EQ(soldier.mi_AILevel, 3);
    ASSERT_TRUE(soldier.txt_AILevel);
    EXPECT_EQ(soldier.txt_AILevel->text, "3");
    EXPECT_TRUE(soldier.txt_AILevel->transform().IsChildOf(soldier.transform()))
        << "the copy's own label";
    EXPECT_EQ(soldier._Maicoverstate, AICoverState::LeftSideCover);
    EXPECT_FLOAT_EQ(soldier.mfLifeTIme, 300.0f);
    EXPECT_EQ(soldier.miShootingFreaquency, 7);
    // The expected accuracy is a third of 0.4, about 0.133. The jeep gunner below follows the same
    // division with 0.2, which gives about 0.067.
    EXPECT_FLOAT_EQ(soldier.mfGunAccuracy, 0.4f / 3.0f);

    auto& guard = Of<AI_PatrollingScript>("AIPatrolling_1");
    EXPECT_EQ(guard.mtStartPos.Get(), spawn);
    EXPECT_EQ(guard.mtEndPos.Get(), cover);
    EXPECT_FLOAT_EQ(guard.mfPatrollingDelay, 2.5f);

    // The drone is level 2 and has 200 life where the level 3 soldier has 300, so a level applied
    // after the life was looked up would show here.
    auto& drone = Of<DroneScript>("Drone2");
    EXPECT_EQ(drone.mi_AILevel, 2);
    EXPECT_FLOAT_EQ(drone.mfLifeTIme, 200.0f);
    EXPECT_EQ(drone.mtStartPos.Get(), spawn);
    EXPECT_EQ(drone.mtEndpos.Get(), cover);

    // From here on several kinds share the same three route points, each through its own path
    // field, together with a start delay that differs from kind to kind. A delay taken from a
    // neighbouring entry is therefore noticed.
    auto& robot = Of<AI_RobotScript>("AIPlayer_Boss_Robot_3");
    EXPECT_EQ(Resolve(robot.RobotPath), route);
    EXPECT_FLOAT_EQ(robot.fDelayToStart, 4.0f);
    EXPECT_FLOAT_EQ(robot.mfLifeTIme, 50.0f);
    EXPECT_NEAR(Yaw(robot.gameObject()), 90.0f, 1e-3f)
        << "bosses and vehicles take the point's turn";

    auto& human = Of<AI_BossScript>("AIPlayer_Boss_Human_4");
    EXPECT_EQ(Resolve(human.BossPath), route);
    EXPECT_FLOAT_EQ(human.fDelayToStart, 3.0f);
    EXPECT_FLOAT_EQ(human.mfLifeTIme, 1000.0f);

    auto& flight = Of<testFlight>("AIPlayer_Boss_Helicopter_5");
    EXPECT_EQ(Resolve(flight.FLightPath), route);
    EXPECT_FLOAT_EQ(flight.mfLifeTIme, 300.0f);

    // The chopper gets a start and an end point like the drone, while the boss helicopter above
    // gets the whole route.
    auto& chopper = Of<ChopperScript>("AIPlayer_Helicopter_6");
    EXPECT_EQ(chopper.mtStartPos.Get(), spawn);
    EXPECT_EQ(chopper.mtEndpos.Get(), cover);
    EXPECT_FLOAT_EQ(chopper.fDelayToStart, 2.0f);
    EXPECT_EQ(chopper.mi_AILevel, 4);

    auto& truck = Of<JeepMovement_Script>("AITruck_7");
    EXPECT_EQ(Resolve(truck.m_TargetList), route);
    EXPECT_FLOAT_EQ(truck.f_StartDelay, 3.0f);
    EXPECT_NEAR(Yaw(truck.gameObject()), 90.0f, 1e-3f);

    auto& jeep = Of<JeepMovement_Script>("AIJeep_9");
    EXPECT_EQ(Resolve(jeep.m_TargetList), route);
    EXPECT_FLOAT_EQ(jeep.f_StartDelay, 1.0f);

    // The gunner jeep's gunner takes the jeep column of the table: level 7 fires every event.
    auto& gunnerJeep = Of<JeepMovement_Script>("AIJeep_10");
    EXPECT_FLOAT_EQ(gunnerJeep.f_StartDelay, 1.25f);
    // The gunner is read as the jeep's first child, so the jeep's template must keep it at index
    // 0. The level and the values that follow from it belong to this child and not to the jeep.
    auto* gunner = gunnerJeep.transform().GetChild(0)->gameObject().GetComponent<AI_JeepArmy>();
    ASSERT_NE(gunner, nullptr);
    EXPECT_EQ(gunner->mi_AILevel, 7);
    // Both life fields must hold the same 600. Setting only the first would leave the gunner with
    // whatever current life its template carries.
    EXPECT_FLOAT_EQ(gunner->mfLifeTIme, 600.0f);
    EXPECT_FLOAT_EQ(gunner->mfCurrrentLife, 600.0f);
    EXPECT_EQ(gunner->miShootingFreaquency, 1);
    EXPECT_FLOAT_EQ(gunner->mfGunAccuracy, 0.2f / 3.0f);
    ASSERT_TRUE(gunner->txt_AILevel);
    EXPECT_EQ(gunner->txt_AILevel->text, "7");

    // The train jeep comes off the train, whatever its entry's points say.
    auto& trainJeep = Of<JeepMovement_Script>("AIJeep_11");
    // The train's points are looked up in the whole scene with Find, because they are not
    // addressed by a path below the enabled layout as the points used by At are.
    const GameObject* trainSpawn = Find("TrainSpawn");
    EXPECT_EQ(trainJeep.transform().position(), trainSpawn->transform().position());
    // Yaw folds a turn of 270 degrees into -90, so either way of storing the angle passes.
    EXPECT_NEAR(Yaw(trainJeep.gameObject()), -90.0f, 1e-3f);
    // The size is asserted before the first element is read. One entry also shows that the
    // three-point route was replaced and not extended.
    ASSERT_EQ(trainJeep.m_TargetList.size(), 1u);
    EXPECT_EQ(trainJeep.m_TargetList[0].Get(), Find("TrainTarget"));
    EXPECT_FLOAT_EQ(trainJeep.f_StartDelay, 2.0f);
    auto* trainGunner = trainJeep.transform().GetChild(0)->gameObject().GetComponent<AI_JeepArmy>();
    EXPECT_EQ(trainGunner->miShootingFreaquency, 1);
    EXPECT_FLOAT_EQ(trainGunner->mfLifeTIme, 700.0f) << "level 9 takes the last row";

    // The escorted target and its four escorts, placed beside its route.
    auto& target = Of<BossGuardScript>("AIPlayer_Boss_BodyGuard_8");
    EXPECT_EQ(Resolve(target._myPath), route);
    EXPECT_FLOAT_EQ(target.fDelayToStart, 6.0f);
    // The loop below indexes four guards, so the test must stop here if there are fewer.
    ASSERT_EQ(target.myGuards.size(), 4u);
    struct Expected {
        std::string name;
        bool sideLeft;
        Vec3 position;
        float yaw;
        const GameObject* start;
        const GameObject* end;
    };
    const Vec3 r1 = route[1]->transform().position();
    // The sideways offset turns with the escort. The one with sideLeft false stands at +1 on x
    // when its yaw is 0 and at -1 on x when its yaw is 180, and its partner mirrors it. The first
    // pair walks from the spawn point to R0, the second from R1 to R2.
    const Expected expected[4] = {
        {"AIPlayer_Boss_BodyGuard_0", false, at + Vec3(1, 0, 0), 0.0f, spawn, route[0]},
        {"AIPlayer_Boss_BodyGuard_1", true, at - Vec3(1, 0, 0), 0.0f, spawn, route[0]},
        {"AIPlayer_Boss_BodyGuard_2", false, r1 - Vec3(1, 0, 0), 180.0f, route[1], route[2]},
        {"AIPlayer_Boss_BodyGuard_3", true, r1 + Vec3(1, 0, 0), 180.0f, route[1], route[2]},
    };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        GameObject* e = target.myGuards[static_cast<size_t>(i)].Get();
        ASSERT_NE(e, nullptr);
        auto* escort = e->GetComponent<AI_BodyguardScript>();
        EXPECT_EQ(e->name(), expected[i].name);
        EXPECT_EQ(escort->SideLeft, expected[i].sideLeft);
        // The positions are sums, so they are compared by distance with a small tolerance instead
        // of exactly.
        EXPECT_NEAR(glm::distance(e->transform().position(), expected[i].position), 0.0f, 1e-4f);
        // Half a turn can come back as 180 or, after rounding, as just above -180. Taking the
        // absolute value makes both read as 180.
        EXPECT_NEAR(std::abs(Yaw(*e)), expected[i].yaw, 1e-3f);
        EXPECT_EQ(escort->StartPOs.Get(), expected[i].start);
        EXPECT_EQ(escort->EndPOs.Get(), expected[i].end);
    }

    // Civilians: made by the layout, unlisted, unturned, released after half a second.
    auto& civilians = Of<AI_CivilianScript>("CIVILIANS");
    EXPECT_EQ(Resolve(civilians._Civilianpoint), route);
    EXPECT_NEAR(Yaw(civilians.gameObject()), 0.0f, 1e-3f);
    // Neither has been released after the first two frames, 0.04 s in. Checking both before time
    // passes proves that the later changes come from the delays.
    EXPECT_FALSE(civilians.mb_StartMove);
    EXPECT_FALSE(drone.mb_StartMove);
    Frames(25);  // 0.5 s more
    EXPECT_TRUE(civilians.mb_StartMove);
    EXPECT_FALSE(drone.mb_StartMove) << "the drone waits its entry's 1.5 s";
    // 50 frames of 0.02 s add a second. That makes 1.5 s since the first check and 1.54 s since
    // the scene started, just past the drone's delay.
    Frames(50);
    EXPECT_TRUE(drone.mb_StartMove);
}

// The escorted target is in the wave list and its escorts are not, so the wave must close with the
// escorts still alive. If they counted, wave 2 would never be asked for.
TEST_F(LayoutKindsTest, TheEscortedTargetsWaveClosesWhileItsEscortsAndTheCiviliansStand) {
    Play(Arena::AllKinds);
    // The handles are copied before the wave is killed, because the target that owns the list dies
    // with it.
    std::vector<Handle<GameObject>> escorts =
        Of<BossGuardScript>("AIPlayer_Boss_BodyGuard_8").myGuards;
    ClearWave();
    EXPECT_EQ(Layout().mi_AIToCreateBasedOnOrder, 2);
    EXPECT_EQ(Listed(), (Names{"AI_Soldier0"})) << "wave 2, numbered from 0 again";
    for (const auto& e : escorts) EXPECT_TRUE(e) << "escorts are not part of the wave";
    EXPECT_NE(Find("CIVILIANS"), nullptr);

    // Wave 3 is asked for and the point has two: the entry of create order 3 never spawns.
    ClearWave();
    EXPECT_TRUE(Listed().empty());
    // The outcome follows from the same ClearWave: with no wave left and no further point, the
    // second clear ends the mission.
    ASSERT_EQ(Events("outcome").size(), 1u);
    EXPECT_EQ(Events("outcome")[0]["result"], "complete");
}

TEST_F(LayoutKindsTest, AStealthLayoutPostsGuardsThatHoldNoWaveAndOffersMoveTargetsByDistance) {
    Play(Arena::Stealth);
    EXPECT_EQ(StaticVariables::mPopUpState, ePOPUP_STATE::InGame);
    EXPECT_EQ(InGameUIManager::Instance->i_PortraitShown, 0);
    GameObject* player = Layout().obj_player.Get();
    ASSERT_NE(player, nullptr);
    // The stealth player's first position is the entry's cover point itself, compared as an
    // object.
    EXPECT_EQ(player->GetComponent<StealthNavmeshController>()->_firstPosition.Get(), At("Cover"));

    // One guard per entry, whatever its kind and create order; none of them in the factory.
    ASSERT_EQ(Level()._StealthAIObjects.size(), 2u);
    auto* first = Level()._StealthAIObjects[0]->GetComponent<AI_PatrollingScript>();
    auto* second = Level()._StealthAIObjects[1]->GetComponent<AI_PatrollingScript>();
    EXPECT_EQ(first->mtStartPos.Get(), At("Spawn"));
    EXPECT_EQ(first->mtEndPos.Get(), At("Cover"));
    EXPECT_FLOAT_EQ(first->mfPatrollingDelay, 2.0f);
    // The second guard has its own end point, which shows that each guard is set up from its own
    // entry.
    EXPECT_EQ(second->mtEndPos.Get(), At("Route"));
    EXPECT_NEAR(Yaw(first->gameObject()), 0.0f, 1e-3f);
    EXPECT_TRUE(Listed().empty());
    // The wave list is empty from the start here. If the factory were set to report, that empty
    // list would pass for a cleared wave.
    EXPECT_FALSE(Factory().isCallLevelManager);
    // 30 frames are far more than the two a cleared wave needs to be reported, so a wrong report
    // would have arrived by now.
    Frames(30);
    EXPECT_EQ(Layout().mi_AIToCreateBasedOnOrder, 0) << "a stealth layout has no waves to advance";
    EXPECT_TRUE(Events("outcome").empty());

    // The move targets are collected hidden; crouching offers those in reach.
    ASSERT_EQ(Layout()._StealthObjs.size(), 5u);
    for (const auto& h : Layout()._StealthObjs) EXPECT_FALSE(h->activeSelf()) << h->name();
    // The distances in the checks below are measured from the player, so he is put on the cover
    // point first. The call that follows takes effect at once, without a frame in between.
    player->transform().setPosition(At("Cover")->transform().position());
    Level().OnStealthModePlayerSit();
    auto shown = [&](const char* n) {
        for (const auto& h : Layout()._StealthObjs)
            if (h->name() == n) return h->activeSelf();
        // A name that is not in the list must fail by itself. Returning false alone would let a
        // misspelt name pass the checks that expect a hidden target.
        ADD_FAILURE() << n;
        return false;
    };
    EXPECT_FALSE(shown("Stealth_Move_Near")) << "1 unit: too close";
    EXPECT_TRUE(shown("Stealth_Move_Ten")) << "10 units across, whatever the height";
    // An ordinary target is offered only in a band of distances, open at 10 units and already
    // closed for this one, while a destination has a longer reach.
    EXPECT_FALSE(shown("Stealth_Move_Twelve"));
    EXPECT_TRUE(shown("Stealth_Move_Destination")) << "a destination within 20";
    EXPECT_FALSE(shown("Stealth_Move_FarDestination"));
}

TEST_F(LayoutKindsTest, AProtectLayoutHasNoWavesAndSendsTheFriendOffWhenTheLastGuardIsGone) {
    Play(Arena::Protect);
    EXPECT_NE(StaticVariables::mPopUpState, ePOPUP_STATE::InGame) << "the intro camera starts play";
    GameObject* player = Layout().obj_player.Get();
    ASSERT_NE(player, nullptr);
    EXPECT_FALSE(player->transform().Find("PlayerLookAt")->gameObject().activeSelf())
        << "enemies then aim at the friend";
    ASSERT_EQ(Level()._StealthAIObjects.size(), 2u);
    EXPECT_TRUE(Listed().empty());

    // The test takes the place of the intro camera and starts play by hand. Without that, the
    // quiet 30 frames would only show that nothing happens while play is held.
    StaticVariables::mPopUpState = ePOPUP_STATE::InGame;
    Frames(30);
    EXPECT_TRUE(Events("outcome").empty());
    auto& friendNav = Of<TestFriend>("Friend");
    // The guard's OnDestroy takes it off the guard list and then asks the level whether any are
    // left. One still stands, so the friend must not be sent.
    Level()._StealthAIObjects[0]->SendMessage("Die");
    Frames(2);
    EXPECT_FALSE(friendNav.mb_goToLast);
    EXPECT_TRUE(friendNav.moveDelays.empty());

    // Index 0 is now the other guard, because the first one's entry was erased and the list moved
    // up.
    Level()._StealthAIObjects[0]->SendMessage("Die");
    Frames(2);
    EXPECT_TRUE(friendNav.mb_goToLast);
    // One entry of 0 means the friend was sent exactly once and without a delay.
    EXPECT_EQ(friendNav.moveDelays, (std::vector<float>{0.0f}));
    EXPECT_TRUE(Events("outcome").empty()) << "the friend's walk and the end camera win it";
}

}  // namespace
}  // namespace missiontest
