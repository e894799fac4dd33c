// The screen layer at run time: lays out the running scenes' canvases,
// turns them into the renderer's screen layer and world bars/texts, and
// routes touches to buttons and scroll strips. One per process, made by the
// frame loop (or a test); the headless API works with or without it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/input/Input.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/TextLayout.h"
#include "engine/runtime/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace engine::ui {

class CanvasGroup;
class Image;
class Mask;
class RectMask;
class Text;

// What a touch position lies over.
struct UiHit {
    Graphic* graphic = nullptr;  // the topmost touch target, null over nothing
    Button* button = nullptr;    // the button it belongs to, if any
    Canvas* canvas = nullptr;
    explicit operator bool() const { return graphic != nullptr; }
};

class UiSystem : public WorldSystem {
public:
    SystemOrder order() const override { return SystemOrder::ScreenLayer; }
    // Adds itself to the world; at most one lives at a time.
    UiSystem();
    ~UiSystem() override;
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;
    static UiSystem* Instance() { return instance_; }

    // ---- the frame loop's side ----
    // Routes this frame's touches (Input must have applied its events
    // first: add this system after the input pump). Sets Input's "pointer
    // over the screen layer" flag: some finger down went down on it.
    void OnInput() override;
    void OnSceneUnloading(Scene&) override;
    // Window size in pixels; also set by BuildScreenLayer.
    void SetViewport(glm::ivec2 pixels);
    glm::ivec2 viewport() const { return viewport_; }
    // Turns a sprite's content path into a texture (the view's texture
    // cache). Without one every image is drawn as its flat colour.
    using TextureSource = std::function<render::TextureHandle(const std::string& contentPath)>;
    void SetTextureSource(TextureSource source) { textureSource_ = std::move(source); }
    // A texture's size in pixels (the renderer's TextureSize), for pictures
    // that keep their proportions. Without one they fill their rectangle.
    using TextureSizeSource = std::function<glm::ivec2(render::TextureHandle)>;
    void SetTextureSizeSource(TextureSizeSource source) { textureSize_ = std::move(source); }
    // Fills `layer` with every active screen canvas, lowest sorting order
    // first, each in hierarchy order. Coordinates are window pixels.
    void BuildScreenLayer(render::ScreenLayer& layer, glm::ivec2 viewport);
    // Adds the world canvases' filled images as camera-facing bars and their
    // texts as world texts, placed in the plane facing `frame.camera`.
    void CollectWorldCanvases(render::RenderFrame& frame);

    // ---- questions about the screen ----
    // The topmost touch target under a window pixel (origin bottom-left, y
    // up, as touches come), honouring masks, groups and raycast-target flags.
    UiHit Raycast(Vec2 pixel);
    bool IsOverUi(Vec2 pixel) { return static_cast<bool>(Raycast(pixel)); }
    // Whether that finger went down on the screen layer: a finger that
    // started on a button stays the screen layer's until it lifts, and one
    // that started on the game stays the game's when it slides over a button.
    bool IsTouchOverUi(int fingerId) const;
    // A button's centre in window pixels (bottom-left origin), for taps made in tests.
    bool ButtonCenter(const Button& button, Vec2& pixel);
    // Where the object's graphic comes in this frame's draw order (higher is
    // on top); -1 when it is not drawn on a screen canvas.
    int DrawOrderOf(const GameObject& go);

    // Distance a finger must travel before a touch on a scroll strip becomes a drag. [Units: px]
    float dragThreshold = 12.0f;

    // How many times the whole screen layer was laid out from scratch (the other layouts only
    // refreshed what moved): for tests and benchmarks.
    int FullLayouts() const { return relayouts_; }

private:
    struct Element;
    struct Pointer;
    struct Node;
    // Lays the running canvases out when something the layout read changed (see
    // UiSystem.cpp), otherwise only refreshes what moved.
    void Layout();
    bool LayoutStands() const;
    void Relayout();
    void Refresh();
    void LayoutCanvas(Canvas& canvas);
    void LayoutNode(GameObject& go, Canvas& canvas, float scale, const ElementTransform& placed,
                    int parentNode, int clip);
    void EmitScreen(render::ScreenLayer& layer);
    void FitText(Text& text, const Rect& local, float scale);
    UiHit RaycastCached(Vec2 pixel) const;
    Pointer* FindPointer(int fingerId);

    static inline UiSystem* instance_ = nullptr;
    glm::ivec2 viewport_{1280, 720};
    TextureSource textureSource_;
    TextureSizeSource textureSize_;
    std::unique_ptr<render::FontLibrary> fonts_;  // measuring best-fit texts
    std::vector<render::PlacedGlyph> fitGlyphs_;
    std::vector<render::TextLine> fitLines_;

