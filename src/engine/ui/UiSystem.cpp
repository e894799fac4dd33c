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

// Turns the enabled canvases into flat lists of nodes, elements and clips that refer to one
// another by index, and answers hit tests from them. Layout is the entry point: it either rebuilds
// the lists with Relayout, which recurses through LayoutNode, or has Refresh update the same
// entries in place. Elements are stored parents before children and canvases by rising sorting
// order, so walking the list backwards meets the topmost first. RaycastCached reads the lists as
// they stand, so a Layout must come before it. The lists hold raw pointers, so they are dropped
// when a scene unloads.
UiSystem::UiSystem() {
    if (instance_)
        LogWarning("a second screen-layer system was made; the newest one routes touches");
    instance_ = this;
    World::Get().AddSystem(this);
}

UiSystem::~UiSystem() {
    World::Get().RemoveSystem(this);
    // An older system being destroyed must not clear the pointer once a newer one has taken it
    // over.
    if (instance_ == this) instance_ = nullptr;
}

void UiSystem::SetViewport(glm::ivec2 pixels) {
    // At least one pixel each way, so a minimised window of 0 by 0 becomes 1 by 1.
    viewport_ = glm::max(pixels, glm::ivec2(1));
    Canvas::SetScreenSize(viewport_);
}

void UiSystem::OnSceneUnloading(Scene&) {
    // Fingers down on the old scene's buttons must not press the new scene's.
    for (Pointer& p : pointers_)
        if (Button* b = p.button.Get()) b->held_ = std::max(0, b->held_ - 1);
    pointers_.clear();
    elements_.clear();
    canvases_.clear();
    nodes_.clear();
    roots_.clear();
    buttons_.clear();
    texts_.clear();
    clips_.clear();
    // Forces a full layout next time, since the emptied lists would otherwise look unchanged to
    // LayoutStands.
    laidOut_ = false;
}

namespace {

// First match in component order, skipping disabled ones; null when there is none. The cast relies
// on the IsA test before it.
template <class T>
T* EnabledComponent(const GameObject& go) {
    for (const auto& c : go.components())
        if (c && c->enabled() && c->type().IsA(T::StaticType())) return static_cast<T*>(c.get());
    return nullptr;
}

}  // namespace

// The layout is kept from frame to frame. It is made again from scratch only when what it
// was made from changed shape: a watched object (every object it walked, their children and
// every canvas) changed children, components, active state or parent, or was destroyed
// (GameObject::WatchedChanges), a canvas came or went, or a canvas's size, scale, kind or
// sorting order changed. Otherwise one pass in walk order works out again the placement and
// groups of each object whose transform, rectangle or group changed, and of everything under
// it, with the same functions, so the numbers are those a full layout would give; masks, button
// tints and best-fit texts are redone every time, as they are cheap and their fields are plain.
void UiSystem::Layout() {
    Canvas::SetScreenSize(viewport_);
    if (LayoutStands()) {
        Refresh();
        return;
    }
    Relayout();
}

bool UiSystem::LayoutStands() const {
    // The order of the tests matters: a destroyed canvas moves the watched count, so this returns
    // before the loop below follows a stale canvas pointer in roots_.
    if (!laidOut_ || GameObject::WatchedChanges() != watchedSeen_) return false;
    if (Canvas::Enabled() != enabledSeen_) return false;
    for (const Root& r : roots_) {
        const Canvas& c = *r.canvas;
        if (c.sortingOrder != r.sortingOrder || c.isWorldSpace() != r.world || c.size() != r.size ||
            c.scaleFactor() != r.scale)
            return false;
    }
    return true;
}

