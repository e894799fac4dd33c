// Drawing: the laid-out screen canvases become the renderer's screen layer
// (window pixels, top-left origin), world canvases become camera-facing bars
// and texts.
#include <cmath>

#include "engine/runtime/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

namespace {

// Lays the canvases out afresh and turns the resulting elements_ and clips_ into renderer data,
// along two separate paths. BuildScreenLayer stores the window size, runs Layout and lets
// EmitScreen walk the elements in order, leaving out world canvases. CollectWorldCanvases runs
// Layout itself and goes through the elements one canvas at a time, leaving out screen canvases.
// Both paths get an element's geometry from ElementTransform and multiply the group alpha into the
// colours. The elements hold plain pointers into the scene, which is why neither path reuses an
// earlier layout.
render::FillOrigin ToRender(FillOrigin o) {
    switch (o) {
        case FillOrigin::Left:
            return render::FillOrigin::Left;
        case FillOrigin::Right:
            return render::FillOrigin::Right;
        case FillOrigin::Bottom:
            return render::FillOrigin::Bottom;
        case FillOrigin::Top:
            return render::FillOrigin::Top;
    }
    return render::FillOrigin::Left;
}

render::FillMethod ToRender(FillMethod m) {
    switch (m) {
        case FillMethod::Horizontal:
            return render::FillMethod::Horizontal;
        case FillMethod::Vertical:
            return render::FillMethod::Vertical;
        case FillMethod::Radial360:
            return render::FillMethod::Radial360;
    }
    // A value outside the enumeration ends up here and is drawn without a fill.
    return render::FillMethod::None;
}

// Works by arithmetic on the declaration order of TextAnchor, three columns to a row: MiddleRight
// is 5, so 5 % 3 = 2 gives Right and 5 / 3 = 1 gives Middle. Reordering TextAnchor or either
// renderer enumeration breaks this without a compile error.
void Align(TextAnchor a, render::TextAlignH& h, render::TextAlignV& v) {
    const int i = static_cast<int>(a);
    h = static_cast<render::TextAlignH>(i % 3);  // Left, Center, Right
    v = static_cast<render::TextAlignV>(i / 3);  // Top, Middle, Bottom
}

}  // namespace

void UiSystem::BuildScreenLayer(render::ScreenLayer& layer, glm::ivec2 viewport) {
    // Must come before EmitScreen, which reads viewport_ for the layer's scale and for turning y
    // upside down.
    SetViewport(viewport);
    Layout();
    EmitScreen(layer);
}

