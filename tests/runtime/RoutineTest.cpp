// Timed routines and delayed calls: waits, names, nesting, and how they end
// with their owner; delayed calls fire in the first frame at or after their time.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "Probe.h"
#include "RuntimeTest.h"
#include "engine/runtime/GameObject.h"

namespace engine::test {
namespace {

using Lines = std::vector<std::string>;

// Notes in the probe log when its routine frame is torn down.
struct FrameGuard {
    std::string what;
    // Goes through Probe::Record and not Runner::Note, so the line has no frame number: "Frames
    // freed".
    ~FrameGuard() { Probe::Record(what + " freed"); }
};

// Supplies the routines and operations that the tests start. Their bodies log through the static
// Note, which adds the current frame count, so one list of lines proves both the order and the
// frame of each step. Before the first frame the count is 0, hence lines ending in "@0".
class Runner : public Component {
    HC_COMPONENT(Runner, Component)
public:
    Handle<GameObject> other;
    bool flag = false;
    int fired = 0;

    static void Note(const std::string& s) {
        Probe::Record(s + " @" + std::to_string(Time::frameCount()));
    }

    Routine Seconds(float s) {
        Note("wait");
        co_await WaitForSeconds(s);
        Note("done");
    }
    // The number counts resumes of this routine, while the suffix counts frames of the world; a
    // routine started late shows the two apart, as in "frame 0 @3".
    Routine Frames() {
        FrameGuard guard{"Frames"};
        for (int i = 0;; ++i) {
            Note("frame " + std::to_string(i));
            co_await NextFrame{};
        }
    }
    Routine UntilFlag() {
        co_await WaitUntil([this] { return flag; });
        Note("flag");
    }
    Routine Inner() {
        Note("inner start");
        co_await NextFrame{};
        co_await WaitForSeconds(0.05f);
        Note("inner end");
    }
    // Awaits the same kind of inner routine twice, to show that the caller can go on, in the same
    // frame, and wait on another.
    Routine Outer() {
        Note("outer start");
        co_await Inner();
        Note("outer resumed");
        co_await Inner();
        Note("outer end");
    }
    Routine DisableSelf() {
        Note("before");
        setEnabled(false);
        Note("after");  // runs on: the routine ends at its next wait
        co_await NextFrame{};
        Note("never");
    }
    Routine WatchOther() {
        for (int i = 0; i < 3; ++i) {
            co_await NextFrame{};
            Note(other ? "other there" : "other gone");
        }
    }
    // After Destroy the body touches no member, because the component may already be gone; Note is
    // static and needs no object.
    Routine DestroyOwnObject() {
        FrameGuard guard{"DestroyOwnObject"};
        Destroy(&gameObject());
        co_await NextFrame{};
        Note("never");
    }
    // Waits one frame before throwing, so the exception comes out of a resume inside RunFrame and
    // not out of StartCoroutine.
    Routine Throws() {
        co_await NextFrame{};
        throw std::runtime_error("boom");
    }
    Routine Named() {
        for (;;) co_await NextFrame{};
    }
    void Fire() {
        ++fired;
        Note("fire");
    }
    // Exists to be refused: Invoke has no argument to hand to it.
    void FireWithArg(int) {}
};

// Calls by name find just these operations. Fire is listed but returns no Routine, which lets a
// test start it as a coroutine and expect an error.
HC_DEFINE_COMPONENT(Runner) {
    t.op("Fire", &Runner::Fire);
    t.op("FireWithArg", &Runner::FireWithArg);
    t.op("Named", &Runner::Named);
    t.op("Frames", &Runner::Frames);
}

class RoutineTest : public RuntimeTest {
protected:
    void SetUp() override {
        // The base set-up empties the world, so it must run before the runner is made.
        RuntimeTest::SetUp();
        runner_ = Make("runner").AddComponent<Runner>();
    }
    // Returns the lines and leaves the log empty, so each expectation covers just what happened
    // since the last Take.
    static Lines Take() { return std::exchange(Probe::Log(), {}); }
    Runner* runner_ = nullptr;
};

TEST_F(RoutineTest, WaitForSecondsResumesInTheFirstFrameAtOrAfterItsTime) {
    // Frames of 0.1 s start at 0, 0.1, 0.2 ...; started in frame 1 at time 0.
    struct Case {
        // Frame n starts at (n - 1) * 0.1 s. A wait of 0 still costs one frame, as the routine
        // starts inside frame 1 and resumes in frame 2. 0.31 s is not over when frame 4 starts at
        // 0.3, so it ends in frame 5. The 0.3 s case must hit frame 4 in spite of rounding in the
        // summed steps.
        float seconds;
        int frame;
    } cases[] = {{0.0f, 2}, {0.05f, 2}, {0.1f, 2}, {0.3f, 4}, {0.31f, 5}, {1.0f, 11}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.seconds << " s");
        // Every case needs frame count and time back at zero. The reset also empties the world of
        // the runner made in SetUp, so the loop uses its own r.
        World::Get().Reset();
        Time::Reset();
        Probe::Log().clear();
        Runner* r = Make("r").AddComponent<Runner>();
        const float s = c.seconds;
        World::Get().SetPhaseObserver([r, s](FramePhase p) {
            if (p == FramePhase::Update && Time::frameCount() == 1) r->StartCoroutine(r->Seconds(s));
        });
        ::engine::test::RuntimeTest::Frames(12, 0.1f);
        EXPECT_EQ(Take(), (Lines{"wait @1", "done @" + std::to_string(c.frame)}));
    }
}

TEST_F(RoutineTest, NextFrameAndWaitUntil) {
    runner_->StartCoroutine(runner_->Frames());
    runner_->StartCoroutine(runner_->UntilFlag());
    RuntimeTest::Frames(3);
    // "frame 0" comes from StartCoroutine itself, which runs the body up to its first wait before
    // returning. UntilFlag adds nothing while the flag is false.
    EXPECT_EQ(Take(), (Lines{"frame 0 @0", "frame 1 @1", "frame 2 @2", "frame 3 @3"}));
    runner_->flag = true;
    RuntimeTest::Frames(1);
    // Both routines resume in frame 4, in the order they were started.
    EXPECT_EQ(Take(), (Lines{"frame 4 @4", "flag @4"}));
    // A condition already true does not wait at all.
    runner_->StartCoroutine(runner_->UntilFlag());
    EXPECT_EQ(Take(), (Lines{"flag @4"}));
}

TEST_F(RoutineTest, NamedRoutinesStopByNameOrId) {
    const uint32_t id = runner_->StartCoroutine("Named");
    EXPECT_NE(id, 0u) << "a by-name start gives the routine's id";
    EXPECT_TRUE(runner_->IsCoroutineRunning("Named"));
    EXPECT_FALSE(runner_->IsCoroutineRunning("Frames"));
    runner_->StopCoroutine("Named");
    EXPECT_FALSE(runner_->IsCoroutineRunning("Named"));
    EXPECT_EQ(World::Get().routines().size(), 0u);

    const uint32_t a = runner_->StartCoroutine("Frames");
    // Two routines may share a name; the ids tell them apart, and the name counts as running while
    // one of them is left.
    const uint32_t b = runner_->StartCoroutine(runner_->Frames(), "Frames");
    EXPECT_NE(a, b);
    runner_->StopCoroutine(a);
    EXPECT_TRUE(runner_->IsCoroutineRunning("Frames")) << "the other one still runs";
    // Drops both "frame 0" lines and the "Frames freed" of the stopped routine, so the next check
    // sees the survivor alone.
    Take();
    RuntimeTest::Frames(1);
    EXPECT_EQ(Take(), (Lines{"frame 1 @1"}));
    runner_->StopAllCoroutines();
    EXPECT_EQ(Take(), (Lines{"Frames freed"}));

    // Starting by a name that is no routine operation is an error.
    EXPECT_EQ(runner_->StartCoroutine("Fire"), 0u);
    EXPECT_EQ(runner_->StartCoroutine("Nope"), 0u);
    // Taking the errors also clears them; left in the fixture, they would fail the test in
    // TearDown.
    EXPECT_EQ(TakeErrors().size(), 2u);
}

TEST_F(RoutineTest, ASubRoutineRunsToItsEndBeforeTheCallerGoesOn) {
    runner_->StartCoroutine(runner_->Outer());
    RuntimeTest::Frames(8, 0.05f);
    // Inner passes its NextFrame in frame 1 at time 0, then waits until 0.05, which is where frame
    // 2 starts. The second round does the same from frame 2: its wait begins in frame 3 at 0.1 and
    // ends in frame 4 at 0.15.
    EXPECT_EQ(Take(), (Lines{"outer start @0", "inner start @0", "inner end @2", "outer resumed @2",
                             "inner start @2", "inner end @4", "outer end @4"}));
    EXPECT_EQ(World::Get().routines().size(), 0u);
    // Stopping the caller mid-way frees the inner one too.
    runner_->StartCoroutine(runner_->Outer(), "outer");
    RuntimeTest::Frames(1, 0.05f);
    runner_->StopCoroutine("outer");
    RuntimeTest::Frames(4, 0.05f);
    EXPECT_EQ(Take(), (Lines{"outer start @8", "inner start @8"}));
}

TEST_F(RoutineTest, DisablingOrDeactivatingEndsRoutines) {
    runner_->StartCoroutine(runner_->Frames());
    RuntimeTest::Frames(1);
    runner_->setEnabled(false);
    // The guard's line is there without another frame, so setEnabled itself frees the routine.
    EXPECT_EQ(Take(), (Lines{"frame 0 @0", "frame 1 @1", "Frames freed"}));
    runner_->setEnabled(true);
    RuntimeTest::Frames(2);
    EXPECT_EQ(Take(), Lines{}) << "re-enabling does not bring it back";

    runner_->StartCoroutine(runner_->Frames());
    runner_->gameObject().SetActive(false);
    EXPECT_EQ(Take(), (Lines{"frame 0 @3", "Frames freed"}));
    EXPECT_EQ(runner_->StartCoroutine(runner_->Frames()), 0u) << "an inactive component starts none";
    EXPECT_EQ(TakeErrors().size(), 1u);
    // A routine's body does not begin until it is started: neither "frame 0" nor the guard's line
    // appears.
    EXPECT_EQ(Take(), Lines{}) << "the refused routine never ran";
}

TEST_F(RoutineTest, ARoutineThatDisablesItsOwnComponentEndsAtItsNextWait) {
    runner_->StartCoroutine(runner_->DisableSelf());
    RuntimeTest::Frames(3);
    EXPECT_EQ(Take(), (Lines{"before @0", "after @0"}));
    EXPECT_EQ(World::Get().routines().size(), 0u);
    // The same from inside a frame.
    runner_->setEnabled(true);
    World::Get().SetPhaseObserver([this](FramePhase p) {
        // Three frames have already run, so frame 4 is the first of the next three.
        if (p == FramePhase::Update && Time::frameCount() == 4) runner_->StartCoroutine(runner_->DisableSelf());
    });
    RuntimeTest::Frames(3);
    EXPECT_EQ(Take(), (Lines{"before @4", "after @4"}));
}

TEST_F(RoutineTest, ARoutineSeesAnotherObjectGoWithoutEnding) {
    GameObject& other = Make("other");
    runner_->other = &other;
    runner_->StartCoroutine(runner_->WatchOther());
    RuntimeTest::Frames(1);
    Destroy(&other);
    RuntimeTest::Frames(3);
    // The handle turns false once its object is gone. The loop makes three checks, so the fourth
    // frame adds no line.
    EXPECT_EQ(Take(), (Lines{"other there @1", "other gone @2", "other gone @3"}));
}

TEST_F(RoutineTest, DestroyingTheOwnerEndsItsRoutinesAndFreesThem) {
    runner_->StartCoroutine(runner_->Frames());
    RuntimeTest::Frames(1);
    // This routine has no guard, so the empty routine list at the end is what proves that its 5 s
    // wait was dropped.
    runner_->StartCoroutine(runner_->Seconds(5.0f));
    Take();
    World::Get().SetPhaseObserver([this](FramePhase p) {
        if (p == FramePhase::Update) Destroy(&runner_->gameObject());
    });
    RuntimeTest::Frames(1);
    EXPECT_EQ(Take(), (Lines{"frame 2 @2", "Frames freed"}));
    EXPECT_EQ(World::Get().routines().size(), 0u);
}

TEST_F(RoutineTest, ARoutineMayDestroyItsOwnObjectOutsideAFrame) {
    // Outside a frame the object goes at once, while its routine is still on the stack.
    runner_->StartCoroutine(runner_->DestroyOwnObject());
    EXPECT_EQ(Take(), (Lines{"DestroyOwnObject freed"}));
    // From here runner_ points at a destroyed component, so the test reads just the world and the
    // log.
    EXPECT_EQ(World::Get().routines().size(), 0u);
    RuntimeTest::Frames(2);
    EXPECT_EQ(Take(), Lines{});
}

TEST_F(RoutineTest, ARoutineThatThrowsIsReportedAndEnds) {
    runner_->StartCoroutine(runner_->Throws(), "thrower");
    // Frame 1 reaches the throw; the second frame shows that the world keeps running and that the
    // error is not logged again.
    RuntimeTest::Frames(2);
    const auto errors = TakeErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("thrower"), std::string::npos) << errors[0];
    EXPECT_EQ(World::Get().routines().size(), 0u);
}

