// The running train and the jeeps that chase it, with the shipped train jeep on a long strip of
// navigation mesh in a scene called as the train's is: the train runs along its heading only in
// play, rocks its body in place and sounds its horn on time; a train jeep comes off the train's
// spawn point, catches up with its target point and keeps pace there however far the train runs;
// its gunner's death blows it up once. The sand tiles keep coming ahead of the train.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "EnemyCombatFixture.h"
#include "effects/TileLoop.h"
#include "enemies/AI_JeepArmy.h"
#include "enemies/ChopperScript.h"
#include "enemies/EnemyKinds.h"
#include "enemies/JeepMovement_Script.h"
#include "enemies/TrainMovement_Script.h"
#include "engine/runtime/Math.h"
#include "engine/runtime/Scene.h"
#include "engine/scene/Templates.h"

namespace enemytest {
namespace {

const engine::MessageId kDeath{"DeathAnimation"};
constexpr float kHeading = 30.0f;  // not along an axis, so nothing passes by luck of the frame

class TrainTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        engine::World::Get().ReplaceActiveScene(std::make_unique<engine::Scene>("TrainDesert"));
        for (const char* name : {"TrainJeep", "AI_Helicopter"}) {
            const engine::LoadResult r = engine::Templates::Load(name);
            ASSERT_TRUE(r.ok()) << name << ": " << r.FullText();
        }
        Make("HUD").AddComponent<InGameUIManager>();
        tracker = Make("Stars").AddComponent<TrackerProbe>();
        factory = Make("Factory").AddComponent<AI_managerScripts>();
        StaticVariables::mPopUpState = ePOPUP_STATE::InGame;
        StaticVariables::_iRewardsInLevel = 0;

        // Put together switched off, as a scene file has it when the train wakes: it takes its
        // body's rest when it is enabled.
        GameObject& root = Make("Train");
        root.SetActive(false);
        root.transform().setRotation(engine::math::Euler(0.0f, kHeading, 0.0f));
        body = &Make("Body", &root);
        body->transform().setLocalPosition(Vec3(0.0f, 0.5f, 0.0f));
        GameObject& spawn = Make("Jeep Spawn", &root);
        spawn.transform().setLocalPosition(Vec3(10.0f, 0.0f, -40.0f));
        GameObject& target = Make("Jeep Target", &root);
        target.transform().setLocalPosition(Vec3(8.0f, 0.0f, 6.0f));
        train = root.AddComponent<TrainMovement_Script>();
        train->mfTrainSpeed = 8.0f;
        train->ShakeAmount = 0.05f;
        train->TrainPart = body;
        train->SpawnPos = &spawn;
        train->targetPoint = &target;
        root.SetActive(true);
    }

    // A strip of floor along the train's heading, long enough for `length` metres of its run.
    void InstallStrip(float length) {
        engine::NavMeshInput in;
        const Vec3 along = engine::math::Euler(0.0f, kHeading, 0.0f) * Vec3(0, 0, 1);
        const Vec3 side = engine::math::Euler(0.0f, kHeading, 0.0f) * Vec3(1, 0, 0);
        // Boxes of 40 m side by side: the floor's own boxes are axis-aligned.
        for (float s = -60.0f; s < length; s += 30.0f)
            for (float x = 0.0f; x <= 16.0f; x += 8.0f) {
                const Vec3 c = along * s + side * x;
                in.AddBox(Vec3(c.x, -0.25f, c.z), Vec3(20.0f, 0.25f, 20.0f));
            }
        engine::NavMeshSettings settings;
        settings.agentRadius = 1.0f;
        settings.cellSize = 0.5f;
        settings.tileSize = 64;
        engine::NavMeshBuildResult r = engine::NavMeshBuilder::Build(in, settings);
        ASSERT_TRUE(r) << r.error;
        engine::NavigationSystem::Get().SetNavMesh(std::shared_ptr<engine::NavMesh>(std::move(r.mesh)));
    }

