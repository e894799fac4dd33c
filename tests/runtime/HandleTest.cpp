// Weak handles: empty once their object is destroyed at the end of the frame
// (never before), safe across recycled slots, and delayed destruction.
#include <gtest/gtest.h>

#include "Probe.h"
#include "RuntimeTest.h"

namespace engine::test {
namespace {

using HandleTest = RuntimeTest;

TEST_F(HandleTest, ADestroyedObjectReadsEmptyFromTheEndOfThatFrameAndNotBefore) {
    GameObject& go = Make("go");
    Probe* p = go.AddComponent<Probe>("p");
    GameObject& child = Make("child", &go);
    Handle<GameObject> hObject(&go);
    Handle<Probe> hProbe(p);
    Handle<GameObject> hChild(&child);
    Frames(1);

    bool seenInLateUpdate = false;
    p->onUpdate = [&](Probe& self) { Destroy(&self.gameObject()); };
    p->onLateUpdate = [&](Probe&) { seenInLateUpdate = hObject && hProbe && hChild; };
    Frames(1);
    EXPECT_TRUE(seenInLateUpdate) << "still there for the rest of the frame";
    EXPECT_FALSE(hObject);
    EXPECT_FALSE(hProbe) << "its components go with it";
    EXPECT_FALSE(hChild) << "and its children";
    EXPECT_EQ(hObject.Get(), nullptr);
    EXPECT_FALSE(hObject.IsNull()) << "it did point somewhere";
    EXPECT_EQ(scene().ObjectCount(), 0u);
}

TEST_F(HandleTest, RecycledSlotsDoNotReviveOldHandles) {
    GameObject& first = Make("first");
    Handle<GameObject> old(&first);
    const uint32_t index = old.RawIndex();
    Destroy(&first);  // outside a frame: at once
    EXPECT_FALSE(old);

    // The freed slot is reused by the next object with a new generation.
    GameObject& second = Make("second");
    Handle<GameObject> fresh(&second);
    EXPECT_EQ(fresh.RawIndex(), index);
    EXPECT_NE(fresh.RawGeneration(), old.RawGeneration());
    EXPECT_FALSE(old);
    EXPECT_EQ(fresh.Get(), &second);
    EXPECT_FALSE(old == fresh);

    // Many rounds through the same slot: only the newest handle resolves.
    std::vector<Handle<GameObject>> stale;
    for (int i = 0; i < 50; ++i) {
        GameObject& g = Make("cycle");
        stale.emplace_back(&g);
        Destroy(&g);
    }
    for (const auto& h : stale) EXPECT_FALSE(h);
    EXPECT_TRUE(fresh);
}

TEST_F(HandleTest, HandlesConvertAndCompare) {
    GameObject& go = Make("go");
    Probe* p = go.AddComponent<Probe>();
    Handle<Probe> hp(p);
    Handle<Component> hc = hp;  // to a base
    EXPECT_EQ(hc.Get(), p);
    EXPECT_TRUE(hp == p);
    Handle<Probe> none;
    EXPECT_TRUE(none.IsNull());
    EXPECT_FALSE(none);
    EXPECT_EQ(none.Get(), nullptr);
    hp.Reset();
    EXPECT_TRUE(hp.IsNull());
    Destroy(static_cast<GameObject*>(nullptr));  // nothing happens
    Destroy(static_cast<Component*>(nullptr));
}

TEST_F(HandleTest, DestroyWithADelayWaitsForTheFrameInWhichItFallsDue) {
    // 0.1 s frames: a frame ends at 0.1, 0.2, ...; the object goes at the end of
    // the first frame whose end reaches the delay.
    struct Case {
        float delay;
        int lastFrameAlive;  // frames run while it is still there
    } cases[] = {{0.0f, 0}, {0.05f, 0}, {0.1f, 0}, {0.25f, 2}, {0.5f, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "delay " << c.delay);
        World::Get().Reset();
        Time::Reset();
        Frames(1, 0.1f);  // asked for during play, not at time zero
        GameObject& go = Make("go");
        Handle<GameObject> h(&go);
        go.AddComponent<Probe>()->onUpdate = [delay = c.delay](Probe& self) {
            if (Time::frameCount() == 2) Destroy(&self.gameObject(), delay);
        };
        int framesAlive = 0;
        for (int i = 0; i < 10 && h; ++i) {
            Frames(1, 0.1f);
            if (h) ++framesAlive;
        }
        EXPECT_EQ(framesAlive, c.lastFrameAlive);
    }
}

TEST_F(HandleTest, DelayedDestroyOfAComponentLeavesTheObject) {
    GameObject& go = Make("go");
    Probe* p = go.AddComponent<Probe>("p");
    Handle<Probe> hp(p);
    p->onUpdate = [](Probe& self) {
        if (Time::frameCount() == 2) Destroy(&self, 0.3f);  // at 0.1 s: due at 0.4 s
    };
    Frames(3, 0.1f);
    EXPECT_TRUE(hp);
    Frames(1, 0.1f);
    EXPECT_FALSE(hp);
    EXPECT_EQ(go.GetComponent<Probe>(), nullptr);
    EXPECT_EQ(Probe::Only({"OnDestroy"}), (std::vector<std::string>{"p.OnDestroy"}));
}

}  // namespace
}  // namespace engine::test
