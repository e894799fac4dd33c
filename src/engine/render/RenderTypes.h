// Small value types shared by every part of the renderer: colours, handles to
// meshes and textures, the built-in primitives and blend modes.
#pragma once

#include <compare>
#include <cstdint>

#include <glm/vec4.hpp>

namespace engine::render {

// Colours are straight (not premultiplied) RGBA in 0..1, in display space:
// what the designer picks is what the flat-lit surface shows at full light.
using Color = glm::vec4;

// A mesh known to the renderer. Id 0 is "no mesh"; the built-in primitives
// have fixed ids (see PrimitiveMesh) so frame data can name them without a
// renderer at hand.
struct MeshHandle {
    std::uint32_t id = 0;
    constexpr bool Valid() const { return id != 0; }
    friend constexpr auto operator<=>(MeshHandle, MeshHandle) = default;
};

// A texture known to the renderer. Id 0 is "no texture" (plain white); the
// built-in textures have fixed ids (see BuiltinTextureHandle).
struct TextureHandle {
    std::uint32_t id = 0;
    constexpr bool Valid() const { return id != 0; }
    friend constexpr auto operator<=>(TextureHandle, TextureHandle) = default;
};

// Built-in meshes, sized like the usual engine primitives so designer scale
// values carry over: Box 1 m cube, Sphere 1 m across, Capsule and Cylinder 2 m
// tall and 1 m across (all centred on the origin, long axis +Y), Plane 10 x 10
// m in XZ facing +Y, Cone 1 m tall and 1 m across with its base at y = 0 and
// its apex at y = 1.
enum class Primitive : std::uint8_t { Box, Sphere, Capsule, Cylinder, Plane, Cone };
inline constexpr int kPrimitiveCount = 6;

constexpr MeshHandle PrimitiveMesh(Primitive p) {
    return MeshHandle{static_cast<std::uint32_t>(p) + 1};
}

// Textures every renderer provides without loading anything.
enum class BuiltinTexture : std::uint8_t {
    White,       // 4 x 4 opaque white
    Fallback,    // magenta/black checker shown in place of a picture that failed to load
    SoftDot,     // round soft-edged dot: smoke, dust, sparks, glows
    BulletHole,  // dark hole with a cracked rim, for impact decals
    Flare,       // bright core with a wide falloff: muzzle flashes, explosions
};
inline constexpr int kBuiltinTextureCount = 5;

constexpr TextureHandle BuiltinTextureHandle(BuiltinTexture t) {
    return TextureHandle{static_cast<std::uint32_t>(t) + 1};
}

// First id handed out for meshes and textures made at run time.
inline constexpr std::uint32_t kFirstUserId = 64;

// What a figure holds in its right hand.
enum class GunKind : std::uint8_t { None, AssaultRifle, SniperRifle, RocketLauncher };

enum class BlendMode : std::uint8_t { Alpha, Additive };

// Layers 0..31, as on scene objects; each camera may cull a layer at its own distance.
inline constexpr int kLayerCount = 32;

}  // namespace engine::render
