// World passes: culling, instancing, the sun's shadow map, the sky and the
// flat-shaded opaque and transparent geometry (figures included).
#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/FigureBuilder.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/GlShaders.h"

namespace engine::render {
namespace {

// Works out which parts of the 3D scene the camera and the sun's shadow map need, and draws them
// in instanced batches. SetupCamera has to run first, because the frustum planes and light
// matrices it stores drive the culling in CollectWorld. CollectWorld turns meshes and figures into
// instances, sorts them into opaque, transparent and caster lists, and uploads them as one buffer.
// DrawShadowPass and DrawBatches then replay the batches, while SetWorldUniforms and DrawSky
// supply light, fog and sky values from the same frame.
bool Finite(const glm::mat4& m) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            if (!std::isfinite(m[c][r])) return false;
    return true;
}

// Takes the longest of the three axis columns, so a bounding sphere still covers a mesh stretched
// unevenly: scales of 1, 3 and 2 give 3.
float MaxScale(const glm::mat4& m) {
    return std::sqrt(std::max({glm::dot(glm::vec3(m[0]), glm::vec3(m[0])),
                               glm::dot(glm::vec3(m[1]), glm::vec3(m[1])),
                               glm::dot(glm::vec3(m[2]), glm::vec3(m[2]))}));
}

// Packs the mesh into the top 32 bits, the low 24 bits of the texture id into bits 8 to 31 and the
// double-sided flag into bit 0. Mesh 2 with texture 3, double-sided, gives 0x200000301.
// BuildBatches unpacks the same layout, so the two must change together.
std::uint64_t BatchKey(std::uint32_t mesh, std::uint32_t texture, bool doubleSided) {
    return (static_cast<std::uint64_t>(mesh) << 32) |
           (static_cast<std::uint64_t>(texture & 0xFFFFFFu) << 8) | (doubleSided ? 1u : 0u);
}

}  // namespace

void GlRenderer::SetupCamera(const RenderFrame& frame) {
    // Only a pointer is kept, so the frame must outlive every Visible call made for it.
    camera_ = &frame.camera;
    const float aspect = static_cast<float>(viewport_.x) / static_cast<float>(viewport_.y);
    view_ = frame.camera.View();
    proj_ = frame.camera.Projection(aspect);
    viewProj_ = proj_ * view_;
    // Frustum planes (Gribb & Hartmann), normalised so distances are in metres.
    const glm::mat4 t = glm::transpose(viewProj_);
    // After the transpose, t[3] is the matrix's w row; adding or subtracting another row gives a
    // plane whose positive side faces into the view.
    frustum_ = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    for (glm::vec4& p : frustum_) p /= std::max(glm::length(glm::vec3(p)), 1e-6f);
    ComputeShadowMatrix(frame);
}

// Tests a bounding sphere against the layer's cull distance, measured to its centre, and then
// against the six planes. A sphere of radius 2 whose centre lies 1.5 outside a plane is kept,
// since -1.5 is not below -2.
bool GlRenderer::Visible(const glm::vec3& center, float radius, int layer) const {
    const float limit = camera_->CullDistance(layer);
    if (glm::length(center - camera_->position) > limit) return false;
    for (const glm::vec4& p : frustum_)
        if (glm::dot(glm::vec3(p), center) + p.w < -radius) return false;
    return true;
}

