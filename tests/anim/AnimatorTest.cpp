// The animator as game code sees it: clip events, speeds, triggers, exit times, layers, the IK
// pass and jumps, stepped through the world's frame like the game does.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "AllocCounter.h"
#include "WorldFixture.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorControllerCache.h"
#include "engine/runtime/GameObject.h"

using namespace engine;

namespace {

// Records every animation event and IK pass it receives, in order.
class AnimProbe : public Component {
    HC_COMPONENT(AnimProbe, Component)

public:
    std::vector<std::string> calls;
    std::vector<int> ikLayers;
    // When false the probe still records each pass but sets no goals, which lets a test see what
    // happens to weights that are no longer renewed.
    bool setGoals = true;
    // Counts the passes that set goals, not frames: with two IK layers it goes up by two in each
    // frame.
    int ikFrame = 0;
    // An event handler that jumps the animator, to show the rest of the old clip's events are
    // dropped.
    std::string jumpTo;

    void Ping() {
        // Recorded before the jump, so the call is in the list even though Play changes the state
        // while the old clip's events are still being raised.
        calls.push_back("Ping");
        if (!jumpTo.empty()) gameObject().GetComponent<Animator>()->Play(jumpTo, 0, 0.0f);
    }
    void Pong() { calls.push_back("Pong"); }
    void Footstep(std::string side) { calls.push_back("Footstep:" + side); }
    void Hit(int amount) { calls.push_back("Hit:" + std::to_string(amount)); }
    // to_string writes six decimals, so 1.5 becomes "1.500000" and the first four characters give
    // "1.50".
    void Scale(float f) { calls.push_back("Scale:" + std::to_string(f).substr(0, 4)); }
    // The spelling has to match the event's function name in the shipped controller exactly,
    // because events find their operation by text.
    void ReadyForInpurFromUser() { calls.push_back("ReadyForInpurFromUser"); }

    void OnAnimatorIK(int layer) override {
        ikLayers.push_back(layer);
        if (!setGoals) return;
        auto* a = gameObject().GetComponent<Animator>();
        ++ikFrame;
        // The running number goes into x, so a test can tell which pass wrote the goal last.
        // Position goes to one hand and rotation to the other, so a mix-up of limb or kind would
        // show.
        a->SetIKPosition(AvatarIKGoal::RightHand, Vec3(static_cast<float>(ikFrame), 1, 0));
        a->SetIKPositionWeight(AvatarIKGoal::RightHand, 1.0f);
        a->SetIKRotation(AvatarIKGoal::LeftHand, math::Euler(0, 90, 0));
        a->SetIKRotationWeight(AvatarIKGoal::LeftHand, 0.5f);
        a->SetLookAtPosition(Vec3(0, 2, 10));
        a->SetLookAtWeight(1.0f, 0.6f, 0.4f, 0.0f, 0.5f);
    }
};

// Clip events name their function as text, so a handler needs an entry here to be found; a name
// that no component answers to is reported instead. The method's parameter type decides what the
// event's argument has to convert to.
HC_DEFINE_COMPONENT(AnimProbe) {
    t.op("Ping", &AnimProbe::Ping);
    t.op("Pong", &AnimProbe::Pong);
    t.op("Footstep", &AnimProbe::Footstep);
    t.op("Hit", &AnimProbe::Hit);
    t.op("Scale", &AnimProbe::Scale);
    t.op("ReadyForInpurFromUser", &AnimProbe::ReadyForInpurFromUser);
}

// A broken text fails the test with the first error but does not stop it, since EXPECT lets the
// function go on and return null.
std::shared_ptr<const AnimatorController> Build(const std::string& json) {
    std::vector<std::string> errors;
    auto c = AnimatorController::FromText(json, "test.json", errors);
    EXPECT_TRUE(c) << (errors.empty() ? "" : errors.front());
    return c;
}

// One looping state with two events, a quarter and three quarters in.
const char* kLoopWithEvents = R"({
  "layers": [{"name": "Base", "states": [
    {"name": "Walk", "length": 1.0, "loop": true, "events": [
      {"time": 0.25, "function": "Ping"},
      {"normalizedTime": 0.75, "function": "Pong"}]}]}]})";

class AnimatorTest : public hc_test::WorldFixture {
protected:
    void TearDown() override {
        // The world goes first, so its animators are gone before the cache that supplied their
        // controllers is emptied. Clearing it also lets the next test load, and report, the same
        // path afresh.
        WorldFixture::TearDown();
        AnimatorControllerCache::Clear();
    }