void UiSystem::EmitScreen(render::ScreenLayer& layer) {
    // One reference unit per pixel: each canvas scales itself, so canvases
    // with different reference resolutions share the layer.
    layer.scale = {Vec2(viewport_), 1.0f};
    // Canvas y runs up and layer y runs down, so heights are subtracted from H. In a 720 pixel
    // window a 40 pixel high element centred at y 100 gets its top edge at 720 - 100 - 20 = 600.
    const float H = static_cast<float>(viewport_.y);
    int openClips = 0;
    for (const Element& e : elements_) {
        if (e.canvas->isWorldSpace()) continue;
        const float s = e.scale;
        const ElementTransform et{e.m, e.local};
        if (e.drawSelf && e.graphic) {
            // A mirrored object has a negative scale; without the absolute value its size would be
            // negative and the test below would drop it.
            const Vec2 scale = glm::abs(et.Scale());
            const Vec2 c = et.ToCanvas(e.local.center()) * s;
            const Vec2 size = e.local.size() * scale * s;
            render::UiRect rect{{c.x - size.x * 0.5f, H - c.y - size.y * 0.5f}, size};
            // Turning y upside down also reverses the sense of rotation, hence the minus. The
            // rectangle itself stays unrotated around the element's centre.
            const float rotation = -et.RotationDegrees();
            Color color = e.graphic->drawnColor();
            color.a *= e.alpha;
            // Skips the drawing alone: an invisible or empty element must still open and close its
            // clips further down.
            if (color.a > 0.0f && size.x > 0.0f && size.y > 0.0f) {
                if (e.graphic->type().IsA(Image::StaticType())) {
                    const auto* img = static_cast<const Image*>(e.graphic);
                    render::UiImage ui;
                    ui.rect = rect;
                    ui.color = color;
                    ui.rotationDegrees = rotation;
                    if (!img->sprite.empty() && textureSource_)
                        ui.texture = textureSource_(img->sprite);
                    if (img->preserveAspect && img->imageType != ImageType::Sliced &&
                        ui.texture.Valid() && textureSize_) {
                        const glm::ivec2 tex = textureSize_(ui.texture);
                        if (tex.x > 0 && tex.y > 0) {
                            const Vec2 t(tex);
                            // The smaller ratio makes the whole picture fit. A 50x50 texture in a
                            // 200x100 rectangle gets min(4, 2) = 2, so it is drawn 100x100 around
                            // the same centre.
                            const Vec2 fitted = t * std::min(rect.size.x / t.x, rect.size.y / t.y);
                            ui.rect = {rect.Center() - fitted * 0.5f, fitted};
                        }
                    }
                    // A sliced image without a texture takes neither branch and goes out as a
                    // plain rectangle.
                    if (img->imageType == ImageType::Sliced && ui.texture.id != 0) {
                        ui.sliceBorder = img->sliceBorder;
                        const float ppu = img->pixelsPerUnitMultiplier > 0.0f
                                              ? img->pixelsPerUnitMultiplier
                                              : 1.0f;
                        // The smaller axis scale keeps corners from stretching on unevenly scaled
                        // objects. A border of 12 with a multiplier of 2, s = 1.5 and scale (1, 3)
                        // is drawn 12 / 2 * 1.5 * 1 = 9 pixels wide.
                        ui.sliceDrawn = img->sliceBorder / ppu * s * std::min(scale.x, scale.y);
                    } else if (img->imageType == ImageType::Filled) {
                        ui.fill = ToRender(img->fillMethod);
                        ui.fillAmount = img->clampedFill();
                        ui.fillOrigin = ToRender(img->fillOrigin);
                        ui.fillClockwise = img->fillClockwise;
                    }
                    layer.Image(ui);
                } else if (e.graphic->type().IsA(Text::StaticType()) &&
                           !static_cast<const Text*>(e.graphic)->text.empty()) {
                    const auto* txt = static_cast<const Text*>(e.graphic);
                    render::UiText ut;
                    ut.rect = rect;
                    ut.text = txt->text;
                    ut.font = txt->fontStyle == FontStyle::Bold ? render::FontFace::Bold
                                                                : render::FontFace::Regular;
                    ut.size = static_cast<float>(txt->drawnFontSize()) * s * scale.y;
                    ut.color = color;
                    Align(txt->alignment, ut.alignH, ut.alignV);
                    ut.wrap = txt->wrap;
                    ut.lineSpacing = txt->lineSpacing;
                    ut.shadowColor = txt->shadowColor;
                    // The shadow has its own colour, so the group and tint alphas must be applied
                    // again here for it to fade along with the text.
                    ut.shadowColor.a *= e.alpha * txt->tint().a;
                    ut.shadowOffset = Vec2(txt->shadowOffset.x, -txt->shadowOffset.y) * s;
                    layer.Text(std::move(ut));
                }
            }
        }
        // Opened after the node has drawn itself, so a mask's own graphic is not cut by its own
        // clip. The top edge comes from max.y, and the size is held at zero because intersected
        // clips can have max below min.
        if (e.pushClip >= 0) {
            const Rect& r = clips_[static_cast<size_t>(e.pushClip)].rect;
            layer.PushClip({{r.min.x * s, H - r.max.y * s}, glm::max(r.size(), Vec2(0.0f)) * s});
            ++openClips;
        }
        // One node can close several clips when it is the last inside nested masks. The openClips
        // test keeps pops from outnumbering pushes.
        for (int i = 0; i < e.popClips && openClips > 0; ++i, --openClips) layer.PopClip();
    }
    for (; openClips > 0; --openClips) layer.PopClip();
}