void UiSystem::Relayout() {
    ++relayouts_;
    canvases_.clear();
    enabledSeen_ = Canvas::Enabled();
    for (Canvas* c : enabledSeen_) {
        c->gameObject().Watch();  // its activation, removal or new parent relays out
        // Inactive canvases are left out here but were still watched above, so activating one
        // triggers a new layout.
        if (c->gameObject().activeInHierarchy() && Canvas::Of(c->gameObject()) == c)
            canvases_.push_back(c);
    }
    // Insertion sort: stable, and unlike std::stable_sort it needs no buffer
    // (a screen has a handful of canvases).
    for (size_t i = 1; i < canvases_.size(); ++i)
        for (size_t j = i; j > 0 && canvases_[j - 1]->sortingOrder > canvases_[j]->sortingOrder;
             --j)
            std::swap(canvases_[j - 1], canvases_[j]);
    // These lists index each other, so they are always emptied and refilled together; clearing
    // only some would leave indices pointing at the wrong entries.
    elements_.clear();
    clips_.clear();
    nodes_.clear();
    roots_.clear();
    buttons_.clear();
    texts_.clear();
    for (Canvas* c : canvases_) LayoutCanvas(*c);
    // Stamped after the walk, so the count belongs to the finished lists and not to a state before
    // the walk's own Watch calls.
    watchedSeen_ = GameObject::WatchedChanges();
    laidOut_ = true;
}

void UiSystem::LayoutCanvas(Canvas& canvas) {
    // The values copied here are what LayoutStands compares with the live canvas later; a new
    // canvas property that affects layout needs a copy here and a test there.
    Root r;
    r.canvas = &canvas;
    r.size = canvas.size();
    r.scale = canvas.scaleFactor();
    r.world = canvas.isWorldSpace();
    r.sortingOrder = canvas.sortingOrder;
    roots_.push_back(r);
    ElementTransform root;
    root.local = {Vec2(0.0f), r.size};
    // The two -1 values mean no parent node and no enclosing clip.
    LayoutNode(canvas.gameObject(), canvas, r.scale, root, -1, -1);
}

namespace {

void SeeRect(const RectTransform* rt, Vec2 (&seen)[4]) {
    // Without a rectangle the slots stay as they were, and SameRect then reports no change. Both
    // functions must use the same slot order.
    if (!rt) return;
    seen[0] = rt->anchorMin;
    seen[1] = rt->anchorMax;
    seen[2] = rt->pivot;
    seen[3] = rt->sizeDelta;
}

bool SameRect(const RectTransform* rt, const Vec2 (&seen)[4]) {
    return !rt || (seen[0] == rt->anchorMin && seen[1] == rt->anchorMax && seen[2] == rt->pivot &&
                   seen[3] == rt->sizeDelta);
}

// One object's groups combined onto what came down from its parent, in component order.
void ApplyGroups(const GameObject& go, float& alpha, bool& interactable, bool& blocks) {
    static const TypeInfo& kGroup = CanvasGroup::StaticType();
    for (const auto& c : go.components()) {
        if (!c || !c->enabled() || !c->type().IsA(kGroup)) continue;
        const auto& g = static_cast<const CanvasGroup&>(*c);
        // The reset also drops groups earlier on the same object. With 0.5 from the parent, a
        // first group of 0.5 gives 0.25; a second that ignores parents with alpha 0.8 gives 0.8,
        // not 0.2.
        if (g.ignoreParentGroups) {
            alpha = 1.0f;
            interactable = blocks = true;
        }
        alpha *= glm::clamp(g.alpha, 0.0f, 1.0f);
        interactable = interactable && g.interactable;
        blocks = blocks && g.blocksRaycasts;
    }
}

}  // namespace

