// The order of callbacks within a frame and across activation, creation and
// destruction, pinned with probe components that record into one log.
#include <gtest/gtest.h>

#include <algorithm>

#include "Probe.h"
#include "RuntimeTest.h"
#include "engine/runtime/Instantiate.h"
#include "engine/runtime/Tween.h"

namespace engine::test {
namespace {

using Lines = std::vector<std::string>;

// Records the engine-service hooks and the phase markers into the probe log.
class PhaseRecorder : public WorldSystem {
public:
    void OnInput() override { Probe::Record("sys.Input"); }
    void OnPhysicsStep(float) override { Probe::Record("sys.Physics"); }
    void OnAnimate(float) override { Probe::Record("sys.Animate"); }
    void OnRender() override { Probe::Record("sys.Render"); }
    // The scene name goes into the entry, so a test can tell which scene ended and which went live
    // when both hooks fire in one frame.
    void OnSceneUnloading(Scene& s) override { Probe::Record("sys.Unloading " + s.name()); }
    void OnSceneLoaded(Scene& s) override { Probe::Record("sys.Loaded " + s.name()); }
};

// Plugged into the frame for one test only.
class ScopedRecorder {
public:
    // The world is handed the address of sys_, a member, so the recorder must be taken out before
    // this object goes; the destructor does that at the end of the test's scope.
    ScopedRecorder() { World::Get().AddSystem(&sys_); }
    ~ScopedRecorder() { World::Get().RemoveSystem(&sys_); }
    // A copy would hold a sys_ that was never added, yet its destructor would still ask the world
    // to remove it, so copying is ruled out.
    ScopedRecorder(const ScopedRecorder&) = delete;
    ScopedRecorder& operator=(const ScopedRecorder&) = delete;

private:
    PhaseRecorder sys_;
};

class LifecycleTest : public RuntimeTest {
protected:
    // Swaps an empty vector into the log and returns the old contents. Each expectation therefore
    // covers just the entries since the previous Take, and a Take whose result is dropped serves
    // to clear the log.
    static Lines Take() { return std::exchange(Probe::Log(), {}); }
};

TEST_F(LifecycleTest, OneFrameRunsEveryPhaseInOrder) {
    ScopedRecorder recorder;
    // The observer fires ahead of the phase's own work, which is why each "phase.X" entry in the
    // lists below comes before the callbacks of that phase.
    World::Get().SetPhaseObserver(
        [](FramePhase p) { Probe::Record(std::string("phase.") + FramePhaseName(p)); });
    GameObject& go = Make("a");
    Probe* p = go.AddComponent<Probe>("a");
    // The hook can be set after AddComponent because Start is put off until a frame runs, while
    // Awake and OnEnable have already happened by the time the call returns.
    p->onStart = [](Probe& self) {
        self.Invoke("Ping", 0.02f);  // due at the start of the second frame
        self.StartCoroutine("Ticker");
        // The tween lasts 1 s and the frames are 0.02 s long, so it is far from finished when its
        // object is destroyed in the second frame.
        Tween::ValueTo(self.gameObject(), 0.0f, 1.0f, {.time = 1.0f},
                       [](float) { Probe::Record("tween.Value"); });
    };
    EXPECT_EQ(Take(), (Lines{"a.Awake", "a.OnEnable"}));

    World::Get().RunFrame(0.02f);
    // "a.Tick" directly follows "a.Start": StartCoroutine runs the routine up to its first wait
    // inside the call. The 0.02 s frame holds exactly one fixed step, hence a single FixedUpdate.
    EXPECT_EQ(Take(), (Lines{"phase.Input", "sys.Input",                          //
                             "phase.FixedUpdate", "a.Start", "a.Tick",            // Start before any step
                             "a.FixedUpdate", "sys.Physics",                      //
                             "phase.Update", "a.Update",                          //
                             "phase.RoutinesAndCalls",                            // Ticker waits a frame
                             "phase.Tweens", "tween.Value",                       //
                             "phase.Animation", "sys.Animate",                    //
                             "phase.LateUpdate", "a.LateUpdate",                  //
                             "phase.Render", "sys.Render",                        //
                             "phase.Destroy"}));

    // Destroy called during a frame only queues the object. LateUpdate still reaches it, and
    // OnDisable and OnDestroy come after the "phase.Destroy" marker.
    p->onUpdate = [](Probe& self) { Destroy(&self.gameObject()); };
    World::Get().RunFrame(0.02f);
    EXPECT_EQ(Take(), (Lines{"phase.Input", "sys.Input",                          //
                             "phase.FixedUpdate", "a.FixedUpdate", "sys.Physics",  //
                             "phase.Update", "a.Update",                          //
                             "phase.RoutinesAndCalls", "a.Ping", "a.Tick",        // calls, then routines
                             "phase.Tweens", "tween.Value",                       //
                             "phase.Animation", "sys.Animate",                    //
                             "phase.LateUpdate", "a.LateUpdate",                  // still there until the end
                             "phase.Render", "sys.Render",                        //
                             "phase.Destroy", "a.OnDisable", "a.OnDestroy"}));

    // With the object gone, its routine and its unfinished tween must have gone too: neither
    // "a.Tick" nor "tween.Value" may appear, while phases and system hooks carry on as before.
    World::Get().RunFrame(0.02f);
    EXPECT_EQ(Take(), (Lines{"phase.Input", "sys.Input", "phase.FixedUpdate", "sys.Physics", "phase.Update",
                             "phase.RoutinesAndCalls", "phase.Tweens", "phase.Animation", "sys.Animate",
                             "phase.LateUpdate", "phase.Render", "sys.Render", "phase.Destroy"}));
}

TEST_F(LifecycleTest, FixedStepRunsAsOftenAsTheFrameTimeHolds) {
    Make("a").AddComponent<Probe>("a");
    Take();
    // 0.05 s frames over a 0.02 s step: 2, then 3 (0.01 carried), then 2 steps.
    const int expected[] = {2, 3, 2, 3};
    // The log is cleared after each frame, so the count is per frame. In steps of 0.02: 0.05 gives
    // 2 and leaves 0.01, then 0.06 gives 3 and leaves nothing, so the pattern repeats.
    for (int want : expected) {
        World::Get().RunFrame(0.05f);
        EXPECT_EQ(static_cast<int>(Probe::Only({"FixedUpdate"}).size()), want);
        Take();
    }
    // A stalled frame runs at most the configured number of steps.
    World::Get().setMaxFixedStepsPerFrame(4);
    // Two seconds would hold 100 steps of 0.02 s; the cap set above cuts that to 4.
    World::Get().RunFrame(2.0f);
    EXPECT_EQ(Probe::Only({"FixedUpdate"}).size(), 4u);
    // The world is reached through a process-wide accessor, so the low cap is raised again rather
    // than left on it.
    World::Get().setMaxFixedStepsPerFrame(8);
}

TEST_F(LifecycleTest, ActivationWakesOnceAndEnablesParentsFirst) {
    GameObject& root = Make("root");
    // The root is switched off before any component is added, so both the root's own probe and
    // those on the child are attached without waking.
    root.SetActive(false);
    GameObject& child = Make("child", &root);
    root.AddComponent<Probe>("root");
    child.AddComponent<Probe>("child1");
    child.AddComponent<Probe>("child2");
    EXPECT_TRUE(Take().empty()) << "an inactive object does not wake";
    // The child's own flag stays on; it is inactive purely because its parent is. That is why
    // switching the root on is enough to wake the child's components.
    EXPECT_TRUE(child.activeSelf());
    EXPECT_FALSE(child.activeInHierarchy());

    root.SetActive(true);
    // Awake and OnEnable run as a pair for each component before the next one is touched. They are
    // not split into one pass of Awakes and another of OnEnables.
    EXPECT_EQ(Take(), (Lines{"root.Awake", "root.OnEnable", "child1.Awake", "child1.OnEnable", "child2.Awake",
                             "child2.OnEnable"}));
    Frames(1);
    EXPECT_EQ(Probe::Only({"Start"}), (Lines{"root.Start", "child1.Start", "child2.Start"}));
    Take();

    root.SetActive(false);
    // Disabling follows the same order as enabling, parent first, and happens inside SetActive
    // rather than at the next frame.
    EXPECT_EQ(Take(), (Lines{"root.OnDisable", "child1.OnDisable", "child2.OnDisable"}));
    Frames(1);
    EXPECT_EQ(Take(), Lines{}) << "nothing inactive is stepped";

    // Awake and Start belong to the component's whole life, OnEnable to each activation, so the
    // second time round OnEnable is the one callback of the three that repeats.
    root.SetActive(true);
    Frames(1);
    EXPECT_EQ(Probe::Only({"Awake", "OnEnable", "Start"}),
              (Lines{"root.OnEnable", "child1.OnEnable", "child2.OnEnable"}))
        << "no second Awake or Start";
}

TEST_F(LifecycleTest, ADisabledComponentWakesButStartsOnlyOnceEnabled) {
    GameObject& go = Make("a");
    // The object must be inactive while the probe is added. On an active object AddComponent would
    // run OnEnable at once, before setEnabled(false) could prevent it.
    go.SetActive(false);
    Probe* p = go.AddComponent<Probe>("a");
    p->setEnabled(false);
    go.SetActive(true);
    // Awake depends on the object being active, not on the component's enabled flag, so a disabled
    // component still wakes but gets no OnEnable.
    EXPECT_EQ(Take(), (Lines{"a.Awake"}));
    EXPECT_FALSE(p->isActiveAndEnabled());
    Frames(3);
    EXPECT_EQ(Take(), Lines{});

    p->setEnabled(true);
    // OnEnable runs inside setEnabled, while Start waits for the next frame and comes before that
    // frame's Update.
    EXPECT_EQ(Take(), (Lines{"a.OnEnable"}));
    Frames(1);
    EXPECT_EQ(Probe::Only({"Start", "Update"}), (Lines{"a.Start", "a.Update"}));
    Take();
    p->setEnabled(false);
    p->setEnabled(false);  // no second OnDisable
    EXPECT_EQ(Take(), (Lines{"a.OnDisable"}));
}

TEST_F(LifecycleTest, CallbacksMayCreateAndDestroyObjectsDuringUpdate) {
    GameObject& a = Make("a");
    GameObject& c = Make("c");
    Handle<GameObject> made;
    a.AddComponent<Probe>("a")->onUpdate = [&](Probe& self) {
        // The hook runs on every Update of "a". The handle is set during the first run, so the
        // spawning and destroying below happen once.
        if (made) return;
        GameObject& b = self.gameObject().scene()->CreateObject("b");
        b.AddComponent<Probe>("b");
        made = &b;
        // The frame is still running, so "c" is only marked here. It still gets its Update in this
        // pass and is destroyed at the frame's end.
        Destroy(GameObject::Find("c"));
        self.gameObject().AddComponent<Probe>("a2");  // added mid-pass: first stepped next frame
    };
    c.AddComponent<Probe>("c");
    Handle<GameObject> hc(&c);
    Frames(1);
    // Components made during a.Update wake on the spot, so "b.Awake" and "a2.Awake" come before
    // "c.Update". Neither has a Start or Update yet, because the pass does not pick up newcomers.
    EXPECT_EQ(Probe::Only({"Awake", "Start", "Update", "OnDestroy"}),
              (Lines{"a.Awake", "c.Awake", "a.Start", "c.Start", "a.Update", "b.Awake", "a2.Awake", "c.Update",
                     "c.OnDestroy"}));
    EXPECT_FALSE(hc);
    Take();
    Frames(1);
    // Both newcomers start ahead of every Update in the second frame, in the order they were
    // added, and are then updated after "a".
    EXPECT_EQ(Probe::Only({"Start", "Update"}), (Lines{"b.Start", "a2.Start", "a.Update", "b.Update", "a2.Update"}));
}

TEST_F(LifecycleTest, StartMayAddComponentsThatStillStartBeforeTheirFirstUpdate) {
    // Unlike components added during Update, one added from a Start joins the Start pass already
    // running, so it is started and updated within the same frame.
    Make("a").AddComponent<Probe>("a")->onStart = [](Probe& self) {
        self.gameObject().AddComponent<Probe>("late");
    };
    Frames(1);
    EXPECT_EQ(Probe::Only({"Start", "Update"}), (Lines{"a.Start", "late.Start", "a.Update", "late.Update"}));
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesItsObject) {
    GameObject& go = Make("a");
    Probe* p = go.AddComponent<Probe>("a");
    Probe* q = go.AddComponent<Probe>("b");
    Handle<Probe> hp(p);
    Frames(1);
    Take();
    // Passing the component rather than its object limits the destroy to that component. Its
    // sibling "b" is still updated, and the teardown waits for the end of the frame.
    p->onUpdate = [](Probe& self) { Destroy(&self); };
    Frames(1);
    EXPECT_EQ(Probe::Only({"Update", "OnDisable", "OnDestroy"}),
              (Lines{"a.Update", "b.Update", "a.OnDisable", "a.OnDestroy"}));
    EXPECT_FALSE(hp);
    // The vector is checked for size first, so the lookup below proves that the survivor is q and
    // not just some probe.
    ASSERT_EQ(go.components().size(), 1u);
    EXPECT_EQ(go.GetComponent<Probe>(), q);
}

TEST_F(LifecycleTest, DestroyOutsideAFrameIsImmediateAndReentrantDestroysAreSafe) {
    // OnDestroy of a child destroying its own root: the second request must
    // neither run OnDestroy twice nor free the tree under the first.
    GameObject& root = Make("root");
    GameObject& child = Make("child", &root);
    root.AddComponent<Probe>("root");
    child.AddComponent<Probe>("child")->onDestroy = [](Probe& self) {
        // Runs while the child is being destroyed and asks for its root, which contains that
        // child. The root's OnDestroy then runs nested in the child's, and the child's must not
        // run again.
        Destroy(&self.transform().root().gameObject());
        // Created in the active scene with no parent, so it is no part of the tree being torn down
        // and must still be findable afterwards.
        World::Get().ActiveScene().CreateObject("spawned");
    };
    Handle<GameObject> hr(&root);
    Take();
    Destroy(&child);
    EXPECT_EQ(Probe::Only({"OnDestroy"}), (Lines{"child.OnDestroy", "root.OnDestroy"}));
    EXPECT_FALSE(hr);
    EXPECT_NE(GameObject::Find("spawned"), nullptr);
}

TEST_F(LifecycleTest, ASceneReplacementKeepsWhatWasMarkedToStay) {
    ScopedRecorder recorder;
    GameObject& keep = Make("keep");
    keep.AddComponent<Probe>("keep");
    GameObject& keepChild = Make("keepChild", &keep);
    keepChild.DontDestroyOnLoad();  // keeps its whole tree
    GameObject& gone = Make("gone");
    gone.AddComponent<Probe>("gone");
    Handle<GameObject> hKeep(&keep), hChild(&keepChild), hGone(&gone);
    // The call was made on the child, yet the parent is what moved: the request applies from the
    // root of the tree down.
    EXPECT_EQ(keep.scene(), &World::Get().PersistentScene());

    auto next = std::make_unique<Scene>("next", 3);
    GameObject& n = next->CreateObject("n");
    // The scene is not live yet, so adding the probe logs nothing. "n.Awake" appears only once the
    // scene has replaced the active one.
    n.AddComponent<Probe>("n");
    EXPECT_FALSE(next->isLive());
    Frames(1);
    Take();

    // This object outlives the replacement and keeps being updated. The move leaves next null, so
    // the check keeps later updates from asking again.
    keep.GetComponent<Probe>()->onUpdate = [&](Probe&) {
        if (next) World::Get().ReplaceActiveScene(std::move(next));
    };
    Frames(1);
    // The old scene's objects are ended before the new scene's wake, and "keep" appears nowhere in
    // the list because it is neither destroyed nor woken again.
    EXPECT_EQ(Probe::Only({"OnDestroy", "Awake", "OnEnable"}), (Lines{"gone.OnDestroy", "n.Awake", "n.OnEnable"}));
    EXPECT_NE(std::find(Probe::Log().begin(), Probe::Log().end(), "sys.Unloading Untitled"), Probe::Log().end());
    // Being the last entry, the loaded hook runs after the new objects have woken, so a system can
    // rely on them there.
    EXPECT_EQ(Probe::Log().back(), "sys.Loaded next");
    EXPECT_TRUE(hKeep);
    EXPECT_TRUE(hChild);
    EXPECT_FALSE(hGone);
    EXPECT_EQ(World::Get().ActiveScene().name(), "next");
    EXPECT_EQ(World::Get().ActiveScene().buildIndex(), 3);
    EXPECT_EQ(GameObject::Find("keepChild"), &keepChild);
    Take();
    Frames(1);
    // "n" starts in the first frame after the swap; "keep" had started long before and just goes
    // on updating.
    EXPECT_EQ(Probe::Only({"Start", "Update"}), (Lines{"n.Start", "keep.Update", "n.Update"}));
}

TEST_F(LifecycleTest, AwakeOfAGoingLiveSceneMayDestroyAnotherRoot) {
    auto next = std::make_unique<Scene>("next");
    GameObject& first = next->CreateObject("first");
    GameObject& second = next->CreateObject("second");
    Handle<GameObject> hSecond(&second);
    // The handle is captured by value and looked up when Awake runs, so the hook holds no raw
    // pointer to an object that may already be gone.
    first.AddComponent<Probe>("first")->onAwake = [hSecond](Probe&) {
        if (GameObject* g = hSecond.Get()) Destroy(g);  // outside a frame: at once
    };
    second.AddComponent<Probe>("second");
    // No frame is running, so the swap happens inside this call. first.Awake then removes a root
    // that the waking pass has not reached yet, and the pass must cope with that.
    World::Get().ReplaceActiveScene(std::move(next));
    EXPECT_FALSE(hSecond);
    // OnDestroy is paired with Awake: an object destroyed before it ever woke gets neither.
    EXPECT_EQ(Probe::Only({"Awake", "OnDestroy"}), (Lines{"first.Awake"})) << "the second never woke";
    EXPECT_EQ(World::Get().ActiveScene().ObjectCount(), 1u);
}

TEST_F(LifecycleTest, ObjectsSpawnedWhileASceneEndsAreEndedWithIt) {
    // An enemy that drops a pickup when it goes: the pickup woke and runs a
    // routine, so it must be ended with the scene, not freed under its routine.
    Make("enemy").AddComponent<Probe>("enemy")->onDestroy = [](Probe& self) {
        GameObject& drop = self.gameObject().scene()->CreateObject("pickup");
        // The pickup is created in a scene that is already ending, but still wakes, and its
        // routine ticks once inside StartCoroutine. Teardown therefore has to look again for new
        // objects after each round.
        drop.AddComponent<Probe>("pickup")->StartCoroutine("Ticker");
    };
    Frames(1);
    Take();
    World::Get().ReplaceActiveScene(std::make_unique<Scene>("next"));
    EXPECT_EQ(Probe::Only({"Awake", "Tick", "OnDestroy"}),
              (Lines{"enemy.OnDestroy", "pickup.Awake", "pickup.Tick", "pickup.OnDestroy"}));
    EXPECT_EQ(World::Get().routines().size(), 0u);
    // Extra frames would step a routine left behind by the pickup, so they back up the empty
    // routine list checked above.
    Frames(2);
    EXPECT_EQ(World::Get().ActiveScene().ObjectCount(), 0u);

    // One that refills the scene for ever is cut off, with an error.
    Make("hydra").AddComponent<Probe>("hydra")->onDestroy = [](Probe& self) {
        Scene* s = self.gameObject().scene();
        // The new object receives a copy of the same hook, so each destroyed "hydra" leaves
        // another one and the scene never empties by itself.
        s->CreateObject("hydra").AddComponent<Probe>("hydra")->onDestroy = self.onDestroy;
    };
    Take();
    World::Get().ReplaceActiveScene(std::make_unique<Scene>("after"));
    // One error for the whole cut-off, not one per round, and the replacement still completes.
    EXPECT_EQ(TakeErrors().size(), 1u);
    EXPECT_EQ(World::Get().ActiveScene().name(), "after");
    Frames(1);
}

TEST_F(LifecycleTest, ObjectsLeftInTheWorldAtExitAreTornDownCleanly) {
    // The world and the handle table are both process statics; the last objects
    // must not outlive the table they are registered in.
    EXPECT_EXIT(
        {
            Make("left").AddComponent<Probe>("left");
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}


// Engine services install themselves on first use, often from inside another
// service's hook; the walk must survive the list growing and shrinking under it.
TEST_F(LifecycleTest, ASystemAddedOrRemovedDuringAPhaseIsSafe) {
    struct Late : WorldSystem {
        void OnRender() override { Probe::Record("late.Render"); }
    } late;
    struct Installer : WorldSystem {
        WorldSystem* other = nullptr;
        void OnRender() override {
            Probe::Record("installer.Render");
            World::Get().AddSystem(other);
            // By the time the installer removes itself it has already added the other system, so
            // the list both grows and shrinks during a single walk.
            World::Get().RemoveSystem(this);  // leaves while the walk is on it
        }
    } installer;
    installer.other = &late;
    World::Get().AddSystem(&installer);
    World::Get().RunFrame(0.02f);
    World::Get().RunFrame(0.02f);
    // late is a local object, so it must leave the world before the test returns. The installer
    // already removed itself.
    World::Get().RemoveSystem(&late);
    // First frame: the installer renders, and the system it added is reached in the same walk.
    // Second frame: only the added one is left. That makes one installer entry and two late ones.
    EXPECT_EQ(Take(), (Lines{"installer.Render", "late.Render", "late.Render"}));
}

// The services of a phase run in their declared order, whichever was made first; one installed
// mid-walk in a place the walk has passed waits for the next phase instead of being skipped
// or calling the current one twice.
TEST_F(LifecycleTest, SystemsRunInTheirDeclaredOrderWhateverTheyWereAddedIn) {
    struct Named : WorldSystem {
        Named(const char* n, SystemOrder o) : name(n), slot(o) {}
        const char* name;
        SystemOrder slot;
        WorldSystem* installs = nullptr;
        SystemOrder order() const override { return slot; }
        void OnRender() override {
            Probe::Record(std::string(name) + ".Render");
            if (installs) {
                World::Get().AddSystem(installs);
                installs = nullptr;
            }
        }
    };
    Named view("view", SystemOrder::View), audio("audio", SystemOrder::Audio),
        bot("bot", SystemOrder::Autoplay), load("load", SystemOrder::SceneLoad);
    view.installs = &load;  // an earlier place than the one being walked
    World::Get().AddSystem(&view);
    World::Get().AddSystem(&audio);
    World::Get().AddSystem(&bot);
    World::Get().RunFrame(0.02f);
    World::Get().RunFrame(0.02f);
    for (WorldSystem* s : {static_cast<WorldSystem*>(&view), static_cast<WorldSystem*>(&audio),
                           static_cast<WorldSystem*>(&bot), static_cast<WorldSystem*>(&load)})
        World::Get().RemoveSystem(s);
    EXPECT_EQ(Take(), (Lines{"bot.Render", "audio.Render", "view.Render", "bot.Render",
                             "load.Render", "audio.Render", "view.Render"}));
}

// A duplicate singleton removes itself from its own Awake, often while a scene is being set
// up outside any frame: the object must outlive the call that is still waking it.
TEST_F(LifecycleTest, AnObjectDestroyedByItsOwnAwakeOutsideAFrameGoesAtTheNextFrameEnd) {
    struct SelfDestruct : Probe {
        using Probe::Probe;
        void Awake() override {
            // The base call comes first so that "dupe.Awake" is logged before the object asks to
            // be destroyed.
            Probe::Awake();
            Destroy(&gameObject());
        }
    };
    GameObject& go = Make("dupe");
    Handle<GameObject> handle(&go);
    // AddComponent is still on the stack when Awake calls Destroy. Destroying at once, as happens
    // elsewhere outside a frame, would leave this call returning a dangling pointer.
    SelfDestruct* made = go.AddComponent<SelfDestruct>("dupe");
    ASSERT_TRUE(handle.Get()) << "still there for the call that made it";
    EXPECT_EQ(made->label, "dupe");
    World::Get().RunFrame(0.02f);
    EXPECT_FALSE(handle.Get()) << "gone at the end of the next frame";
    const Lines log = Take();
    EXPECT_EQ(log.front(), "dupe.Awake");
    EXPECT_EQ(log.back(), "dupe.OnDestroy");
    // A queued destroy that was also carried out at once would log OnDestroy twice, so the count
    // is checked as well as the last entry.
    EXPECT_EQ(std::count(log.begin(), log.end(), "dupe.OnDestroy"), 1);
}

}  // namespace
}  // namespace engine::test
