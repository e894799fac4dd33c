// Tweens: eases, exact ends, loops, punch and shake returning to rest,
// identical requests, stopping, and tweens ending with their object.
#include <gtest/gtest.h>

#include "Probe.h"
#include "RuntimeTest.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Tween.h"

namespace engine::test {
namespace {

// At this step one second is 60 frames and half a second is 30, which is what the frame counts
// below rest on.
constexpr float kFrame = 1.0f / 60.0f;  // sums of this land a hair short of whole seconds

// A colour the tweens can drive, like an image or a text.
class Tint : public Component, public ColorTarget {
    HC_COMPONENT(Tint, Component)
public:
    // Starts opaque white, so a fade to alpha 0 that keeps the colour must end on (1, 1, 1, 0).
    Color color{1, 1, 1, 1};
    Color GetTweenColor() const override { return color; }
    void SetTweenColor(const Color& c) override { color = c; }
};

HC_DEFINE_COMPONENT(Tint) {}

class TweenTest : public RuntimeTest {
protected:
    // Places the object in world space before the test asks for a tween, because a plain To or By
    // tween takes its start from where the object stands.
    GameObject& At(const Vec3& p, const std::string& name = "go") {
        GameObject& go = Make(name);
        go.transform().setPosition(p);
        return go;
    }
    // Runs the whole number of frames nearest to s. Rounding matters because the division can fall
    // just under an integer: 0.5 s must give 30 frames, and cutting 29.99 down to 29 would stop
    // one frame before the tween ends. In the same way 0.45 s is 27 frames and 0.1 s is 6.
    static void Seconds(float s, float dt = kFrame) {
        const int n = static_cast<int>(std::lround(s / dt));
        Frames(n, dt);
    }
};

TEST_F(TweenTest, EveryEasePinsItsEndsAndTheNamedOnesExist) {
    const char* names[] = {"linear",      "easeOutBack",    "easeOutBounce", "easeInOutSine", "easeInOutQuad",
                           "easeInBack",  "easeInSine",     "easeOutSine",   "easeOutExpo",   "easeInOutBounce",
                           "easeOutElastic", "spring"};
    for (const char* n : names) {
        SCOPED_TRACE(n);
        // The name goes to an ease and back to a name, so both lookups have to agree on the
        // spelling.
        const auto e = EaseFromName(n);
        // Must stop the test here, since the lines below dereference the optional.
        ASSERT_TRUE(e.has_value());
        EXPECT_STREQ(EaseName(*e), n);
        // The ends are compared exactly, without a tolerance. An ease that gave 0.9999 at 1 would
        // leave a tween beside its target.
        EXPECT_EQ(EaseValue(*e, 0.0f), 0.0f);
        EXPECT_EQ(EaseValue(*e, 1.0f), 1.0f);
        EXPECT_EQ(EaseValue(*e, -0.5f), 0.0f) << "clamped";
        EXPECT_EQ(EaseValue(*e, 1.5f), 1.0f);
    }
    // An unknown name gives an empty optional instead of falling back to some default ease.
    EXPECT_FALSE(EaseFromName("easeOutWobble").has_value());
    // The shapes, at half way.
    const std::pair<Ease, float> mid[] = {
        {Ease::Linear, 0.5f},         {Ease::EaseInOutSine, 0.5f},  {Ease::EaseInOutQuad, 0.5f},
        {Ease::EaseInSine, 0.292893f}, {Ease::EaseOutSine, 0.707107f}, {Ease::EaseOutBounce, 0.765625f},
        {Ease::EaseOutExpo, 0.96875f}, {Ease::EaseInBack, -0.087698f}, {Ease::EaseOutBack, 1.087698f},
    };
    // The values follow from the usual formulas: the out-expo gives 1 - 2^(-10 * 0.5) = 1 - 1/32 =
    // 0.96875, and the in-sine gives 1 - cos(45 degrees) = 0.292893. The back eases leave the 0 to
    // 1 range on purpose, so a result must be clamped only in its input, not in its output.
    for (const auto& [e, v] : mid) EXPECT_NEAR(EaseValue(e, 0.5f), v, 1e-5f) << EaseName(e);
    // The documented default.
    EXPECT_EQ(kDefaultEase, Ease::EaseOutExpo);
    EXPECT_EQ(TweenParams{}.ease, Ease::EaseOutExpo);
}

TEST_F(TweenTest, ABounceEndsExactlyOnItsTargetAtItsDurationAndCompletesOnce) {
    // Start and end chosen so that a + (b - a) * 1 is not b in float.
    GameObject& go = At({1.1f, -1.3f, 0.9f});
    const Vec3 target{3.7f, 0.35f, -0.3f};
    int completed = 0;
    Tween::MoveTo(go, target, {.time = 1.0f, .ease = Ease::EaseOutBounce, .onComplete = [&] { ++completed; }});
    EXPECT_EQ(Tween::Count(go), 1);
    // 59 frames are about 0.983 s, so the bounce is close to its target but may not have landed or
    // reported completion yet.
    Frames(59, kFrame);
    EXPECT_EQ(completed, 0);
    EXPECT_NE(go.transform().position(), target);
    // The 60th frame must finish the tween even though the summed frame times can fall slightly
    // short of 1.0. A strict comparison with the duration would end it one frame late.
    Frames(1, kFrame);
    EXPECT_EQ(go.transform().position(), target);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(Tween::Count(go), 0);
    // Half a second more shows that a finished tween neither writes the position nor calls back
    // again.
    Frames(30, kFrame);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(go.transform().position(), target);
}

TEST_F(TweenTest, PingPongReturnsToItsStartAndKeepsGoing) {
    const Vec3 start{0.3f, 1.1f, 0.0f}, end{1.9f, -0.3f, 0.0f};
    GameObject& go = At(start);
    int completed = 0;
    Tween::MoveTo(go, end,
                  {.time = 1.0f, .ease = Ease::Linear, .loop = LoopType::PingPong, .onComplete = [&] { ++completed; }});
    // One pass takes the full time, so a round trip is 2 s. The checks fall at 1.0 s (end), 1.5 s
    // (middle), 2.0 s (start) and 2.5 s (middle again). Both turning points are compared exactly,
    // the middles with a tolerance.
    Seconds(1.0f);
    EXPECT_EQ(go.transform().position(), end);
    Seconds(0.5f);
    EXPECT_NEAR(glm::distance(go.transform().position(), (start + end) * 0.5f), 0.0f, 1e-3f)
        << "the way back takes as long as the way out";
    Seconds(0.5f);
    EXPECT_EQ(go.transform().position(), start);
    Seconds(0.5f);
    EXPECT_NEAR(glm::distance(go.transform().position(), (start + end) * 0.5f), 0.0f, 1e-3f);
    // Brings the total to 5 s, five passes, without a single completion call.
    Seconds(2.5f);
    EXPECT_EQ(completed, 0) << "a looping tween never ends by itself";
    EXPECT_EQ(Tween::Count(go), 1);
}

TEST_F(TweenTest, ALoopStartsOverFromItsStart) {
    GameObject& go = At({0, 0, 0});
    Tween::MoveTo(go, {1, 0, 0}, {.time = 0.5f, .ease = Ease::Linear, .loop = LoopType::Loop});
    Seconds(0.5f);
    // The frame that closes a pass shows the end value. Wrapping to the start within that same
    // frame would give x = 0 here.
    EXPECT_EQ(go.transform().position(), Vec3(1, 0, 0));
    Seconds(0.25f);
    // A quarter second into the second pass of 0.5 s is half way from 0 to 1. A ping-pong would
    // also be at 0.5 here, so it is the next check, at x = 1 and not 0, that tells the two loop
    // types apart.
    EXPECT_NEAR(go.transform().position().x, 0.5f, 1e-3f);
    Seconds(0.25f);
    EXPECT_NEAR(go.transform().position().x, 1.0f, 1e-4f);
}

TEST_F(TweenTest, APunchWobblesAndReturnsExactlyToRest) {
    const Vec3 rest{2.3f, 0.7f, -1.1f};
    GameObject& go = At(rest);
    // A rest scale other than 1 catches a punch that returns to the default scale instead of the
    // one it found.
    go.transform().setLocalScale({1.5f, 1.5f, 1.5f});
    int completed = 0;
    Tween::PunchPosition(go, {0, 1, 0}, {.time = 1.0f, .onComplete = [&] { ++completed; }});
    // Runs beside the position punch because it is another kind of tween. It lasts 30 frames, so
    // it has been over for some time when the scale is checked at frame 60.
    Tween::PunchScale(go, {0.5f, 0.5f, 0.5f}, {.time = 0.5f});
    float furthest = 0.0f;
    // Watches the 59 frames before the last one. The largest distance is kept because the swing
    // passes through rest on its way and a single sample could miss it.
    for (int i = 0; i < 59; ++i) {
        Frames(1, kFrame);
        furthest = std::max(furthest, glm::distance(go.transform().position(), rest));
    }
    EXPECT_GT(furthest, 0.3f);
    Frames(1, kFrame);
    EXPECT_EQ(go.transform().position(), rest);
    EXPECT_EQ(go.transform().localScale(), Vec3(1.5f));
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, ARePunchMidSwingStillReturnsToTheFirstRest) {
    const Vec3 rest{0, 0, 0};
    GameObject& go = At(rest);
    Tween::PunchPosition(go, {0, 1, 0}, {.time = 1.0f});
    Frames(3, kFrame);
    // Without this the second punch might start from rest, and the test would prove nothing.
    ASSERT_NE(go.transform().position(), rest);
    // The new punch has to take over the rest position of the one it replaces. Taking the current,
    // displaced position as rest would make the object drift a little with every hit.
    Tween::PunchPosition(go, {0, 2, 0}, {.time = 1.0f});  // a harder hit replaces it
    EXPECT_EQ(Tween::Count(go), 1);
    Seconds(1.0f);
    EXPECT_EQ(go.transform().position(), rest);
}

TEST_F(TweenTest, AShakeStaysWithinItsAmountAndEndsAtRest) {
    // A fixed seed makes the shake the same in every run.
    Random::InitState(7);
    const Vec3 rest{5, 5, 5};
    GameObject& go = At(rest);
    Tween::ShakePosition(go, {0.2f, 0.0f, 0.4f}, {.time = 0.5f});
    bool moved = false;
    // 0.5 s is 30 frames, so these 29 are the ones on which the object may be off its rest.
    for (int i = 0; i < 29; ++i) {
        Frames(1, kFrame);
        const Vec3 d = go.transform().position() - rest;
        EXPECT_LE(std::fabs(d.x), 0.2f + 1e-5f);
        // An amount of 0 on an axis must leave that axis untouched, so no tolerance is given. The
        // other two axes get a small one for rounding around the value 5.
        EXPECT_EQ(d.y, 0.0f);
        EXPECT_LE(std::fabs(d.z), 0.4f + 1e-5f);
        moved = moved || glm::length(d) > 0.0f;
    }
    EXPECT_TRUE(moved);
    Frames(1, kFrame);
    EXPECT_EQ(go.transform().position(), rest);
}

TEST_F(TweenTest, MovesInWorldOrLocalSpaceToFromAndBy) {
    GameObject& parent = At({10, 0, 0}, "parent");
    // Turned and moved away from the origin, so the child's local and world coordinates differ and
    // a mix-up of the two spaces would show.
    parent.transform().setEulerAngles({0, 90, 0});
    GameObject& child = Make("child", &parent);

    Tween::MoveTo(child, {1, 0, 0}, {.time = 0.5f, .isLocal = true});
    Seconds(0.5f);
    EXPECT_EQ(child.transform().localPosition(), Vec3(1, 0, 0));
    Tween::MoveTo(child, {1, 2, 3}, {.time = 0.5f});
    Seconds(0.5f);
    // Needs a tolerance where the local move did not: the world position is worked out through the
    // parent's rotation and offset.
    EXPECT_NEAR(glm::distance(child.transform().position(), Vec3(1, 2, 3)), 0.0f, 1e-4f);

    GameObject& go = At({5, 0, 0});
    Tween::MoveBy(go, {0, 2, 0}, {.time = 0.5f});
    Seconds(0.5f);
    EXPECT_EQ(go.transform().position(), Vec3(5, 2, 0));
    // A From tween ends where the object stood at the call, here (5, 2, 0), the result of the
    // MoveBy above.
    Tween::MoveFrom(go, {0, 9, 0}, {.time = 0.5f});
    EXPECT_EQ(go.transform().position(), Vec3(0, 9, 0)) << "a From tween jumps there at once";
    Seconds(0.5f);
    EXPECT_EQ(go.transform().position(), Vec3(5, 2, 0));
}

TEST_F(TweenTest, RotationsTakeTheShortWayOrTheFullAmount) {
    GameObject& go = At({0, 0, 0});
    // From 350 to 10 the short way is 20 degrees, so half time is at 0. Blending the plain numbers
    // would pass through 180. DeltaAngle compares the angles around the circle, so 359.99 counts
    // as close to 0.
    go.transform().setEulerAngles({0, 350, 0});
    Tween::RotateTo(go, {0, 10, 0}, {.time = 1.0f, .ease = Ease::Linear});
    Seconds(0.5f);
    EXPECT_NEAR(math::DeltaAngle(go.transform().eulerAngles().y, 0.0f), 0.0f, 0.1f) << "through 0, not 180";
    Seconds(0.5f);
    EXPECT_NEAR(math::DeltaAngle(go.transform().eulerAngles().y, 10.0f), 0.0f, 1e-3f);

    // The start and end orientations are the same here, so a tween that only blended between them
    // would stand still. Half of the turn from 10 is 190.
    Tween::RotateBy(go, {0, 360, 0}, {.time = 1.0f, .ease = Ease::Linear});
    Seconds(0.5f);
    EXPECT_NEAR(math::DeltaAngle(go.transform().eulerAngles().y, 190.0f), 0.0f, 0.1f) << "a full turn";
    Seconds(0.5f);
    EXPECT_NEAR(math::DeltaAngle(go.transform().eulerAngles().y, 10.0f), 0.0f, 1e-3f);

    go.transform().setEulerAngles({0, 0, 0});
    Tween::ScaleTo(go, {2, 3, 4}, {.time = 0.5f});
    Seconds(0.5f);
    EXPECT_EQ(go.transform().localScale(), Vec3(2, 3, 4));
    // Scaling by an amount multiplies each axis: (2, 3, 4) by (0.5, 2, 1) gives (1, 6, 4).
    Tween::ScaleBy(go, {0.5f, 2, 1}, {.time = 0.5f});
    Seconds(0.5f);
    EXPECT_EQ(go.transform().localScale(), Vec3(1, 6, 4));
}

TEST_F(TweenTest, ValueTweensReportEveryStepAndEndOnTheirTarget) {
    GameObject& go = Make("owner");
    std::vector<float> seen;
    Vec3 lastVec{0.0f};
    Color lastColor{0.0f};
    Tween::ValueTo(go, 10.0f, 20.0f, {.time = 0.5f, .ease = Ease::Linear}, [&](float v) { seen.push_back(v); });
    Tween::ValueTo(go, Vec3(0.0f), Vec3(0.3f, 1.9f, -1.3f), {.time = 0.5f}, [&](const Vec3& v) { lastVec = v; });
    Tween::ValueTo(go, Color(0, 0, 0, 0), Color(1, 0.35f, 0.7f, 1), {.time = 0.5f},
                   [&](const Color& c) { lastColor = c; });
    EXPECT_EQ(Tween::Count(go), 3) << "value tweens never replace each other";
    // Runs twice as long as the tweens last, so 30 reported values also mean that no call follows
    // the final one.
    Seconds(1.0f);
    ASSERT_EQ(seen.size(), 30u);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    // The first report comes after the first step, at about 10.33, and not with the start value
    // itself.
    EXPECT_GT(seen.front(), 10.0f);
    EXPECT_EQ(seen.back(), 20.0f);
    EXPECT_EQ(lastVec, Vec3(0.3f, 1.9f, -1.3f));
    EXPECT_EQ(lastColor, Color(1, 0.35f, 0.7f, 1));
}

TEST_F(TweenTest, ColourAndFadeDriveTheColourTargets) {
    GameObject& root = Make("panel");
    Tint* a = root.AddComponent<Tint>();
    GameObject& child = Make("label", &root);
    Tint* b = child.AddComponent<Tint>();
    // A colour unlike the parent's shows that the fade changes alpha alone and reads each target's
    // own colour.
    b->color = {0.2f, 0.4f, 0.6f, 1.0f};

    Tween::FadeTo(root, 0.0f, {.time = 0.5f});
    Seconds(0.5f);
    EXPECT_EQ(a->color, Color(1, 1, 1, 0));
    EXPECT_EQ(b->color, Color(0.2f, 0.4f, 0.6f, 0.0f)) << "children too; colour kept";

    Tween::ColorTo(root, {1, 0, 0, 1}, {.time = 0.5f, .includeChildren = false});
    Seconds(0.5f);
    EXPECT_EQ(a->color, Color(1, 0, 0, 1));
    EXPECT_EQ(b->color.a, 0.0f) << "the child was left out";

    // The tween goes back to the red that the ColorTo above left behind.
    Tween::ColorFrom(root, {0, 0, 1, 1}, {.time = 0.5f});
    EXPECT_EQ(a->color, Color(0, 0, 1, 1)) << "from jumps at once";
    Seconds(0.5f);
    EXPECT_EQ(a->color, Color(1, 0, 0, 1));
}

TEST_F(TweenTest, ADelayHoldsTheTweenAndStartsItOnce) {
    GameObject& go = At({0, 0, 0});
    int started = 0, completed = 0;
    Tween::MoveTo(go, {1, 0, 0}, {.time = 0.5f, .delay = 0.5f, .onStart = [&] { ++started; },
                                  .onComplete = [&] { ++completed; }});
    // 27 frames, three short of the 30 that the delay takes.
    Seconds(0.45f);
    EXPECT_EQ(go.transform().position(), Vec3(0, 0, 0));
    EXPECT_EQ(started, 0);
    // Moved meanwhile: the tween starts from wherever the object is when the delay ends.
    go.transform().setPosition({-1, 0, 0});
    // Frame 33 in total, three frames into the movement.
    Seconds(0.1f);
    EXPECT_EQ(started, 1);
    EXPECT_GT(go.transform().position().x, -1.0f);
    // Frame 60: the delay and the tween's own time add up to 1 s.
    Seconds(0.45f);
    EXPECT_EQ(go.transform().position(), Vec3(1, 0, 0));
    EXPECT_EQ(started, 1);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, AnIdenticalRequestLeavesTheRunningTweenAlone) {
    GameObject& go = At({0, 0, 0});
    const TweenParams p{.time = 1.0f, .ease = Ease::Linear};
    const TweenId first = Tween::MoveTo(go, {4, 0, 0}, p);
    Seconds(0.5f);
    const float halfWay = go.transform().position().x;
    EXPECT_EQ(Tween::MoveTo(go, {4, 0, 0}, p), first) << "re-triggering every frame must not restart it";
    EXPECT_EQ(Tween::Count(go), 1);
    // The second request came at x = 2. Had it restarted the tween, the object would now be half
    // way from 2 to 4, at 3.
    Seconds(0.5f);
    EXPECT_EQ(go.transform().position(), Vec3(4, 0, 0));
    EXPECT_NEAR(halfWay, 2.0f, 1e-3f);

    // A different request of the same kind replaces it; another kind runs alongside.
    const TweenId a = Tween::MoveTo(go, {0, 0, 0}, p);
    const TweenId b = Tween::MoveTo(go, {8, 0, 0}, p);
    EXPECT_NE(a, b);
    EXPECT_FALSE(Tween::IsRunning(a));
    EXPECT_TRUE(Tween::IsRunning(b));
    Tween::ScaleTo(go, {2, 2, 2}, p);
    EXPECT_EQ(Tween::Count(go), 2);
}

TEST_F(TweenTest, StoppingLeavesTheObjectWhereItStandsWithoutCompletion) {
    GameObject& go = At({0, 0, 0});
    int completed = 0;
    const TweenId move =
        Tween::MoveTo(go, {1, 0, 0}, {.time = 1.0f, .ease = Ease::Linear, .onComplete = [&] { ++completed; }});
    Tween::ScaleTo(go, {3, 3, 3}, {.time = 1.0f});
    Seconds(0.5f);
    // Stopping by id ends this one tween. The scale tween goes on and has reached its target by
    // the check below.
    Tween::Stop(move);
    EXPECT_FALSE(Tween::IsRunning(move));
    EXPECT_EQ(Tween::Count(go), 1);
    const Vec3 stoppedAt = go.transform().position();
    Seconds(1.0f);
    EXPECT_EQ(go.transform().position(), stoppedAt);
    EXPECT_EQ(go.transform().localScale(), Vec3(3, 3, 3));

    Tween::MoveTo(go, {9, 9, 9}, {.time = 1.0f, .onComplete = [&] { ++completed; }});
    Tween::RotateTo(go, {0, 90, 0}, {.time = 1.0f});
    Seconds(0.25f);
    // Stopping by object ends the tweens of every kind on it, here the move and the rotation.
    Tween::Stop(go);
    EXPECT_EQ(Tween::Count(go), 0);
    Seconds(1.0f);
    EXPECT_EQ(completed, 0);
}

TEST_F(TweenTest, TweensEndWithTheirObjectAndPauseWhileItIsOff) {
    GameObject& go = At({0, 0, 0});
    Handle<GameObject> h(&go);
    int completed = 0;
    Tween::MoveTo(go, {1, 0, 0}, {.time = 1.0f, .onComplete = [&] { ++completed; }});
    // The check sits inside the callback, so it fails on the very step that runs after the owner
    // has gone.
    Tween::ValueTo(go, 0.0f, 1.0f, {.time = 1.0f}, [&](float) {
        if (!h) ADD_FAILURE() << "a value tween outlived its owner";
    });
    Seconds(0.25f);
    go.SetActive(false);
    const Vec3 pausedAt = go.transform().position();
    // Twice the duration of the tweens. If their time ran on while the object is off, both would
    // be finished and the count below would be 0.
    Seconds(2.0f);
    EXPECT_EQ(go.transform().position(), pausedAt);
    EXPECT_EQ(Tween::Count(go), 2);
    go.SetActive(true);
    Seconds(0.25f);
    EXPECT_NE(go.transform().position(), pausedAt);

    // Destroys the object from its own update, in the middle of a frame, while both tweens are
    // still running.
    go.AddComponent<Probe>()->onUpdate = [](Probe& self) { Destroy(&self.gameObject()); };
    Frames(1, kFrame);
    EXPECT_FALSE(h);
    // One more frame gives the tween list the chance to drop entries whose object is gone. Losing
    // the object does not count as completing, so the counter stays at 0.
    Frames(1, kFrame);
    EXPECT_EQ(World::Get().tweens().size(), 0u);
    EXPECT_EQ(completed, 0);
}

TEST_F(TweenTest, ACompletionMayStartTheNextTween) {
    GameObject& go = At({0, 0, 0});
    // The callback asks for a tween of the same kind on the same object while the first one is
    // just ending. The new one must neither be taken for a replacement of the finished tween nor
    // be removed together with it.
    Tween::MoveTo(go, {1, 0, 0}, {.time = 0.5f, .onComplete = [&go] { Tween::MoveTo(go, {1, 1, 0}, {.time = 0.5f}); }});
    Seconds(0.5f);
    // Still exactly on the first target: the follow-up has not moved the object within the frame
    // that started it.
    EXPECT_EQ(go.transform().position(), Vec3(1, 0, 0));
    EXPECT_EQ(Tween::Count(go), 1);
    Seconds(0.5f);
    EXPECT_EQ(go.transform().position(), Vec3(1, 1, 0));
}

}  // namespace
}  // namespace engine::test
