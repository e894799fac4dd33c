// Effects drawn into the world after the opaque pass: decals on surfaces,
// camera-facing particles (instanced), and floating life bars and texts.
#include <algorithm>
#include <cmath>

#include "engine/render/GlRenderer.h"

namespace engine::render {

// Uploads quads_ in one go and draws it batch by batch, in the order given, so later quads blend
// over earlier ones. With nothing queued it returns before touching GL state. Otherwise it leaves
// blending and depth testing on and depth writes off, and the callers turn depth writes back on.
void GlRenderer::FlushQuads(const RenderFrame& frame, std::vector<QuadBatch>& batches) {
    if (quads_.empty() || batches.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    const std::size_t bytes = quads_.size() * sizeof(QuadVertex);
    // Growing by half again avoids a new size each time the load creeps up: 40,000 bytes reserve
    // 60,000, while 1,000 bytes get the 32,768 minimum.
    if (bytes > quadCapacity_) quadCapacity_ = std::max<std::size_t>(bytes * 3 / 2, 32 * 1024);
    // Passing null asks for fresh storage even when the size is unchanged. Draws already queued
    // can keep reading the old contents, so the upload need not wait for the GPU.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quadCapacity_), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), quads_.data());
    quadProgram_.Use();
    quadProgram_.Set("uViewProj", viewProj_);
    quadProgram_.Set("uCamPos", frame.camera.position);
    quadProgram_.Set(
        "uFog", glm::vec4(frame.fog.start, frame.fog.end, frame.fog.enabled ? 1.0f : 0.0f, 0.0f));
    quadProgram_.Set("uFogColor", glm::vec3(frame.fog.color));
    quadProgram_.Set("uTex", 0);
    glBindVertexArray(quadVao_);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_BLEND);
    // Blended quads must not write depth, or coplanar layers and overlapping quads could hide one
    // another instead of blending.
    glDepthMask(GL_FALSE);
    for (const QuadBatch& b : batches) {
        if (b.depthTest)
            glEnable(GL_DEPTH_TEST);
        else
            glDisable(GL_DEPTH_TEST);
        if (b.additive)
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        else
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glBindTexture(GL_TEXTURE_2D, b.texture);
        glDrawArrays(GL_TRIANGLES, b.first, b.count);
        ++stats_.drawCalls;
    }
    // A last batch without depth testing would otherwise leave the test off for whatever is drawn
    // next.
    glEnable(GL_DEPTH_TEST);
    quads_.clear();
    batches.clear();
}

// Turns each decal into a quad lying in the plane of its surface normal, merges neighbours with
// the same texture and draws them through FlushQuads. Decals keep their submission order, so a
// later one covers an earlier one where they overlap.
void GlRenderer::DrawDecals(const RenderFrame& frame) {
    stats_.decals = 0;
    quads_.clear();
    quadBatches_.clear();
    for (const DecalDraw& d : frame.decals) {
        const float alpha = std::clamp(d.alpha, 0.0f, 1.0f) * d.color.a;
        // Written as !(alpha > 0) so that a NaN alpha is rejected too. A normal of almost no
        // length has no direction and would make normalize divide by about zero.
        if (!(alpha > 0.0f) || !std::isfinite(d.position.x) || glm::length(d.normal) < 1e-6f)
            continue;
        // The longer full side is a generous radius, as it exceeds the half diagonal: a 2 by 1
        // decal gets 2, while its corners lie about 1.12 from the centre. Rotation therefore
        // cannot push a corner outside it.
        const float r = std::max(d.size.x, d.size.y);
        if (!Visible(d.position, r, 0)) continue;
        const glm::vec3 n = glm::normalize(d.normal);
        // The cross product below shrinks to nothing when up and the normal are parallel, so
        // floors and ceilings use Z as the helper axis instead of Y.
        const glm::vec3 up = std::abs(n.y) < 0.99f ? glm::vec3(0, 1, 0) : glm::vec3(0, 0, 1);
        glm::vec3 t = glm::normalize(glm::cross(up, n));
        // For a wall facing +Z, t is +X and b is +Y, so an unrotated decal stands upright.
        glm::vec3 b = glm::cross(n, t);
        const float a = glm::radians(d.rotationDegrees);
        // Turns the tangent within the surface plane. At 90 degrees tr becomes b, and br, taken
        // from the normal again, becomes -t, so the two stay perpendicular.
        const glm::vec3 tr = t * std::cos(a) + b * std::sin(a);
        const glm::vec3 br = glm::cross(n, tr);
        // Lifted off the surface a touch; polygon offset does the rest.
        const glm::vec3 c = d.position + n * 0.004f;
        const glm::vec3 hx = tr * (d.size.x * 0.5f), hy = br * (d.size.y * 0.5f);
        const glm::vec4 col{glm::vec3(d.color), alpha};
        const GLuint tex = TextureId(d.texture);
        // Only the last batch is compared, which keeps the drawing order. Textures A, A, B, A make
        // three batches, not two.
        if (quadBatches_.empty() || quadBatches_.back().texture != tex)
            quadBatches_.push_back({tex, true, false, static_cast<GLint>(quads_.size()), 0});
        // v is 0 along the +hy edge and 1 along the -hy edge, so texture rows run downwards on the
        // decal.
        const QuadVertex v0{c - hx - hy, {0, 1}, col}, v1{c + hx - hy, {1, 1}, col},
            v2{c + hx + hy, {1, 0}, col}, v3{c - hx + hy, {0, 0}, col};
        quads_.insert(quads_.end(), {v0, v1, v2, v0, v2, v3});
        quadBatches_.back().count += 6;
        ++stats_.decals;
    }
    if (quads_.empty()) return;
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Negative values pull the decal's depth towards the viewer, so it passes the depth test
    // against the surface it lies on.
    glPolygonOffset(-1.0f, -4.0f);
    FlushQuads(frame, quadBatches_);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Filters, limits and sorts indices in order_, builds particles_ in the same order, then draws
// each run of equal blend mode and texture as one instanced call. If no particle is left it
// returns before any GL state changes.
void GlRenderer::DrawParticles(const RenderFrame& frame) {
    stats_.particles = 0;
    if (frame.particles.empty()) return;
    order_.clear();
    particles_.clear();
    const glm::vec3 camPos = frame.camera.position;
    for (std::size_t i = 0; i < frame.particles.size(); ++i) {
        const ParticleDraw& p = frame.particles[i];
        if (!(p.size > 0.0f) || !(p.color.a > 0.0f) || !std::isfinite(p.position.x)) continue;
        if (!Visible(p.position, p.size, 0)) continue;
        order_.push_back(static_cast<std::uint32_t>(i));
    }
    // Over the budget, the nearest are drawn: those far away cover the fewest pixels.
    const auto budget = static_cast<std::size_t>(quality_.particleBudget);
    // A budget of zero means no limit. nth_element only moves the nearest ones to the front
    // without sorting them, which is cheaper: with a budget of 2 and squared distances 9, 1, 4,
    // 16, those at 1 and 4 stay, in either order.
    if (budget > 0 && order_.size() > budget) {
        auto nearer = [&](std::uint32_t a, std::uint32_t b) {
            const glm::vec3 da = frame.particles[a].position - camPos;
            const glm::vec3 db = frame.particles[b].position - camPos;
            return glm::dot(da, da) < glm::dot(db, db);
        };
        std::nth_element(order_.begin(), order_.begin() + static_cast<std::ptrdiff_t>(budget),
                         order_.end(), nearer);
        order_.resize(budget);
    }
    // Alpha-blended first, back to front; additive after (order does not matter for them).
    std::sort(order_.begin(), order_.end(), [&](std::uint32_t a, std::uint32_t b) {
        const ParticleDraw& pa = frame.particles[a];
        const ParticleDraw& pb = frame.particles[b];
        if (pa.blend != pb.blend) return pa.blend == BlendMode::Alpha;
        if (pa.blend == BlendMode::Alpha) {
            const float da = glm::dot(pa.position - camPos, pa.position - camPos);
            const float db = glm::dot(pb.position - camPos, pb.position - camPos);
            if (da != db) return da > db;
        }
        // Grouping by texture saves draw calls for additive particles: textures 2, 1, 2 become 1,
        // 2, 2 and need two draws. Among alpha particles it only breaks ties at equal distance,
        // because depth order must win.
        return pa.texture.id < pb.texture.id;
    });
    // No entry may be skipped in this loop, since the batch loop below uses positions in order_ as
    // positions in the uploaded buffer.
    for (std::uint32_t i : order_) {
        const ParticleDraw& p = frame.particles[i];
        particles_.push_back(
            {glm::vec4(p.position, p.size), p.color, glm::radians(p.rotationDegrees)});
    }
    stats_.particles = static_cast<int>(particles_.size());
    if (particles_.empty()) return;

    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    const std::size_t bytes = particles_.size() * sizeof(ParticleInstance);
    if (bytes > particleCapacity_)
        particleCapacity_ = std::max<std::size_t>(bytes * 3 / 2, 32 * 1024);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleCapacity_), nullptr,
                 GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), particles_.data());

    particleProgram_.Use();
    particleProgram_.Set("uViewProj", viewProj_);
    particleProgram_.Set("uCamRight", frame.camera.Right());
    particleProgram_.Set("uCamUp", frame.camera.Up());
    particleProgram_.Set("uCamPos", camPos);
    particleProgram_.Set(
        "uFog", glm::vec4(frame.fog.start, frame.fog.end, frame.fog.enabled ? 1.0f : 0.0f, 0.0f));
    particleProgram_.Set("uFogColor", glm::vec3(frame.fog.color));
    particleProgram_.Set("uTex", 0);
    glBindVertexArray(particleVao_);
    glEnable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glActiveTexture(GL_TEXTURE0);
    const auto stride = static_cast<GLsizei>(sizeof(ParticleInstance));
    for (GLuint loc = 1; loc <= 3; ++loc) {
        glEnableVertexAttribArray(loc);
        // A divisor of 1 advances these attributes once per particle, so all six corners of a quad
        // read the same record.
        glVertexAttribDivisor(loc, 1);
    }
    std::size_t start = 0;
    while (start < order_.size()) {
        const ParticleDraw& first = frame.particles[order_[start]];
        std::size_t end = start + 1;
        // Extends the run while the state matches, so [start, end) can be drawn without a state
        // change.
        while (end < order_.size() && frame.particles[order_[end]].blend == first.blend &&
               frame.particles[order_[end]].texture == first.texture)
            ++end;
        // OpenGL 3.3 has no draw call with a base instance, so the attribute pointers are moved to
        // the run's first record instead. A run starting at particle 100 begins 100 strides into
        // the buffer.
        const auto offset = static_cast<GLintptr>(start * sizeof(ParticleInstance));
        // glVertexAttribPointer records whichever array buffer is bound when it is called, so the
        // particle buffer must be bound here.
        glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
        glVertexAttribPointer(
            1, 4, GL_FLOAT, GL_FALSE, stride,
            reinterpret_cast<void*>(offset + offsetof(ParticleInstance, posSize)));
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offset + offsetof(ParticleInstance, color)));
        glVertexAttribPointer(
            3, 1, GL_FLOAT, GL_FALSE, stride,
            reinterpret_cast<void*>(offset + offsetof(ParticleInstance, rotation)));
        const bool additive = first.blend == BlendMode::Additive;
        if (additive)
            glBlendFunc(GL_ONE, GL_ONE);
        else
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        particleProgram_.Set("uAdditive", additive ? 1 : 0);
        glBindTexture(GL_TEXTURE_2D, TextureId(first.texture));
        glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(end - start));
        ++stats_.drawCalls;
        start = end;
    }
    glDepthMask(GL_TRUE);
}