    JeepMovement_Script* SpawnTrainJeep(float delay, int level = 1) {
        const EnemyKind* kind = FindEnemyKind(e_AI_TYPE::AI_Jeep_Train);
        SpawnRequest request;
        request.tmpl = engine::Templates::Get("TrainJeep");
        request.delay = delay;
        request.level = level;
        GameObject* jeep = kind && kind->spawn ? kind->spawn(*factory, request) : nullptr;
        return jeep ? jeep->GetComponent<JeepMovement_Script>() : nullptr;
    }
    static int Explosions() {
        int n = 0;
        for (const GameObject* o : engine::World::Get().ActiveScene().RootObjects())
            if (o->name().find("VehicleExplosion") != std::string::npos && !o->IsDestroyPending()) ++n;
        return n;
    }

    GameObject* body = nullptr;
    TrainMovement_Script* train = nullptr;
    TrackerProbe* tracker = nullptr;
    AI_managerScripts* factory = nullptr;
};

TEST_F(TrainTest, RunsAlongItsHeadingOnlyInPlayRocksItsBodyInPlaceAndSoundsItsHornOnTime) {
    const Vec3 heading = engine::math::Euler(0.0f, kHeading, 0.0f) * Vec3(0, 0, 1);
    StaticVariables::mPopUpState = ePOPUP_STATE::Pause;
    Frames(50);
    EXPECT_LT(glm::length(train->transform().position()), 1e-4f) << "no run outside play";
    EXPECT_GT(train->_fSoundTimer, 1.49f) << "no horn outside play";
    EXPECT_EQ(glm::length(train->Velocity()), 0.0f);

    StaticVariables::mPopUpState = ePOPUP_STATE::InGame;
    const float rest = train->Mypos.y;
    EXPECT_FLOAT_EQ(rest, 0.5f) << "the body's rest, taken when the train was enabled";
    float low = 1e9f, high = -1e9f, roll = 0.0f;
    std::vector<float> hornsAt;
    float last = train->_fSoundTimer;
    float t = 0.0f;
    for (int i = 0; i < 1500; ++i) {  // 30 s
        Frames(1);
        t += 0.02f;
        const Vec3 local = body->transform().localPosition();
        ASSERT_NEAR(local.x, 0.0f, 1e-4f) << "the body keeps its place on the train";
        ASSERT_NEAR(local.z, 0.0f, 1e-4f);
        low = std::min(low, local.y);
        high = std::max(high, local.y);
        roll = std::max(roll, std::abs(engine::math::WrapAngle180(body->transform().localEulerAngles().z)));
        if (train->_fSoundTimer > last) {
            hornsAt.push_back(t);
            ASSERT_GE(train->_fSoundTimer, 1.5f - 0.021f);
            ASSERT_LE(train->_fSoundTimer, 3.0f);
        }
        last = train->_fSoundTimer;
    }
    const Vec3 run = train->transform().position();
    EXPECT_NEAR(glm::length(run), 8.0f * 30.0f, 0.5f);
    EXPECT_GT(glm::dot(glm::normalize(run), heading), 0.9999f);
    EXPECT_NEAR(low, rest, 0.005f);
    EXPECT_NEAR(high, rest + 0.05f, 0.005f) << "rocks up by its shake amount";
    EXPECT_NEAR(roll, 1.0f, 0.05f) << "and rolls a degree";
    ASSERT_FALSE(hornsAt.empty());
    EXPECT_NEAR(hornsAt.front(), 1.5f, 0.03f) << "the first horn 1.5 s into play";
    for (size_t i = 1; i < hornsAt.size(); ++i) {
        EXPECT_GE(hornsAt[i] - hornsAt[i - 1], 1.5f - 0.03f);
        EXPECT_LE(hornsAt[i] - hornsAt[i - 1], 3.0f + 0.03f);
    }
}