    // An object with a probe first (so it sees events) and an animator running `json`.
    Animator& Make(const std::string& json) {
        GameObject& go = World::Get().ActiveScene().CreateObject("Soldier");
        probe = go.AddComponent<AnimProbe>();
        Animator* a = go.AddComponent<Animator>();
        a->SetController(Build(json));
        return *a;
    }
    void Frames(int n, float dt) {
        for (int i = 0; i < n; ++i) World::Get().RunFrame(dt);
    }

    // Points into the active scene, which owns the probe, and is dead once that scene is replaced
    // or reset. Make sets it; tests that build their own object have to assign it themselves.
    AnimProbe* probe = nullptr;
};

using Calls = std::vector<std::string>;

TEST_F(AnimatorTest, EventFiresAtItsTimeAndAgainEachLoop) {
    Animator& a = Make(kLoopWithEvents);
    Frames(2, 0.1f);  // 0.2 s: nothing yet
    EXPECT_TRUE(probe->calls.empty());
    Frames(1, 0.1f);  // 0.3 s: past the first event
    EXPECT_EQ(probe->calls, (Calls{"Ping"}));
    Frames(5, 0.1f);  // 0.8 s
    EXPECT_EQ(probe->calls, (Calls{"Ping", "Pong"}));
    Frames(5, 0.1f);  // 1.3 s: second pass
    EXPECT_EQ(probe->calls, (Calls{"Ping", "Pong", "Ping"}));
    // normalizedTime keeps counting across passes, so 1.3 means one full pass and three tenths of
    // the next. phase is the position within the current pass, here 0.3.
    EXPECT_NEAR(a.GetCurrentStateInfo(0).normalizedTime, 1.3f, 1e-4f);
    EXPECT_NEAR(a.GetCurrentStateInfo(0).phase, 0.3f, 1e-4f);
}

TEST_F(AnimatorTest, LongFrameFiresEveryCrossedEventInOrder) {
    Make(kLoopWithEvents);
    Frames(1, 0.1f);
    // The points crossed are 0.25, 0.75, 1.25, 1.75 and 2.25; the next one, 2.75, lies beyond the
    // end of the frame.
    Frames(1, 2.5f);  // a hitch: 0.1 -> 2.6 s crosses five event points
    EXPECT_EQ(probe->calls, (Calls{"Ping", "Pong", "Ping", "Pong", "Ping"}));
}

TEST_F(AnimatorTest, EventOnAFrameBoundaryFiresOnce) {
    Make(kLoopWithEvents);
    // A frame covers the time after its start up to and including its end. 0.25 has an exact
    // binary form, so the first frame ends precisely on the event and the second starts on it,
    // without any rounding to hide a double call.
    Frames(1, 0.25f);  // lands exactly on Ping
    EXPECT_EQ(probe->calls, (Calls{"Ping"}));
    Frames(1, 0.25f);  // starts exactly on it: must not fire again
    EXPECT_EQ(probe->calls, (Calls{"Ping"}));
}

// An event at 0 would never fire if only time after a frame's start counted, so entering the state
// has to raise it as well. On later passes it belongs to the moment the clip wraps, here at 0.5 s.
TEST_F(AnimatorTest, EventAtTheStartFiresOnEntryAndEachLoop) {
    Make(R"({"layers": [{"name": "Base", "states": [
      {"name": "A", "length": 0.5, "loop": true, "events": [{"time": 0, "function": "Ping"}]}]}]})");
    Frames(1, 0.1f);
    EXPECT_EQ(probe->calls, (Calls{"Ping"}));
    Frames(4, 0.1f);  // reaches 0.5 s: the second pass begins
    EXPECT_EQ(probe->calls, (Calls{"Ping", "Ping"}));
}

TEST_F(AnimatorTest, EventArgumentsReachTheOperation) {
    Make(R"({"layers": [{"name": "Base", "states": [
      {"name": "A", "length": 1.0, "events": [
        {"time": 0.1, "function": "Footstep", "argument": "left"},
        {"time": 0.2, "function": "Hit", "argument": 3},
        {"time": 0.3, "function": "Scale", "argument": 1.5},
        {"time": 0.4, "function": "Scale", "argument": 2}]}]}]})");
    Frames(5, 0.1f);
    // The last argument is written as the integer 2 but the handler takes a float, so whole
    // numbers have to be converted: it arrives as 2.00.
    EXPECT_EQ(probe->calls, (Calls{"Footstep:left", "Hit:3", "Scale:1.50", "Scale:2.00"}));
}

