// The mission seam: who hears an event, what an emitter learns, and listeners that come, go or
// are destroyed while an event is being heard.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/runtime/GameObject.h"
#include "engine/runtime/Scene.h"
#include "engine/runtime/World.h"
#include "state/MissionEvents.h"

namespace {

// One log for the ears and the static listener, so the order between them can be checked. It lives
// as long as the process, so SetUp has to clear it.
std::vector<std::string>& Heard() {
    static std::vector<std::string> heard;
    return heard;
}

// A listener that follows its component's state: it subscribes when enabled and unsubscribes when
// disabled, so setEnabled and Destroy are all a test needs to make it come and go.
class Ear : public engine::Component, public MissionListener {
    HC_COMPONENT(Ear, engine::Component)
public:
    std::string label = "ear";
    // Decides only the answer given to the emitter; the ear logs each event it hears, whether it
    // takes it or not.
    MissionEvent takes = MissionEvent::EnemyKilled;
    // What this ear does while it hears an event.
    std::function<void()> onHear;
    void OnEnable() override { mission_events::Subscribe(this); }
    void OnDisable() override { mission_events::Unsubscribe(this); }
    // Logs before running onHear, so the entry is there even when onHear changes the list of
    // listeners. The value is cut to a whole number: 150.0f gives "hud:Score:150".
    bool OnMissionEvent(const MissionEventData& e) override {
        Heard().push_back(label + ":" + std::string(ToString(e.event)) + ":" +
                          std::to_string(static_cast<int>(e.value)));
        if (onHear) onHear();
        return e.event == takes;
    }
};
HC_DEFINE_COMPONENT(Ear) {}

// Logs only the event it acts on, so tests that emit other events see nothing but their ears in
// the log.
bool StaticEar(const MissionEventData& e) {
    if (e.event != MissionEvent::EnemyDied) return false;
    Heard().push_back("static:EnemyDied");
    return true;
}
// The initialiser registers the listener once, before any test runs. The variable exists for that
// effect and its value is not read.
[[maybe_unused]] const bool kStaticEar = mission_events::AddStaticListener(&StaticEar);

class MissionEventsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::World::Get().Reset();
        mission_events::Reset();
        // Cleared last, so that anything heard during the two resets is dropped as well.
        Heard().clear();
    }
    void TearDown() override { engine::World::Get().Reset(); }
    // The scene owns the ear, so the reference lasts only until its object is destroyed or the
    // world is reset.
    Ear& MakeEar(const std::string& label) {
        auto* ear = engine::World::Get().ActiveScene().CreateObject(label).AddComponent<Ear>();
        ear->label = label;
        return *ear;
    }
};

TEST_F(MissionEventsTest, ListenersHearInOrderAndTheEmitterLearnsWhetherAnyoneActed) {
    Ear& hud = MakeEar("hud");
    Ear& stars = MakeEar("stars");
    // stars keeps the default EnemyKilled, so only hud acts on the score. Emit still returns true,
    // and stars still hears the event after hud took it.
    hud.takes = MissionEvent::Score;
    EXPECT_TRUE(mission_events::Emit(MissionEvent::Score, 150.0f));
    EXPECT_FALSE(mission_events::Emit(MissionEvent::CoverTaken)) << "heard, but nobody acted";
    EXPECT_EQ(Heard(), (std::vector<std::string>{"hud:Score:150", "stars:Score:150",
                                                 "hud:CoverTaken:0", "stars:CoverTaken:0"}));
    Heard().clear();
    // Disabling runs OnDisable, which unsubscribes the ear.
    stars.setEnabled(false);
    mission_events::Emit(MissionEvent::EnemyKilled);
    EXPECT_EQ(Heard(), std::vector<std::string>{"hud:EnemyKilled:0"}) << "a disabled one is not";
}

TEST_F(MissionEventsTest, ACodeListenerHearsEveryEventWithoutAnyManagerInTheScene) {
    EXPECT_TRUE(mission_events::Emit(MissionEvent::EnemyDied));
    EXPECT_FALSE(mission_events::Emit(MissionEvent::EnemyHit));
    EXPECT_EQ(Heard(), std::vector<std::string>{"static:EnemyDied"});
    mission_events::Reset();
    mission_events::Emit(MissionEvent::EnemyDied);
    // The two entries are the EnemyDied from before and after the reset; EnemyHit left none.
    EXPECT_EQ(Heard().size(), 2u) << "code listeners stay: they are not a scene's";
}

TEST_F(MissionEventsTest, AListenerThatLeavesOrIsDestroyedWhileHearingIsSafe) {
    Ear& first = MakeEar("first");
    Ear& second = MakeEar("second");
    Ear& third = MakeEar("third");
    // The first ends the mission: the second leaves, the third's object is destroyed.
    first.onHear = [&] {
        // Takes effect within the running event, unlike Destroy below, which waits for the frame's
        // end. That is why nothing is asserted about the third during this event.
        second.setEnabled(false);
        engine::Destroy(&third.gameObject());
    };
    mission_events::Emit(MissionEvent::PlayerLost);
    EXPECT_EQ(Heard().front(), "first:PlayerLost:0");
    EXPECT_EQ(std::count(Heard().begin(), Heard().end(), "second:PlayerLost:0"), 0)
        << "one that left mid-walk is skipped";
    engine::World::Get().RunFrame(0.02f);  // the destroyed one goes at the frame's end
    Heard().clear();
    // The callback holds references to the other two ears, and the third is gone by now, so it
    // must not run again.
    first.onHear = nullptr;
    mission_events::Emit(MissionEvent::PlayerLost);
    EXPECT_EQ(Heard(), std::vector<std::string>{"first:PlayerLost:0"});
}

// The two questions the rig asks: answered by whoever provides them, empty when nobody does
// or the provider is gone.
class Level : public engine::Component, public ILevelQueries {
    HC_COMPONENT(Level, engine::Component)
public:
    eLEVEL_GUN_STATE LevelKind() const override { return eLEVEL_GUN_STATE::TrainAssault; }
    // The last number is yMaximum, the 40 that the test reads back.
    CameraLimits CurrentCameraLimits() const override { return {-10, 20, -30, 40}; }
};
HC_DEFINE_COMPONENT(Level) {}

TEST_F(MissionEventsTest, QuestionsGoToTheirProviderWhileItExists) {
    EXPECT_EQ(ILevelQueries::Instance(), nullptr);
    auto* level = engine::World::Get().ActiveScene().CreateObject("Level").AddComponent<Level>();
    ILevelQueries::Provide(level);
    // An ASSERT, because the next line goes through the pointer.
    ASSERT_EQ(ILevelQueries::Instance(), level);
    EXPECT_EQ(ILevelQueries::Instance()->CurrentCameraLimits().yMaximum, 40);
    engine::Destroy(&level->gameObject());
    // The destruction is carried out in this frame. Level withdraws nothing itself, yet Instance
    // must be null afterwards.
    engine::World::Get().RunFrame(0.02f);
    EXPECT_EQ(ILevelQueries::Instance(), nullptr);
    EXPECT_EQ(ISecondChance::Instance(), nullptr);
}

}  // namespace