TEST_F(TrainTest, ABodyRocksUpAndBackInThreeTenthsOfASecondEachWay) {
    StaticVariables::mPopUpState = ePOPUP_STATE::InGame;
    const float rest = train->Mypos.y;
    Frames(15);  // 0.3 s: at the top
    EXPECT_NEAR(body->transform().localPosition().y, rest + 0.05f, 0.002f);
    Frames(15);  // 0.6 s: back down
    EXPECT_NEAR(body->transform().localPosition().y, rest, 0.002f);
}

TEST_F(TrainTest, AJeepComesOffTheTrainsSpawnPointKeepsPaceAtItsTargetPointAndItsRoundsReachTheRider) {
    InstallStrip(500.0f);
    // The rider stands on the train, level with the jeep's target point.
    MakePlayer(train->transform().TransformPoint(Vec3(0.0f, 0.0f, 6.0f))).transform().SetParent(&train->transform());
    const Vec3 spawnAt = train->SpawnPos->transform().position();
    JeepMovement_Script* v = SpawnTrainJeep(0.5f);
    ASSERT_NE(v, nullptr);
    EXPECT_LT(glm::distance(v->transform().position(), spawnAt), 1e-3f) << "made at the spawn point";
    ASSERT_EQ(v->m_TargetList.size(), 1u);
    EXPECT_EQ(v->m_TargetList[0].Get(), train->targetPoint.Get()) << "sent to the train's target";
    ASSERT_EQ(factory->AI_CharactersList.size(), 1u) << "it holds its wave";

    const GameObject* target = train->targetPoint.Get();
    auto gap = [&] {
        return glm::distance(v->transform().position() * Vec3(1, 0, 1), target->transform().position() * Vec3(1, 0, 1));
    };
    EXPECT_GT(gap(), 40.0f);
    ASSERT_TRUE(RunUntil([&] { return gap() < 3.0f; }, 20.0f)) << "catches up with the train";
    // Alongside for the next 20 s, while the train runs 160 m on.
    const Vec3 from = train->transform().position();
    float widest = 0.0f;
    for (int i = 0; i < 1000; ++i) {
        Frames(1);
        widest = std::max(widest, gap());
    }
    EXPECT_GT(glm::distance(train->transform().position(), from), 150.0f);
    EXPECT_LT(widest, 3.0f) << "keeps pace, never brakes to a halt and falls behind";
    EXPECT_NEAR(glm::length(v->agent->velocity()), 8.0f, 0.5f);
    // Fired from a jeep running at the train's pace, the rounds keep that pace and strike the
    // rider; left behind by 8 m/s they would pass behind him.
    const size_t before = damage->amounts.size();
    Frames(1000);
    EXPECT_GE(damage->amounts.size(), before + 3) << "his rounds reach the rider";
}

TEST_F(TrainTest, AJeepWhoseGunnerDiesExplodesOnceAndLeavesItsWave) {
    InstallStrip(300.0f);
    MakePlayer(Vec3(0.0f));
    JeepMovement_Script* v = SpawnTrainJeep(0.2f, 2);
    ASSERT_NE(v, nullptr);
    ASSERT_TRUE(RunUntil([&] { return v->isMovementStarted; }, 1.0f));
    Frames(200);
    GameObject& jeep = v->gameObject();
    GameObject& gunner = jeep.transform().GetChild(0)->gameObject();
    ASSERT_NE(gunner.GetComponent<AI_JeepArmy>(), nullptr) << "the gunner is the jeep's first child";

    gunner.SendMessage(kDeath);
    EXPECT_FALSE(v->mbAlive);
    Frames(1);
    EXPECT_EQ(Explosions(), 1);
    v->DestroyingJeep();
    dynamic_cast<IBlastTarget&>(*v).OnRocketBlast();
    if (jeep.transform().childCount())
        jeep.transform().GetChild(0)->gameObject().SendMessage(kDeath, {},
                                                               engine::SendMessageOptions::DontRequireReceiver);
    Frames(1);
    EXPECT_EQ(Explosions(), 1) << "one explosion, whatever follows";
    EXPECT_EQ(StaticVariables::_iRewardsInLevel, 150) << "the jeep's points, once";
    EXPECT_TRUE(RunUntil([&] { return factory->AI_CharactersList.empty(); }, 1.6f));
}