TEST_F(AnimatorTest, EventWithoutReceiverIsReportedOnceAndDoesNotStopTheClip) {
    Make(R"({"layers": [{"name": "Base", "states": [
      {"name": "A", "length": 0.2, "loop": true, "events": [
        {"time": 0.05, "function": "NobodyHasThis"}, {"time": 0.1, "function": "Ping"}]}]}]})");
    // The event without a receiver is crossed in each of the five passes and still leaves a single
    // message; Ping, which comes after it in the clip, is raised every time.
    Frames(10, 0.1f);  // five passes
    EXPECT_EQ(std::count(probe->calls.begin(), probe->calls.end(), "Ping"), 5);
    const hc_test::Lines logged = TakeProblems();
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("NobodyHasThis"), std::string::npos);
}

TEST_F(AnimatorTest, JumpFromAnEventDropsTheRestOfTheOldClip) {
    Animator& a = Make(R"({"layers": [{"name": "Base", "states": [
      {"name": "A", "length": 1.0, "events": [{"time": 0.1, "function": "Ping"}, {"time": 0.2, "function": "Pong"}]},
      {"name": "B", "length": 1.0, "loop": true}]}]})");
    probe->jumpTo = "B";
    Frames(1, 0.5f);  // crosses both; Ping jumps to B
    EXPECT_EQ(probe->calls, (Calls{"Ping"}));
    // The state has changed by the end of the same frame. Names are accepted both short and with
    // the layer in front, as in "Base.B".
    EXPECT_TRUE(a.GetCurrentStateInfo(0).IsName("B"));
    EXPECT_TRUE(a.GetCurrentStateInfo(0).IsName("Base.B"));
}

TEST_F(AnimatorTest, SpeedParameterScalesClipTime) {
    Animator& a = Make(R"({"parameters": [{"name": "ReloadSpeed", "type": "float", "default": 1}],
      "layers": [{"name": "Base", "states": [
        {"name": "Reload", "length": 2.0, "speed": 1.5, "speedParameter": "ReloadSpeed",
         "events": [{"normalizedTime": 1.0, "function": "Ping"}]}]}]})");
    a.SetFloat("ReloadSpeed", 2.0f);  // 1.5 x 2 = 3: the 2 s clip takes 0.667 s
    Frames(1, 0.5f);
    // Half a second at speed 3 moves the clip by 1.5 s, and 1.5 / 2.0 = 0.75. The next 0.2 s bring
    // it to 2.1 s, past the event at the very end.
    EXPECT_NEAR(a.GetCurrentStateInfo(0).normalizedTime, 0.75f, 1e-4f);
    EXPECT_FLOAT_EQ(a.GetCurrentStateInfo(0).speed, 3.0f);
    EXPECT_TRUE(probe->calls.empty());
    Frames(1, 0.2f);
    EXPECT_EQ(probe->calls, (Calls{"Ping"}));
    EXPECT_FLOAT_EQ(a.GetCurrentStateInfo(0).phase, 1.0f);  // held at the end: no loop
}

// Setting the animator's own speed to 0 pauses everything that depends on time, transitions
// included, while the IK pass goes on. The trigger is set during the pause and has to survive
// until a frame can use it.
TEST_F(AnimatorTest, OverallSpeedZeroFreezesTimeEventsAndTransitions) {
    Animator& a = Make(R"({"parameters": [{"name": "Go", "type": "trigger"}],
      "layers": [{"name": "Base", "states": [
        {"name": "A", "length": 1.0, "loop": true, "events": [{"time": 0.3, "function": "Ping"}],
         "transitions": [{"to": "B", "duration": 0, "conditions": [{"parameter": "Go", "mode": "if"}]}]},
        {"name": "B", "length": 1.0}]}]})");
    Frames(1, 0.2f);
    a.speed = 0.0f;
    a.SetTrigger("Go");
    // Two seconds of frames, enough to cross the event at 0.3 several times if the clip were still
    // running.
    Frames(10, 0.2f);
    EXPECT_NEAR(a.GetCurrentStateInfo(0).normalizedTime, 0.2f, 1e-5f);
    EXPECT_TRUE(a.GetCurrentStateInfo(0).IsName("A"));
    EXPECT_TRUE(probe->calls.empty());
    // GetBool reads a trigger without consuming it; a transition that fires is what clears it.
    EXPECT_TRUE(a.GetBool("Go"));            // still waiting, not lost
    EXPECT_EQ(probe->ikLayers.size(), 11u);  // hands stay placed while frozen
    a.speed = 1.0f;
    Frames(1, 0.2f);
    EXPECT_TRUE(a.GetCurrentStateInfo(0).IsName("B"));
    EXPECT_FALSE(a.GetBool("Go"));
}

