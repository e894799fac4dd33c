// A light on a scene object: the directional sun (it shines along the
// object's forward axis) or a point light. Intensity, colour and range can
// change every frame (a flickering lamp). Only the first enabled directional
// light is the sun; up to 16 point lights near the camera are used.
#pragma once

#include <string>

#include "engine/runtime/Component.h"
#include "engine/view/DrawRegistry.h"

namespace engine {

enum class LightType { Directional, Point };

// Scene files name the kind ("Directional", "Point"); a number is read as well.
template <>
struct FieldTraits<LightType> {
    static constexpr const char* Name() { return "enum"; }
    static bool Load(LightType& v, const Json& j, LoadContext& c, const std::string& w);
    static Json Save(const LightType& v, SaveContext&) {
        return v == LightType::Directional ? "Directional" : "Point";
    }
    static void Copy(const LightType& s, LightType& d, const CopyContext&) { d = s; }
};

class Light : public Component {
    HC_COMPONENT(Light, Component)

public:
    LightType lightType = LightType::Point;  // designer field "type"
    Color color{1.0f, 0.92f, 0.78f, 1.0f};
    float intensity = 1.0f;        // [Limit: >= 0]
    float range = 10.0f;           // point lights: fades to nothing here [Units: m]
    bool shadows = true;           // directional: whether the sun casts shadows
    float shadowDistance = 45.0f;  // directional: shadows are drawn this far [Units: m]

    void OnEnable() override;
    void OnDisable() override;

private:
    template <class>
    friend class view::DrawRegistry;
    int drawSlot_ = -1;
};

}  // namespace engine