// Reads the camera's axes once, so frame.camera must be set before the call. Bars and texts are
// appended to what the frame already holds.
void UiSystem::CollectWorldCanvases(render::RenderFrame& frame) {
    Layout();
    const Vec3 right = frame.camera.Right();
    const Vec3 up = frame.camera.Up();
    size_t i = 0;
    while (i < elements_.size()) {
        // Takes one run of neighbouring elements with the same canvas. This relies on elements_
        // being grouped by canvas, since a bar looks for its background within its own run.
        Canvas* canvas = elements_[i].canvas;
        size_t end = i;
        while (end < elements_.size() && elements_[end].canvas == canvas) ++end;
        if (!canvas->isWorldSpace()) {
            i = end;
            continue;
        }
        const Transform& tr = canvas->transform();
        const Vec3 origin = tr.position();
        const Vec2 objScale = glm::abs(Vec2(tr.lossyScale()));
        const float ws = canvas->worldScale;
        const RectTransform* crt = canvas->gameObject().GetComponent<RectTransform>();
        // The pivot point lands on the canvas's position. With size 200x50, a centred pivot,
        // worldScale 0.01 and object scale 1, the point (150, 25) comes out 0.5 to the right of
        // the origin.
        const Vec2 pivot = (crt ? crt->pivot : Vec2(0.5f)) * canvas->size();
        auto toWorld = [&](Vec2 u) {
            const Vec2 d = (u - pivot) * ws * objScale;
            return origin + right * d.x + up * d.y;
        };
        // A plain picture under (behind) a filled one is that bar's background.
        std::vector<char>& consumed = consumed_;
        // Indexed from the start of the run, hence k - i and b - i below.
        consumed.assign(end - i, 0);
        for (size_t k = i; k < end; ++k) {
            const Element& e = elements_[k];
            const auto* img = dynamic_cast<const Image*>(e.graphic);
            // Structural nodes have a null graphic; the cast then gives null and they drop out
            // here.
            if (!img || !e.drawSelf || img->imageType != ImageType::Filled) continue;
            const ElementTransform et{e.m, e.local};
            const Rect box = et.Bounds();
            render::WorldBar bar;
            bar.position = toWorld(box.center());
            bar.size = box.size() * ws * objScale;
            bar.fill = img->clampedFill();
            bar.fillColor = img->drawnColor();
            bar.fillColor.a *= e.alpha;
            bar.backgroundColor = Color(0.0f);
            bar.border = 0.0f;
            // Runs from k - 1 down to i, so the nearest picture underneath wins. Decrementing
            // inside the test keeps the unsigned index from wrapping when i is 0.
            for (size_t b = k; b-- > i;) {
                const Element& be = elements_[b];
                const auto* bimg = dynamic_cast<const Image*>(be.graphic);
                if (!bimg || !be.drawSelf || bimg->imageType == ImageType::Filled ||
                    consumed[b - i])
                    continue;
                const Rect bb = ElementTransform{be.m, be.local}.Bounds();
                if (!bb.Contains(box.center())) continue;
                bar.backgroundColor = bimg->drawnColor();
                bar.backgroundColor.a *= be.alpha;
                // A background larger than the bar shows as its frame.
                const float margin = std::min(box.min.x - bb.min.x, bb.max.y - box.max.y);
                // The frame's width is the smaller of the left and top gaps. A 92x12 fill centred
                // in a 100x20 background has margin 4; at a total scale of 0.01 the border is 0.04
                // and the size without it 0.92x0.12. With no margin the bar keeps its own box.
                if (margin > 0.0f) {
                    bar.border = margin * ws * objScale.x;
                    bar.borderColor = bar.backgroundColor;
                    bar.size = bb.size() * ws * objScale - Vec2(2.0f * bar.border);
                    bar.position = toWorld(bb.center());
                }
                // Keeps the second pass from drawing this picture again and another bar from
                // claiming it.
                consumed[b - i] = 1;
                break;
            }
            frame.worldBars.push_back(bar);
        }
        // Second pass, run once the backgrounds are known: unclaimed plain images become full bars
        // and non-empty texts become world texts.
        for (size_t k = i; k < end; ++k) {
            const Element& e = elements_[k];
            if (!e.drawSelf || !e.graphic || consumed[k - i]) continue;
            const Rect box = ElementTransform{e.m, e.local}.Bounds();
            if (const auto* img = dynamic_cast<const Image*>(e.graphic)) {
                if (img->imageType == ImageType::Filled) continue;
                render::WorldBar plate;
                plate.position = toWorld(box.center());
                plate.size = box.size() * ws * objScale;
                plate.fill = 1.0f;
                plate.fillColor = img->drawnColor();
                plate.fillColor.a *= e.alpha;
                plate.backgroundColor = Color(0.0f);
                plate.border = 0.0f;
                frame.worldBars.push_back(plate);
            } else if (const auto* txt = dynamic_cast<const Text*>(e.graphic);
                       txt && !txt->text.empty()) {
                render::WorldText wt;
                wt.position = toWorld(box.center());
                wt.text = txt->text;
                wt.height = static_cast<float>(txt->drawnFontSize()) * ws * objScale.y;
                wt.color = txt->drawnColor();
                wt.color.a *= e.alpha;
                wt.font = txt->fontStyle == FontStyle::Bold ? render::FontFace::Bold
                                                            : render::FontFace::Regular;
                frame.worldTexts.push_back(std::move(wt));
            }
        }
        i = end;
    }
}

}  // namespace engine::ui
