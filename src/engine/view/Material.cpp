// Named material properties, the way the game's code reaches into a surface.
#include "engine/view/Material.h"

#include "engine/runtime/Log.h"

namespace engine {

namespace {
// Callers pass "colour" or "texture"; the known names listed depend on that exact word, so a new
// kind of property needs its own list here.
void Unknown(std::string_view what, std::string_view property) {
    LogError("material: no {} property '{}' (known: {})", what, property,
             what == "colour" ? "_Color, _TintColor" : "_MainTex");
}
}  // namespace

// Names must match exactly, case included: "_color" is logged and both colours stay as they were.
void Material::SetColor(std::string_view property, const Color& c) {
    if (property == "_Color")
        color = c;
    else if (property == "_TintColor")
        tintColor = c;
    else
        Unknown("colour", property);
}

// An unknown name gives one in every channel, so the caller goes on with opaque white after the
// logged error.
Color Material::GetColor(std::string_view property) const {
    if (property == "_Color") return color;
    if (property == "_TintColor") return tintColor;
    Unknown("colour", property);
    return Color(1.0f);
}

void Material::SetTextureOffset(std::string_view property, const Vec2& offset) {
    if (property == "_MainTex")
        textureOffset = offset;
    else
        Unknown("texture", property);
}

// An unknown name gives zero, which means no shift.
Vec2 Material::GetTextureOffset(std::string_view property) const {
    if (property == "_MainTex") return textureOffset;
    Unknown("texture", property);
    return Vec2(0.0f);
}

void Material::SetTextureScale(std::string_view property, const Vec2& scale) {
    if (property == "_MainTex")
        textureScale = scale;
    else
        Unknown("texture", property);
}

// The strings are the designers' field names, separate from the "_Color" style names above; a new
// member needs a line here to become a designer field.
void Material::Describe(StructBuilder<Material>& b) {
    b.field("color", &Material::color)
        .field("texture", &Material::texture)
        .field("tintColor", &Material::tintColor)
        .field("textureOffset", &Material::textureOffset)
        .field("textureScale", &Material::textureScale)
        .field("unlit", &Material::unlit)
        .field("transparent", &Material::transparent)
        .field("doubleSided", &Material::doubleSided)
        .field("smoothShading", &Material::smoothShading);
}

}  // namespace engine
