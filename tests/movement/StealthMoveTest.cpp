// The shipped stealth player (content/templates/StealthPlayer.json) on an open floor with two
// move markers and a destination built in code: he runs to his first hiding spot and crouches, a
// tap on a marker sends him there, a tap on anything else or while he runs does nothing, the
// pause page holds his run, and the destination wins the mission once and never after a loss.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "GameFixture.h"
#include "InputPump.h"
#include "engine/input/Input.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshInput.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/runtime/Instantiate.h"
#include "engine/runtime/Scene.h"
#include "engine/runtime/World.h"
#include "engine/scene/Templates.h"
#include "engine/view/Camera.h"
#include "player/StealthAnimationHandler.h"
#include "player/StealthDestinationReached.h"
#include "player/StealthNavmeshController.h"
#include "state/MissionEvents.h"
#include "state/StaticVariables.h"

namespace {

using engine::GameObject;
using engine::Vec3;

// Counts the wins the destination reports, as the outcome manager hears them.
class WinEar : public engine::Component, public MissionListener {
    HC_COMPONENT(WinEar, engine::Component)
public:
    int wins = 0, sat = 0;
    void OnEnable() override { mission_events::Subscribe(this); }
    void OnDisable() override { mission_events::Unsubscribe(this); }
    bool OnMissionEvent(const MissionEventData& e) override {
        wins += e.event == MissionEvent::StealthDestinationReached;
        sat += e.event == MissionEvent::StealthPlayerSat;
        return false;
    }
};
HC_DEFINE_COMPONENT(WinEar) {}

class StealthMoveTest : public hc_test::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        UseShippedContent();
        const engine::LoadResult r = engine::Templates::Load("StealthPlayer");
        ASSERT_TRUE(r.ok()) << r.FullText();
        engine::NavMeshInput in;
        in.AddBox(Vec3(0.0f, -0.25f, 0.0f), Vec3(30.0f, 0.25f, 30.0f));
        engine::NavMeshBuildResult built = engine::NavMeshBuilder::Build(in, engine::NavMeshSettings{});
        ASSERT_TRUE(built) << built.error;
        engine::NavigationSystem::Get().SetNavMesh(std::shared_ptr<engine::NavMesh>(std::move(built.mesh)));
        ear = Make("Ear").AddComponent<WinEar>();
        StaticVariables::mPopUpState = ePOPUP_STATE::InGame;
        first = &Make("First", Vec3(0, 0, 2));
        marker = &Marker("Stealth_Move_1", Vec3(0, 0, 9));
        player = engine::Instantiate(*engine::Templates::Get("StealthPlayer"), Vec3(0, 0, -3), engine::Quat(1, 0, 0, 0));
        mover = player->GetComponent<StealthNavmeshController>();
        mover->_firstPosition = first;
        body = mover->mscript_stealthAnimationHandler.Get();
    }

    static GameObject& Make(std::string name, Vec3 at = Vec3(0.0f)) {
        GameObject& go = engine::World::Get().ActiveScene().CreateObject(std::move(name));
        go.transform().setPosition(at);
        return go;
    }
    static GameObject& Marker(std::string name, Vec3 at) {
        GameObject& m = Make(std::move(name), at);
        m.setTag("TargetPosition");
        m.setLayer(15);
        auto* box = m.AddComponent<engine::BoxCollider>();
        box->setCenter(Vec3(0, 0.7f, 0));
        box->setSize(Vec3(1.8f, 1.4f, 1.8f));
        box->setIsTrigger(true);
        return m;
    }
    template <class F>
    static bool RunUntil(F done, float seconds) {
        for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f) {
            if (done()) return true;
            engine::World::Get().RunFrame(1.0f / 60.0f);
        }
        return done();
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) engine::World::Get().RunFrame(1.0f / 60.0f);
    }
    // A finger lands where `world` shows on screen and leaves the next frame.
    static void TapAt(Vec3 world) {
        engine::Camera* cam = engine::Camera::main();
        ASSERT_NE(cam, nullptr);
        const Vec3 p = cam->WorldToScreenPoint(world);
        engine::Input::TouchDown(1, engine::Vec2(p.x, p.y));
        Frames(1);
        engine::Input::TouchUp(1, engine::Vec2(p.x, p.y));
        Frames(1);
    }
    bool SitsAt(Vec3 at) const {
        const Vec3 d = player->transform().position() - at;
        return StaticVariables::enum_playerState == ePLAYER_STATE::Input_Ready && body->IsCrouched() &&
               std::hypot(d.x, d.z) < 0.4f;
    }

    hc_test::InputPump pump;
    WinEar* ear = nullptr;
    GameObject* first = nullptr;
    GameObject* marker = nullptr;
    GameObject* player = nullptr;
    StealthNavmeshController* mover = nullptr;
    StealthAnimationHandler* body = nullptr;
};

