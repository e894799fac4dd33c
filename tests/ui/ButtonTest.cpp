// Buttons: a press calls the screen's handler by name with the button's
// name, is recorded as a "button" event with the screen state, and does
// nothing when the button cannot act.
#include "UiTest.h"

namespace engine::ui::test {
namespace {

// Checks which calls a press makes, what they are passed, what is logged and which of several
// buttons with one name is chosen. SetUp makes a canvas for the buttons and a separate object
// whose ScreenHandler records the calls it gets, while an observer keeps the "button" events.
// Tests build buttons with MakeButton, press them directly or by name, and compare the recorded
// calls with the events.
class ButtonTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        EventLog::SetObserver([this](const nlohmann::json& e) {
            // value() with a default passes over an event that has no type instead of throwing.
            if (e.value("type", "") == "button") events.push_back(e);
        });
        canvas = &MakeCanvas();
        handlerObject = &scene().CreateObject("InGameUI");
        handler = handlerObject->AddComponent<ScreenHandler>();
    }
    std::vector<nlohmann::json> events;
    // These three pointers are borrowed from the world and are not valid after World::Reset(), so
    // the test that resets it makes its own page and handler.
    GameObject* canvas = nullptr;
    GameObject* handlerObject = nullptr;
    ScreenHandler* handler = nullptr;
};

TEST_F(ButtonTest, PressByNameCallsTheHandlerWithTheNameAndLogsTheState) {
    MakeButton("Pause", *canvas, {100, 100}, {80, 80}, handlerObject);
    MakeButton("Resume", *canvas, {300, 100}, {80, 80}, handlerObject);
    // Supplies the "state" field of the events checked below.
    SetScreenStateSource([] { return std::string("InGame"); });

    EXPECT_TRUE(PressButton("Pause"));
    EXPECT_TRUE(PressButton("Resume"));
    EXPECT_EQ(handler->names, (std::vector<std::string>{"Pause", "Resume"}));
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["name"], "Pause");
    EXPECT_EQ(events[0]["state"], "InGame");
    EXPECT_EQ(events[0]["acted"], true);
}

TEST_F(ButtonTest, CallsPassTheArgumentTheOperationTakes) {
    Button& b = MakeButton("Tile7", *canvas, {100, 100}, {80, 80}, nullptr);
    // Assigning the list replaces whatever calls the button had, so exactly these three run.
    b.onClick = {
        {handlerObject, "OnButtonClick", "GunSelect"},  // a fixed name instead of the button's
        {handlerObject, "Plain", ""},                   // no argument at all
        {handlerObject, "Count", "7"}};                 // parsed for an int operation
    int listened = 0;
    // Listeners get the button's own name, even though the first call above passes "GunSelect"
    // instead.
    b.AddListener([&](const std::string& n) { listened += n == "Tile7"; });
    EXPECT_TRUE(b.Press());
    EXPECT_EQ(handler->names, (std::vector<std::string>{"GunSelect"}));
    EXPECT_EQ(handler->plainCalls, 1);
    EXPECT_EQ(handler->lastCount, 7);
    EXPECT_EQ(listened, 1);
}

TEST_F(ButtonTest, BrokenCallsAreReportedAndTheOthersStillRun) {
    Button& b = MakeButton("Ok", *canvas, {100, 100}, {80, 80}, nullptr);
    // An unknown operation, an argument that is no number and a missing target, each a different
    // failure. The sound call comes last, so it runs only if none of them stops the loop.
    b.onClick = {{handlerObject, "NoSuchOp", ""},
                 {handlerObject, "Count", "seven"},
                 {nullptr, "OnButtonClick", ""},
                 {handlerObject, "OnButtonClick", ""}};
    // Still true: the button itself could act, whatever became of its single calls.
    EXPECT_TRUE(b.Press());
    EXPECT_EQ(handler->names, (std::vector<std::string>{"Ok"}));
    const auto errors = TakeErrors();
    ASSERT_EQ(errors.size(), 3u);
    // One error for each broken call, in list order, each naming what went wrong.
    EXPECT_NE(errors[0].find("NoSuchOp"), std::string::npos);
    EXPECT_NE(errors[1].find("seven"), std::string::npos);
    EXPECT_NE(errors[2].find("missing"), std::string::npos);
}

