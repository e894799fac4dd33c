// The OpenGL 3.3 backend: a shadowed, fogged, flat-shaded world drawn with
// instancing, then effects, world-space bars and the screen layer.
#pragma once

#include <array>
#include <memory>
#include <unordered_map>
#include <vector>

#include <epoxy/gl.h>
#include <glm/mat4x4.hpp>

#include "engine/render/FontLibrary.h"
#include "engine/render/GlProgram.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/GunModel.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextLayout.h"
#include "engine/render/UiGeometry.h"

namespace engine::render {

class Window;

// Passes copy what they need from the RenderFrame into reusable vectors, upload those to GL
// buffers and draw batches from them. Passes share this scratch: DrawDecals and DrawWorldOverlays
// both clear and refill quads_ and quadBatches_, so one must finish its flush before the other
// begins. The methods issue GL calls, so the context must be current on the calling thread.
class GlRenderer final : public Renderer {
public:
    explicit GlRenderer(Window& window);
    ~GlRenderer() override;
    // Builds programs, buffers and built-in resources; false with `error` on failure.
    bool Init(std::string* error);

    RendererKind Kind() const override { return RendererKind::OpenGL; }
    MeshHandle CreateMesh(const MeshData& data, std::string* error = nullptr) override;
    void DestroyMesh(MeshHandle mesh) override;
    TextureLoad LoadTexture(const std::string& path, const TextureOptions& options = {}) override;
    TextureHandle CreateTexture(const Image& image, const TextureOptions& options = {}) override;
    bool UpdateTexture(TextureHandle texture, const Image& image) override;
    void DestroyTexture(TextureHandle texture) override;
    glm::ivec2 TextureSize(TextureHandle texture) const override;
    glm::vec2 MeasureText(const std::string& text, FontFace font, float size,
                          float wrapWidth) override;
    void Render(const RenderFrame& frame) override;
    void Present() override;
    RenderStatus ReadPixels(Image& out) override;
    glm::ivec2 ViewportSize() const override;
    // Returns a reference to the live counters, which later passes overwrite; copy the struct to
    // keep one frame's figures.
    const RenderStats& Stats() const override { return stats_; }
    void SetQuality(const RenderQuality& quality) override;

private:
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei indexCount = 0;
        glm::vec3 center{0.0f};
        float radius = 0.0f;
    };
    struct GpuTexture {
        GLuint id = 0;
        glm::ivec2 size{0};
        bool hasAlpha = false;  // any pixel not fully opaque: needs the cut-out program
    };
    // Per-instance data of the mesh program (matches attribute locations 4..10).
    struct Instance {
        // A mat4 attribute takes four consecutive locations, one per column. With the three vec4
        // fields after it, that gives 4 + 3 = 7 locations, which is the range 4..10.
        glm::mat4 model;
        glm::vec4 color;
        glm::vec4 uvST;
        glm::vec4 flags;
    };
    // One instance waiting to be sorted into a batch.
    struct Item {
        std::uint64_t key;  // mesh, texture, culling mode: instances with equal keys draw together
        float depth;
        // An index instead of a copy, so sorting moves small records and not whole matrices.
        std::uint32_t instance;
    };
    struct Batch {
        std::uint32_t mesh, texture;
        bool doubleSided;
        GLint first;
        GLsizei count;
    };
    // FlushQuads uploads these as raw bytes, so a change to the field order or types must be
    // matched by the attribute setup of quadVao_. Positions are already in world space, which lets
    // quads of different orientation share one draw call.
    struct QuadVertex {
        glm::vec3 position;
        glm::vec2 uv;
        glm::vec4 color;
    };
    // A run of quads_ drawn with one set of GL state. first and count are in vertices, six to a
    // quad: two quads with one texture and then one with another give {first 0, count 12} and
    // {first 12, count 6}.
    struct QuadBatch {
        GLuint texture;
        bool depthTest;
        bool additive;
        GLint first;
        GLsizei count;
    };
    // One record per particle, read by attribute locations 1 to 3 through offsetof in
    // DrawParticles. posSize holds the world position in xyz and the size in w.
    struct ParticleInstance {
        glm::vec4 posSize;
        glm::vec4 color;
        // In radians; DrawParticles converts from the degrees of the draw list.
        float rotation;
    };
    struct UiBatch {
        GLuint texture;
        bool clip;
        glm::ivec4 scissor;  // x, y (bottom-left), w, h in px
        GLint first;
        GLsizei count;
    };

    // GlRenderer.cpp
    void CreateBuiltins();
    GLuint TextureId(TextureHandle t) const;
    bool TextureHasAlpha(std::uint32_t id) const;
    const GpuMesh* Mesh(std::uint32_t id) const;
    void UploadMesh(GpuMesh& mesh, const MeshData& data);
    void CountErrors();

    // GlRenderer_World.cpp
    void SetupCamera(const RenderFrame& frame);
    void CollectWorld(const RenderFrame& frame);
    void AddInstance(const GpuMesh& mesh, std::uint32_t meshId, const glm::mat4& model,
                     const Material& m, bool castShadows, bool receiveShadows, int layer,
                     bool skipCull);
    bool Visible(const glm::vec3& center, float radius, int layer) const;
    void ComputeShadowMatrix(const RenderFrame& frame);
    bool CastsIntoShadowMap(const glm::vec3& center, float radius) const;
    void UploadInstances();
    void DrawShadowPass();
    void DrawSky(const RenderFrame& frame);
    void SetWorldUniforms(GlProgram& p, const RenderFrame& frame);
    void BuildBatches(std::vector<Item>& items, std::vector<Batch>& out, bool sortByKey);
    void DrawBatches(const std::vector<Batch>& batches, GLintptr baseOffset, bool depthOnly,
                     bool alphaCut = false);
    void BindInstanceAttributes(GLintptr offset);