// Idle jumps at once on the trigger, Jump plays for 0.3 s and returns to Idle at its end, and
// Elsewhere has no transitions, so a trigger set there stays pending. The parameter and the state
// share the name Jump but are looked up separately.
const char* kTriggered = R"({"parameters": [{"name": "Jump", "type": "trigger"}],
  "layers": [{"name": "Base", "states": [
    {"name": "Idle", "length": 1.0, "loop": true,
     "transitions": [{"to": "Jump", "duration": 0, "conditions": [{"parameter": "Jump", "mode": "if"}]}]},
    {"name": "Jump", "length": 0.3, "events": [{"time": 0, "function": "Ping"}],
     "transitions": [{"to": "Idle", "exitTime": 1.0, "duration": 0}]},
    {"name": "Elsewhere", "length": 1.0, "loop": true}]}]})";

TEST_F(AnimatorTest, TriggerIsConsumedByTheTransitionItFires) {
    Animator& a = Make(kTriggered);
    a.SetTrigger("Jump");
    Frames(1, 0.1f);
    EXPECT_TRUE(a.GetCurrentStateInfo(0).IsName("Jump"));
    EXPECT_FALSE(a.GetBool("Jump"));
    // One second is enough for the 0.3 s jump to end and for Idle to run on. A trigger left set
    // would start a second jump and add another Ping.
    Frames(10, 0.1f);  // back to idle, and it stays there
    EXPECT_TRUE(a.GetCurrentStateInfo(0).IsName("Idle"));
    EXPECT_EQ(probe->calls, (Calls{"Ping"}));
}

TEST_F(AnimatorTest, TriggerWaitsUntilAStateCanUseItAndResetClearsIt) {
    Animator& a = Make(kTriggered);
    a.Play("Elsewhere");
    a.SetTrigger("Jump");
    Frames(3, 0.1f);
    // No transition leaves Elsewhere, so three frames pass without using up the trigger. Once Idle
    // plays, the next frame fires it with no new SetTrigger.
    EXPECT_TRUE(a.GetBool("Jump"));
    a.Play("Idle");
    Frames(1, 0.1f);
    EXPECT_TRUE(a.GetCurrentStateInfo(0).IsName("Jump"));

    Frames(10, 0.1f);
    a.SetTrigger("Jump");
    // Both calls come between two frames, so the animator never steps with the trigger set.
    a.ResetTrigger("Jump");
    Frames(3, 0.1f);
    EXPECT_TRUE(a.GetCurrentStateInfo(0).IsName("Idle"));
}

TEST_F(AnimatorTest, ExitTimeTransitionAtClipEndCrossFades) {
    Animator& a = Make(R"({"layers": [{"name": "Base", "states": [
      {"name": "TakeCover", "length": 0.5, "transitions": [{"to": "InCover", "exitTime": 1.0, "duration": 0.2}]},
      {"name": "InCover", "length": 2.0, "loop": true}]}]})");
    Frames(4, 0.1f);
    EXPECT_TRUE(a.GetCurrentStateInfo(0).IsName("TakeCover"));
    EXPECT_FALSE(a.IsInTransition(0));
    Frames(1, 0.1f);  // 0.5 s: the clip ends, the fade starts
    ASSERT_TRUE(a.IsInTransition(0));
    EXPECT_TRUE(a.GetNextStateInfo(0).IsName("InCover"));
    Frames(1, 0.1f);
    // One frame of 0.1 s into a fade of 0.2 s is half way, so the fade counted from zero at the
    // frame in which the clip ended.
    EXPECT_NEAR(a.GetAnimatorTransitionInfo(0).normalizedTime, 0.5f, 1e-4f);
    EXPECT_EQ(a.GetAnimatorTransitionInfo(0).destinationHash, Animator::StringToHash("InCover"));
    Frames(1, 0.1f);
    EXPECT_FALSE(a.IsInTransition(0));
    EXPECT_TRUE(a.GetCurrentStateInfo(0).IsName("InCover"));
    // The destination clip runs from the moment the fade starts: 0.2 s of its 2 s length gives
    // 0.1, and finishing the fade does not restart it.
    EXPECT_NEAR(a.GetCurrentStateInfo(0).normalizedTime, 0.2f / 2.0f,
                1e-4f);  // it played during the fade
}

TEST_F(AnimatorTest, ExitTimeBelowOneOnALoopIsCheckedEachPass) {
    Animator& a = Make(R"({"parameters": [{"name": "Stop", "type": "bool"}],
      "layers": [{"name": "Base", "states": [
        {"name": "Run", "length": 1.0, "loop": true, "transitions": [
          {"to": "Halt", "exitTime": 0.5, "duration": 0, "conditions": [{"parameter": "Stop", "mode": "if"}]}]},
        {"name": "Halt", "length": 1.0}]}]})");
    Frames(7, 0.1f);  // 0.7: past this pass's exit point
    // On a looping state an exit time of 0.5 comes round at 0.5, 1.5 and so on. The condition
    // turns true at 0.7, after this pass's point, so the transition has to wait for 1.5 even
    // though the condition already holds.
    a.SetBool("Stop", true);
    Frames(7, 0.1f);  // 1.4: not yet the next one
    EXPECT_TRUE(a.GetCurrentStateInfo(0).IsName("Run"));
    Frames(1, 0.1f);  // 1.5
    EXPECT_TRUE(a.GetCurrentStateInfo(0).IsName("Halt"));
}