// Lays the text out in raster pixels, then maps each glyph to a camera-facing quad centred on
// text.position. Colour and offset are parameters so that DrawWorldOverlays can call it several
// times for an outline.
void GlRenderer::AppendWorldText(const WorldText& text, std::vector<QuadVertex>& out,
                                 const Color& color, glm::vec2 offset) {
    constexpr int kPx = 48;  // raster size: crisp at the size covers and bars are seen
    // World units per raster pixel: a height of 0.24 gives 0.24 / 48 = 0.005.
    const float k = text.height / static_cast<float>(kPx);
    const glm::vec2 block =
        TextLayout::Layout(*fonts_, text.text, text.font, kPx, 0.0f, 1.0f, glyphs_, lines_);
    const glm::vec3 right = camera_->Right(), up = camera_->Up();
    const float lineAdvance = TextLayout::LineAdvance(*fonts_, text.font, kPx, 1.0f);
    // The top-left corner of the text block. With k = 0.005, a block of 200 by 48 pixels starts
    // 0.5 left of and 0.12 above the position.
    const glm::vec3 origin =
        text.position - right * (block.x * 0.5f * k) + up * (block.y * 0.5f * k);
    for (std::size_t li = 0; li < lines_.size(); ++li) {
        const TextLine& line = lines_[li];
        // Centres each line in the block: a 120 pixel line in a 200 pixel block starts at 40.
        const float lineX = (block.x - line.width) * 0.5f;
        for (int g = line.firstGlyph; g < line.firstGlyph + line.glyphCount; ++g) {
            const PlacedGlyph& pg = glyphs_[static_cast<std::size_t>(g)];
            const AtlasGlyph* ag = atlas_->Get(text.font, kPx, pg.cp);
            // Glyphs without an image need no quad. Skipping one does not shift the rest, because
            // each placed glyph carries its own x.
            if (!ag || ag->blank) continue;
            const float x0 = lineX + pg.x + static_cast<float>(ag->offsetX) + offset.x;
            const float y0 =
                lineAdvance * static_cast<float>(li) + static_cast<float>(ag->offsetY) + offset.y;
            const float x1 = x0 + static_cast<float>(ag->width),
                        y1 = y0 + static_cast<float>(ag->height);
            // Layout y grows downwards while the camera's up axis points up, hence the minus sign.
            auto at = [&](float x, float y) { return origin + right * (x * k) - up * (y * k); };
            const QuadVertex a{at(x0, y0), {ag->uv.x, ag->uv.y}, color},
                b{at(x1, y0), {ag->uv.z, ag->uv.y}, color},
                c{at(x1, y1), {ag->uv.z, ag->uv.w}, color},
                d{at(x0, y1), {ag->uv.x, ag->uv.w}, color};
            out.insert(out.end(), {a, b, c, a, c, d});
        }
    }
}

