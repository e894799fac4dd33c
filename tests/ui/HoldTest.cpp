// Held controls: a fire button is held to shoot and let go to stop. The calls come when
// the finger goes down and when it lifts, wherever it lifts, and never for a touch that
// started elsewhere.
#include "UiTest.h"

namespace engine::ui::test {

class HoldProbe : public Component {
    HC_COMPONENT(HoldProbe, Component)
public:
    std::vector<bool> calls;
    void Hold(bool down) { calls.push_back(down); }
};

HC_DEFINE_COMPONENT(HoldProbe) { t.op("Hold", &HoldProbe::Hold); }

namespace {

TEST_F(UiTest, AHeldControlHearsTheFingerGoDownAndLiftWhereverItLifts) {
    GameObject& canvas = MakeCanvas();
    GameObject& owner = scene().CreateObject("Player");
    HoldProbe* probe = owner.AddComponent<HoldProbe>();
    Image& fire = MakeImage("FireButton", canvas, {1100, 150}, {150, 150});
    auto* trigger = fire.gameObject().AddComponent<EventTrigger>();
    trigger->onPointerDown.push_back({&owner, "Hold", "true"});
    trigger->onPointerUp.push_back({&owner, "Hold", "false"});

    Input::TouchDown(1, {1100, 150});
    Frames(3);
    EXPECT_EQ(probe->calls, (std::vector<bool>{true})) << "once, when the finger went down";
    Input::TouchMove(1, {600, 400});  // the thumb slides off while firing
    Frames(1);
    Input::TouchUp(1, {600, 400});
    Frames(1);
    EXPECT_EQ(probe->calls, (std::vector<bool>{true, false}));

    Input::TouchDown(2, {300, 300});  // elsewhere, then over the button
    Frames(1);
    Input::TouchMove(2, {1100, 150});
    Frames(1);
    Input::TouchUp(2, {1100, 150});
    Frames(1);
    EXPECT_EQ(probe->calls.size(), 2u) << "a touch that began elsewhere is not the button's";
}

TEST_F(UiTest, AHeldControlWithAWrongArgumentSaysSoAndCallsNothing) {
    GameObject& canvas = MakeCanvas();
    GameObject& owner = scene().CreateObject("Player");
    HoldProbe* probe = owner.AddComponent<HoldProbe>();
    Image& fire = MakeImage("FireButton", canvas, {1100, 150}, {150, 150});
    fire.gameObject().AddComponent<EventTrigger>()->onPointerDown.push_back({&owner, "Hold", "maybe"});
    Input::TouchDown(1, {1100, 150});
    Frames(1);
    EXPECT_TRUE(probe->calls.empty());
    const std::vector<std::string> errors = TakeErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("FireButton"), std::string::npos) << errors[0];
}

}  // namespace
}  // namespace engine::ui::test
