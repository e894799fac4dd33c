// Small types shared by the screen-layer components: canvas-space rectangles
// and the designer enumerations, which scene files write by name ("Filled").
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/runtime/Math.h"
#include "engine/runtime/TypeRegistry.h"

namespace engine::ui {

// A rectangle in a canvas's reference units, origin at the canvas's bottom
// left, x right, y up (the same way round as touches and local positions).
struct Rect {
    Vec2 min{0.0f};
    Vec2 max{0.0f};

    Vec2 size() const { return max - min; }
    Vec2 center() const { return (min + max) * 0.5f; }
    float width() const { return max.x - min.x; }
    float height() const { return max.y - min.y; }
    bool Contains(Vec2 p) const {
        return p.x >= min.x && p.y >= min.y && p.x < max.x && p.y < max.y;
    }
    static Rect FromMinSize(Vec2 min, Vec2 size) { return {min, min + size}; }
    // The common part of two rectangles (empty: max <= min on some axis).
    static Rect Intersect(const Rect& a, const Rect& b) {
        return {glm::max(a.min, b.min), glm::min(a.max, b.max)};
    }
    bool Empty() const { return max.x <= min.x || max.y <= min.y; }
};

enum class RenderMode : std::uint8_t { ScreenSpace, WorldSpace };
enum class ImageType : std::uint8_t { Simple, Sliced, Filled };
enum class FillMethod : std::uint8_t { Horizontal, Vertical, Radial360 };
// Horizontal fills start Left or Right, vertical Bottom or Top, radial from any
// of the four (Top: twelve o'clock).
enum class FillOrigin : std::uint8_t { Left, Right, Bottom, Top };
enum class TextAnchor : std::uint8_t {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
enum class FontStyle : std::uint8_t { Normal, Bold };
enum class ButtonTransition : std::uint8_t { None, ColorTint };

namespace detail {
// Names of an enumeration's values, in value order.
template <class E>
struct EnumNames;
template <>
struct EnumNames<RenderMode> {
    static constexpr std::array<const char*, 2> names{"ScreenSpace", "WorldSpace"};
};
template <>
struct EnumNames<ImageType> {
    static constexpr std::array<const char*, 3> names{"Simple", "Sliced", "Filled"};
};
template <>
struct EnumNames<FillMethod> {
    static constexpr std::array<const char*, 3> names{"Horizontal", "Vertical", "Radial360"};
};
template <>
struct EnumNames<FillOrigin> {
    static constexpr std::array<const char*, 4> names{"Left", "Right", "Bottom", "Top"};
};
template <>
struct EnumNames<TextAnchor> {
    static constexpr std::array<const char*, 9> names{"UpperLeft",  "UpperCenter",  "UpperRight",
                                                      "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                      "LowerLeft",  "LowerCenter",  "LowerRight"};
};
template <>
struct EnumNames<FontStyle> {
    static constexpr std::array<const char*, 2> names{"Normal", "Bold"};
};
template <>
struct EnumNames<ButtonTransition> {
    static constexpr std::array<const char*, 2> names{"None", "ColorTint"};
};

// Loads a value by name (or by its number, as older files may write it).
template <class E>
struct NamedEnumTraits {
    static constexpr const char* Name() { return "enum"; }
    static bool Load(E& v, const Json& j, LoadContext& c, const std::string& w) {
        const auto& names = EnumNames<E>::names;
        if (j.is_string()) {
            const std::string s = j.get<std::string>();
            for (size_t i = 0; i < names.size(); ++i)
                if (s == names[i]) return v = static_cast<E>(i), true;
            std::string all;
            for (const char* n : names) all += std::string(all.empty() ? "" : ", ") + n;
            return c.Error(w, "unknown value '" + s + "' (expected one of " + all + ")"), false;
        }
        if (j.is_number_integer()) {
            const auto i = j.get<int64_t>();
            if (i >= 0 && i < static_cast<int64_t>(names.size()))
                return v = static_cast<E>(i), true;
            return c.Error(w, "enumeration value out of range"), false;
        }
        return c.Error(w, "expected the name of a value"), false;
    }
    static Json Save(const E& v, SaveContext&) {
        return EnumNames<E>::names[static_cast<size_t>(v)];
    }
    static void Copy(const E& s, E& d, const CopyContext&) { d = s; }
};
}  // namespace detail

const char* ToString(FillMethod m);
const char* ToString(ImageType t);

}  // namespace engine::ui

namespace engine {
template <>
struct FieldTraits<ui::RenderMode> : ui::detail::NamedEnumTraits<ui::RenderMode> {};
template <>
struct FieldTraits<ui::ImageType> : ui::detail::NamedEnumTraits<ui::ImageType> {};
template <>
struct FieldTraits<ui::FillMethod> : ui::detail::NamedEnumTraits<ui::FillMethod> {};
template <>
struct FieldTraits<ui::FillOrigin> : ui::detail::NamedEnumTraits<ui::FillOrigin> {};
template <>
struct FieldTraits<ui::TextAnchor> : ui::detail::NamedEnumTraits<ui::TextAnchor> {};
template <>
struct FieldTraits<ui::FontStyle> : ui::detail::NamedEnumTraits<ui::FontStyle> {};
template <>
struct FieldTraits<ui::ButtonTransition> : ui::detail::NamedEnumTraits<ui::ButtonTransition> {};
}  // namespace engine