// Queues all bars and then all texts into one vertex list and flushes it once, so texts are drawn
// after bars. Bars share the plain white texture, so neighbours with the same depthTest value go
// out in one draw call.
void GlRenderer::DrawWorldOverlays(const RenderFrame& frame) {
    stats_.worldBars = 0;
    stats_.worldTexts = 0;
    quads_.clear();
    quadBatches_.clear();
    const GLuint white = TextureId(BuiltinTextureHandle(BuiltinTexture::White));
    const glm::vec3 right = frame.camera.Right(), up = frame.camera.Up();
    // Must run before rect or any count update, since those add to the last batch in the list.
    auto batch = [&](GLuint tex, bool depth) {
        if (quadBatches_.empty() || quadBatches_.back().texture != tex ||
            quadBatches_.back().depthTest != depth)
            quadBatches_.push_back({tex, depth, false, static_cast<GLint>(quads_.size()), 0});
    };
    auto rect = [&](glm::vec3 center, float x0, float x1, float y0, float y1, glm::vec4 col) {
        const glm::vec3 a = center + right * x0 + up * y0, b = center + right * x1 + up * y0,
                        c = center + right * x1 + up * y1, d = center + right * x0 + up * y1;
        const QuadVertex va{a, {0, 1}, col}, vb{b, {1, 1}, col}, vc{c, {1, 0}, col},
            vd{d, {0, 0}, col};
        quads_.insert(quads_.end(), {va, vb, vc, va, vc, vd});
        quadBatches_.back().count += 6;
    };
    for (const WorldBar& bar : frame.worldBars) {
        if (!std::isfinite(bar.position.x) || !(bar.size.x > 0.0f) || !(bar.size.y > 0.0f))
            continue;
        if (!Visible(bar.position, bar.size.x, 0)) continue;
        batch(white, bar.depthTest);
        const float hw = bar.size.x * 0.5f, hh = bar.size.y * 0.5f, bd = std::max(bar.border, 0.0f);
        // The border is a larger filled rectangle, not a frame; the background and fill are then
        // painted over its middle. All three lie in one plane, so only their order decides what
        // shows.
        if (bd > 0.0f && bar.borderColor.a > 0.0f)
            rect(bar.position, -hw - bd, hw + bd, -hh - bd, hh + bd, bar.borderColor);
        if (bar.backgroundColor.a > 0.0f) rect(bar.position, -hw, hw, -hh, hh, bar.backgroundColor);
        // clamp would let NaN through, so a fill that is not finite counts as empty first.
        const float fill = std::clamp(std::isfinite(bar.fill) ? bar.fill : 0.0f, 0.0f, 1.0f);
        // Grows from the left edge: for a bar 2 wide at fill 0.25, hw is 1 and the rectangle runs
        // from -1 to -0.5.
        if (fill > 0.0f) rect(bar.position, -hw, -hw + 2.0f * hw * fill, -hh, hh, bar.fillColor);
        ++stats_.worldBars;
    }
    for (const WorldText& t : frame.worldTexts) {
        if (t.text.empty() || !std::isfinite(t.position.x) || !(t.height > 0.0f)) continue;
        // A rough radius from the string length, so culling needs no layout: 10 bytes of text at
        // height 0.3 give 3.
        if (!Visible(t.position, t.height * static_cast<float>(t.text.size()), 0)) continue;
        batch(atlas_->Texture(), t.depthTest);
        const std::size_t before = quads_.size();
        // The outline is four copies of the text, each shifted 2 raster pixels, queued first so
        // that the real text lands on top.
        if (t.outlineColor.a > 0.0f)
            for (glm::vec2 o :
                 {glm::vec2(-2, 0), glm::vec2(2, 0), glm::vec2(0, -2), glm::vec2(0, 2)})
                AppendWorldText(t, quads_, t.outlineColor, o);
        AppendWorldText(t, quads_, t.color, glm::vec2(0.0f));
        // AppendWorldText leaves batch counts alone, so the growth of quads_ is measured instead.
        // Five visible glyphs with an outline add 5 * 5 * 6 = 150 vertices.
        quadBatches_.back().count += static_cast<GLsizei>(quads_.size() - before);
        ++stats_.worldTexts;
    }
    FlushQuads(frame, quadBatches_);
    // Depth writes must be back on, because glClear also obeys the depth mask and would otherwise
    // leave old depth in place.
    glDepthMask(GL_TRUE);
}

}  // namespace engine::render
