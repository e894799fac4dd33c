// The screen layer keeps its layout between frames and lays out from scratch only when the
// shape of what it walked changed. After every kind of change, what the kept layout draws and
// hits must be exactly what a screen layer made afresh draws and hits, and the changes that
// only move, resize, fade or retint things must not cost a layout from scratch.
#include <cstdio>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <variant>

#include "UiTest.h"

namespace engine::ui::test {
namespace {

// Every number written exactly, so a kept layout that is off by one rounding shows.
struct Writer {
    std::ostringstream out;
    Writer& operator<<(float f) {
        // %a prints the float in hexadecimal without rounding, so 0.5f becomes "0x1p-1 " and two
        // different values can't share a text. The longest float needs well under 32 characters,
        // and the trailing space keeps neighbouring numbers apart.
        char buf[32];
        std::snprintf(buf, sizeof buf, "%a ", static_cast<double>(f));
        out << buf;
        return *this;
    }
    Writer& operator<<(glm::vec2 v) { return *this << v.x << v.y; }
    Writer& operator<<(glm::vec3 v) { return *this << v.x << v.y << v.z; }
    Writer& operator<<(const Color& c) { return *this << c.r << c.g << c.b << c.a; }
    Writer& operator<<(const render::UiRect& r) { return *this << r.position << r.size; }
    Writer& operator<<(const std::string& s) {
        // The quotes mark where a text begins and ends, since labels may contain spaces
        // themselves.
        out << '"' << s << "\" ";
        return *this;
    }
    Writer& operator<<(int i) {
        out << i << ' ';
        return *this;
    }
};

// One parameter of the suite. The name picks the entry in Change and also becomes the test's
// suffix, so it must be unique and made of plain letters.
struct Case {
    const char* name;
    bool relaysOut;  // the change must cost a layout from scratch
};
// GoogleTest finds this by its name and signature, and prints the case name in place of the
// struct's raw bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

// WithParamInterface adds the parameter to the ordinary UiTest fixture. Build must run before
// Change, because the changes work through the pointers that Build fills in.
class KeptLayoutTest : public UiTest, public ::testing::WithParamInterface<Case> {
protected:
    // A HUD canvas: a panel with a group holding a button, a best-fit label, a strip clipped by a
    // padded rectangle mask and a window masked by its picture; a second canvas on top with an
    // arrow; a canvas under a plain holder object; a world canvas with a bar and a read-out on
    // an enemy.
    void Build() {
        GameObject& hud = MakeCanvas("Hud");
        panel = &MakeRect("Panel", hud, {0, 0}, {0, 0}, {100, 80}, {600, 400});
        group = panel->AddComponent<CanvasGroup>();
        group->alpha = 0.8f;
        fire = &MakeButton("Fire", *panel, {100, 100}, {120, 60}, nullptr, Color(0.2f, 0.6f, 1, 1));
        GameObject& labelGo = MakeRect("Label", *panel, {0, 1}, {0, 1}, {10, -10}, {200, 30});
        label = labelGo.AddComponent<Text>();
        label->text = "Get 12 more Stars";
        // The size is fitted between 8 and 40 on one line, so a shorter text alters the drawn size
        // as well as the words. RelabelBestFit relies on this to show that a refit needs no layout
        // from scratch.
        label->bestFit = true;
        label->wrap = false;
        label->minSize = 8;
        label->maxSize = 40;
        strip = &MakeRect("Strip", *panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 100});
        stripMask = strip->AddComponent<RectMask>();
        stripMask->padding = {5, 5, 5, 5};
        // The picture spans 150 to 350 across a strip 300 wide, and the padding ends the visible
        // part at 295. Its right side is therefore cut off, and a stale clip rectangle would
        // matter.
        item = &MakeImage("Item", *strip, {250, 50}, {200, 80}, Color(1, 0, 0, 1)).gameObject();
        window =
            &MakeImage("Window", *panel, {500, 300}, {150, 150}, Color(0, 1, 0, 1)).gameObject();
        windowMask = window->AddComponent<Mask>();
        MakeImage("View", *window, {100, 100}, {100, 100}, Color(0, 0, 1, 1));
        hint = &MakeImage("Hint", *panel, {300, 200}, {80, 40}, Color(1, 0.5f, 0, 1)).gameObject();
        // Starts hidden so that ShowHiddenChild can bring in an element the first layout did not
        // draw.
        hint->SetActive(false);

        GameObject& top = MakeCanvas("Top");
        topCanvas = top.GetComponent<Canvas>();
        topCanvas->sortingOrder = 1;
        arrow = &MakeImage("Arrow", top, {640, 600}, {60, 60}, Color(1, 1, 0, 1)).gameObject();

        // The canvas sits below an object with no screen component of its own. HideCanvasFromAbove
        // switches off only this holder, so the kept layout has to notice a change above the
        // canvas.
        holder = &scene().CreateObject("Holder");
        GameObject& nested = MakeCanvas("Held");
        nested.transform().SetParent(&holder->transform(), false);
        MakeImage("Badge", nested, {1200, 680}, {40, 40}, Color(1, 0, 1, 1));

