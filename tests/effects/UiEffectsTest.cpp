// The screen-element effects: the title flicker, press feedback, the attention pulse, the
// breathing background, the glow and the bobbing arrow.
#include <algorithm>

#include "EffectsTest.h"
#include "effects/ArrowAnimation.h"
#include "effects/BGFadeScripts.h"
#include "effects/BlinkEffect.h"
#include "effects/ButtonClickAnimation.h"
#include "effects/ButtonHighLightScript.h"
#include "effects/UIGlowScripts.h"
#include "engine/runtime/Tween.h"
#include "engine/ui/CanvasGroup.h"

namespace effects::test {
namespace {

using engine::ui::CanvasGroup;

// Each test puts an effect component on an object, starts it by direct call, by message or by
// switching the object on, then steps the clock and compares opacity, scale or height with the
// value due at that moment. Frames advances by a count of frames, 10 ms each unless a step is
// given, while RunTo goes to an absolute time. Objects made with Dormant are configured first and
// switched on afterwards, because their effects take their settings or starting values at that
// point. Tween counts show whether an effect left anything running.
class UiEffectsTest : public EffectsTest {};

// Every opacity the title took, in order, sampled each frame with repeats dropped.
struct AlphaTrace {
    std::vector<float> values;
    // A held tick takes one entry however many frames it lasts: 0, 0.3, 0.3, 1 is stored as 0,
    // 0.3, 1. The checks can therefore index by tick and not by time.
    void Sample(float a) {
        if (values.empty() || std::fabs(values.back() - a) > 1e-6f) values.push_back(a);
    }
};

TEST_F(UiEffectsTest, BlinkWithoutRepeatTicksEightTimesThenFadesUpAndEndsLit) {
    auto& title = Make("Title");
    auto* group = title.AddComponent<CanvasGroup>();
    group->alpha = 0.0f;
    auto* blink = title.AddComponent<BlinkEffect>();
    blink->_blinkObj = group;
    blink->Blink();

    AlphaTrace trace;
    trace.Sample(group->alpha);
    // A 1 ms step is far below the shortest delay of 35 ms, so no tick can fall between two
    // samples.
    for (int i = 0; i < 1200; ++i) {  // 1.2 s, longer than the slowest run
        Frames(1, 0.001f);
        trace.Sample(group->alpha);
    }
    // Four cycles of a dim and a bright tick...
    ASSERT_GE(trace.values.size(), 10u);
    // (the last bright tick and the start of the closing fade fall in one frame)
    for (size_t k = 0; k < 7; ++k) EXPECT_FLOAT_EQ(trace.values[k + 1], k % 2 == 0 ? 0.3f : 1.0f) << k;
    // ...each cycle a little slower...
    EXPECT_NEAR(blink->minDelay, 0.035f + 4 * 0.005f, 1e-5f);
    // Both bounds grow by 0.005 in each cycle, so after four cycles the upper one has gone from
    // 0.085 to 0.105.
    EXPECT_NEAR(blink->maxDelay, 0.085f + 4 * 0.005f, 1e-5f);
    EXPECT_EQ(blink->_conditionCheck, 4);
    EXPECT_FLOAT_EQ(blink->alphaVal, 0.3f);
    // ...then one fade from 0.3 back up that ends fully lit, and nothing after.
    EXPECT_LT(trace.values[8], 0.35f);
    // Index 0 is the opacity before the run and 1 to 7 are the exact ticks. The eighth tick is
    // overwritten within its frame, so index 8 is already the first sample of the fade.
    EXPECT_TRUE(std::is_sorted(trace.values.begin() + 8, trace.values.end())) << "the closing fade only rises";
    EXPECT_FLOAT_EQ(trace.values.back(), 1.0f);
    EXPECT_FALSE(blink->IsCoroutineRunning("Blink"));
    EXPECT_EQ(engine::Tween::Count(title), 0);
    // Six seconds is longer than the longest pause of a repeating run, so an unwanted repeat would
    // have begun by now.
    Frames(600);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
}

TEST_F(UiEffectsTest, BlinkRepeatsAfterThreeToFiveSecondsAndStopsWhenDisabled) {
    auto& title = Make("Title");
    auto* group = title.AddComponent<CanvasGroup>();
    auto* blink = title.AddComponent<BlinkEffect>();
    blink->_blinkObj = group;
    blink->isRepeat = true;
    blink->Blink();
    RunTo(1.0);
    ASSERT_FLOAT_EQ(group->alpha, 1.0f);
    // The next run starts 3 to 5 s after the first ended (the first takes under 0.7 s).
    double dimAgain = -1.0;
    // The limit ends the loop if no second run comes. dimAgain then stays at -1 and fails the
    // lower bound below.
    while (engine::Time::time() < 7.0) {
        Frames(1);
        if (group->alpha < 0.5f) {
            dimAgain = engine::Time::time();
            break;
        }
    }
    EXPECT_GE(dimAgain, 3.0);
    // The first run takes under 0.7 s and the pause at most 5 s, which makes 5.7 s. The rest is
    // margin for noticing the first dim tick.
    EXPECT_LE(dimAgain, 5.9);
    // The widened delays carry over into the new run.
    EXPECT_GT(blink->minDelay, 0.035f + 4 * 0.005f - 1e-5f);

    // The loop above stopped on a dim frame, so the flicker is disabled in the middle of a run and
    // not during its pause.
    blink->setEnabled(false);
    Frames(1);
    const float frozen = group->alpha;
    // Eight seconds outlasts both the rest of this run and the longest pause, so neither could
    // resume unnoticed.
    Frames(800);
    EXPECT_FLOAT_EQ(group->alpha, frozen) << "a disabled flicker changes nothing";
    EXPECT_FALSE(blink->IsCoroutineRunning("Blink"));
}

TEST_F(UiEffectsTest, BlinkWithoutAnElementRunsHarmlessly) {
    auto& title = Make("Title");
    auto* blink = title.AddComponent<BlinkEffect>();
    blink->Blink();
    Frames(100);
    EXPECT_FALSE(blink->IsCoroutineRunning("Blink"));
    // Both names must also be accepted as messages while _blinkObj is unset, not just through the
    // direct call above.
    EXPECT_TRUE(title.SendMessage("Blink"));
    EXPECT_TRUE(title.SendMessage("SetAlphaValue", 0.5f));
}

TEST_F(UiEffectsTest, PressShrinksToNineTenthsAndSpringsBack) {
    auto& button = Make("Play");
    button.AddComponent<ButtonClickAnimation>();
    button.transform().setLocalScale(engine::Vec3(1.3f));  // left over from another tween
    ASSERT_TRUE(button.SendMessage("OnPointerDown"));
    EXPECT_FLOAT_EQ(button.transform().localScale().x, 1.0f) << "starts from unit scale";
    // The way down lasts ten frames, so five of them cover half of the 0.1 drop: 1 - 0.05 = 0.95.
    Frames(5);
    EXPECT_NEAR(button.transform().localScale().x, 0.95f, 1e-4f) << "linear on the way down";
    Frames(5);
    EXPECT_NEAR(button.transform().localScale().x, 0.9f, 1e-4f);
    float peak = 0.0f;
    // The overshoot exists only between the two ends of the way back, so the scale is read on each
    // frame. The end value alone would look the same without it.
    for (int i = 0; i < 10; ++i) {
        Frames(1);
        peak = std::max(peak, button.transform().localScale().x);
    }
    EXPECT_GT(peak, 1.0f) << "the way back overshoots (ease out-back)";
    EXPECT_FLOAT_EQ(button.transform().localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(button.transform().localScale().z, 1.0f);
    EXPECT_EQ(engine::Tween::Count(button), 0);
    EXPECT_TRUE(button.SendMessage("OnPointerUp"));
    EXPECT_FLOAT_EQ(button.transform().localScale().x, 1.0f) << "release adds nothing";
}

TEST_F(UiEffectsTest, QuickSecondPressRestartsFromOneAndNeverGoesBelowNineTenths) {
    auto& button = Make("Play");
    button.AddComponent<ButtonClickAnimation>();
    float lowest = 1.0f;
    // The first press is cut off after 7 frames, at about 0.93. If the second shrank by a tenth
    // from there it would reach about 0.84, which the lower bound below rules out.
    for (int press : {0, 1}) {
        button.SendMessage("OnPointerDown");
        EXPECT_FLOAT_EQ(button.transform().localScale().x, 1.0f) << "press " << press;
        for (int i = 0; i < (press == 0 ? 7 : 40); ++i) {
            Frames(1);
            lowest = std::min(lowest, button.transform().localScale().x);
        }
    }
    EXPECT_GE(lowest, 0.9f - 1e-5f);
    // Together with the bound above, this shows that the second press really gets down to 0.9 and
    // does not stop short of it.
    EXPECT_NEAR(lowest, 0.9f, 1e-4f);
    EXPECT_FLOAT_EQ(button.transform().localScale().x, 1.0f);
    EXPECT_EQ(engine::Tween::Count(button), 0);
}

TEST_F(UiEffectsTest, HighlightWaitsThenPunchesInALoopAndRestsWhenHidden) {
    auto& button = Dormant("Play");
    auto* pulse = button.AddComponent<ButtonHighLightScript>();
    pulse->delayTime = 0.3f;
    button.SetActive(true);
    // 25 frames make 0.25 s, just inside the 0.3 s delay.
    Frames(25);
    EXPECT_FLOAT_EQ(button.transform().localScale().x, 1.0f) << "still waiting";
    // This is 1.9 s: the delay, three whole punches and 0.1 s into the fourth. An effect that
    // stopped after three loops would show no movement in the sampling below.
    RunTo(0.3 + 0.5 * 3 + 0.1);
    float lo = 10.0f, hi = 0.0f;
    for (int i = 0; i < 50; ++i) {  // one full punch of 0.5 s
        Frames(1);
        lo = std::min(lo, button.transform().localScale().y);
        hi = std::max(hi, button.transform().localScale().y);
    }
    EXPECT_GT(hi, 1.05f) << "still punching after three loops";
    EXPECT_LT(lo, 0.99f);
    EXPECT_LE(hi, 1.1f + 1e-4f);

    // No frame runs between hiding and the checks, so the scale must be reset and the tween
    // removed within the SetActive call itself.
    button.SetActive(false);
    EXPECT_FLOAT_EQ(button.transform().localScale().x, 1.0f) << "hidden at rest";
    EXPECT_EQ(engine::Tween::Count(button), 0);
    button.SetActive(true);
    // The delay has to count afresh: 0.2 s is still inside it, and the 20 frames after that bring
    // it to 0.4 s, past the 0.3 s mark.
    Frames(20);
    EXPECT_FLOAT_EQ(button.transform().localScale().x, 1.0f) << "waits again when shown again";
    Frames(20);
    EXPECT_EQ(engine::Tween::Count(button), 1) << "one pulse, not two";
}

TEST_F(UiEffectsTest, BackgroundBreathesDownToAThirdAndBackForever) {
    auto& page = Dormant("Page");
    auto* group = page.AddComponent<CanvasGroup>();
    group->alpha = 0.9f;
    auto* fade = page.AddComponent<BGFadeScripts>();
    fade->_bgCanvasGroup = group;
    page.SetActive(true);
    // One swing from 0.9 to 0.35 takes 3 s, so 1.5 s is its middle: 0.9 - 0.275 = 0.625.
    RunTo(1.5);
    EXPECT_NEAR(group->alpha, 0.9f + (0.35f - 0.9f) * 0.5f, 0.01f) << "linear";
    RunTo(3.0);
    EXPECT_NEAR(group->alpha, 0.35f, 0.01f);
    RunTo(6.0);
    EXPECT_NEAR(group->alpha, 0.9f, 0.01f);
    // Down and back takes 6 s, so 30 s is the end of the fifth full breath, and 31.5 s is again
    // halfway down.
    RunTo(30.0);
    EXPECT_NEAR(group->alpha, 0.9f, 0.02f) << "still breathing after many swings";
    RunTo(31.5);
    EXPECT_NEAR(group->alpha, 0.625f, 0.02f);

    // The opacity is near 0.625 here, so finding 0.9 right afterwards proves that disabling
    // restores the starting value.
    fade->setEnabled(false);
    EXPECT_FLOAT_EQ(group->alpha, 0.9f) << "stopped at its own opacity";
    Frames(50);
    EXPECT_FLOAT_EQ(group->alpha, 0.9f);

    // Without a group there is nothing to fade.
    auto& bare = Make("Bare");
    bare.AddComponent<BGFadeScripts>();
    EXPECT_EQ(engine::Tween::Count(bare), 0);
}

TEST_F(UiEffectsTest, GlowsStartApartAndSwingBetweenZeroAndOne) {
    std::vector<double> starts;
    for (int k = 0; k < 6; ++k) {
        auto& glow = Make("Glow" + std::to_string(k));
        auto* group = glow.AddComponent<CanvasGroup>();
        group->alpha = 0.5f;
        auto* g = glow.AddComponent<UIGlowScripts>();
        // These objects are active from the start, so the random delay can be read as soon as the
        // component has been added.
        EXPECT_GE(g->delayTime, 1.5f);
        EXPECT_LE(g->delayTime, 3.0f);
        starts.push_back(g->delayTime);
    }
    std::sort(starts.begin(), starts.end());
    EXPECT_LT(starts.front(), starts.back()) << "random delays";

    // RunTo takes absolute times, so the clock goes back to zero before the glow whose delay is
    // measured against it.
    engine::Time::Reset();
    auto& glow = Dormant("Glow");
    auto* group = glow.AddComponent<CanvasGroup>();
    group->alpha = 0.5f;
    auto* g = glow.AddComponent<UIGlowScripts>();
    glow.SetActive(true);
    const double delay = g->delayTime;
    RunTo(delay - 0.05);
    EXPECT_FLOAT_EQ(group->alpha, 0.5f) << "untouched during the delay";
    // A swing from 0 to 1 takes 3 s, so its middle is 0.5, the same as the untouched opacity. The
    // checks at 3 s and 6 s are the ones that prove movement.
    RunTo(delay + 1.5);
    EXPECT_NEAR(group->alpha, 0.5f, 0.01f);
    RunTo(delay + 3.0);
    EXPECT_NEAR(group->alpha, 1.0f, 0.01f);
    RunTo(delay + 6.0);
    EXPECT_NEAR(group->alpha, 0.0f, 0.01f);

    g->setEnabled(false);
    // The opacity is read after disabling, so the test accepts whatever value the glow stops at
    // and requires only that it stays there.
    const float frozen = group->alpha;
    Frames(100);
    EXPECT_FLOAT_EQ(group->alpha, frozen);

    auto& bare = Make("NoGroup");
    bare.AddComponent<UIGlowScripts>();
    EXPECT_EQ(engine::Tween::Count(bare), 0);
}

TEST_F(UiEffectsTest, ArrowBobsSevenUnitsDownOnItsHeightOnly) {
    auto& arrow = Dormant("Arrow");
    // The height is set before the arrow is switched on, because ypos is taken from it and the
    // bobbing is measured from there.
    arrow.transform().setLocalPosition({40.0f, 120.0f, 0.0f});
    auto* a = arrow.AddComponent<ArrowAnimation>();
    arrow.SetActive(true);
    EXPECT_FLOAT_EQ(a->ypos, 120.0f);
    // The way down takes 0.35 s, or 14 of these 25 ms frames. Seven frames give half of the seven
    // units: 120 - 3.5 = 116.5.
    Frames(7, 0.025f);  // 0.175 s
    EXPECT_NEAR(arrow.transform().localPosition().y, 116.5f, 0.01f);
    Frames(7, 0.025f);
    EXPECT_NEAR(arrow.transform().localPosition().y, 113.0f, 0.01f);
    Frames(14, 0.025f);
    EXPECT_NEAR(arrow.transform().localPosition().y, 120.0f, 0.01f);
    // 280 frames make 7 s, ten times the 0.7 s of a full swing, so any drift would add up and show
    // at the top position.
    Frames(280, 0.025f);  // ten more swings
    EXPECT_NEAR(arrow.transform().localPosition().y, 120.0f, 0.05f);
    EXPECT_FLOAT_EQ(arrow.transform().localPosition().x, 40.0f);

    a->setEnabled(false);
    // While it runs, the height is only checked to within 0.05. Once disabled it must be exactly
    // the starting height.
    EXPECT_FLOAT_EQ(arrow.transform().localPosition().y, 120.0f);
    Frames(20);
    EXPECT_FLOAT_EQ(arrow.transform().localPosition().y, 120.0f);
}

}  // namespace
}  // namespace effects::test