// One row of the comparison table. Threshold and value are floats for all types, so that one
// struct serves floats, ints and bools; the test converts them when it sets the parameter.
struct ConditionCase {
    const char* mode;
    const char* type;
    float threshold;
    float value;  // set as the parameter's value (int and bool converted)
    bool fires;
};

void PrintTo(const ConditionCase& c, std::ostream* os) {
    *os << c.type << " " << c.value << " " << c.mode << " " << c.threshold;
}

// AnimatorTest is an ordinary fixture, so the parameter comes in through WithParamInterface as a
// second base, which keeps Make, Frames and the probe available here.
class AnimatorConditionTest : public AnimatorTest,
                              public ::testing::WithParamInterface<ConditionCase> {};

TEST_P(AnimatorConditionTest, ConditionModesCompareAsDocumented) {
    const ConditionCase& c = GetParam();
    // The threshold is written for each mode, even "if" and "ifNot", and for ints as well, so 2
    // appears in the text as 2.000000 and has to be accepted for an int parameter.
    const std::string json = std::string(R"({"parameters": [{"name": "P", "type": ")") + c.type +
                             R"("}], "layers": [{"name": "Base", "states": [
        {"name": "A", "length": 1, "loop": true, "transitions": [{"to": "B", "duration": 0,
          "conditions": [{"parameter": "P", "mode": ")" +
                             c.mode + R"(", "threshold": )" + std::to_string(c.threshold) +
                             R"(}]}]},
        {"name": "B", "length": 1, "loop": true}]}]})";
    Animator& a = Make(json);
    // The setter has to match the declared type: setting a parameter through the wrong one is
    // reported and changes nothing.
    if (std::string(c.type) == "float")
        a.SetFloat("P", c.value);
    else if (std::string(c.type) == "int")
        a.SetInteger("P", static_cast<int>(c.value));
    else
        a.SetBool("P", c.value != 0.0f);
    // The transition has a duration of 0, so a single frame is enough to land in B if the
    // condition holds.
    Frames(1, 0.1f);
    EXPECT_EQ(a.GetCurrentStateInfo(0).IsName("B"), c.fires);
}

// The rows with equal numbers fix the boundary: 0.1 is not greater than 0.1 and 1 is not less than
// 1, so both comparisons are strict.
INSTANTIATE_TEST_SUITE_P(Modes, AnimatorConditionTest,
                         ::testing::Values(ConditionCase{"greater", "float", 0.1f, 0.2f, true},
                                           ConditionCase{"greater", "float", 0.1f, 0.1f, false},
                                           ConditionCase{"less", "float", 0.1f, 0.05f, true},
                                           ConditionCase{"less", "int", 1, 1, false},
                                           ConditionCase{"greater", "int", 1, 2, true},
                                           ConditionCase{"equals", "int", 2, 2, true},
                                           ConditionCase{"equals", "int", 2, -1, false},
                                           ConditionCase{"notEquals", "int", 2, -1, true},
                                           ConditionCase{"if", "bool", 0, 1, true},
                                           ConditionCase{"if", "bool", 0, 0, false},
                                           ConditionCase{"ifNot", "bool", 0, 0, true}));

TEST_F(AnimatorTest, AnyStateTransitionInterruptsAndDoesNotRestartItself) {
    Animator& a = Make(
        R"({"parameters": [{"name": "Dead", "type": "bool"}, {"name": "Move", "type": "float"}],
      "layers": [{"name": "Base", "states": [
        {"name": "Idle", "length": 1, "loop": true,
         "transitions": [{"to": "Run", "duration": 0.5, "conditions": [{"parameter": "Move", "mode": "greater", "threshold": 0.5}]}]},
        {"name": "Run", "length": 1, "loop": true},
        {"name": "Death", "length": 1, "tag": "Dead", "events": [{"time": 0, "function": "Ping"}]}],
       "anyState": [{"to": "Death", "duration": 0, "conditions": [{"parameter": "Dead", "mode": "if"}]}]}]})");
    a.SetFloat("Move", 1.0f);
    Frames(1, 0.1f);
    // The fade to Run lasts 0.5 s and only one frame has passed, so the transition out of any
    // state has to cut a running fade short, not wait for its end.
    ASSERT_TRUE(a.IsInTransition(0));
    a.SetBool("Dead", true);  // stays true: must not restart the death clip every frame
    Frames(5, 0.1f);
    EXPECT_TRUE(a.GetCurrentStateInfo(0).IsTag("Dead"));
    EXPECT_FALSE(a.IsInTransition(0));
    // The first of the five frames switches to Death at time 0 and the other four advance it by
    // 0.1 s each. Restarting on every frame would hold the value at 0 and raise Ping again each
    // time.
    EXPECT_NEAR(a.GetCurrentStateInfo(0).normalizedTime, 0.4f, 1e-4f);
    EXPECT_EQ(probe->calls, (Calls{"Ping"}));
}

