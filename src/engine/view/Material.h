// A surface as designers and game code set it: colour, picture, the tint
// colour with alpha ("_TintColor") and the main texture's placement
// ("_MainTex"). Plain data, copied with templates; the view system turns it
// into the renderer's material.
#pragma once

#include <string>
#include <string_view>

#include "engine/runtime/Math.h"
#include "engine/runtime/TypeRegistry.h"

namespace engine {

struct Material {
    Color color{1.0f};  // "_Color"
    // A picture file under the content folder ("textures/crate.png") or a
    // built-in picture by name ("SoftDot", "Flare", "BulletHole", "White");
    // empty for a plain colour.
    std::string texture;
    Color tintColor{1.0f};     // "_TintColor": multiplies colour and alpha (vision cones)
    Vec2 textureOffset{0.0f};  // "_MainTex" offset, for scrolling pictures
    Vec2 textureScale{1.0f};   // "_MainTex" tiling
    bool unlit = false;
    bool transparent = false;  // blended and drawn after the opaque world
    bool doubleSided = false;
    bool smoothShading = false;

    // The named colour properties the game's code uses: "_Color" and
    // "_TintColor". An unknown name is reported and ignored.
    void SetColor(std::string_view property, const Color& c);
    Color GetColor(std::string_view property) const;
    // "_MainTex" is the only texture slot.
    void SetTextureOffset(std::string_view property, const Vec2& offset);
    Vec2 GetTextureOffset(std::string_view property) const;
    void SetTextureScale(std::string_view property, const Vec2& scale);

    static void Describe(StructBuilder<Material>& b);
};

}  // namespace engine
