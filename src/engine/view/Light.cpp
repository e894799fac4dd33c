// Light component: designer table and sign-in with the view system.
#include "engine/view/Light.h"

namespace engine {

// Leaves v as it was when the value is neither a known name nor 0 or 1. A light read as 1 is saved
// as "Point".
bool FieldTraits<LightType>::Load(LightType& v, const Json& j, LoadContext& c,
                                  const std::string& w) {
    // The comma assigns first, then returns true.
    if (j == "Directional" || j == 0) return v = LightType::Directional, true;
    if (j == "Point" || j == 1) return v = LightType::Point, true;
    c.Error(w, "unknown light type " + j.dump() + " (expected \"Directional\" or \"Point\")");
    return false;
}

HC_DEFINE_COMPONENT(Light) {
    t.field("type", &Light::lightType)
        .field("color", &Light::color)
        .field("intensity", &Light::intensity)
        .field("range", &Light::range)
        .field("shadows", &Light::shadows)
        .field("shadowDistance", &Light::shadowDistance);
}

// Add takes drawSlot_, and OnDisable hands the same slot to Remove.
void Light::OnEnable() {
    view::DrawRegistry<Light>::Get().Add(this, drawSlot_);
}
void Light::OnDisable() {
    view::DrawRegistry<Light>::Get().Remove(drawSlot_);
}

}  // namespace engine