        enemy = &scene().CreateObject("Enemy");
        enemy->transform().setPosition({3, 0, -5});
        GameObject& life = MakeCanvas("Life");
        life.transform().SetParent(&enemy->transform(), false);
        life.transform().setLocalPosition({0, 2, 0});
        life.GetComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
        life.AddComponent<RectTransform>()->sizeDelta = {100, 20};
        MakeImage("Frame", life, {50, 10}, {100, 20}, Color(0, 0, 0, 0.8f));
        // Fill shares Frame's centre and is 4 units smaller each way, which leaves 2 units of
        // frame on every side. The snapshot reads the pair back as a world bar with its fill and
        // border.
        Image& fill = MakeImage("Fill", life, {50, 10}, {96, 16}, Color(0.85f, 0.16f, 0.12f, 1));
        fill.imageType = ImageType::Filled;
        fill.fillAmount = 0.4f;
        hp = &MakeRect("Hp", life, {0, 0}, {0.5f, 0.5f}, {50, 30}, {100, 20});
        hp->AddComponent<Text>()->text = "40";
    }

    // What the screen layer draws (screen and world) and what lies under a grid of points.
    std::string Snapshot() {
        Writer w;
        render::ScreenLayer layer;
        // Passing the size here is also what tells the UI system its viewport, so this must come
        // before the raycasts below. ResizeWindow only sets the member, and it takes effect at
        // this call.
        ui_->BuildScreenLayer(layer, viewport);
        // Commands are written in the order they were issued, so a swap in drawing order shows
        // even when every rectangle stays the same. Only the values written here are compared; a
        // new drawn property has to be added to be covered.
        for (const render::UiCommand& c : layer.Commands()) {
            if (const auto* i = std::get_if<render::UiImage>(&c)) {
                w << "image" << i->rect << i->color << i->rotationDegrees << i->fillAmount;
            } else if (const auto* t = std::get_if<render::UiText>(&c)) {
                w << "text" << t->rect << t->text << t->size << t->color << t->shadowColor;
            } else if (const auto* p = std::get_if<render::UiPushClip>(&c)) {
                w << "clip" << p->rect;
            } else if (std::holds_alternative<render::UiPopClip>(c)) {
                w << "pop";
            } else {
                w << "other";
            }
            // Goes to the stream directly, because Writer would take a char as an int and write
            // "10 " in place of a line break.
            w.out << '\n';
        }
        render::RenderFrame frame;
        // World canvases are gathered apart from the screen commands, so a canvas that turns into
        // a world one has to leave the first list.
        ui_->CollectWorldCanvases(frame);
        for (const render::WorldBar& b : frame.worldBars)
            w << "bar" << b.position << b.size << b.fill << b.fillColor << b.backgroundColor
              << b.border;
        for (const render::WorldText& t : frame.worldTexts)
            w << "world text" << t.position << t.text << t.height;
        w.out << '\n';
        // The grid has 13 by 9 points, from 50 to 1250 across and 40 to 680 up, and stays the same
        // when the window is resized. Each point records the graphic and the button hit, or "-"
        // for none.
        for (float x = 50; x < 1280; x += 100)
            for (float y = 40; y < 720; y += 80) {
                const UiHit hit = ui_->Raycast({x, y});
                w.out << (hit ? hit.graphic->gameObject().name() : "-") << ','
                      << (hit.button ? hit.button->gameObject().name() : "-") << ' ';
            }
        return w.out.str();
    }

