// The fixture of the screen-layer tests: an empty running world at time
// zero with an input pump and the screen-layer system, a 1280 x 720 window,
// and helpers that build canvases and rectangles.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "InputPump.h"
#include "WorldFixture.h"
#include "engine/input/Input.h"
#include "engine/runtime/EventLog.h"
#include "engine/runtime/Scene.h"
#include "engine/ui/Ui.h"

namespace engine::ui::test {

using hc_test::InputPump;

// The op table of a screen handler: records what the buttons asked of it.
class ScreenHandler : public Component {
    HC_COMPONENT(ScreenHandler, Component)
public:
    std::vector<std::string> names;
    int plainCalls = 0;
    int lastCount = 0;
    void OnButtonClick(std::string n) { names.push_back(std::move(n)); }
    void Plain() { ++plainCalls; }
    void Count(int n) { lastCount = n; }
};

// Press feedback: counts the pointer messages a button's object receives.
class PressProbe : public Component {
    HC_COMPONENT(PressProbe, Component)
public:
    int downs = 0;
    int ups = 0;
    void OnPointerDown() { ++downs; }
    void OnPointerUp() { ++ups; }
};

class UiTest : public hc_test::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        Input::Reset();
        pump_ = std::make_unique<InputPump>();
        ui_ = std::make_unique<UiSystem>();
        ui_->SetViewport({1280, 720});
    }
    void TearDown() override {
        WorldFixture::TearDown();
        ui_.reset();
        pump_.reset();
        Input::Reset();
        EventLog::SetObserver(nullptr);
        SetScreenStateSource(nullptr);
    }

    Scene& scene() { return World::Get().ActiveScene(); }
    static void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) World::Get().RunFrame(dt);
    }
    GameObject& MakeCanvas(std::string name = "Canvas", Vec2 reference = {1280, 720},
                           float match = 1.0f) {
        GameObject& go = scene().CreateObject(std::move(name));
        Canvas* c = go.AddComponent<Canvas>();
        c->referenceResolution = reference;
        c->matchWidthOrHeight = match;
        return go;
    }
    // A rectangle anchored at one point of its parent: `pos` moves its pivot from there.
    GameObject& MakeRect(std::string name, GameObject& parent, Vec2 anchor, Vec2 pivot, Vec2 pos,
                         Vec2 size) {
        GameObject& go = scene().CreateObject(std::move(name), &parent);
        auto* rt = go.AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = anchor;
        rt->pivot = pivot;
        rt->sizeDelta = size;
        rt->setAnchoredPosition(pos);
        return go;
    }
    // A flat-coloured image centred at `center` (reference units from the bottom left).
    Image& MakeImage(std::string name, GameObject& parent, Vec2 center, Vec2 size,
                     Color color = Color(1.0f)) {
        GameObject& go = MakeRect(std::move(name), parent, Vec2(0.0f), Vec2(0.5f), center, size);
        Image* img = go.AddComponent<Image>();
        img->color = color;
        return *img;
    }
    // A button with an image, calling `handler`'s OnButtonClick.
    Button& MakeButton(std::string name, GameObject& parent, Vec2 center, Vec2 size,
                       GameObject* handler, Color color = Color(1.0f)) {
        Image& img = MakeImage(std::move(name), parent, center, size, color);
        Button* b = img.gameObject().AddComponent<Button>();
        if (handler) b->onClick.push_back({handler, "OnButtonClick", ""});
        return *b;
    }

    std::unique_ptr<InputPump> pump_;
    std::unique_ptr<UiSystem> ui_;
};

}  // namespace engine::ui::test
