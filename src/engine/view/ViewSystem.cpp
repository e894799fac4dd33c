// Scene to frame. Everything the game placed in its space is mirrored into
// the renderer's here and nowhere else (see ViewMath.h).
#include "engine/view/ViewSystem.h"

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "engine/particles/ParticleSimulation.h"
#include "engine/render/GunModel.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/Transform.h"
#include "engine/scene/ContentDir.h"
#include "engine/scene/ContentFile.h"
#include "engine/view/Camera.h"
#include "engine/view/Decal.h"
#include "engine/view/Figure.h"
#include "engine/view/Light.h"
#include "engine/view/MeshRenderer.h"
#include "engine/view/SceneEnvironment.h"
#include "engine/view/Screen.h"
#include "engine/view/ViewMath.h"
#include "engine/view/WorldBar.h"
#include "engine/view/WorldLabel.h"

namespace engine::view {

namespace {

using Clock = std::chrono::steady_clock;
double Ms(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// `kind` says which of the other fields counts: `primitive` for Primitive, `gun` for Gun, neither
// for Quad and Unknown, where they just hold their defaults.
struct NamedMesh {
    enum Kind { Primitive, Gun, Quad, Unknown } kind = Unknown;
    render::Primitive primitive = render::Primitive::Box;
    render::GunKind gun = render::GunKind::None;
};

// Names match exactly, case included, so "box" finds no primitive. Primitives are tried first,
// then "Quad", then the gun names; a name that matches none returns the default NamedMesh, whose
// kind is Unknown.
NamedMesh ResolveMesh(const std::string& name) {
    static const std::pair<const char*, render::Primitive> kPrimitives[] = {
        {"Box", render::Primitive::Box},           {"Cube", render::Primitive::Box},
        {"Sphere", render::Primitive::Sphere},     {"Capsule", render::Primitive::Capsule},
        {"Cylinder", render::Primitive::Cylinder}, {"Plane", render::Primitive::Plane},
        {"Cone", render::Primitive::Cone}};
    for (const auto& [n, p] : kPrimitives)
        if (name == n) return {NamedMesh::Primitive, p, render::GunKind::None};
    if (name == "Quad") return {NamedMesh::Quad, render::Primitive::Box, render::GunKind::None};
    const render::GunKind gun = GunKindFromName(name);
    if (gun != render::GunKind::None) return {NamedMesh::Gun, render::Primitive::Box, gun};
    return {};
}

// Copies the designer fields across and takes the picture as an already resolved handle.
// Transparency is partly derived: a tint alpha of 0.5 with a colour alpha of 1 gives 0.5, below
// 0.999, so the surface is blended even with `transparent` off. The small margin keeps rounding
// near 1 from counting as see-through.
render::Material ToRenderMaterial(const Material& m, render::TextureHandle texture) {
    render::Material out;
    out.color = m.color;
    out.texture = texture;
    out.tint = m.tintColor;
    out.textureOffset = m.textureOffset;
    out.textureScale = m.textureScale;
    out.unlit = m.unlit;
    // A tint that lets the world show through is a transparent effect (a vision cone).
    out.transparent = m.transparent || m.tintColor.a * m.color.a < 0.999f;
    out.doubleSided = m.doubleSided;
    out.smoothShading = m.smoothShading;
    return out;
}

// A 1 x 1 m square in the game's XY plane, its front facing -Z (toward a
// camera looking along +Z), wound as game meshes are.
std::shared_ptr<const render::MeshData> MakeQuad() {
    // The corners run bottom left, top left, top right, bottom right. For the first triangle (b -
    // a) x (c - a) is (0, 1, 0) x (1, 1, 0) = (0, 0, -1), which agrees with the stored normal. The
    // v coordinate is 0 at the top edge and 1 at the bottom. Still in the game's space: CustomMesh
    // mirrors it on upload.
    auto q = std::make_shared<render::MeshData>();
    const Vec3 corners[] = {
        {-0.5f, -0.5f, 0.0f}, {-0.5f, 0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}, {0.5f, -0.5f, 0.0f}};
    const Vec2 uvs[] = {{0.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}};
    for (int i = 0; i < 4; ++i) {
        render::Vertex v;
        v.position = corners[i];
        v.normal = {0.0f, 0.0f, -1.0f};
        v.uv = uvs[i];
        q->vertices.push_back(v);
    }
    q->indices = {0, 1, 2, 0, 2, 3};
    return q;
}

// A mesh authored in the game's space, as the renderer takes it: z mirrored
// and every triangle's winding turned back so fronts stay fronts.
render::MeshData MirrorMesh(const render::MeshData& in) {
    // Works on a copy, because the game still owns the source mesh and it stays in the game's
    // space.
    render::MeshData out = in;
    for (render::Vertex& v : out.vertices) {
        v.position.z = -v.position.z;
        v.normal.z = -v.normal.z;
    }
    // Negating z alone would turn each triangle inside out; swapping its last two indices undoes
    // that, so 0, 1, 2 becomes 0, 2, 1. Testing i + 2 against the size leaves one or two leftover
    // indices untouched and copes with an empty list.
    for (size_t i = 0; i + 2 < out.indices.size(); i += 3)
        std::swap(out.indices[i + 1], out.indices[i + 2]);
    return out;
}

// The largest picture read: an 8192 x 8192 PNG is about this big; nothing shipped comes near.
constexpr std::uintmax_t kMaxPictureBytes = 64u * 1024u * 1024u;

// Judges the name alone, without touching the disk. Absolute paths, drive names and a leading
// slash are refused, and so is any ".." part, even in "a/../b.png", which would end up inside the
// folder again. Whole parts are compared, so a file called "a..b.png" passes.
bool IsSafeContentName(const std::string& name) {
    const std::filesystem::path p(name);
    if (p.is_absolute() || p.has_root_name() || p.has_root_directory()) return false;
    for (const auto& part : p)
        if (part == "..") return false;
    return true;
}

}  // namespace

ViewSystem::ViewSystem(render::Renderer& renderer) : renderer_(renderer) {
    // Ids start at 1, so the 0 in a fresh MeshRenderer cache matches no view and the first draw
    // has to look its picture up.
    static std::uint64_t views = 0;
    id_ = ++views;
    // The particle simulation joins the world on first use; make that now,
    // not from inside the render pass over the world's systems.
    (void)ParticleSimulation::Get();
    World::Get().AddSystem(this);
    // Gives game code that runs before the first Collect the real viewport size instead of
    // Screen's built-in default.
    Screen::SetSize(renderer_.ViewportSize());
}

// Leaves the world first, then hands the uploaded meshes back, which is why the renderer has to be
// alive still at this point.
ViewSystem::~ViewSystem() {
    World::Get().RemoveSystem(this);
    for (auto& [ptr, e] : customMeshes_) renderer_.DestroyMesh(e.handle);
}

// Looks in the table first, then among the built-in names, then on disk, so a built-in name wins
// over a file called the same. Game code may pass a new name at any time; the first request for a
// file does the reading and decoding on the spot.
render::TextureHandle ViewSystem::Texture(const std::string& name) {
    if (auto it = textures_.find(name); it != textures_.end()) return it->second;
    static const std::pair<const char*, render::BuiltinTexture> kBuiltins[] = {
        {"White", render::BuiltinTexture::White},
        {"SoftDot", render::BuiltinTexture::SoftDot},
        {"BulletHole", render::BuiltinTexture::BulletHole},
        {"Flare", render::BuiltinTexture::Flare},
        {"Fallback", render::BuiltinTexture::Fallback}};
    // Starting from the fallback lets every failing branch below just log and leave the handle
    // alone.
    render::TextureHandle handle = render::BuiltinTextureHandle(render::BuiltinTexture::Fallback);
    bool builtin = false;
    for (const auto& [n, t] : kBuiltins) {
        if (name == n) {
            handle = render::BuiltinTextureHandle(t);
            builtin = true;
        }
    }
    if (!builtin) {
        std::string why;
        render::Image image;
        if (!IsSafeContentName(name)) {
            LogError("view: picture '{}' lies outside the content folder; showing the fallback",
                     name);
        } else if (const std::optional<std::string> bytes = ReadContentFile(name, kMaxPictureBytes, &why);
                   !bytes) {
            LogError("view: picture '{}' cannot be read: {}; showing the fallback", name, why);
        } else if (const render::RenderStatus decoded = render::Image::Decode(*bytes, name, image); !decoded) {
            LogError("view: {}; showing the fallback", decoded.message);
        } else {
            handle = renderer_.CreateTexture(image);
        }
    }
    // Failures are stored too: a missing picture is read and logged once, then shows the fallback
    // for as long as this view lives, even if the file turns up later.
    textures_.emplace(name, handle);
    return handle;
}

// Uploads a mesh on first sight and finds it again by its address. The entry holds a weak pointer,
// so the cache does not keep the mesh alive, and an expired one reveals that the address now
// belongs to a different mesh. Vertices changed in place behind the same pointer are not noticed;
// a changed mesh needs a new object.
render::MeshHandle ViewSystem::CustomMesh(const std::shared_ptr<const render::MeshData>& data) {
    auto it = customMeshes_.find(data.get());
    if (it != customMeshes_.end() && !it->second.data.expired()) return it->second.handle;
    if (it != customMeshes_.end()) {  // an old mesh at a reused address
        renderer_.DestroyMesh(it->second.handle);
        customMeshes_.erase(it);
    }
    std::string error;
    const render::MeshHandle h = renderer_.CreateMesh(MirrorMesh(*data), &error);
    if (!h.Valid()) LogError("view: a mesh made in code was refused: {}", error);
    // A refused mesh is stored with its invalid handle, so it is neither uploaded nor logged again
    // while it lives. Callers must check Valid().
    customMeshes_[data.get()] = CustomEntry{data, h};
    return h;
}

void ViewSystem::OnSceneUnloading(Scene&) {
    // Meshes made by the old scene's code die with it; free their GPU copies.
    for (auto it = customMeshes_.begin(); it != customMeshes_.end();) {
        // Meshes that someone still holds stay uploaded, among them the shared quad, which `quad_`
        // keeps alive.
        if (it->second.data.expired()) {
            renderer_.DestroyMesh(it->second.handle);
            it = customMeshes_.erase(it);
        } else {
            ++it;
        }
    }
}

// Appends a draw for each active renderer first and settles its mesh afterwards; the branches that
// end without a mesh take the draw off again. Names, pictures and world matrices come from the
// renderer's own cache where nothing changed.
void ViewSystem::CollectMeshes(render::RenderFrame& frame) {
    DrawRegistry<MeshRenderer>::Get().ForEach([&](MeshRenderer& mr) {
        if (!mr.isActiveAndEnabled()) return;
        MeshRenderer::ViewCache& cache = mr.viewCache_;
        render::TextureHandle texture{};
        if (!mr.material.texture.empty()) {
            // A handle means something only in the table of the view that made it, so a different
            // view id forces a new lookup just as a new name does.
            if (cache.textureView != id_ || cache.texture != mr.material.texture) {
                cache.texture = mr.material.texture;
                cache.textureHandle = Texture(mr.material.texture);
                cache.textureView = id_;
            }
            texture = cache.textureHandle;
        }
        // `d` points into the vector, so nothing may be added to `frame.meshes` while it is still
        // in use.
        render::MeshDraw& d = frame.meshes.emplace_back();
        const Transform& tr = mr.transform();
        if (!cache.worldKnown || cache.worldVersion != tr.worldVersion()) {
            cache.world = ToRender(tr.localToWorldMatrix());  // reading it leaves it clean:
            cache.worldVersion = tr.worldVersion();           // any later move raises the version
            cache.worldKnown = true;
        }
        d.world = cache.world;
        // Built anew each frame, unlike the cached parts: colours, tint and offsets are plain
        // fields that can change without any notice.
        d.material = ToRenderMaterial(mr.material, texture);
        d.layer = static_cast<std::uint8_t>(mr.gameObject().layer());
        // Blended surfaces throw no shadow whatever the designer set; a vision cone would
        // otherwise darken the ground like a solid body.
        d.castShadows = mr.castShadows && !d.material.transparent;
        d.receiveShadows = mr.receiveShadows;
        // A mesh made in code wins over the name. If it was refused, the object is not drawn at
        // all rather than falling back to `mesh`.
        if (mr.customMesh()) {
            d.mesh = CustomMesh(mr.customMesh());
            if (!d.mesh.Valid()) frame.meshes.pop_back();
            return;
        }
        // The kind starts at -1, which no NamedMesh kind uses, so the first draw resolves the
        // name. Unknown is cached like the rest, and a bad name is not searched for again until it
        // changes.
        if (cache.kind < 0 || cache.mesh != mr.mesh) {
            const NamedMesh named = ResolveMesh(mr.mesh);
            cache.mesh = mr.mesh;
            cache.kind = named.kind;
            cache.primitive = static_cast<int>(named.primitive);
            cache.gun = static_cast<int>(named.gun);
        }
        if (cache.kind == NamedMesh::Primitive) {
            d.mesh = render::PrimitiveMesh(static_cast<render::Primitive>(cache.primitive));
        } else if (cache.kind == NamedMesh::Quad) {
            // Built on first need and shared by all the quads of this view. It goes through
            // CustomMesh because it is wound in the game's space, unlike the renderer's
            // primitives.
            if (!quad_) quad_ = MakeQuad();
            d.mesh = CustomMesh(quad_);
            if (!d.mesh.Valid()) frame.meshes.pop_back();
        } else if (cache.kind == NamedMesh::Gun) {
            // A built model: each part keeps its own colour, tinted by the material.
            const render::MeshDraw whole = d;
            // The draw is copied to `whole` before this, since removing it and adding the parts
            // leaves `d` dangling.
            frame.meshes.pop_back();
            for (const render::ModelPart& part :
                 render::GunModel::Get(static_cast<render::GunKind>(cache.gun)).parts) {
                render::MeshDraw& pd = frame.meshes.emplace_back(whole);
                pd.mesh = render::PrimitiveMesh(part.primitive);
                // The part's placement within the gun applies first, then the object's world
                // matrix. That matrix is already mirrored, so the part transform is used as it is.
                pd.world = whole.world * part.transform;
                pd.material.color = part.color * mr.material.color;
            }
        } else {
            frame.meshes.pop_back();
            // Static, so a bad name is logged once per run for all views together, with the first
            // object that asked for it; others with the same name stay silent.
            static std::vector<std::string> reported;
            if (std::find(reported.begin(), reported.end(), mr.mesh) == reported.end()) {
                reported.push_back(mr.mesh);
                LogError(
                    "view: object '{}' asks for mesh '{}', which does not exist; it is not drawn",
                    mr.gameObject().name(), mr.mesh);
            }
        }
    });
}

void ViewSystem::CollectFigures(render::RenderFrame& frame) {
    // Read once before the loop, so all figures of a frame are built for the same moment.
    const auto now = static_cast<float>(Time::time());
    const float dt = Time::deltaTime();
    DrawRegistry<Figure>::Get().ForEach([&](Figure& f) {
        if (!f.isActiveAndEnabled()) return;
        render::FigureDraw draw;
        f.BuildDraw(now, dt, draw);
        frame.figures.push_back(draw);
    });
}

void ViewSystem::CollectEffects(render::RenderFrame& frame) {
    ParticleSimulation::Get().ForEachVisible([&](const ParticleSystem& ps) {
        // Looked up per system, outside the particle loop, so that the name search is not repeated
        // for every particle.
        const render::TextureHandle tex =
            Texture(ps.texture.empty() ? std::string("SoftDot") : ps.texture);
        const render::BlendMode blend =
            ps.additive ? render::BlendMode::Additive : render::BlendMode::Alpha;
        ps.ForEachParticle([&](const Vec3& pos, float size, const Color& color, float rotation) {
            render::ParticleDraw d;
            d.position = ToRender(pos);
            d.size = size;
            d.color = color;
            d.rotationDegrees = -rotation;  // the mirror turns the view plane over
            d.texture = tex;
            d.blend = blend;
            frame.particles.push_back(d);
        });
    });
    DrawRegistry<Decal>::Get().ForEach([&](Decal& dc) {
        if (!dc.isActiveAndEnabled()) return;
        const Transform& t = dc.transform();
        render::DecalDraw d;
        d.position = ToRender(t.position());
        // The decal lies across the object's forward axis. A direction is mirrored just like a
        // point.
        d.normal = ToRender(t.forward());
        const Vec3 s = t.lossyScale();
        // The object's x and y scale stretch the decal and z has no effect. The absolute value
        // keeps a mirrored object from giving a negative size: 0.5 with a scale of -2 becomes 1.0.
        d.size = dc.size * Vec2(std::abs(s.x), std::abs(s.y));
        d.rotationDegrees = -dc.rotation;
        d.texture = Texture(dc.texture);
        d.color = dc.color;
        d.alpha = std::clamp(dc.alpha, 0.0f, 1.0f);
        frame.decals.push_back(d);
    });
    DrawRegistry<WorldBar>::Get().ForEach([&](WorldBar& b) {
        if (!b.isActiveAndEnabled()) return;
        render::WorldBar d;
        // The offset is added in world axes before mirroring, so it does not turn or scale with
        // the object. Labels below do the same.
        d.position = ToRender(b.transform().position() + b.offset);
        d.size = b.size;
        d.fill = std::clamp(b.fillAmount, 0.0f, 1.0f);
        d.fillColor = b.fillColor;
        d.backgroundColor = b.backgroundColor;
        d.borderColor = b.borderColor;
        d.border = b.border;
        d.depthTest = b.depthTest;
        frame.worldBars.push_back(d);
    });
    DrawRegistry<WorldLabel>::Get().ForEach([&](WorldLabel& l) {
        if (!l.isActiveAndEnabled() || l.text.empty()) return;
        render::WorldText d;
        d.position = ToRender(l.transform().position() + l.offset);
        d.text = l.text;
        d.height = l.height;
        d.color = l.color;
        d.font = l.bold ? render::FontFace::Bold : render::FontFace::Regular;
        d.outlineColor = l.outlineColor;
        d.depthTest = l.depthTest;
        frame.worldTexts.push_back(d);
    });
}

// Describes the whole frame afresh. `frame` is reused between calls, so whatever ClearDraws does
// not empty has to be set here on every path, or the last frame's value would show through.
void ViewSystem::Collect(render::RenderFrame& frame) {
    frame.ClearDraws();
    const glm::ivec2 viewport = renderer_.ViewportSize();
    Screen::SetSize(viewport);

    // Environment first: a scene without one gets the slum's midday.
    if (const SceneEnvironment* env = SceneEnvironment::current()) {
        frame.ambient = env->ambientColor;
        frame.fog.enabled = env->fog;
        frame.fog.color = env->fogColor;
        frame.fog.start = env->fogStartDistance;
        frame.fog.end = env->fogEndDistance;
        frame.sky.enabled = env->sky;
        frame.sky.top = env->skyTopColor;
        frame.sky.horizon = env->skyHorizonColor;
        frame.sky.ground = env->skyGroundColor;
        frame.sky.sunGlow = env->sunGlow;
    } else {
        // Built only to read its field initialisers, which keeps the default look in one place,
        // the class itself.
        const SceneEnvironment defaults;
        frame.ambient = defaults.ambientColor;
        frame.fog = render::Fog{true, defaults.fogColor, defaults.fogStartDistance,
                                defaults.fogEndDistance};
        frame.sky = render::Sky{true, defaults.skyTopColor, defaults.skyHorizonColor,
                                defaults.skyGroundColor, defaults.sunGlow};
    }

    const Camera* cam = Camera::main();
    // This also clears the timings, which OnRender fills in afterwards; after a direct call to
    // Collect they read 0.
    stats_ = ViewStats{};
    stats_.hasCamera = cam != nullptr;
    if (cam) {
        frame.camera = cam->ToRenderCamera();
    } else {
        // Nothing to look through: only the screen layer shows, over a plain background.
        frame.camera = render::Camera{};
        // Has to follow the environment block, which may just have switched the sky on.
        frame.sky.enabled = false;
    }

    bool haveSun = false;
    // A scene without an enabled directional light gets a dark sun instead of the one left from
    // the frame before.
    frame.sun.intensity = 0.0f;
    frame.sun.shadows = false;
    DrawRegistry<Light>::Get().ForEach([&](Light& l) {
        if (!l.isActiveAndEnabled()) return;
        if (l.lightType == LightType::Directional) {
            // The first active one in registry order wins. Later directional lights are dropped,
            // not turned into point lights.
            if (haveSun) return;
            haveSun = true;
            frame.sun.direction = ToRender(l.transform().forward());
            frame.sun.color = l.color;
            frame.sun.intensity = std::max(0.0f, l.intensity);
            frame.sun.shadows = l.shadows;
            frame.sun.shadowDistance = l.shadowDistance;
        } else {
            render::PointLight p;
            p.position = ToRender(l.transform().position());
            p.color = l.color;
            p.intensity = std::max(0.0f, l.intensity);
            // Keeps the range above zero, so a light set to 0 or less still has 1 cm to fade over.
            p.range = std::max(0.01f, l.range);
            frame.pointLights.push_back(p);
        }
    });

    if (cam) {
        CollectMeshes(frame);
        CollectFigures(frame);
        CollectEffects(frame);
    }
    // Runs with or without a camera, so menus show in a scene that has none.
    if (screenSource_) screenSource_(frame, viewport);

    // Counted after the screen source has run, so whatever it adds to these lists is included.
    stats_.meshes = static_cast<int>(frame.meshes.size());
    stats_.figures = static_cast<int>(frame.figures.size());
    stats_.particles = static_cast<int>(frame.particles.size());
    stats_.decals = static_cast<int>(frame.decals.size());
    stats_.worldBars = static_cast<int>(frame.worldBars.size());
    stats_.worldLabels = static_cast<int>(frame.worldTexts.size());
    stats_.pointLights = static_cast<int>(frame.pointLights.size());
}

void ViewSystem::OnRender() {
    // With an interval of 3, frames 0, 3 and 6 are drawn. The others return here, leaving `frame_`
    // and the stats as they were and not calling the hook. SetFrameInterval keeps the divisor at 1
    // or more.
    if (framesSeen_++ % frameInterval_ != 0) return;
    const auto t0 = Clock::now();
    Collect(frame_);
    const auto t1 = Clock::now();
    renderer_.Render(frame_);
    const auto t2 = Clock::now();
    // Written only now because Collect resets `stats_`, and before the hook so that it can show
    // this frame's times.
    stats_.collectMs = Ms(t0, t1);
    stats_.renderMs = Ms(t1, t2);
    if (afterRender_) afterRender_();
}

}  // namespace engine::view
