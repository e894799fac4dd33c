// Draws the object's mesh with a material: a built-in primitive (box, sphere,
// capsule, cylinder, plane, cone), a built model (the guns) or a mesh the
// game made in code. Shown while the component is enabled on an active object.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/MeshData.h"
#include "engine/runtime/Component.h"
#include "engine/view/DrawRegistry.h"
#include "engine/view/Material.h"

namespace engine {

namespace view {
class ViewSystem;
}

class MeshRenderer : public Component {
    HC_COMPONENT(MeshRenderer, Component)

public:
    // "Box", "Sphere", "Capsule", "Cylinder", "Plane", "Cone", "Quad" (1 x 1 m
    // in the XY plane, its front facing -Z), or a built model:
    // "AssaultRifle", "SniperRifle", "RocketLauncher". Sizes as the renderer's
    // primitives (1 m box, 10 m plane...), scaled by the transform.
    std::string mesh = "Box";
    Material material;
    bool castShadows = true;
    bool receiveShadows = true;

    // What game code calls on a renderer's material.
    void SetColor(std::string_view property, const Color& c) { material.SetColor(property, c); }
    Color GetColor(std::string_view property) const { return material.GetColor(property); }
    void SetTextureOffset(std::string_view property, const Vec2& v) {
        material.SetTextureOffset(property, v);
    }
    Vec2 GetTextureOffset(std::string_view property) const {
        return material.GetTextureOffset(property);
    }

    // A mesh made in code, in the game's space: +Z forward, and each
    // triangle a, b, c wound clockwise seen from its front, so that
    // (b - a) x (c - a) points out of the front (as for mesh colliders).
    // Replaces `mesh` while set.
    void SetCustomMesh(std::shared_ptr<const render::MeshData> data) {
        customMesh_ = std::move(data);
    }
    const std::shared_ptr<const render::MeshData>& customMesh() const { return customMesh_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    template <class>
    friend class view::DrawRegistry;
    friend class view::ViewSystem;
    int drawSlot_ = -1;
    std::shared_ptr<const render::MeshData> customMesh_;
    // What the view made of `mesh` and of the material's picture when it last drew this, kept
    // while the names stay the same: most of a level's renderers never change either.
    struct ViewCache {
        std::string mesh;
        int kind = -1;  // not looked up yet
        int primitive = 0;
        int gun = 0;
        std::string texture;
        std::uint64_t textureView = 0;  // which view's picture table the handle is from
        render::TextureHandle textureHandle{};
        // The world matrix as the renderer takes it, and the transform's worldVersion() then:
        // scenery that never moves is not converted again every frame.
        bool worldKnown = false;
        std::uint32_t worldVersion = 0;
        glm::mat4 world{1.0f};
    };
    ViewCache viewCache_;
};

}  // namespace engine
