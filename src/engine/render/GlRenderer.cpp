// OpenGL backend: set-up, meshes and textures, and the frame as one short
// list of passes. World passes are in GlRenderer_World.cpp, effects in
// GlRenderer_Effects.cpp, the screen layer in GlRenderer_Ui.cpp.
#include "engine/render/GlRenderer.h"

#include <spdlog/spdlog.h>

#include "engine/render/BuiltinTextures.h"
#include "engine/render/GlShaders.h"
#include "engine/render/Window.h"

namespace engine::render {
namespace {
// Pixels are four bytes with alpha last, so the scan starts at byte 3 and steps by 4, stopping at
// the first value other than 255. A fully opaque picture is therefore read to its end. An empty
// one gives false.
bool HasAlpha(const Image& image) {
    const auto& d = image.Data();
    for (std::size_t i = 3; i < d.size(); i += 4)
        if (d[i] != 255) return true;
    return false;
}
}  // namespace

// The context has to be current before Init makes its first GL call. When Init fails, the
// half-built renderer goes out of scope here, so the destructor must cope with a set-up that
// stopped at any step; the reason is then in `error`.
std::unique_ptr<Renderer> CreateGlRenderer(Window& window, std::string* error) {
    window.MakeCurrent();
    auto r = std::make_unique<GlRenderer>(window);
    if (!r->Init(error)) return nullptr;
    return r;
}

GlRenderer::GlRenderer(Window& window) : window_(window) {}

// GL deletes act on the current context, so this window's context is made current first. Names
// that are still zero, as after a failed Init, are harmless to delete because GL ignores zero.
GlRenderer::~GlRenderer() {
    window_.MakeCurrent();
    // The atlas was built on a reference to *fonts_, so it goes before the font library, and while
    // the context is still current.
    atlas_.reset();
    for (auto& [id, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    for (auto& [id, t] : textures_) glDeleteTextures(1, &t.id);
    // The counts in the delete calls below, 4 and 5, must match the lengths of these two arrays;
    // adding an object means changing both.
    const GLuint vaos[] = {emptyVao_, particleVao_, quadVao_, uiVao_};
    glDeleteVertexArrays(4, vaos);
    const GLuint bufs[] = {instanceVbo_, particleQuadVbo_, particleVbo_, quadVbo_, uiVbo_};
    glDeleteBuffers(5, bufs);
    if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
    if (shadowTex_) glDeleteTextures(1, &shadowTex_);
    if (sceneFbo_) glDeleteFramebuffers(1, &sceneFbo_);
    if (sceneColor_) glDeleteRenderbuffers(1, &sceneColor_);
    if (sceneDepth_) glDeleteRenderbuffers(1, &sceneDepth_);
}

// Runs once per renderer, with the context current. The order is programs, vertex layouts, shadow
// map, built-in meshes and textures, then fonts and the atlas. A shader that does not build or an
// incomplete shadow framebuffer ends it with false; GL errors counted at the end merely log a
// warning.
bool GlRenderer::Init(std::string* error) {
    struct Src {
        GlProgram* program;
        const char* name;
        const char* vs;
        const char* fs;
    };
    const Src programs[] = {
        {&meshProgram_, "mesh", shaders::kMeshVs, shaders::kMeshFs},
        {&depthProgram_, "depth", shaders::kDepthVs, shaders::kDepthFs},
        {&skyProgram_, "sky", shaders::kSkyVs, shaders::kSkyFs},
        {&particleProgram_, "particle", shaders::kParticleVs, shaders::kParticleFs},
        {&quadProgram_, "world quad", shaders::kWorldQuadVs, shaders::kWorldQuadFs},
        {&uiProgram_, "ui", shaders::kUiVs, shaders::kUiFs},
    };
    // The alpha cut-out variant of the mesh program, for textured opaque surfaces.
    std::string cutFs = shaders::kMeshFs;
    // GLSL wants #version ahead of other directives, so the define goes in at the start of the
    // second line rather than at the front. If the source had no newline, npos + 1 would wrap to 0
    // and the define would become the first line.
    cutFs.replace(cutFs.find('\n') + 1, 0, "#define ALPHA_CUT 1\n");
    {
        std::string why;
        if (!meshCutProgram_.Build("mesh cut-out", shaders::kMeshVs, cutFs.c_str(), &why)) {
            spdlog::error("renderer: shader mesh cut-out failed: {}", why);
            if (error) *error = "shader " + why;
            return false;
        }
    }
    // The first program that fails stops set-up. The log from Build already carries the program's
    // name, so `error` just gets "shader " in front.
    for (const Src& s : programs) {
        std::string why;
        if (!s.program->Build(s.name, s.vs, s.fs, &why)) {
            spdlog::error("renderer: shader {} failed: {}", s.name, why);
            if (error) *error = "shader " + why;
            return false;
        }
    }

    glGenVertexArrays(1, &emptyVao_);
    glGenBuffers(1, &instanceVbo_);

    // Particles: one shared corner quad plus a per-particle stream.
    glGenVertexArrays(1, &particleVao_);
    glGenBuffers(1, &particleQuadVbo_);
    glGenBuffers(1, &particleVbo_);
    glBindVertexArray(particleVao_);
    // Two triangles covering the square from -1 to 1: the first three corners are the lower right
    // half, the last three the upper left. Both wind counter-clockwise.
    const float corners[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
    glBindBuffer(GL_ARRAY_BUFFER, particleQuadVbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    // The attribute pointer records whichever buffer is bound to GL_ARRAY_BUFFER at this moment,
    // so particleQuadVbo_ must be bound first. Stride 0 means tightly packed, here 8 bytes per
    // corner. The per-particle buffer has just a name so far and no attribute reads it yet.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);

    glGenVertexArrays(1, &quadVao_);
    glGenBuffers(1, &quadVbo_);
    glBindVertexArray(quadVao_);
    // The buffer has no storage yet. Its layout can still be recorded now, because the vertex
    // array refers to the buffer by name and a later glBufferData on that name keeps the pointers
    // valid.
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    // One interleaved stream: position in slot 0, uv in slot 1, colour in slot 2. These numbers
    // have to agree with the inputs of the world quad vertex shader, and offsetof keeps them right
    // if QuadVertex is reordered.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(QuadVertex),
                          reinterpret_cast<void*>(offsetof(QuadVertex, position)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(QuadVertex),
                          reinterpret_cast<void*>(offsetof(QuadVertex, uv)));
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(QuadVertex),
                          reinterpret_cast<void*>(offsetof(QuadVertex, color)));

    glGenVertexArrays(1, &uiVao_);
    glGenBuffers(1, &uiVbo_);
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    // Same slots as the world quads, but the position has two components, since the screen layer
    // needs no depth.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<void*>(offsetof(UiVertex, position)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<void*>(offsetof(UiVertex, uv)));
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<void*>(offsetof(UiVertex, color)));
    // Unbinds, so that later vertex state changes do not land in the UI layout by accident.
    glBindVertexArray(0);

    // Shadow map: depth texture with hardware comparison (bilinear PCF per tap).
    glGenTextures(1, &shadowTex_);
    // With shadows off the size may be 0, and a texture of no size would leave the framebuffer
    // below incomplete, so 256 stands in. The call also leaves shadowTex_ bound, which the
    // parameter calls that follow rely on.
    AllocateShadowMap(quality_.shadowMapSize > 0 ? quality_.shadowMapSize : 256);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    // A lookup compares the given depth with the stored one: at or in front of it yields 1, behind
    // it yields 0. Linear filtering then blends the results of neighbouring texels instead of
    // their depths.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
    // The framebuffer has depth and no colour image. Without turning off the draw and read
    // buffers, some GL versions report it as incomplete.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    const GLenum fbStatus = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    // The status is taken while the framebuffer is bound, and the default one is restored before
    // the check, so both outcomes leave the window as the target.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (fbStatus != GL_FRAMEBUFFER_COMPLETE) {
        if (error) *error = "shadow framebuffer incomplete";
        return false;
    }

    CreateBuiltins();
    fonts_ = std::make_unique<FontLibrary>();
    atlas_ = std::make_unique<GlyphAtlas>(*fonts_);
    // Collects errors from the set-up above into stats_, which is then cleared so they are not
    // reported as part of a frame and the frame count starts from 0.
    CountErrors();
    if (stats_.glErrors != 0) spdlog::warn("renderer: {} GL errors during set-up", stats_.glErrors);
    stats_ = RenderStats{};
    return true;
}

// Files each built-in under the id of its fixed handle, which the Destroy methods refuse to
// remove. TextureId looks up White and Fallback with at(), which throws if they are absent, so
// this must run before anything asks for a texture.
void GlRenderer::CreateBuiltins() {
    for (int p = 0; p < kPrimitiveCount; ++p) {
        const MeshData data = MeshData::Build(static_cast<Primitive>(p));
        GpuMesh mesh;
        UploadMesh(mesh, data);
        meshes_.emplace(PrimitiveMesh(static_cast<Primitive>(p)).id, mesh);
    }
    for (int t = 0; t < kBuiltinTextureCount; ++t) {
        const auto which = static_cast<BuiltinTexture>(t);
        const Image img = BuiltinTextures::Make(which);
        TextureOptions opt;
        // White and the checker may be tiled over a surface. The soft shapes clamp instead, so
        // that filtering at an edge does not pull in the opposite side.
        opt.repeat = which == BuiltinTexture::Fallback || which == BuiltinTexture::White;
        opt.nearest = which == BuiltinTexture::Fallback;
        GpuTexture tex;
        glGenTextures(1, &tex.id);
        tex.size = {img.Width(), img.Height()};
        // Decided by kind instead of scanning pixels: white and the checker count as opaque, the
        // shapes as having alpha.
        tex.hasAlpha = which != BuiltinTexture::White && which != BuiltinTexture::Fallback;
        glBindTexture(GL_TEXTURE_2D, tex.id);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img.Width(), img.Height(), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, img.Data().data());
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                        opt.nearest ? GL_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, opt.nearest ? GL_NEAREST : GL_LINEAR);
        const GLint wrap = opt.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        textures_.emplace(BuiltinTextureHandle(which).id, tex);
    }
}