// Fits an orthographic light view round the part of the camera's view that receives shadows. When
// shadows are off it returns early and leaves the old matrices in place, so users must check
// shadowsOn_ first.
void GlRenderer::ComputeShadowMatrix(const RenderFrame& frame) {
    const SunLight& sun = frame.sun;
    const glm::vec3 dir =
        glm::length(sun.direction) > 1e-6f ? glm::normalize(sun.direction) : glm::vec3(0, -1, 0);
    // A sun at or near the horizon, or shining upwards, casts no shadow map.
    shadowsOn_ = sun.shadows && sun.intensity > 0.0f && dir.y < -0.02f && quality_.shadowMapSize > 0;
    if (!shadowsOn_) return;
    const Camera& cam = frame.camera;
    const float aspect = static_cast<float>(viewport_.x) / static_cast<float>(viewport_.y);
    const float n = std::max(cam.nearPlane, 0.01f);
    // The far end stays at least one metre beyond the near one, so the slice never collapses even
    // with a tiny shadow distance.
    const float f = std::max(std::min(sun.shadowDistance, cam.farPlane), n + 1.0f);
    const float th = std::tan(glm::radians(std::clamp(cam.fovYDegrees, 1.0f, 179.0f)) * 0.5f);
    // Bounding sphere of the view slice that gets shadows.
    glm::vec3 corners[8];
    int k = 0;
    for (float d : {n, f})
        for (float sx : {-1.0f, 1.0f})
            for (float sy : {-1.0f, 1.0f})
                corners[k++] =
                    cam.position + cam.rotation * glm::vec3(sx * th * aspect * d, sy * th * d, -d);
    glm::vec3 center(0.0f);
    for (const glm::vec3& c : corners) center += c * 0.125f;
    // A sphere keeps its size when the camera turns, which a box fitted to the corners would not,
    // so the map's resolution on the ground stays steady.
    float radius = 0.0f;
    for (const glm::vec3& c : corners) radius = std::max(radius, glm::length(c - center));
    radius = std::ceil(radius);  // whole metres: the map's scale only steps, never crawls
    // lookAt needs an up vector that isn't parallel to the view direction, so a nearly vertical
    // sun uses Z instead of Y.
    const glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    // Looking from the origin makes this matrix depend on the sun's direction alone. The texel
    // grid used below therefore stays put while the camera moves.
    lightView_ = glm::lookAt(glm::vec3(0.0f), dir, up);
    glm::vec3 p = glm::vec3(lightView_ * glm::vec4(center, 1.0f));
    // Snap to whole shadow texels so static shadows don't swim as the camera moves.
    const float texel = 2.0f * radius / static_cast<float>(shadowSize_);
    // With a radius of 64 and a 2048-texel map, one texel is 0.0625 metres, and the centre moves
    // only in steps of that size.
    p.x = std::floor(p.x / texel) * texel;
    p.y = std::floor(p.y / texel) * texel;
    shadowCenterLight_ = p;
    shadowRadius_ = radius;
    constexpr float kBehind = 80.0f;  // tall casters between the sun and the view slice
    // The light looks down its own -Z, so near and far distances are negated z values. The near
    // side reaches kBehind further towards the sun.
    const glm::mat4 ortho = glm::ortho(p.x - radius, p.x + radius, p.y - radius, p.y + radius,
                                       -p.z - radius - kBehind, -p.z + radius);
    lightViewProj_ = ortho * lightView_;
}

// Tests a sphere against the light's box in light space, where +z points towards the sun. The
// extra 80 on that side matches kBehind in ComputeShadowMatrix; a smaller value here would drop
// casters the map has room for.
bool GlRenderer::CastsIntoShadowMap(const glm::vec3& center, float radius) const {
    if (!shadowsOn_) return false;
    const glm::vec3 q = glm::vec3(lightView_ * glm::vec4(center, 1.0f)) - shadowCenterLight_;
    const float reach = shadowRadius_ + radius;
    return std::abs(q.x) < reach && std::abs(q.y) < reach && q.z > -reach && q.z < reach + 80.0f;
}