    struct Clip {
        Rect rect;  // canvas units
        int parent = -1;
        int element = -1;  // the element that opens it
        int node = -1;
        const Mask* mask = nullptr;
        const RectMask* rectMask = nullptr;
    };
    struct Element {
        GameObject* object = nullptr;
        Graphic* graphic = nullptr;  // null: a structural node (clip pushes and pops)
        Canvas* canvas = nullptr;
        float scale = 1.0f;  // the canvas's window pixels per reference unit
        glm::mat3 m{1.0f};
        Rect local;
        float alpha = 1.0f;  // groups only
        bool interactable = true;
        bool blocksRaycasts = true;
        int clip = -1;         // index into clips_, -1: none
        int pushClip = -1;     // this node opens a clip (Mask / RectMask)
        int popClips = 0;      // clips closed after this node
        bool drawSelf = true;  // false for a Mask with showMaskGraphic off
    };
    // Every object the last full layout walked, parents before children, with what its
    // placement and groups were worked out from.
    struct Node {
        GameObject* object = nullptr;
        const RectTransform* rect = nullptr;  // the one its placement reads; null: fills its parent
        const CanvasGroup* group = nullptr;   // its one enabled group, if it has exactly one
        bool manyGroups = false;              // more than one: worked out again every time
        int parent = -1;                      // index into nodes_; -1: a canvas's root
        int element = -1;                     // index into elements_
        std::uint32_t version = 0;            // its transform's worldVersion() when placed
        Vec2 rectSeen[4]{};                   // anchorMin, anchorMax, pivot, sizeDelta
        float groupAlphaSeen = 1.0f;
        bool groupFlagsSeen[3]{};  // interactable, blocksRaycasts, ignoreParentGroups
        ElementTransform placed;
        float alpha = 1.0f;  // groups combined down to and with its own
        bool interactable = true;
        bool blocks = true;
        bool changed = false;  // worked out again in this refresh
    };
    struct Root {
        Canvas* canvas = nullptr;
        Vec2 size{0.0f};
        float scale = 1.0f;
        bool world = false;
        int sortingOrder = 0;
    };
    std::vector<Canvas*> canvases_;
    std::vector<Element> elements_;
    std::vector<Clip> clips_;
    std::vector<Node> nodes_;
    std::vector<Root> roots_;
    std::vector<Canvas*> enabledSeen_;              // Canvas::Enabled() at the last full layout
    std::vector<std::pair<Button*, int>> buttons_;  // tinted at every layout, with their node
    std::vector<int> texts_;                        // elements that are texts (best fit)
    std::uint32_t watchedSeen_ = 0;                 // GameObject::WatchedChanges() then
    bool laidOut_ = false;
    int relayouts_ = 0;
    std::vector<int> openClips_;
    std::vector<char> consumed_;  // world canvases: backgrounds already used by a bar

    struct Pointer {
        int fingerId = 0;
        Handle<Button> button;
        Handle<GameObject> pressed;  // what the touch went down on
        Handle<ScrollRect> scroll;
        Vec2 start{0.0f};
        Vec2 last{0.0f};
        Vec2 velocity{0.0f};  // reference units per second
        float scale = 1.0f;   // pixels per reference unit of the canvas touched
        bool dragging = false;
        bool overUi = false;
        bool alive = true;
    };
    std::vector<Pointer> pointers_;
    void Began(Pointer& p, const Touch& t);
    void Moved(Pointer& p, const Touch& t);
    void Ended(Pointer& p, const Touch& t, bool canceled);
};

// ---- the headless API (tests, the command line's --press, the autoplay bot) ----

// Presses the named button of the running scenes through the same code a
// finished tap runs (Button::Press). With several buttons of that name the
// topmost interactable one wins. Returns whether a button acted; a name
// nobody carries is logged and recorded as a "button" event that did not act.
bool PressButton(std::string_view name);
// The active button with that object name (topmost when several), or null.
Button* FindButton(std::string_view name);
// Reads by object name in the running scenes (active or not); null if missing.
Text* FindText(std::string_view objectName);
Image* FindImage(std::string_view objectName);
// The text of the named object's Text ("" when missing).
std::string ReadText(std::string_view objectName);

// The screen state shown in "button" events (the game sets it; the screen
// layer does not know the game's state). Without one the field is "".
void SetScreenStateSource(std::function<std::string()> source);
std::string CurrentScreenState();

}  // namespace engine::ui