// The cover layer gives no weight and so starts at 0. Its clip repeats every 0.5 s, which puts its
// event at 0.25 s, 0.75 s and so on.
const char* kTwoLayers = R"({"layers": [
  {"name": "Base", "states": [{"name": "Idle", "length": 1, "loop": true}]},
  {"name": "Cover", "ikPass": true, "states": [
    {"name": "Hold", "length": 0.5, "loop": true, "events": [{"time": 0.25, "function": "Ping"}]}]}]})";

TEST_F(AnimatorTest, LayerWeightIsStoredClampedAndGatesEvents) {
    Animator& a = Make(kTwoLayers);
    EXPECT_EQ(a.layerCount(), 2);
    EXPECT_EQ(a.GetLayerIndex("Cover"), 1);
    EXPECT_FLOAT_EQ(a.GetLayerWeight(0), 1.0f);
    EXPECT_FLOAT_EQ(a.GetLayerWeight(1),
                    0.0f);  // extra layers start off unless the file says otherwise
    // The clip keeps time while its layer has no weight: the event at 0.25 s goes by unheard and
    // is not made up for when the weight is raised later.
    Frames(5, 0.1f);
    EXPECT_TRUE(probe->calls.empty());  // a layer nobody sees raises nothing
    a.SetLayerWeight(1, 0.5f);
    EXPECT_FLOAT_EQ(a.GetLayerWeight(1), 0.5f);
    Frames(5, 0.1f);  // 0.5 -> 1.0 s: the event at 0.75
    EXPECT_EQ(probe->calls, (Calls{"Ping"}));
    a.SetLayerWeight(1, 3.0f);
    EXPECT_FLOAT_EQ(a.GetLayerWeight(1), 1.0f);
    a.SetLayerWeight(1, -1.0f);
    EXPECT_FLOAT_EQ(a.GetLayerWeight(1), 0.0f);

    // Empties the log so that the check below sees only what the missing layer causes. Writing to
    // layer 5 of 2 is ignored and reported, and reading it gives 0.
    TakeProblems();
    a.SetLayerWeight(5, 1.0f);
    EXPECT_FLOAT_EQ(a.GetLayerWeight(5), 0.0f);
    EXPECT_FALSE(TakeProblems().empty());
}

TEST_F(AnimatorTest, IKPassRunsEachFrameForIkLayersAndStoresTheGoals) {
    Animator& a = Make(kTwoLayers);
    Frames(3, 0.1f);
    // Layer 0 has the pass by default, the cover layer asked for it.
    EXPECT_EQ(probe->ikLayers, (std::vector<int>{0, 1, 0, 1, 0, 1}));
    // Counts one per frame although the probe was called six times, once for each of the two
    // layers in three frames.
    EXPECT_EQ(a.ikPassCount(), 3);
    // Both layers write the same goal, so x is 6, the number of the last of the six passes: the
    // later layer wins.
    EXPECT_EQ(a.GetIKPosition(AvatarIKGoal::RightHand),
              Vec3(6, 1, 0));  // set by the last pass of the frame
    EXPECT_FLOAT_EQ(a.GetIKPositionWeight(AvatarIKGoal::RightHand), 1.0f);
    EXPECT_FLOAT_EQ(a.GetIKRotationWeight(AvatarIKGoal::LeftHand), 0.5f);
    // For unit quaternions of the same sign a dot product of 1 means the same orientation, which
    // leaves room for rounding that comparing the components would not.
    EXPECT_NEAR(glm::dot(a.GetIKRotation(AvatarIKGoal::LeftHand), math::Euler(0, 90, 0)), 1.0f,
                1e-5f);
    EXPECT_FLOAT_EQ(a.GetLookAt().weight, 1.0f);
    EXPECT_FLOAT_EQ(a.GetLookAt().bodyWeight, 0.6f);
    EXPECT_FLOAT_EQ(a.GetLookAt().headWeight, 0.4f);
    EXPECT_EQ(a.GetLookAt().position, Vec3(0, 2, 10));
    EXPECT_FLOAT_EQ(a.GetIKPositionWeight(AvatarIKGoal::LeftFoot), 0.0f);

    probe->setGoals = false;  // a rig that stops setting goals hands the limbs back to the clip
    // Goal weights do not carry over from one frame to the next. A rig has to set them in each
    // pass, and a single frame without them brings the weights back to 0.
    Frames(1, 0.1f);
    EXPECT_FLOAT_EQ(a.GetIKPositionWeight(AvatarIKGoal::RightHand), 0.0f);
    EXPECT_FLOAT_EQ(a.GetLookAt().weight, 0.0f);
}