// Adds one instance if the camera sees it, the shadow map needs it, or both. An object off screen
// can still be kept for its shadow. skipCull bypasses only the camera test, for parts of a figure
// already tested as a whole.
void GlRenderer::AddInstance(const GpuMesh& mesh, std::uint32_t meshId, const glm::mat4& model,
                             const Material& m, bool castShadows, bool receiveShadows, int layer,
                             bool skipCull) {
    const glm::vec3 center = glm::vec3(model * glm::vec4(mesh.center, 1.0f));
    const float radius = mesh.radius * MaxScale(model);
    const Color color = m.color * m.tint;
    const bool visible = (skipCull || Visible(center, radius, layer)) && color.a > 0.0f;
    const bool caster = castShadows && !m.transparent && CastsIntoShadowMap(center, radius);
    if (!visible && !caster) return;
    Instance inst;
    inst.model = model;
    inst.color = color;
    inst.uvST = {m.textureScale.x, m.textureScale.y, m.textureOffset.x, m.textureOffset.y};
    // An unlit material gets no shadows even when the draw asks for them, and the last flag is set
    // only for textured, opaque materials.
    inst.flags = {m.unlit ? 1.0f : 0.0f, receiveShadows && !m.unlit ? 1.0f : 0.0f,
                  m.smoothShading ? 1.0f : 0.0f,
                  (m.texture.Valid() && !m.transparent) ? 1.0f : 0.0f};
    const auto index = static_cast<std::uint32_t>(instances_.size());
    instances_.push_back(inst);
    // Transparent items are always keyed as double-sided, which makes DrawBatches leave face
    // culling off for them.
    const std::uint64_t key = BatchKey(meshId, m.texture.id, m.doubleSided || m.transparent);
    if (visible) {
        // View space looks down -Z, so the sign is flipped to make depth grow with distance in
        // front of the camera.
        const float depth = -(view_ * glm::vec4(center, 1.0f)).z;
        if (m.transparent)
            transparentItems_.push_back({key, depth, index});
        else
            opaqueItems_.push_back({key, depth, index});
        ++stats_.meshesDrawn;
    }
    // Texture and sidedness are left out of the caster key because the depth pass uses neither, so
    // all casters of one mesh fall into one batch. The same instance entry serves both lists.
    if (caster) casterItems_.push_back({BatchKey(meshId, 0, false), 0.0f, index});
}

// Rebuilds the instance and item lists from scratch, then batches and uploads them. Draws with an
// unknown mesh or a non-finite matrix are dropped here, before a NaN can reach the sort
// comparisons.
void GlRenderer::CollectWorld(const RenderFrame& frame) {
    instances_.clear();
    opaqueItems_.clear();
    transparentItems_.clear();
    casterItems_.clear();
    stats_.meshesSubmitted = static_cast<int>(frame.meshes.size());
    stats_.figuresSubmitted = static_cast<int>(frame.figures.size());

    for (const MeshDraw& d : frame.meshes) {
        const GpuMesh* mesh = Mesh(d.mesh.id);
        if (!mesh || !Finite(d.world)) continue;
        AddInstance(*mesh, d.mesh.id, d.world, d.material, d.castShadows, d.receiveShadows, d.layer,
                    false);
    }

    Material bodyMat;
    for (const FigureDraw& fig : frame.figures) {
        const glm::mat4& pelvis = fig.bones[BoneIndex(HumanoidBone::Pelvis)];
        if (!Finite(pelvis)) continue;
        const glm::vec3 center(pelvis[3]);
        // One sphere round the pelvis stands in for the whole figure, so a culled figure costs no
        // part building at all.
        const float radius = 1.3f * MaxScale(pelvis);
        const bool visible = Visible(center, radius, fig.layer);
        const bool caster = fig.castShadows && CastsIntoShadowMap(center, radius);
        if (!visible && !caster) continue;
        if (visible) ++stats_.figuresDrawn;
        parts_.clear();
        FigureBuilder::Build(fig, parts_);
        const int drawnBefore = stats_.meshesDrawn;
        for (const ModelPart& part : parts_) {
            bodyMat.color = part.color;
            const std::uint32_t id = PrimitiveMesh(part.primitive).id;
            const GpuMesh* mesh = Mesh(id);
            if (!visible) {
                // Off screen but its shadow is not: only the caster list needs it.
                if (!mesh) continue;
                Instance inst{part.transform, part.color, glm::vec4(1, 1, 0, 0), glm::vec4(0)};
                // The index is read before the push below, so it names the slot the new instance
                // is about to take.
                casterItems_.push_back(
                    {BatchKey(id, 0, false), 0.0f, static_cast<std::uint32_t>(instances_.size())});
                instances_.push_back(inst);
                continue;
            }
            if (mesh)
                AddInstance(*mesh, id, part.transform, bodyMat, fig.castShadows, true, fig.layer,
                            true);
        }
        stats_.meshesDrawn = drawnBefore;  // figure parts are counted as figures, not meshes
    }

    BuildBatches(opaqueItems_, opaqueBatches_, true);
    BuildBatches(transparentItems_, transparentBatches_, false);
    BuildBatches(casterItems_, casterBatches_, true);
    UploadInstances();
}

