// The screen layer: images and texts in reference units, scaled uniformly to
// the window, batched by texture and clip rectangle.
#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>

#include "engine/render/GlRenderer.h"

namespace engine::render {

// Collects a frame's screen commands into one vertex list, then draws it in command order so later
// items cover earlier ones. DrawScreen walks the commands with a running opacity and a stack of
// clip rectangles, and hands texts to AppendText. Before vertices are appended, AddUiBatch keeps
// the last batch if it still fits or opens one at the current end of ui_; the caller then adds
// what it appended to that batch's count. Clips are widened to whole pixels and flipped because GL
// scissors count from the bottom: in a viewport 1080 high, y 10.2 to 50.5 becomes bottom 1029,
// height 41.
void GlRenderer::AddUiBatch(GLuint texture) {
    const bool clip = !clipStack_.empty();
    glm::ivec4 scissor{0};
    if (clip) {
        const glm::vec4 c = clipStack_.back();
        const int x0 = static_cast<int>(std::floor(c.x)), x1 = static_cast<int>(std::ceil(c.z));
        const int y0 = static_cast<int>(std::floor(c.y)), y1 = static_cast<int>(std::ceil(c.w));
        scissor = {x0, viewport_.y - y1, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
    }
    if (!uiBatches_.empty()) {
        const UiBatch& last = uiBatches_.back();
        if (last.texture == texture && last.clip == clip && (!clip || last.scissor == scissor))
            return;
    }
    uiBatches_.push_back({texture, clip, scissor, static_cast<GLint>(ui_.size()), 0});
}

// Lays the text out once into glyphs_ and lines_, then emits quads for its shadow and its body
// from that same layout. Both buffers are members reused by the next text, so their contents hold
// only until then.
void GlRenderer::AppendText(const UiText& text, float scale, float opacity) {
    if (text.text.empty()) return;
    // The font size is rounded to whole pixels after scaling, so size 18 at scale 1.5 is laid out
    // and rasterised at 27. Layout, line advance and atlas lookup must all use this same value or
    // glyphs and spacing would disagree.
    const int px = FontLibrary::ClampSize(static_cast<int>(std::lround(text.size * scale)));
    const float wrap = text.wrap ? text.rect.size.x * scale : 0.0f;
    const glm::vec2 block = TextLayout::Layout(*fonts_, text.text, text.font, px, wrap,
                                               text.lineSpacing, glyphs_, lines_);
    const float advance = TextLayout::LineAdvance(*fonts_, text.font, px, text.lineSpacing);
    const glm::vec2 rmin = text.rect.position * scale, rsize = text.rect.size * scale;
    // A block taller than its rectangle makes the Middle and Bottom offsets negative or smaller,
    // so it spills over the top edge instead of being cut.
    float top = rmin.y;
    if (text.alignV == TextAlignV::Middle)
        top = rmin.y + (rsize.y - block.y) * 0.5f;
    else if (text.alignV == TextAlignV::Bottom)
        top = rmin.y + rsize.y - block.y;

    auto emit = [&](glm::vec2 shift, glm::vec4 color) {
        for (std::size_t li = 0; li < lines_.size(); ++li) {
            const TextLine& line = lines_[li];
            float x = rmin.x;
            if (text.alignH == TextAlignH::Center)
                x = rmin.x + (rsize.x - line.width) * 0.5f;
            else if (text.alignH == TextAlignH::Right)
                x = rmin.x + rsize.x - line.width;
            // Whole pixels keep 1:1 glyphs sharp.
            const float lx = std::round(x + shift.x);
            const float ly = std::round(top + advance * static_cast<float>(li) + shift.y);
            for (int g = line.firstGlyph; g < line.firstGlyph + line.glyphCount; ++g) {
                const PlacedGlyph& pg = glyphs_[static_cast<std::size_t>(g)];
                const AtlasGlyph* ag = atlas_->Get(text.font, px, pg.cp);
                // A null glyph means the atlas is full this frame. The character is left out, but
                // its neighbours keep their places because positions come from the layout.
                if (!ag || ag->blank) continue;
                const glm::vec2 p0{lx + std::round(pg.x) + static_cast<float>(ag->offsetX),
                                   ly + static_cast<float>(ag->offsetY)};
                const glm::vec2 p1 = p0 + glm::vec2(ag->width, ag->height);
                UiGeometry::AppendQuad(p0, p1, ag->uv, color, ui_);
            }
        }
    };
    AddUiBatch(atlas_->Texture());
    const std::size_t before = ui_.size();
    // The shadow goes into the vertex list first so that the body, drawn later in the same batch,
    // covers it.
    if (text.shadowColor.a > 0.0f)
        emit(text.shadowOffset * scale,
             glm::vec4(glm::vec3(text.shadowColor), text.shadowColor.a * opacity));
    emit(glm::vec2(0.0f), glm::vec4(glm::vec3(text.color), text.color.a * opacity));
    // Shadow and body share the one batch opened above, so a single difference in vertex count
    // covers both.
    uiBatches_.back().count += static_cast<GLsizei>(ui_.size() - before);
}

// Replays the command list on the CPU first and touches GL only if some vertices came out of it.
// The counters include images and texts that are skipped for being invisible.
void GlRenderer::DrawScreen(const RenderFrame& frame) {
    stats_.uiImages = 0;
    stats_.uiTexts = 0;
    if (frame.screen.Empty()) return;
    const ScreenMetrics metrics = ScreenMetrics::Compute(frame.screen.scale, viewport_);
    const float scale = metrics.scale;
    ui_.clear();
    uiBatches_.clear();
    opacityStack_.clear();
    clipStack_.clear();
    float opacity = 1.0f;
    int unbalanced = 0;
    for (const UiCommand& cmd : frame.screen.Commands()) {
        if (const auto* img = std::get_if<UiImage>(&cmd)) {
            ++stats_.uiImages;
            // A fully see-through image (a fade or a flash at rest) would blend to nothing; a
            // software rasteriser still pays for every one of its pixels.
            if (opacity <= 0.0f || !(img->color.a > 0.0f)) continue;
            // AddUiBatch must come before AppendImage, since a new batch records the current size
            // of ui_ as its first vertex.
            const GLuint tex = TextureId(img->texture);
            AddUiBatch(tex);
            const std::size_t before = ui_.size();
            UiGeometry::AppendImage(*img, scale, opacity, TextureSize(img->texture), ui_);
            uiBatches_.back().count += static_cast<GLsizei>(ui_.size() - before);
        } else if (const auto* txt = std::get_if<UiText>(&cmd)) {
            ++stats_.uiTexts;
            if (opacity <= 0.0f) continue;
            AppendText(*txt, scale, opacity);
        } else if (const auto* po = std::get_if<UiPushOpacity>(&cmd)) {
            // The outer value is saved rather than recomputed at the pop, because dividing it back
            // out would fail after a push of 0. Nested pushes multiply: 0.5 inside 0.5 gives 0.25.
            // A non-finite opacity counts as 1.
            opacityStack_.push_back(opacity);
            opacity *= std::clamp(std::isfinite(po->opacity) ? po->opacity : 1.0f, 0.0f, 1.0f);
        } else if (std::holds_alternative<UiPopOpacity>(cmd)) {
            if (opacityStack_.empty()) {
                ++unbalanced;
                continue;
            }
            opacity = opacityStack_.back();
            opacityStack_.pop_back();
        } else if (const auto* pc = std::get_if<UiPushClip>(&cmd)) {
            // Stored as left, top, right, bottom in window pixels with y down, and already cut to
            // the enclosing clip, so only the top of the stack is ever needed.
            glm::vec4 c{pc->rect.position * scale, (pc->rect.position + pc->rect.size) * scale};
            if (!clipStack_.empty()) {
                const glm::vec4& o = clipStack_.back();
                c = {std::max(c.x, o.x), std::max(c.y, o.y), std::min(c.z, o.z),
                     std::min(c.w, o.w)};
            }
            // Clips that don't overlap would come out inverted. A parent spanning x 0 to 100 and a
            // child spanning 150 to 200 give left 150 and right 100; the right edge is raised to
            // 150, leaving zero width.
            c.z = std::max(c.z, c.x);
            c.w = std::max(c.w, c.y);
            clipStack_.push_back(c);
        } else if (std::holds_alternative<UiPopClip>(cmd)) {
            if (clipStack_.empty()) {
                ++unbalanced;
                continue;
            }
            clipStack_.pop_back();
        }
    }
    if (unbalanced)
        spdlog::debug("screen layer: {} pops without a matching push ignored", unbalanced);
    if (ui_.empty()) return;

    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    const std::size_t bytes = ui_.size() * sizeof(UiVertex);
    // Capacity only grows, by half as much again as needed and to at least 64 KiB, so a slowly
    // growing screen doesn't change the buffer size every frame.
    if (bytes > uiCapacity_) uiCapacity_ = std::max<std::size_t>(bytes * 3 / 2, 64 * 1024);
    // Allocating anew each frame detaches the old storage, so the upload need not wait for draws
    // still reading it.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiCapacity_), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), ui_.data());
    uiProgram_.Use();
    uiProgram_.Set("uViewport", glm::vec2(viewport_));
    uiProgram_.Set("uTex", 0);
    glBindVertexArray(uiVao_);
    // Depth plays no part here: the order of the batches alone decides what lies on top.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // Colour blends normally; alpha accumulates coverage so read-back pictures stay opaque.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    for (const UiBatch& b : uiBatches_) {
        // A batch stays empty when, for example, its text held nothing but blank glyphs.
        if (b.count == 0) continue;
        if (b.clip) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(b.scissor.x, b.scissor.y, b.scissor.z, b.scissor.w);
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glBindTexture(GL_TEXTURE_2D, b.texture);
        glDrawArrays(GL_TRIANGLES, b.first, b.count);
        ++stats_.drawCalls;
    }
    // The scissor test would also crop later clears, and depth writes must be on again for a depth
    // clear to work.
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
}

}  // namespace engine::render