TEST_F(AnimatorTest, DisabledAnimatorIsNotSteppedAndResumesWhereItStood) {
    Animator& a = Make(kLoopWithEvents);
    Frames(2, 0.1f);
    a.setEnabled(false);
    Frames(5, 0.1f);
    EXPECT_NEAR(a.GetCurrentStateInfo(0).normalizedTime, 0.2f, 1e-5f);
    // The two calls are from before the animator was disabled. Disabling stops the IK pass too,
    // unlike an overall speed of 0, which leaves it running.
    EXPECT_TRUE(probe->ikLayers.size() == 2u);
    a.setEnabled(true);
    Frames(1, 0.1f);
    EXPECT_NEAR(a.GetCurrentStateInfo(0).normalizedTime, 0.3f, 1e-5f);
    // The first frame after resuming goes from 0.2 to 0.3 and crosses the event at 0.25; the 0.5 s
    // spent disabled raise nothing.
    EXPECT_EQ(probe->calls, (Calls{"Ping"}));
}

TEST_F(AnimatorTest, PlayAndCrossFadeJumpStates) {
    Animator& a = Make(kTriggered);
    // The third argument is the start position as a share of the clip, and it takes effect at
    // once, before any frame has run.
    a.Play("Elsewhere", 0, 0.5f);
    EXPECT_TRUE(a.GetCurrentStateInfo(0).IsName("Elsewhere"));
    EXPECT_FLOAT_EQ(a.GetCurrentStateInfo(0).normalizedTime, 0.5f);
    Frames(1, 0.1f);
    a.Play("Elsewhere");  // already playing: carries on
    EXPECT_NEAR(a.GetCurrentStateInfo(0).normalizedTime, 0.6f, 1e-5f);
    // The fade begins inside the call, so IsInTransition is true before the next frame; four
    // frames of 0.1 s then complete its 0.4 s.
    a.CrossFade("Idle", 0.4f);
    EXPECT_TRUE(a.IsInTransition(0));
    Frames(4, 0.1f);
    EXPECT_TRUE(a.GetCurrentStateInfo(0).IsName("Idle"));

    TakeProblems();
    // An unknown state leaves the current one playing and costs one message, so a misspelt name
    // cannot leave the layer without a state.
    a.Play("NoSuchState");
    EXPECT_TRUE(a.GetCurrentStateInfo(0).IsName("Idle"));
    EXPECT_EQ(TakeProblems().size(), 1u);
}

TEST_F(AnimatorTest, MissingParameterIsReportedOnceAndReadsAsDefault) {
    Animator& a = Make(kTriggered);
    for (int i = 0; i < 5; ++i) a.SetFloat("Speed", 1.0f);  // every frame in game code
    EXPECT_FLOAT_EQ(a.GetFloat("Speed"), 0.0f);
    a.SetFloat("Jump", 1.0f);  // a trigger, not a float
    EXPECT_FALSE(a.GetBool("Jump"));
    // Two messages in all: one for "Speed", in spite of five writes and a read, and one for using
    // the trigger "Jump" as a float. That write must not set the trigger either.
    EXPECT_EQ(TakeProblems().size(), 2u);
}

TEST_F(AnimatorTest, BrokenControllerFileLeavesAQuietAnimator) {
    GameObject& go = World::Get().ActiveScene().CreateObject("Guard");
    Animator* a = go.AddComponent<Animator>();
    a->SetController("animators/does_not_exist.json");
    EXPECT_FALSE(a->hasController());
    const hc_test::Lines logged = TakeProblems();
    ASSERT_FALSE(logged.empty());
    EXPECT_NE(logged[0].find("animators/does_not_exist.json"), std::string::npos);
    // With no controller loaded, setting, playing and stepping all have to be harmless; the state
    // info then reports itself as invalid and there are no layers.
    a->SetTrigger("Dead");
    a->SetLayerWeight(1, 1.0f);
    a->Play("Idle");
    Frames(3, 0.1f);
    EXPECT_FALSE(a->GetCurrentStateInfo(0).valid());
    EXPECT_EQ(a->layerCount(), 0);
}