// Sorts the items and folds neighbours with equal mesh, texture and sidedness into one batch.
// Opaque items and casters sort by key to merge as much as possible. Transparent ones sort far to
// near for blending and merge only where neighbours happen to match: A, A, B, A gives three
// batches, starting at 0, 2 and 3.
void GlRenderer::BuildBatches(std::vector<Item>& items, std::vector<Batch>& out, bool sortByKey) {
    out.clear();
    if (sortByKey) {
        // Group by mesh and texture; near first inside a group so early depth rejects work.
        std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
            return a.key != b.key ? a.key < b.key : a.depth < b.depth;
        });
    } else {
        std::sort(items.begin(), items.end(),
                  [](const Item& a, const Item& b) { return a.depth > b.depth; });
    }
    // `first` is relative to this list; UploadInstances adds the list's base.
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Item& it = items[i];
        const auto mesh = static_cast<std::uint32_t>(it.key >> 32);
        const auto tex = static_cast<std::uint32_t>((it.key >> 8) & 0xFFFFFFu);
        const bool ds = (it.key & 1u) != 0;
        if (!out.empty()) {
            Batch& last = out.back();
            if (last.mesh == mesh && last.texture == tex && last.doubleSided == ds) {
                ++last.count;
                continue;
            }
        }
        out.push_back({mesh, tex, ds, static_cast<GLint>(i), 1});
    }
    // The groups themselves nearest first too (by their nearest member): what is near fills the
    // depth buffer before what it hides is drawn, which a software rasteriser feels most.
    if (sortByKey)
        std::stable_sort(out.begin(), out.end(), [&items](const Batch& a, const Batch& b) {
            return items[static_cast<std::size_t>(a.first)].depth <
                   items[static_cast<std::size_t>(b.first)].depth;
        });
}

// Copies the instances in sorted order, so each batch is one contiguous run, and packs the three
// lists into a single buffer. It must run after all three BuildBatches calls, and once only per
// build, because it shifts every `first`.
void GlRenderer::UploadInstances() {
    sorted_.clear();
    auto append = [&](const std::vector<Item>& items, std::vector<Batch>& batches) {
        // With 5 opaque and 3 transparent items, transparent batches start from 5 and casters from
        // 8.
        const auto base = static_cast<GLint>(sorted_.size());
        for (const Item& it : items) sorted_.push_back(instances_[it.instance]);
        for (Batch& b : batches) b.first += base;
    };
    append(opaqueItems_, opaqueBatches_);
    append(transparentItems_, transparentBatches_);
    append(casterItems_, casterBatches_);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    const std::size_t bytes = sorted_.size() * sizeof(Instance);
    if (bytes > instanceCapacity_) {
        instanceCapacity_ = std::max<std::size_t>(bytes * 3 / 2, 64 * 1024);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr,
                     GL_STREAM_DRAW);
    } else {
        // Orphan last frame's storage so the driver need not wait for it.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr,
                     GL_STREAM_DRAW);
    }
    if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), sorted_.data());
}

// Points attributes 4 to 10 of the bound vertex array at the instances starting at `offset`: four
// matrix columns, then colour, texture transform and flags. The caller must bind the mesh's vertex
// array first. The instance buffer is bound here because glVertexAttribPointer records whichever
// buffer is bound at the time of the call.
void GlRenderer::BindInstanceAttributes(GLintptr offset) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    const auto stride = static_cast<GLsizei>(sizeof(Instance));
    for (GLuint c = 0; c < 4; ++c)
        glVertexAttribPointer(
            4 + c, 4, GL_FLOAT, GL_FALSE, stride,
            reinterpret_cast<void*>(offset + static_cast<GLintptr>(sizeof(glm::vec4) * c)));
    glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offset + offsetof(Instance, color)));
    glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offset + offsetof(Instance, uvST)));
    glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offset + offsetof(Instance, flags)));
}