    // GlRenderer_Effects.cpp
    void DrawDecals(const RenderFrame& frame);
    void DrawParticles(const RenderFrame& frame);
    void DrawWorldOverlays(const RenderFrame& frame);
    // Only appends vertices to out; the caller must add them to a batch count. offset is in raster
    // pixels of the glyphs, not world units.
    void AppendWorldText(const WorldText& text, std::vector<QuadVertex>& out, const Color& color,
                         glm::vec2 offset);
    // Draws the batches over quads_, then empties both, so neither can be read after the call.
    void FlushQuads(const RenderFrame& frame, std::vector<QuadBatch>& batches);

    // GlRenderer_Ui.cpp
    void DrawScreen(const RenderFrame& frame);
    void AppendText(const UiText& text, float scale, float opacity);
    void AddUiBatch(GLuint texture);

    // Held by reference and not owned, so the window must outlive the renderer.
    Window& window_;
    glm::ivec2 viewport_{1};
    RenderStats stats_;

    GlProgram meshProgram_, meshCutProgram_, depthProgram_, skyProgram_, particleProgram_,
        quadProgram_, uiProgram_;
    std::unordered_map<std::uint32_t, GpuMesh> meshes_;
    std::unordered_map<std::uint32_t, GpuTexture> textures_;
    std::uint32_t nextMeshId_ = kFirstUserId;
    std::uint32_t nextTextureId_ = kFirstUserId;

    // A core-profile context needs some vertex array bound even for a draw that reads no
    // attributes.
    GLuint emptyVao_ = 0;
    GLuint instanceVbo_ = 0;
    std::size_t instanceCapacity_ = 0;
    GLuint particleVao_ = 0, particleQuadVbo_ = 0, particleVbo_ = 0;
    // In bytes, not particles. DrawParticles only ever raises it, so a short burst leaves the
    // buffer large.
    std::size_t particleCapacity_ = 0;
    GLuint quadVao_ = 0, quadVbo_ = 0;
    // In bytes, and shared by decals and world overlays, which both upload through FlushQuads.
    std::size_t quadCapacity_ = 0;
    GLuint uiVao_ = 0, uiVbo_ = 0;
    std::size_t uiCapacity_ = 0;

    void AllocateShadowMap(int size);
    // The smaller picture the world is drawn into when the render scale is below 1.
    bool BindSceneTarget(glm::ivec2 size);

    int shadowSize_ = 0;  // [Units: px] of the allocated shadow map
    GLuint shadowFbo_ = 0, shadowTex_ = 0;
    GLuint sceneFbo_ = 0, sceneColor_ = 0, sceneDepth_ = 0;
    glm::ivec2 sceneSize_{0};
    glm::mat4 lightViewProj_{1.0f};
    glm::mat4 lightView_{1.0f};
    glm::vec3 shadowCenterLight_{0.0f};  // centre of the shadowed volume in light view space
    float shadowRadius_ = 0.0f;
    bool shadowsOn_ = false;

    // Declared before atlas_ and therefore destroyed after it. AppendWorldText needs both: this
    // one for layout, the atlas for glyph images.
    std::unique_ptr<FontLibrary> fonts_;
    std::unique_ptr<GlyphAtlas> atlas_;

    // Per-frame scratch, kept between frames so a steady frame allocates nothing.
    glm::mat4 view_{1.0f}, proj_{1.0f}, viewProj_{1.0f};
    std::array<glm::vec4, 6> frustum_{};
    // Not owned. It must point to a live camera before AppendWorldText runs, since that method
    // takes its right and up axes from here and not from a frame argument.
    const Camera* camera_ = nullptr;
    std::vector<Instance> instances_;  // in submission order
    std::vector<Instance> sorted_;     // batched order, as uploaded
    std::vector<Item> opaqueItems_, transparentItems_, casterItems_;
    std::vector<Batch> opaqueBatches_, transparentBatches_, casterBatches_;
    std::vector<ModelPart> parts_;
    // Indices into frame.particles. After sorting, entry i describes the same particle as
    // particles_[i], and DrawParticles relies on that match to find batch limits.
    std::vector<std::uint32_t> order_;
    std::vector<ParticleInstance> particles_;
    // Six vertices per quad, with no index buffer. The batches in quadBatches_ refer to it by
    // position, so vertices must not be reordered or removed before the flush.
    std::vector<QuadVertex> quads_;
    std::vector<QuadBatch> quadBatches_;
    std::vector<UiVertex> ui_;
    std::vector<UiBatch> uiBatches_;
    // Refilled along with lines_ by each layout call, so its contents are good only until the next
    // text is laid out.
    std::vector<PlacedGlyph> glyphs_;
    std::vector<TextLine> lines_;
    std::vector<float> opacityStack_;
    std::vector<glm::vec4> clipStack_;  // px: x0 y0 x1 y1
    std::vector<std::pair<float, int>> lightOrder_;
    GLuint currentUiTexture_ = 0;
    bool currentUiClip_ = false;
    glm::ivec4 currentScissor_{0};
    bool frameRendered_ = false;
};

}  // namespace engine::render