TEST_F(AnimatorTest, ShippedTestControllerDrivesACoverCycle) {
    GameObject& go = World::Get().ActiveScene().CreateObject("Player");
    probe = go.AddComponent<AnimProbe>();
    probe->setGoals = false;
    Animator* a = go.AddComponent<Animator>();
    a->SetController("animators/test_controller.json");
    ASSERT_TRUE(a->hasController());
    // The default state is in place as soon as the controller is set, before the first frame.
    EXPECT_TRUE(a->GetCurrentStateInfo(0).IsName("Idle"));

    a->SetFloat("Move", 1.0f);
    Frames(20, 0.05f);
    EXPECT_TRUE(a->GetCurrentStateInfo(0).IsName("Run"));
    EXPECT_GE(std::count(probe->calls.begin(), probe->calls.end(), "Footstep:left"), 1);
    EXPECT_EQ(a->GetCurrentStateInfo(0).pose, AnimatorPose::Run);  // named like the pose

    const int cover = a->GetLayerIndex("Cover");
    ASSERT_EQ(cover, 1);
    a->SetFloat("Move", 0.0f);
    // The weight has to be raised before the take-cover clip reaches its event, because a layer
    // with weight 0 raises none.
    a->SetLayerWeight(cover, 1.0f);
    a->SetBool("CoverState", true);
    // Drops the footsteps of the run, so the count below covers the cover phase alone.
    probe->calls.clear();
    Frames(20, 0.05f);  // 1 s: the take-cover clip (0.6 s) ended and raised its event
    EXPECT_EQ(std::count(probe->calls.begin(), probe->calls.end(), "ReadyForInpurFromUser"), 1);
    EXPECT_TRUE(a->GetCurrentStateInfo(cover).IsName("InCover"));
    EXPECT_EQ(a->GetCurrentStateInfo(cover).pose, AnimatorPose::Cover);
    const AnimatorPoseSample drawn = a->GetDrawPose();  // the cover layer is on top at full weight
    EXPECT_EQ(drawn.layer, cover);
    EXPECT_EQ(drawn.pose, AnimatorPose::Cover);
    EXPECT_FLOAT_EQ(drawn.layerWeight, 1.0f);

    a->SetTrigger("Dead");
    Frames(5, 0.05f);
    EXPECT_TRUE(a->GetCurrentStateInfo(0).IsTag("Dead"));
}

TEST_F(AnimatorTest, ControllerFieldLoadsWhenTheObjectWakes) {
    // The scene is built outside the world, so the animator does not wake when it is added.
    // ReplaceActiveScene wakes it, and by then the controller path has to be set.
    auto scene = std::make_unique<Scene>("Level");
    GameObject& go = scene->CreateObject("Player");
    Animator* a = go.AddComponent<Animator>();
    a->controller =
        "animators/test_controller.json";  // as a scene file sets it, before the scene goes live
    World::Get().ReplaceActiveScene(std::move(scene));
    ASSERT_TRUE(a->hasController());
    EXPECT_TRUE(a->HasParameter("ReloadSpeed"));
    // Waking enters the animator in the animation system exactly once; a second entry would step
    // it twice a frame.
    EXPECT_EQ(AnimationSystem::Get().count(), 1u);
}

TEST_F(AnimatorTest, SteadyAnimationFrameAllocatesNothing) {
    GameObject& go = World::Get().ActiveScene().CreateObject("Player");
    probe = go.AddComponent<AnimProbe>();
    Animator* a = go.AddComponent<Animator>();
    a->SetController("animators/test_controller.json");
    a->SetFloat("Move", 1.0f);  // running: footstep events with a text argument, twice a pass
    a->SetLayerWeight(1, 1.0f);
    probe->calls.reserve(4096);  // the probe's own records must not count
    probe->ikLayers.reserve(4096);
    // Warm-up: buffers that grow on first use reach their size in these 30 frames, before counting
    // starts.
    Frames(30, 1.0f / 60.0f);
    const size_t calls = probe->calls.size();
    const long long before = AllocationCount();
    // The animation system is stepped directly instead of through RunFrame, so allocations
    // elsewhere in the frame do not enter the count. The 120 steps cover 2 s of running.
    for (int i = 0; i < 120; ++i) AnimationSystem::Get().OnAnimate(1.0f / 60.0f);
    EXPECT_EQ(AllocationCount() - before, 0);
    // Without these two checks the test would also pass if the animator did nothing at all during
    // the measured steps.
    EXPECT_GT(probe->calls.size(), calls);  // events did fire meanwhile
    EXPECT_GT(probe->ikFrame, 0);
}

}  // namespace