// Draws one instanced call per batch and skips state changes that would repeat the last one. With
// alphaCut it expects meshProgram_ to be in use on entry, and it leaves that program in use on
// return.
void GlRenderer::DrawBatches(const std::vector<Batch>& batches, GLintptr baseOffset, bool depthOnly,
                             bool alphaCut) {
    GLuint boundTex = 0;
    // -1 matches neither state, so the first batch always sets culling explicitly whatever the
    // previous pass left behind.
    int cullState = -1;
    bool cutBound = false;
    glActiveTexture(GL_TEXTURE0);
    for (const Batch& b : batches) {
        const GpuMesh* mesh = Mesh(b.mesh);
        if (!mesh) continue;
        if (alphaCut && !depthOnly) {
            // Only textures with alpha go to the cut-out program, so plain surfaces stay on the
            // ordinary one.
            const bool wantCut = b.texture != 0 && TextureHasAlpha(b.texture);
            if (wantCut != cutBound) {
                (wantCut ? meshCutProgram_ : meshProgram_).Use();
                cutBound = wantCut;
            }
        }
        glBindVertexArray(mesh->vao);
        // The instanced draw below has no argument for a starting instance, so the attributes are
        // pointed at the batch's first instance instead.
        BindInstanceAttributes(baseOffset + static_cast<GLintptr>(b.first) *
                                                static_cast<GLintptr>(sizeof(Instance)));
        const int wantCull = (depthOnly || b.doubleSided) ? 0 : 1;
        if (wantCull != cullState) {
            if (wantCull)
                glEnable(GL_CULL_FACE);
            else
                glDisable(GL_CULL_FACE);
            cullState = wantCull;
        }
        if (!depthOnly) {
            const GLuint tex = TextureId(TextureHandle{b.texture});
            if (tex != boundTex) {
                glBindTexture(GL_TEXTURE_2D, tex);
                boundTex = tex;
            }
        }
        glDrawElementsInstanced(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_INT, nullptr, b.count);
        ++stats_.drawCalls;
    }
    if (cutBound) meshProgram_.Use();
    glDisable(GL_CULL_FACE);
}

// Renders the caster batches from the sun into the shadow map. It returns to the default
// framebuffer but leaves the viewport at shadow size, so whatever draws next has to set its own.
void GlRenderer::DrawShadowPass() {
    if (!shadowsOn_) return;
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, shadowSize_, shadowSize_);
    // glClear obeys the depth mask, so writing must be on or the old map would survive the clear.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes stored depths slightly away from the light, so that lit surfaces don't shadow
    // themselves through rounding.
    glPolygonOffset(1.5f, 3.0f);
    depthProgram_.Use();
    depthProgram_.Set("uLightVP", lightViewProj_);
    // The base offset is 0 because UploadInstances already made each `first` count from the start
    // of the buffer.
    DrawBatches(casterBatches_, 0, true);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Fills the background with a single triangle, using the inverse view-projection to relate screen
// points to world directions. It needs the matrices from SetupCamera.
void GlRenderer::DrawSky(const RenderFrame& frame) {
    if (!frame.sky.enabled) return;
    skyProgram_.Use();
    skyProgram_.Set("uInvViewProj", glm::inverse(viewProj_));
    skyProgram_.Set("uTop", glm::vec3(frame.sky.top));
    skyProgram_.Set("uHorizon", glm::vec3(frame.sky.horizon));
    skyProgram_.Set("uGround", glm::vec3(frame.sky.ground));
    const glm::vec3 dir = glm::length(frame.sun.direction) > 1e-6f
                              ? glm::normalize(frame.sun.direction)
                              : glm::vec3(0, -1, 0);
    skyProgram_.Set("uSunDir", -dir);
    skyProgram_.Set("uSunColor", glm::vec3(frame.sun.color) * frame.sun.intensity);
    skyProgram_.Set("uGlow", std::clamp(frame.sky.sunGlow, 0.0f, 1.0f));
    // Drawn at the far plane after the opaque world: only uncovered pixels pay for it.
    glEnable(GL_DEPTH_TEST);
    // LEQUAL lets the sky pass where depth still holds the cleared far value; LESS would reject it
    // everywhere.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    // The core profile requires a bound vertex array even for a draw that reads no mesh data.
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;
    glDepthMask(GL_TRUE);
    // DrawBatches assumes this program is active when it starts choosing between the plain and
    // cut-out ones.
    meshProgram_.Use();
}