// Fills the buffers and records the full vertex layout in the mesh's own vertex array: slots 0 to
// 3 advance per vertex, slots 4 to 10 per instance. It always generates new names, so calling it
// on a mesh that already has buffers would leak them.
void GlRenderer::UploadMesh(GpuMesh& mesh, const MeshData& data) {
    glGenVertexArrays(1, &mesh.vao);
    glGenBuffers(1, &mesh.vbo);
    glGenBuffers(1, &mesh.ibo);
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(Vertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    // The element buffer binding is stored in the bound vertex array, so it has to happen after
    // glBindVertexArray and must not be undone before the array is unbound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, color)));
    // Divisor 1 makes these seven slots step once per instance. No pointers are set for them here,
    // so a draw must first aim them at its instance data.
    for (GLuint loc = 4; loc <= 10; ++loc) {
        glEnableVertexAttribArray(loc);
        glVertexAttribDivisor(loc, 1);
    }
    glBindVertexArray(0);
    mesh.indexCount = static_cast<GLsizei>(data.indices.size());
    // A bounding sphere around the box of the mesh. A box from -0.5 to 0.5 on each axis gives
    // centre 0 and radius length(1, 1, 1) / 2, about 0.87, which reaches the corners.
    const glm::vec3 lo = data.BoundsMin(), hi = data.BoundsMax();
    mesh.center = (lo + hi) * 0.5f;
    mesh.radius = glm::length(hi - lo) * 0.5f;
}

// Data that does not validate is logged and yields a default handle, with nothing uploaded. Ids
// count up and are not given back by DestroyMesh, so an old handle does not come to mean a newer
// mesh.
MeshHandle GlRenderer::CreateMesh(const MeshData& data, std::string* error) {
    std::string why;
    if (!data.Validate(&why)) {
        spdlog::error("renderer: mesh refused: {}", why);
        if (error) *error = why;
        return {};
    }
    GpuMesh mesh;
    UploadMesh(mesh, data);
    const std::uint32_t id = nextMeshId_++;
    meshes_.emplace(id, mesh);
    return MeshHandle{id};
}

void GlRenderer::DestroyMesh(MeshHandle handle) {
    if (handle.id < kFirstUserId) return;  // built-ins live as long as the renderer
    auto it = meshes_.find(handle.id);
    // Unknown or already destroyed handles are ignored, so destroying twice does no harm.
    if (it == meshes_.end()) return;
    glDeleteVertexArrays(1, &it->second.vao);
    glDeleteBuffers(1, &it->second.vbo);
    glDeleteBuffers(1, &it->second.ibo);
    meshes_.erase(it);
}

// Null when the id is unknown, so the caller has to check. The pointer leads into meshes_ and must
// not be kept past DestroyMesh.
const GlRenderer::GpuMesh* GlRenderer::Mesh(std::uint32_t id) const {
    auto it = meshes_.find(id);
    return it == meshes_.end() ? nullptr : &it->second;
}

// Always returns a handle that can be drawn. For an empty picture that is the shared fallback,
// which DestroyTexture ignores, so the caller may treat it like its own.
TextureHandle GlRenderer::CreateTexture(const Image& image, const TextureOptions& options) {
    if (image.Empty()) {
        spdlog::error("renderer: empty picture given as a texture; using the fallback");
        return BuiltinTextureHandle(BuiltinTexture::Fallback);
    }
    GpuTexture tex;
    glGenTextures(1, &tex.id);
    tex.size = {image.Width(), image.Height()};
    tex.hasAlpha = HasAlpha(image);
    glBindTexture(GL_TEXTURE_2D, tex.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.Width(), image.Height(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, image.Data().data());
    // Unpack alignment is context-wide state; putting back GL's default of 4 keeps other uploads
    // unaffected.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    if (options.mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    // The minifying filter has to match the levels that exist. A mipmap filter on a texture with
    // just its base level makes it incomplete, and GL's own default is such a filter, so it is set
    // in both cases.
    GLint minFilter = options.nearest ? GL_NEAREST : GL_LINEAR;
    if (options.mipmaps)
        minFilter = options.nearest ? GL_NEAREST_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, options.nearest ? GL_NEAREST : GL_LINEAR);
    const GLint wrap = options.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    const std::uint32_t id = nextTextureId_++;
    textures_.emplace(id, tex);
    return TextureHandle{id};
}

// A failed load returns both the error status and the fallback texture, so a caller can draw the
// result without looking at the status.
TextureLoad GlRenderer::LoadTexture(const std::string& path, const TextureOptions& options) {
    Image img;
    TextureLoad result;
    result.status = Image::LoadFile(path, img);
    if (!result.status) {
        spdlog::error("renderer: {}; showing the fallback texture", result.status.message);
        result.texture = BuiltinTextureHandle(BuiltinTexture::Fallback);
        return result;
    }
    result.texture = CreateTexture(img, options);
    return result;
}

// Replaces the picture under the same handle and GL name, so existing users of the handle see the
// new one. The size may change, since the storage is specified anew; filters and wrapping belong
// to the texture object and stay. Built-ins, unknown handles and empty pictures are refused with
// nothing changed.
bool GlRenderer::UpdateTexture(TextureHandle handle, const Image& image) {
    auto it = textures_.find(handle.id);
    if (it == textures_.end() || handle.id < kFirstUserId || image.Empty()) return false;
    GpuTexture& tex = it->second;
    glBindTexture(GL_TEXTURE_2D, tex.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.Width(), image.Height(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, image.Data().data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    GLint minFilter = 0;
    // The options given at creation are not kept, so the filter tells whether the texture has
    // mipmaps. If it does, they are rebuilt; otherwise the smaller levels would still show the old
    // picture, or no longer fit the new size.
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    if (minFilter != GL_LINEAR && minFilter != GL_NEAREST) glGenerateMipmap(GL_TEXTURE_2D);
    tex.size = {image.Width(), image.Height()};
    tex.hasAlpha = HasAlpha(image);
    return true;
}

void GlRenderer::DestroyTexture(TextureHandle handle) {
    if (handle.id < kFirstUserId) return;
    auto it = textures_.find(handle.id);
    if (it == textures_.end()) return;
    glDeleteTextures(1, &it->second.id);
    textures_.erase(it);
}

// An unknown handle gives 0 by 0, not the size of the fallback that would be drawn for it.
glm::ivec2 GlRenderer::TextureSize(TextureHandle handle) const {
    auto it = textures_.find(handle.id);
    return it == textures_.end() ? glm::ivec2(0) : it->second.size;
}

// An invalid handle means no texture was asked for and gives white, whereas a valid handle with no
// entry behind it gives the checker, so the mistake is visible.
GLuint GlRenderer::TextureId(TextureHandle handle) const {
    if (!handle.Valid()) return textures_.at(BuiltinTextureHandle(BuiltinTexture::White).id).id;
    auto it = textures_.find(handle.id);
    // A destroyed or never-made texture shows as the fallback, not as garbage.
    if (it == textures_.end())
        return textures_.at(BuiltinTextureHandle(BuiltinTexture::Fallback).id).id;
    return it->second.id;
}

// An unknown id counts as opaque, which agrees with the opaque fallback that TextureId supplies
// for it.
bool GlRenderer::TextureHasAlpha(std::uint32_t id) const {
    auto it = textures_.find(id);
    return it != textures_.end() && it->second.hasAlpha;
}

glm::vec2 GlRenderer::MeasureText(const std::string& text, FontFace font, float size,
                                  float wrapWidth) {
    // Fonts exist at whole pixel sizes, so the size is rounded and then limited to the library's
    // range of 4 to 200: 13.6 measures as 14, and 300 as 200.
    const int px = FontLibrary::ClampSize(static_cast<int>(std::lround(size)));
    return TextLayout::Layout(*fonts_, text, font, px, wrapWidth, 1.0f, glyphs_, lines_);
}

glm::ivec2 GlRenderer::ViewportSize() const {
    return window_.DrawableSize();
}

// glGetError hands out one recorded error per call, so it is asked until it reports none. The
// limit of 64 ends the loop if a broken context keeps returning errors. The log gets just the
// first error after stats_ was last cleared, which is at most one line per frame.
void GlRenderer::CountErrors() {
    for (int guard = 0; guard < 64; ++guard) {
        const GLenum e = glGetError();
        if (e == GL_NO_ERROR) break;
        if (stats_.glErrors == 0)
            spdlog::error("renderer: GL error 0x{:x}", static_cast<unsigned>(e));
        ++stats_.glErrors;
    }
}

// Leaves shadowTex_ bound, and its depths undefined until something is drawn into it. The texture
// name is unchanged, so the filter settings and the framebuffer attachment survive a new size.
void GlRenderer::AllocateShadowMap(int size) {
    glBindTexture(GL_TEXTURE_2D, shadowTex_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    shadowSize_ = size;
}

// The base class goes first, because quality_ is read afterwards. Going from 1024 to 0 and back to
// 1024 allocates nothing. Before Init there is no shadow texture to resize, and Init reads
// quality_ itself.
void GlRenderer::SetQuality(const RenderQuality& quality) {
    Renderer::SetQuality(quality);
    window_.MakeCurrent();
    // Without shadows the map keeps its size: nothing samples it.
    if (quality_.shadowMapSize > 0 && quality_.shadowMapSize != shadowSize_ && shadowTex_)
        AllocateShadowMap(quality_.shadowMapSize);
}

// Makes the reduced-size target on first use and gives it new storage when the size changes;
// otherwise it just binds it. True means the scene framebuffer is bound, false means the window's
// is. Renderbuffers suffice because the picture is blitted, not sampled.
bool GlRenderer::BindSceneTarget(glm::ivec2 size) {
    if (size != sceneSize_ || !sceneFbo_) {
        if (!sceneFbo_) glGenFramebuffers(1, &sceneFbo_);
        if (!sceneColor_) glGenRenderbuffers(1, &sceneColor_);
        if (!sceneDepth_) glGenRenderbuffers(1, &sceneDepth_);
        glBindRenderbuffer(GL_RENDERBUFFER, sceneColor_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
        glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sceneColor_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth_);
        sceneSize_ = size;
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            // Drawn at full size instead; a context that cannot do this one thing still draws.
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            // Forgetting the size makes the next call try again, since Render asks for at least 1
            // by 1 and so never matches 0.
            sceneSize_ = glm::ivec2(0);
            return false;
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
    return true;
}

// Draws one frame into the back buffer without showing it; Present does that. The passes share GL
// state, so each change of depth, blend or program state below holds for the passes after it, and
// moving one means checking what it inherits.
void GlRenderer::Render(const RenderFrame& frame) {
    // The statistics start afresh for the frame, except the running frame count, which is carried
    // over.
    const std::uint64_t frames = stats_.frames + 1;
    stats_ = RenderStats{};
    stats_.frames = frames;
    window_.MakeCurrent();  // another window's renderer may have drawn since
    // A window without drawable area would give a viewport of 0; at least one pixel keeps the
    // aspect ratio finite.
    viewport_ = glm::max(window_.DrawableSize(), glm::ivec2(1));
    atlas_->BeginFrame();

    SetupCamera(frame);
    CollectWorld(frame);
    ComputeShadowMatrix(frame);
    DrawShadowPass();

    // A render scale below 1 draws the world into a smaller picture, stretched to the window
    // before the screen layer goes on top at full size.
    const glm::ivec2 world = glm::max(
        glm::ivec2(glm::round(glm::vec2(viewport_) * quality_.renderScale)), glm::ivec2(1));
    // 1920 by 1080 at scale 0.75 gives 1440 by 810. At scale 1 the sizes are equal and the scene
    // target is not even created. If binding it fails, `scaled` is false and the world is drawn
    // straight to the window at full size.
    const bool scaled = world != viewport_ && BindSceneTarget(world);
    if (!scaled) glBindFramebuffer(GL_FRAMEBUFFER, 0);
    const glm::ivec2 target = scaled ? world : viewport_;
    glViewport(0, 0, target.x, target.y);
    // glClear obeys the scissor rectangle and the write masks, so leftovers from an earlier pass
    // would make it clear just part of the target.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    const Color bg = frame.sky.enabled ? frame.sky.horizon : frame.camera.background;
    glClearColor(bg.r, bg.g, bg.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // Opaque world first, front to back by batch; the sky fills only what is
    // left uncovered; then what blends, back to front.
    meshCutProgram_.Use();
    SetWorldUniforms(meshCutProgram_, frame);
    meshProgram_.Use();
    // Uniforms are set on the program in use, so each program is selected before its own call.
    // Both get the same frame values, as textured cut-outs and plain surfaces must be lit alike.
    SetWorldUniforms(meshProgram_, frame);
    glEnable(GL_DEPTH_TEST);
    // With GL_LEQUAL, a fragment exactly at the cleared depth of 1.0 still passes, which GL's
    // default GL_LESS would reject.
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    DrawBatches(opaqueBatches_, 0, false, true);
    DrawSky(frame);
    DrawDecals(frame);
    // The sky and decals passes come in between, so the mesh program is selected again before the
    // transparent batches.
    meshProgram_.Use();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Depth is still tested, so opaque things hide what blends behind them, but no longer written,
    // so blended surfaces do not cut each other out.
    glDepthMask(GL_FALSE);
    DrawBatches(transparentBatches_, 0, false);
    DrawParticles(frame);
    DrawWorldOverlays(frame);
    if (scaled) {
        // Blitting needs separate read and draw targets. Colour alone is copied, and GL_LINEAR is
        // permitted for colour but not for depth.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, world.x, world.y, 0, 0, viewport_.x, viewport_.y,
                          GL_COLOR_BUFFER_BIT, GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        // The viewport still has the reduced size; without this the screen layer would fill just a
        // corner of the window.
        glViewport(0, 0, viewport_.x, viewport_.y);
    }
    DrawScreen(frame);

    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    CountErrors();
    frameRendered_ = true;
}

// Swapping leaves the back buffer's contents undefined, so the flag is cleared and ReadPixels
// refuses until another Render.
void GlRenderer::Present() {
    window_.Swap();
    frameRendered_ = false;
}

// Must be called between Render and Present. It reads the window's back buffer at the size of the
// last frame, so a reduced render scale does not shrink the picture and the screen layer is
// included.
RenderStatus GlRenderer::ReadPixels(Image& out) {
    if (!frameRendered_)
        return RenderStatus::Error("no frame has been rendered since the last Present");
    const glm::ivec2 size = viewport_;
    // Sizes the pixel storage before GL writes into it; glReadPixels does no bounds check of its
    // own.
    out.Resize(size.x, size.y);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, out.Data().data());
    // Render has already drained the error queue, so an error found here comes from something
    // after it, normally this read.
    const GLenum err = glGetError();
    if (err != GL_NO_ERROR)
        return RenderStatus::Error("reading the frame failed (GL error " + std::to_string(err) +
                                   ")");
    // GL rows run bottom-up; pictures are top-down. The frame's alpha is not the picture's.
    out.FlipVertically();
    for (std::size_t i = 3; i < out.Data().size(); i += 4) out.Data()[i] = 255;
    return RenderStatus::Ok();
}

}  // namespace engine::render