TEST_F(TrainTest, AHelicopterFlownInBesideTheTrainHoversThereAsItRuns) {
    // The layout's points ride on the train: the helicopter flies in from ahead of it.
    GameObject& start = Make("Heli Start", &train->gameObject());
    start.transform().setLocalPosition(Vec3(30.0f, 12.0f, 140.0f));
    GameObject& hover = Make("Heli Hover", &train->gameObject());
    hover.transform().setLocalPosition(Vec3(18.0f, 7.0f, 12.0f));
    MakePlayer(Vec3(0.0f));
    GameObject* made = factory->CreateAIHelicopter(engine::Templates::Get("AI_Helicopter"), &start, &hover, 0.5f, 1);
    ASSERT_NE(made, nullptr);
    auto* helicopter = made->GetComponent<ChopperScript>();
    ASSERT_NE(helicopter, nullptr);
    ASSERT_TRUE(RunUntil([&] { return helicopter->MbReached; }, 30.0f)) << "arrives at its hover point";
    EXPECT_TRUE(helicopter->ridesTrain);
    EXPECT_EQ(made->transform().parent(), nullptr) << "the root of its own tree, for the rounds' sake";
    const Vec3 from = train->transform().position();
    float widest = 0.0f;
    for (int i = 0; i < 500; ++i) {  // 10 s
        Frames(1);
        widest = std::max(widest, glm::distance(made->transform().position(), hover.transform().position()));
    }
    EXPECT_GT(glm::distance(train->transform().position(), from), 75.0f);
    EXPECT_LT(widest, 1.5f) << "sways about its place beside the train, never left behind";
}

TEST_F(TrainTest, WithoutARunningTrainATrainJeepIsNotMade) {
    train->gameObject().SetActive(false);
    EXPECT_EQ(SpawnTrainJeep(0.2f), nullptr);
    EXPECT_TRUE(TakeError("no train runs"));
    EXPECT_TRUE(factory->AI_CharactersList.empty());
}

TEST_F(TrainTest, TheSandTilesBehindTheTrainMoveAheadOfIt) {
    GameObject& strip = Make("Desert Tiles");
    strip.transform().setRotation(engine::math::Euler(0.0f, kHeading, 0.0f));
    for (int i = 0; i < 4; ++i) {
        GameObject& tile = Make("Tile " + std::to_string(i + 1), &strip);
        tile.transform().setLocalPosition(Vec3(0.0f, 0.0f, -100.0f + i * 100.0f));
    }
    auto* loop = strip.AddComponent<TileLoop>();
    loop->follow = &train->gameObject();
    loop->tileLength = 100.0f;
    loop->behind = 150.0f;
    for (int i = 0; i < 50 * 120; ++i) {  // 2 minutes: about 960 m
        Frames(1);
        const float at = strip.transform().InverseTransformPoint(train->transform().position()).z;
        float first = 1e9f, lastEnd = -1e9f;
        for (GameObject* tile : strip.transform().children()) {
            first = std::min(first, tile->transform().localPosition().z - 50.0f);
            lastEnd = std::max(lastEnd, tile->transform().localPosition().z + 50.0f);
        }
        ASSERT_LE(first, at - 100.0f) << "sand behind the train";
        ASSERT_GE(lastEnd, at + 150.0f) << "and ahead of it, at " << at << " m";
    }
    EXPECT_GE(loop->moves(), 8);
}

}  // namespace
}  // namespace enemytest