// Fills in the camera, sun, fog, shadow and point light values for one program. `p` must be the
// program in use, because the glUniform4fv calls below write to the active one.
void GlRenderer::SetWorldUniforms(GlProgram& p, const RenderFrame& frame) {
    p.Set("uViewProj", viewProj_);
    p.Set("uLightVP", lightViewProj_);
    const glm::vec3 dir = glm::length(frame.sun.direction) > 1e-6f
                              ? glm::normalize(frame.sun.direction)
                              : glm::vec3(0, -1, 0);
    // The sun's direction is the way its light travels; the negated vector points from a surface
    // towards the sun.
    p.Set("uSunDir", -dir);
    p.Set("uSunColor", glm::vec3(frame.sun.color) * std::max(frame.sun.intensity, 0.0f));
    p.Set("uAmbient", glm::vec3(frame.ambient));
    p.Set("uCamPos", frame.camera.position);
    p.Set("uFog", glm::vec4(frame.fog.start, frame.fog.end, frame.fog.enabled ? 1.0f : 0.0f, 0.0f));
    p.Set("uFogColor", glm::vec3(frame.fog.color));
    p.Set("uShadowOn", shadowsOn_ ? 1 : 0);
    p.Set("uShadowTexel", glm::vec2(1.0f / static_cast<float>(shadowSize_)));
    p.Set("uTex", 0);
    p.Set("uShadow", 1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTex_);
    // Unit 0 is made active again so that later texture binds don't replace the shadow map on unit
    // 1.
    glActiveTexture(GL_TEXTURE0);

    // The lights that matter most to what the camera sees: nearest edge first.
    lightOrder_.clear();
    for (std::size_t i = 0; i < frame.pointLights.size(); ++i) {
        const PointLight& l = frame.pointLights[i];
        // Written as negated comparisons so that a NaN range or intensity is rejected as well.
        if (!(l.range > 0.0f) || !(l.intensity > 0.0f) || !std::isfinite(l.position.x)) continue;
        // Distance to the edge of the light's reach: a light 30 away with range 10 scores 20, and
        // one whose range contains the camera scores below zero and so comes first.
        const float d = glm::length(l.position - frame.camera.position) - l.range;
        if (d > frame.camera.farPlane) continue;
        lightOrder_.emplace_back(d, static_cast<int>(i));
    }
    const std::size_t count = std::min<std::size_t>(lightOrder_.size(), shaders::kMaxLights);
    // Only the first `count` entries need ordering, at most kMaxLights. Pairs compare by distance
    // and then by index, so equal distances keep a fixed order from frame to frame.
    std::partial_sort(lightOrder_.begin(), lightOrder_.begin() + static_cast<std::ptrdiff_t>(count),
                      lightOrder_.end());
    glm::vec4 pos[shaders::kMaxLights];
    glm::vec4 col[shaders::kMaxLights];
    for (std::size_t i = 0; i < count; ++i) {
        const PointLight& l = frame.pointLights[static_cast<std::size_t>(lightOrder_[i].second)];
        pos[i] = glm::vec4(l.position, l.range);
        col[i] = glm::vec4(glm::vec3(l.color) * l.intensity, 1.0f);
    }
    p.Set("uLightCount", static_cast<int>(count));
    // Array entries past `count` are never filled in, so only `count` of them are uploaded, and
    // nothing at all when no light qualifies.
    if (count) {
        glUniform4fv(p.Location("uLightPos"), static_cast<GLsizei>(count), &pos[0].x);
        glUniform4fv(p.Location("uLightColor"), static_cast<GLsizei>(count), &col[0].x);
    }
    stats_.pointLights = static_cast<int>(count);
}

}  // namespace engine::render
