// Layout of the running canvases into one flat list in draw order, and the
// hit test that walks it from the top. Input routing and drawing live in
// UiSystem_Input.cpp and UiSystem_Draw.cpp.
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/render/FontLibrary.h"
#include "engine/render/TextLayout.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"

namespace engine::ui {

// Flattens the active canvases into a list of elements, parents before children and lower sorting
// orders first, so a later index lies on top. Layout rebuilds that list and the clip rectangles
// its elements refer to by index; hit tests then walk it backwards, and draw-order queries return
// positions in it. The list holds raw pointers and is only as fresh as the last Layout, so it is
// emptied when a scene unloads. Best-fit font sizes and button tints are settled during the same
// pass.
UiSystem::UiSystem() {
    if (instance_)
        LogWarning("a second screen-layer system was made; the newest one routes touches");
    instance_ = this;
    World::Get().AddSystem(this);
}

UiSystem::~UiSystem() {
    World::Get().RemoveSystem(this);
    // An older system destroyed after a newer one was made must not clear the newer one's
    // registration.
    if (instance_ == this) instance_ = nullptr;
}

void UiSystem::SetViewport(glm::ivec2 pixels) {
    // A window reporting 0 x 0 is treated as 1 x 1, so no axis is ever zero.
    viewport_ = glm::max(pixels, glm::ivec2(1));
    Canvas::SetScreenSize(viewport_);
}

void UiSystem::OnSceneUnloading(Scene&) {
    // Fingers down on the old scene's buttons must not press the new scene's.
    for (Pointer& p : pointers_)
        if (Button* b = p.button.Get()) b->held_ = std::max(0, b->held_ - 1);
    pointers_.clear();
    // Elements point at objects of the scene going away; with the list empty, RaycastCached finds
    // nothing until the next Layout.
    elements_.clear();
    canvases_.clear();
}

namespace {

template <class T>
T* EnabledComponent(const GameObject& go) {
    // The first enabled match wins, and derived types count as matches.
    for (const auto& c : go.components())
        if (c && c->enabled() && c->type().IsA(T::StaticType())) return static_cast<T*>(c.get());
    return nullptr;
}

}  // namespace

void UiSystem::Layout() {
    // The screen size is shared by all canvases, so this system's viewport is set again before any
    // of them is measured.
    Canvas::SetScreenSize(viewport_);
    canvases_.clear();
    for (Canvas* c : Canvas::Enabled())
        if (c->gameObject().activeInHierarchy() && Canvas::Of(c->gameObject()) == c)
            canvases_.push_back(c);
    // Insertion sort: stable, and unlike std::stable_sort it needs no buffer
    // (a screen has a handful of canvases).
    for (size_t i = 1; i < canvases_.size(); ++i)
        for (size_t j = i; j > 0 && canvases_[j - 1]->sortingOrder > canvases_[j]->sortingOrder;
             --j)
            std::swap(canvases_[j - 1], canvases_[j]);
    elements_.clear();
    clips_.clear();
    for (Canvas* c : canvases_) LayoutCanvas(*c);
}

void UiSystem::LayoutCanvas(Canvas& canvas) {
    // Must stay the same root that ComputeElementTransform builds, or queries and layout would
    // disagree. The final -1 means no clip.
    ElementTransform root;
    root.local = {Vec2(0.0f), canvas.size()};
    LayoutNode(canvas.gameObject(), canvas, canvas.scaleFactor(), root.m, root.local, 1.0f, true,
               true, -1);
}

// Emits the object before its children, which puts children on top. The group values are passed by
// value, so what a group changes here reaches its own subtree but not its siblings.
void UiSystem::LayoutNode(GameObject& go, Canvas& canvas, float scale, const glm::mat3& m,
                          const Rect& local, float groupAlpha, bool interactable, bool blocks,
                          int clip) {
    if (!go.activeInHierarchy()) return;
    // One pass over the object's components: its groups, its graphic, its
    // masks and its button.
    static const TypeInfo& kGroup = CanvasGroup::StaticType();
    static const TypeInfo& kGraphic = Graphic::StaticType();
    static const TypeInfo& kMask = Mask::StaticType();
    static const TypeInfo& kRectMask = RectMask::StaticType();
    static const TypeInfo& kButton = Button::StaticType();
    Graphic* graphic = nullptr;
    const Mask* mask = nullptr;
    const RectMask* rectMask = nullptr;
    Button* button = nullptr;
    for (const auto& c : go.components()) {
        if (!c || !c->enabled()) continue;
        const TypeInfo& type = c->type();
        if (type.IsA(kGroup)) {
            const auto& g = static_cast<const CanvasGroup&>(*c);
            // The reset comes before this group's own values are applied: under a parent at 0.5, a
            // group alpha of 0.8 gives 0.4, or 0.8 when parents are ignored.
            if (g.ignoreParentGroups) {
                groupAlpha = 1.0f;
                interactable = blocks = true;
            }
            groupAlpha *= glm::clamp(g.alpha, 0.0f, 1.0f);
            interactable = interactable && g.interactable;
            blocks = blocks && g.blocksRaycasts;
        } else if (type.IsA(kGraphic)) {
            if (!graphic) graphic = static_cast<Graphic*>(c.get());
        } else if (type.IsA(kButton)) {
            if (!button) button = static_cast<Button*>(c.get());
        } else if (type.IsA(kMask)) {
            mask = static_cast<const Mask*>(c.get());
        } else if (type.IsA(kRectMask)) {
            rectMask = static_cast<const RectMask*>(c.get());
        }
    }

    if (Button* b = button) {
        if (Graphic* g = b->graphic()) {
            // Starts white so that a button with another transition clears any earlier tint.
            // Disabled wins over pressed, and a group that blocks interaction counts as disabled.
            Color tint{1.0f};
            if (b->transition == ButtonTransition::ColorTint) {
                const bool on = b->interactable && interactable;
                tint = !on ? b->disabledColor : b->held_ > 0 ? b->pressedColor : b->normalColor;
            }
            g->setTint(tint);
        }
    }
    if (graphic && graphic->type().IsA(Text::StaticType())) {
        Text& t = static_cast<Text&>(*graphic);
        if (t.bestFit) FitText(t, local, 1.0f);
    }

    // A mask without a graphic still needs an element, because the element carries the start and
    // end of the clip.
    const bool opensClip = mask || rectMask;
    if (graphic || opensClip) {
        Element e;
        e.object = &go;
        e.graphic = graphic;
        e.canvas = &canvas;
        e.scale = scale;
        e.m = m;
        e.local = local;
        e.alpha = groupAlpha;
        e.interactable = interactable;
        e.blocksRaycasts = blocks;
        e.clip = clip;
        // A hidden mask graphic is only left undrawn; it stays in the list and can still be hit.
        e.drawSelf = graphic && !(mask && !mask->showMaskGraphic);
        if (opensClip) {
            ElementTransform et{m, local};
            // Clips are upright boxes in canvas units, so a turned mask clips to its bounding box.
            Rect r = et.Bounds();
            if (rectMask) {
                r.min += Vec2(rectMask->padding.x, rectMask->padding.y);
                r.max -= Vec2(rectMask->padding.z, rectMask->padding.w);
            }
            // Intersecting with the enclosing clip makes each stored rectangle complete, so the
            // hit test checks one clip and not the whole chain.
            if (clip >= 0) r = Rect::Intersect(r, clips_[static_cast<size_t>(clip)].rect);
            clips_.push_back({r, clip});
            e.pushClip = static_cast<int>(clips_.size()) - 1;
        }
        elements_.push_back(e);
    }
    const int childClip = elements_.empty() || !opensClip ? clip : elements_.back().pushClip;
    const ElementTransform self{m, local};
    for (GameObject* child : go.transform().children()) {
        if (!child->activeInHierarchy()) continue;
        const ElementTransform ct = ChildTransform(self, *child);
        LayoutNode(*child, canvas, scale, ct.m, ct.local, groupAlpha, interactable, blocks,
                   childClip);
    }
    // The last element is now the final one emitted in this subtree, or the mask itself if no
    // child gave one. It is a count because nested masks may end on the same element: two ending
    // together give 2.
    if (opensClip) elements_.back().popClips++;
}

void UiSystem::FitText(Text& text, const Rect& local, float) {
    const Vec2 box = local.size();
    // Folds the settings that affect the fit, other than text and box, into one number. A new
    // setting that changes the measured size must be added here, or the old size would be kept.
    const int key = text.minSize * 10007 + text.maxSize * 31 + static_cast<int>(text.fontStyle) +
                    (text.wrap ? 7 : 0) + static_cast<int>(text.lineSpacing * 1000.0f) * 131;
    if (text.fittedSize_ > 0 && text.fitText_ == text.text && text.fitBox_ == box &&
        text.fitKey_ == key)
        return;
    if (!fonts_) fonts_ = std::make_unique<render::FontLibrary>();
    const render::FontFace face =
        text.fontStyle == FontStyle::Bold ? render::FontFace::Bold : render::FontFace::Regular;
    // Swapped limits are accepted: min 40 and max 10 still search 10 to 40, within the font
    // library's own bounds.
    const int lo =
        std::max(render::FontLibrary::kMinPixelSize, std::min(text.minSize, text.maxSize));
    const int hi =
        std::min(render::FontLibrary::kMaxPixelSize, std::max(text.minSize, text.maxSize));
    // Sizes are tried from the largest down, so the first that fits is the best; if none does, the
    // smallest is used even though it overflows.
    int chosen = lo;
    for (int size = hi; size >= lo; --size) {
        const glm::vec2 used =
            render::TextLayout::Layout(*fonts_, text.text, face, size, text.wrap ? box.x : 0.0f,
                                       text.lineSpacing, fitGlyphs_, fitLines_);
        // Half a unit of slack absorbs rounding: a box 200 wide accepts 200.5.
        if (used.x <= box.x + 0.5f && used.y <= box.y + 0.5f) {
            chosen = size;
            break;
        }
    }
    text.fittedSize_ = chosen;
    text.fitText_ = text.text;
    text.fitBox_ = box;
    text.fitKey_ = key;
}

UiHit UiSystem::RaycastCached(Vec2 pixel) const {
    for (auto it = elements_.rbegin(); it != elements_.rend(); ++it) {
        const Element& e = *it;
        if (!e.graphic || !e.graphic->raycastTarget || !e.blocksRaycasts ||
            e.canvas->isWorldSpace())
            continue;
        // Clips and matrices are in reference units, so at scale 2 pixel 300 becomes 150; the
        // floor prevents division by zero.
        const Vec2 u = pixel / std::max(e.scale, 1e-6f);
        if (e.clip >= 0 && !clips_[static_cast<size_t>(e.clip)].rect.Contains(u)) continue;
        const ElementTransform et{e.m, e.local};
        // Testing in the element's own space makes turned elements hit by their true shape, not
        // their bounding box.
        if (!e.local.Contains(et.ToLocal(u))) continue;
        UiHit hit;
        hit.graphic = e.graphic;
        hit.canvas = e.canvas;
        // The press goes to the closest enabled button on or above the picture.
        for (const Transform* t = &e.object->transform(); t; t = t->parent()) {
            if (Button* b = EnabledComponent<Button>(t->gameObject())) {
                hit.button = b;
                break;
            }
            if (t->gameObject().GetComponent<Canvas>() == e.canvas) break;
        }
        // The topmost match ends the search even with no button found, so a plain picture shields
        // what lies beneath it. Interactability is not checked here.
        return hit;
    }
    return {};
}

UiHit UiSystem::Raycast(Vec2 pixel) {
    Layout();
    return RaycastCached(pixel);
}

int UiSystem::DrawOrderOf(const GameObject& go) {
    // Lays out again so the index is current; the order is comparable only with others from an
    // unchanged layout. -1 means the object has no element on a screen canvas.
    Layout();
    for (size_t i = elements_.size(); i-- > 0;)
        if (elements_[i].object == &go && !elements_[i].canvas->isWorldSpace())
            return static_cast<int>(i);
    return -1;
}

bool UiSystem::ButtonCenter(const Button& button, Vec2& pixel) {
    const Canvas* canvas = Canvas::Of(button.gameObject());
    if (!canvas || canvas->isWorldSpace()) return false;
    // Computed from the hierarchy rather than the element list, so no Layout is needed first.
    // Multiplying by the scale factor reverses the division done in the hit test.
    const ElementTransform et = ComputeElementTransform(button.gameObject());
    pixel = et.ToCanvas(et.local.center()) * canvas->scaleFactor();
    return true;
}

}  // namespace engine::ui