// Depth-first walk: an object's node and element are appended before its children's, which gives
// both the draw order and the parents-first order Refresh depends on.
void UiSystem::LayoutNode(GameObject& go, Canvas& canvas, float scale,
                          const ElementTransform& placed, int parentNode, int clip) {
    if (!go.activeInHierarchy()) return;
    go.Watch();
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
    const CanvasGroup* group = nullptr;
    int groups = 0;
    // With several of a kind, the first enabled graphic and button win, but the last mask and
    // rectangle mask do.
    for (const auto& c : go.components()) {
        if (!c || !c->enabled()) continue;
        const TypeInfo& type = c->type();
        if (type.IsA(kGroup)) {
            group = static_cast<const CanvasGroup*>(c.get());
            ++groups;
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

    // Kept as an index because the recursion below grows nodes_, which can move its storage and
    // break any reference into it.
    const int self = static_cast<int>(nodes_.size());
    {
        Node n;
        n.object = &go;
        // A canvas's root is placed from the canvas size, not from its own rectangle, so there is
        // none to watch.
        n.rect = parentNode >= 0 ? go.GetComponent<RectTransform>() : nullptr;
        // One group can be compared field by field in Refresh; with several, manyGroups makes
        // Refresh work the node out every time.
        n.group = groups == 1 ? group : nullptr;
        n.manyGroups = groups > 1;
        n.parent = parentNode;
        n.version = go.transform().worldVersion();
        SeeRect(n.rect, n.rectSeen);
        if (n.group) {
            n.groupAlphaSeen = group->alpha;
            n.groupFlagsSeen[0] = group->interactable;
            n.groupFlagsSeen[1] = group->blocksRaycasts;
            n.groupFlagsSeen[2] = group->ignoreParentGroups;
        }
        n.placed = placed;
        if (parentNode >= 0) {
            const Node& p = nodes_[static_cast<size_t>(parentNode)];
            n.alpha = p.alpha;
            n.interactable = p.interactable;
            n.blocks = p.blocks;
        }
        if (groups > 0) ApplyGroups(go, n.alpha, n.interactable, n.blocks);
        nodes_.push_back(n);
    }
    // Valid only until the children are walked, as their nodes may reallocate the vector.
    const Node& node = nodes_.back();

    if (Button* b = button) {
        buttons_.emplace_back(b, self);
        if (Graphic* g = b->graphic()) {
            // White undoes any earlier tint when the button does not use colour tinting.
            Color tint{1.0f};
            if (b->transition == ButtonTransition::ColorTint) {
                const bool on = b->interactable && node.interactable;
                // Disabled wins over held: a button under a finger whose group turns
                // non-interactable shows disabledColor.
                tint = !on ? b->disabledColor : b->held_ > 0 ? b->pressedColor : b->normalColor;
            }
            g->setTint(tint);
        }
    }
    const bool isText = graphic && graphic->type().IsA(Text::StaticType());
    if (isText) {
        Text& t = static_cast<Text&>(*graphic);
        if (t.bestFit) FitText(t, placed.local, 1.0f);
    }

    const bool opensClip = mask || rectMask;
    // A mask without a graphic still gets an element, because the clip push and pop need an entry
    // in the draw list to sit on.
    if (graphic || opensClip) {
        Element e;
        e.object = &go;
        e.graphic = graphic;
        e.canvas = &canvas;
        e.scale = scale;
        e.m = placed.m;
        e.local = placed.local;
        e.alpha = node.alpha;
        e.interactable = node.interactable;
        e.blocksRaycasts = node.blocks;
        e.clip = clip;
        e.drawSelf = graphic && !(mask && !mask->showMaskGraphic);
        const int index = static_cast<int>(elements_.size());
        if (opensClip) {
            Rect r = placed.Bounds();
            if (rectMask) {
                // Padding is left, bottom, right, top. Bounds from (0,0) to (100,50) with padding
                // (10,5,20,5) become (10,5) to (80,45).
                r.min += Vec2(rectMask->padding.x, rectMask->padding.y);
                r.max -= Vec2(rectMask->padding.z, rectMask->padding.w);
            }
            // Intersecting with the enclosing clip here lets the hit test check one rectangle
            // instead of the whole chain.
            if (clip >= 0) r = Rect::Intersect(r, clips_[static_cast<size_t>(clip)].rect);
            clips_.push_back({r, clip, index, self, mask, rectMask});
            e.pushClip = static_cast<int>(clips_.size()) - 1;
        }
        nodes_.back().element = index;
        if (isText) texts_.push_back(index);
        elements_.push_back(e);
    }
    // When this object opens a clip its element was pushed just above, so back() is its own.
    const int childClip = elements_.empty() || !opensClip ? clip : elements_.back().pushClip;
    for (GameObject* child : go.transform().children()) {
        child->Watch();  // so its activation shows
        if (!child->activeInHierarchy()) continue;
        const ElementTransform ct =
            ChildTransform(nodes_[static_cast<size_t>(self)].placed, *child);
        LayoutNode(*child, canvas, scale, ct, self, childClip);
    }
    // After the recursion back() is the last element in this subtree, or this one if no descendant
    // made any. Nested masks can end on the same element: mask A holding mask B holding one image
    // leaves popClips at 2 on the image.
    if (opensClip) elements_.back().popClips++;
}

void UiSystem::Refresh() {
    for (Node& n : nodes_) {
        const Node* p = n.parent >= 0 ? &nodes_[static_cast<size_t>(n.parent)] : nullptr;
        // Parents come earlier in nodes_, so p->changed already holds this pass's answer, and one
        // moved panel carries down to everything under it.
        bool changed = n.manyGroups || (p && p->changed);
        // Roots skip this test: a new canvas size or scale has already led to a full layout
        // instead.
        if (!changed && p)
            changed =
                n.object->transform().worldVersion() != n.version || !SameRect(n.rect, n.rectSeen);
        if (!changed && n.group)
            changed = n.group->alpha != n.groupAlphaSeen ||
                      n.group->interactable != n.groupFlagsSeen[0] ||
                      n.group->blocksRaycasts != n.groupFlagsSeen[1] ||
                      n.group->ignoreParentGroups != n.groupFlagsSeen[2];
        n.changed = changed;
        if (!changed) continue;
        // Starts again from the parent's values rather than the node's old ones, or its own group
        // alpha would be multiplied in twice.
        if (p) {
            n.placed = ChildTransform(p->placed, *n.object);
            n.version = n.object->transform().worldVersion();
            SeeRect(n.rect, n.rectSeen);
            n.alpha = p->alpha;
            n.interactable = p->interactable;
            n.blocks = p->blocks;
        } else {
            n.alpha = 1.0f;
            n.interactable = n.blocks = true;
        }
        if (n.group || n.manyGroups) ApplyGroups(*n.object, n.alpha, n.interactable, n.blocks);
        if (n.group) {
            n.groupAlphaSeen = n.group->alpha;
            n.groupFlagsSeen[0] = n.group->interactable;
            n.groupFlagsSeen[1] = n.group->blocksRaycasts;
            n.groupFlagsSeen[2] = n.group->ignoreParentGroups;
        }
        if (n.element >= 0) {
            Element& e = elements_[static_cast<size_t>(n.element)];
            e.m = n.placed.m;
            e.local = n.placed.local;
            e.alpha = n.alpha;
            e.interactable = n.interactable;
            e.blocksRaycasts = n.blocks;
        }
    }
    // Clips open in walk order, so a clip's parent is always worked out before it.
    for (Clip& c : clips_) {
        // Every clip is redone, since padding can change without marking any node as changed.
        Rect r = nodes_[static_cast<size_t>(c.node)].placed.Bounds();
        if (c.rectMask) {
            r.min += Vec2(c.rectMask->padding.x, c.rectMask->padding.y);
            r.max -= Vec2(c.rectMask->padding.z, c.rectMask->padding.w);
        }
        if (c.parent >= 0) r = Rect::Intersect(r, clips_[static_cast<size_t>(c.parent)].rect);
        c.rect = r;
        Element& e = elements_[static_cast<size_t>(c.element)];
        e.drawSelf = e.graphic && !(c.mask && !c.mask->showMaskGraphic);
    }
    for (const auto& [b, node] : buttons_) {
        Graphic* g = b->graphic();
        if (!g) continue;
        Color tint{1.0f};
        if (b->transition == ButtonTransition::ColorTint) {
            // Must follow the node pass, as it reads the group state just worked out there.
            const bool on = b->interactable && nodes_[static_cast<size_t>(node)].interactable;
            tint = !on ? b->disabledColor : b->held_ > 0 ? b->pressedColor : b->normalColor;
        }
        g->setTint(tint);
    }
    for (int i : texts_) {
        Element& e = elements_[static_cast<size_t>(i)];
        // The cast holds because LayoutNode puts only elements whose graphic is a Text into
        // texts_.
        Text& t = static_cast<Text&>(*e.graphic);
        if (t.bestFit) FitText(t, e.local, 1.0f);
    }
}

void UiSystem::FitText(Text& text, const Rect& local, float) {
    const Vec2 box = local.size();
    const int key = text.minSize * 10007 + text.maxSize * 31 + static_cast<int>(text.fontStyle) +
                    (text.wrap ? 7 : 0) + static_cast<int>(text.lineSpacing * 1000.0f) * 131;
    // Measuring is costly, so an earlier result is kept while the text, box and settings match; a
    // size of zero means nothing has been fitted yet.
    if (text.fittedSize_ > 0 && text.fitText_ == text.text && text.fitBox_ == box &&
        text.fitKey_ == key)
        return;
    // Made on first need, so a screen without best-fit texts never loads it.
    if (!fonts_) fonts_ = std::make_unique<render::FontLibrary>();
    const render::FontFace face =
        text.fontStyle == FontStyle::Bold ? render::FontFace::Bold : render::FontFace::Regular;
    // Taking the smaller and larger of the two sizes lets minSize and maxSize be given in either
    // order.
    const int lo =
        std::max(render::FontLibrary::kMinPixelSize, std::min(text.minSize, text.maxSize));
    const int hi =
        std::min(render::FontLibrary::kMaxPixelSize, std::max(text.minSize, text.maxSize));
    // The fallback when no size fits: the text gets the smallest size and may overflow its box.
    int chosen = lo;
    // Goes down from the largest, so the first size that fits is the answer. With 10 to 40, text
    // that fits from 24 down is measured 17 times.
    for (int size = hi; size >= lo; --size) {
        const glm::vec2 used =
            render::TextLayout::Layout(*fonts_, text.text, face, size, text.wrap ? box.x : 0.0f,
                                       text.lineSpacing, fitGlyphs_, fitLines_);
        // Half a unit of slack absorbs rounding: in a box 100 wide, 100.4 is accepted and 100.6 is
        // not.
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
        // drawSelf is not tested, so a mask whose graphic is hidden can still take touches.
        if (!e.graphic || !e.graphic->raycastTarget || !e.blocksRaycasts ||
            e.canvas->isWorldSpace())
            continue;
        // Window pixels to canvas units: at scale 2, pixel (640,360) becomes (320,180). The floor
        // avoids dividing by zero.
        const Vec2 u = pixel / std::max(e.scale, 1e-6f);
        // Clips are compared in canvas units, but the element's own rectangle below in its local
        // space, which accounts for its transform.
        if (e.clip >= 0 && !clips_[static_cast<size_t>(e.clip)].rect.Contains(u)) continue;
        const ElementTransform et{e.m, e.local};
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
            // Tested after the button lookup, so a button on the canvas object itself still
            // counts, while anything above it does not.
            if (t->gameObject().GetComponent<Canvas>() == e.canvas) break;
        }
        // Returned even without a button, so a plain picture on top shields the buttons beneath
        // it.
        return hit;
    }
    return {};
}

UiHit UiSystem::Raycast(Vec2 pixel) {
    Layout();
    return RaycastCached(pixel);
}

int UiSystem::DrawOrderOf(const GameObject& go) {
    Layout();
    // The index also counts world-canvas and structural elements, so compare results with each
    // other rather than reading them as a position among visible graphics.
    for (size_t i = elements_.size(); i-- > 0;)
        if (elements_[i].object == &go && !elements_[i].canvas->isWorldSpace())
            return static_cast<int>(i);
    return -1;
}

bool UiSystem::ButtonCenter(const Button& button, Vec2& pixel) {
    const Canvas* canvas = Canvas::Of(button.gameObject());
    if (!canvas || canvas->isWorldSpace()) return false;
    // Worked out directly from the object, so no Layout is needed first. A centre at (100,50) in
    // canvas units with scale 2 gives pixel (200,100); on failure pixel is left untouched.
    const ElementTransform et = ComputeElementTransform(button.gameObject());
    pixel = et.ToCanvas(et.local.center()) * canvas->scaleFactor();
    return true;
}

}  // namespace engine::ui