    void Change(const std::string& name) {
        // The lambdas are built on each call, but only the named one runs. A name with no entry
        // makes at() throw, so a mistyped case fails instead of testing nothing.
        const std::map<std::string, std::function<void()>> changes = {
            {"MovePanel",
             [&] {
                 panel->transform().setLocalPosition({140, 60, 0});
             }},
            {"TurnAndScalePanel",
             [&] {
                 panel->transform().setLocalEulerAngles({0, 0, 30});
                 panel->transform().setLocalScale({1.5f, 0.75f, 1});
             }},
            {"ResizeAndReanchorStrip",
             [&] {
                 auto* rt = strip->GetComponent<RectTransform>();
                 rt->sizeDelta = {420, 60};
                 // anchorMax stays at 0.5, so the anchors now spread apart and the strip stretches
                 // with the panel: 420 + 0.3 * 600 = 600 wide and 60 + 0.4 * 400 = 220 high.
                 rt->anchorMin = {0.2f, 0.1f};
                 rt->pivot = {0, 0};
             }},
            {"FadeAndLockGroup",
             [&] {
                 group->alpha = 0.3f;
                 group->interactable = false;
                 group->blocksRaycasts = false;
             }},
            {"PadMaskAndHideMaskPicture",
             [&] {
                 stripMask->padding = {40, 0, 0, 20};
                 windowMask->showMaskGraphic = false;
             }},
            {"DisableButton", [&] { fire->interactable = false; }},
            {"RelabelBestFit", [&] { label->text = "OK"; }},
            {"MoveWorldLabelAndEnemy",
             [&] {
                 hp->transform().setLocalPosition({80, 30, 0});
                 enemy->transform().setPosition({-2, 1, -9});
             }},
            {"HidePanel", [&] { panel->SetActive(false); }},
            {"ShowHiddenChild", [&] { hint->SetActive(true); }},
            {"AddChild",
             [&] {
                 MakeImage("Extra", *panel, {300, 300}, {50, 50}, Color(1, 1, 1, 1));
             }},
            {"DestroyChild",
             [&] {
                 // window and windowMask must not be used after this, as both belong to the
                 // destroyed object.
                 engine::Destroy(window);
                 Frames(1);
             }},
            {"ReparentToOtherCanvas",
             [&] { item->transform().SetParent(&arrow->transform(), false); }},
            {"Reorder", [&] { window->transform().SetAsFirstSibling(); }},
            {"DisablePicture", [&] { arrow->GetComponent<Image>()->setEnabled(false); }},
            {"AddGroup", [&] { window->AddComponent<CanvasGroup>()->alpha = 0.5f; }},
            {"SortCanvasBelow", [&] { topCanvas->sortingOrder = -1; }},
            {"ResizeWindow",
             [&] {
                 viewport = {2340, 1080};
             }},
            {"HideCanvasFromAbove", [&] { holder->SetActive(false); }},
            {"CanvasTurnsWorld", [&] { topCanvas->renderMode = RenderMode::WorldSpace; }},
        };
        changes.at(name)();
    }

    // Lives in the fixture, not in the UI system, so the fresh system is laid out for the same
    // window as the kept one.
    glm::ivec2 viewport{1280, 720};
    GameObject* panel = nullptr;
    CanvasGroup* group = nullptr;
    Button* fire = nullptr;
    Text* label = nullptr;
    GameObject* strip = nullptr;
    RectMask* stripMask = nullptr;
    GameObject* item = nullptr;
    GameObject* window = nullptr;
    GameObject* hint = nullptr;
    Mask* windowMask = nullptr;
    Canvas* topCanvas = nullptr;
    GameObject* arrow = nullptr;
    GameObject* holder = nullptr;
    GameObject* enemy = nullptr;
    GameObject* hp = nullptr;
};

TEST_P(KeptLayoutTest, DrawsAndHitsWhatAFreshLayoutWould) {
    Build();
    const std::string before = Snapshot();
    // This second snapshot also comes before the count is read, so layouts done for the untouched
    // scene are not charged to the change.
    EXPECT_EQ(Snapshot(), before) << "an unchanged screen stays the same";
    const int layouts = ui_->FullLayouts();
    Change(GetParam().name);
    const std::string kept = Snapshot();
    // Read now because the counter goes away with ui_ below. It is compared for any difference, so
    // several layouts count the same as one.
    const bool relaidOut = ui_->FullLayouts() != layouts;
    // Without this, a change that leaves no trace in the snapshot would pass the comparison below
    // while proving nothing.
    EXPECT_NE(kept, before) << "the change shows";

    // A screen layer made now lays everything out from scratch.
    ui_.reset();
    ui_ = std::make_unique<UiSystem>();
    EXPECT_EQ(kept, Snapshot());
    // Works both ways: a cheap change that triggers a full layout fails, and so does a change of
    // shape that does not.
    EXPECT_EQ(relaidOut, GetParam().relaysOut);
}

// The first eight cases only alter values on elements already laid out. The other twelve alter
// which elements are walked, their order, the window or the canvas mode. A new entry in Change
// runs only once it is listed here too.
INSTANTIATE_TEST_SUITE_P(
    Changes, KeptLayoutTest,
    ::testing::Values(Case{"MovePanel", false}, Case{"TurnAndScalePanel", false},
                      Case{"ResizeAndReanchorStrip", false}, Case{"FadeAndLockGroup", false},
                      Case{"PadMaskAndHideMaskPicture", false}, Case{"DisableButton", false},
                      Case{"RelabelBestFit", false}, Case{"MoveWorldLabelAndEnemy", false},
                      Case{"HidePanel", true}, Case{"ShowHiddenChild", true},
                      Case{"AddChild", true}, Case{"DestroyChild", true},
                      Case{"ReparentToOtherCanvas", true}, Case{"Reorder", true},
                      Case{"DisablePicture", true}, Case{"AddGroup", true},
                      Case{"SortCanvasBelow", true}, Case{"ResizeWindow", true},
                      Case{"HideCanvasFromAbove", true}, Case{"CanvasTurnsWorld", true}),
    [](const ::testing::TestParamInfo<Case>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace engine::ui::test