TEST_F(StealthMoveTest, ATapOnAMarkerSendsHimThereAndOnlyThat) {
    ASSERT_NE(body, nullptr);
    ASSERT_TRUE(RunUntil([&] { return SitsAt(first->transform().position()); }, 6.0f))
        << "he runs to his first hiding spot and crouches";
    EXPECT_EQ(ear->sat, 1) << "crouching tells the layout to offer the markers in reach";
    EXPECT_EQ(StaticVariables::mGunSelectedState, eLEVEL_GUN_STATE::Stealth);

    // The bare street beside the marker: nothing.
    TapAt(Vec3(4.0f, 0.0f, 9.0f));
    Frames(60);
    EXPECT_TRUE(SitsAt(first->transform().position()));

    TapAt(marker->transform().position() + Vec3(0, 0.7f, 0));
    ASSERT_TRUE(RunUntil([] { return StaticVariables::enum_playerState == ePLAYER_STATE::Input_Stop; }, 1.5f))
        << "he stands up and runs";
    EXPECT_FALSE(body->IsCrouched());
    // The pause page holds the run where it is; closing it lets him go on to the same marker.
    Frames(10);
    StaticVariables::mPopUpState = ePOPUP_STATE::Pause;
    Frames(30);  // the agent brakes to a stop
    const Vec3 held = player->transform().position();
    Frames(60);
    EXPECT_LT(glm::distance(player->transform().position(), held), 0.05f);
    // A tap while he runs is not taken either (the first hiding spot's place as a marker).
    StaticVariables::mPopUpState = ePOPUP_STATE::InGame;
    GameObject& back = Marker("Stealth_Move_0", first->transform().position());
    TapAt(back.transform().position() + Vec3(0, 0.7f, 0));
    ASSERT_TRUE(RunUntil([&] { return SitsAt(marker->transform().position()); }, 6.0f));
    EXPECT_EQ(ear->sat, 2);
}

TEST_F(StealthMoveTest, TheDestinationWinsOnceAndNeverAfterALoss) {
    struct Case {
        const char* what;
        bool hacking;
        bool lostWhileTyping;
        int wins;
    };
    const Case cases[] = {
        {"walked in: won at once", false, false, 1},
        {"at the keyboard: won two seconds on", true, false, 1},
        {"caught while typing: not won", true, true, 0},
    };
    ASSERT_TRUE(RunUntil([&] { return SitsAt(first->transform().position()); }, 6.0f));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StaticVariables::isLFCalled = false;
        StaticVariables::mPopUpState = ePOPUP_STATE::InGame;
        ear->wins = 0;
        GameObject& goal = Make("Destination", Vec3(0, 0, 9));
        goal.setLayer(15);
        auto* box = goal.AddComponent<engine::BoxCollider>();
        box->setCenter(Vec3(0, 1, 0));
        box->setSize(Vec3(1.4f, 2, 1.4f));
        box->setIsTrigger(true);
        auto* dest = goal.AddComponent<StealthDestinationReached>();
        dest->mb_isShowCinematics = c.hacking;
        GameObject& beacon = engine::World::Get().ActiveScene().CreateObject("Beacon", &goal);
        // Into the trigger, out, and in again.
        for (const float z : {9.0f, 2.0f, 9.0f}) {
            mover->agent->Warp(Vec3(0, 0, z));
            Frames(3);
            if (c.lostWhileTyping) StaticVariables::isLFCalled = true;
        }
        Frames(150);
        EXPECT_EQ(ear->wins, c.wins);
        EXPECT_TRUE(mover->_lastPoint);
        EXPECT_EQ(beacon.activeSelf(), !c.hacking) << "the beacon goes out as the hacking starts";
        engine::Destroy(&goal);
        mover->_lastPoint = false;
        Frames(1);
    }
}

}  // namespace