TEST_F(RoutineTest, ADelayedCallFiresInTheFirstFrameAtOrAfterItsTime) {
    // Asked for at time 0 (before frame 1); frames of 0.1 s start at 0, 0.1, ...
    struct Case {
        float delay;
        // Unlike a routine's wait, a zero delay asked for before frame 1 fires in frame 1 itself,
        // because that frame starts at time 0.
        int frame;
    } cases[] = {{0.0f, 1}, {0.05f, 2}, {0.1f, 2}, {0.3f, 4}, {0.31f, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.delay << " s");
        World::Get().Reset();
        Time::Reset();
        Probe::Log().clear();
        Runner* r = Make("r").AddComponent<Runner>();
        r->Invoke("Fire", c.delay);
        EXPECT_TRUE(r->IsInvoking("Fire"));
        RuntimeTest::Frames(6, 0.1f);
        EXPECT_EQ(Take(), (Lines{"fire @" + std::to_string(c.frame)}));
        EXPECT_FALSE(r->IsInvoking("Fire"));
    }
}

TEST_F(RoutineTest, DelayedCallsRepeatCancelAndEndWithTheComponent) {
    runner_->InvokeRepeating("Fire", 0.1f, 0.2f);
    RuntimeTest::Frames(6, 0.1f);  // fires at 0.1, 0.3, 0.5
    EXPECT_EQ(runner_->fired, 3);
    EXPECT_TRUE(runner_->IsInvoking());
    runner_->CancelInvoke("Fire");
    EXPECT_FALSE(runner_->IsInvoking("Fire"));
    // These frames start at 0.6 to 0.9 s, so a repeat left alive would have fired at 0.7 and 0.9.
    RuntimeTest::Frames(4, 0.1f);
    EXPECT_EQ(runner_->fired, 3);

    // They survive disabling...
    runner_->Invoke("Fire", 0.0f);
    runner_->setEnabled(false);
    RuntimeTest::Frames(1, 0.1f);
    EXPECT_EQ(runner_->fired, 4);
    // ...but not the component.
    runner_->Invoke("Fire", 0.1f);
    runner_->Invoke("Fire", 0.2f);
    // Without a name, both pending calls are dropped together.
    runner_->CancelInvoke();
    EXPECT_FALSE(runner_->IsInvoking());
    runner_->Invoke("Fire", 0.1f);
    Destroy(runner_);
    RuntimeTest::Frames(3, 0.1f);
    const Lines log = Take();
    // Counted from the log because the component, and with it the fired counter, no longer exists.
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& l) { return l.rfind("fire", 0) == 0; }),
              4)
        << "the call of a destroyed component never fires";

    // Misuse is reported: unknown operation, one that needs an argument, a zero rate.
    Runner* r = Make("r2").AddComponent<Runner>();
    r->Invoke("Nope", 0.1f);
    r->Invoke("FireWithArg", 0.1f);
    r->InvokeRepeating("Fire", 0.1f, 0.0f);
    EXPECT_EQ(TakeErrors().size(), 3u);
    EXPECT_FALSE(r->IsInvoking());
}

}  // namespace
}  // namespace engine::test