TEST_F(ButtonTest, ButtonsThatCannotActDoNothingButAreLogged) {
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas in the table must not capture anything; what
        // they spoil comes in as arguments.
        void (*spoil)(Button&, GameObject& canvas);
    };
    const Case cases[] = {
        {"not interactable", [](Button& b, GameObject&) { b.interactable = false; }},
        {"component disabled", [](Button& b, GameObject&) { b.setEnabled(false); }},
        {"object inactive", [](Button& b, GameObject&) { b.gameObject().SetActive(false); }},
        {"page inactive", [](Button&, GameObject& c) { c.SetActive(false); }},
        {"group not interactable",
         [](Button&, GameObject& c) { c.AddComponent<CanvasGroup>()->interactable = false; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears away the "Retry" of the case before, so PressButton below can find only this one.
        World::Get().Reset();
        events.clear();
        GameObject& page = MakeCanvas("Page");
        GameObject& h = scene().CreateObject("Handler");
        auto* sh = h.AddComponent<ScreenHandler>();
        Button& b = MakeButton("Retry", page, {100, 100}, {80, 80}, &h);
        c.spoil(b, page);
        EXPECT_FALSE(b.Press());
        EXPECT_FALSE(PressButton("Retry"));
        EXPECT_TRUE(sh->names.empty());
        // A press that did nothing still leaves an event, with acted set to false.
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events.back()["acted"], false);
    }
}

TEST_F(ButtonTest, PressPrefersTheButtonThatCanActAndReportsUnknownNames) {
    // Two pages each carry a "Back"; only the open page's acts.
    GameObject& shop = MakeRect("Shop", *canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
    GameObject& settings =
        MakeRect("Settings", *canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
    MakeButton("Back", shop, {10, 10}, {20, 20}, handlerObject).interactable = false;
    Button& open = MakeButton("Back", settings, {10, 10}, {20, 20}, handlerObject);
    // The shop's "Back" was made first but cannot act, so the search must not stop at the first
    // match.
    EXPECT_EQ(FindButton("Back"), &open);
    EXPECT_TRUE(PressButton("Back"));
    EXPECT_EQ(handler->names.size(), 1u);

    // No such button exists, yet the name is logged, so a wrong name in a script shows up in the
    // events.
    EXPECT_FALSE(PressButton("Nope"));
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back()["name"], "Nope");
    EXPECT_EQ(events.back()["acted"], false);
}

TEST_F(ButtonTest, WithSeveralThatCanActTheTopmostIsPressed) {
    // A pop-up canvas drawn over the page, though made first.
    GameObject& popup = MakeCanvas("PopUpCanvas");
    // Drawing order has to win over creation order here: the page's "Close" is made later but lies
    // underneath.
    popup.GetComponent<Canvas>()->sortingOrder = 10;
    GameObject& other = scene().CreateObject("PopUpHandler");
    auto* popupHandler = other.AddComponent<ScreenHandler>();
    MakeButton("Close", popup, {10, 10}, {20, 20}, &other);
    MakeButton("Close", *canvas, {10, 10}, {20, 20}, handlerObject);
    EXPECT_TRUE(PressButton("Close"));
    EXPECT_EQ(popupHandler->names.size(), 1u);
    EXPECT_TRUE(handler->names.empty());
}

TEST_F(ButtonTest, TintShowsPressedAndDisabledStates) {
    Button& b = MakeButton("Play", *canvas, {100, 100}, {80, 80}, handlerObject);
    render::ScreenLayer layer;
    ui_->BuildScreenLayer(layer, {1280, 720});
    EXPECT_EQ(b.graphic()->tint(), b.normalColor);
    b.interactable = false;
    // The layer is built again after the change, before the new tint is read.
    ui_->BuildScreenLayer(layer, {1280, 720});
    EXPECT_EQ(b.graphic()->tint(), b.disabledColor);
    EXPECT_FLOAT_EQ(b.graphic()->EffectiveAlpha(), 0.5f);
}

TEST_F(ButtonTest, HandlersMayRemoveTheButtonTheyWerePressedBy) {
    Button& b = MakeButton("Close", *canvas, {100, 100}, {80, 80}, nullptr);
    GameObject* page = &b.gameObject();
    int calls = 0;
    b.AddListener([&](const std::string&) {
        // Switches off the button's own object while its press is still running, so Press must
        // cope with that.
        ++calls;
        page->SetActive(false);
    });
    EXPECT_TRUE(PressButton("Close"));
    // The button is now inactive, so the second press is refused and calls stays at 1.
    EXPECT_FALSE(PressButton("Close"));
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace engine::ui::test
