// The overlay's object inspector: fields read and written through the type registry.
#include <gtest/gtest.h>

#include "ViewTest.h"
#include "engine/view/Inspector.h"
#include "engine/view/Light.h"
#include "engine/view/MeshRenderer.h"

namespace engine::test {

// Checks the inspector from both sides: objects described as a path plus component and field
// texts, and single fields set from JSON text. SetField returns false and fills the error text
// when it refuses, and the component must then hold what it held before. The edits in the second
// test build on each other, so their order matters.
class InspectorTest : public ViewTest {};

TEST_F(InspectorTest, ListsComponentsWithTheirFieldsAndPaths) {
    GameObject& street = Make("Street");
    GameObject& crate = Make("Crate", &street);
    crate.AddComponent<MeshRenderer>()->mesh = "Sphere";
    crate.AddComponent<Light>()->setEnabled(false);
    EXPECT_EQ(view::ObjectPath(crate), "Street/Crate");
    const auto comps = view::DescribeComponents(crate);
    // Only the two added components are listed, in the order they were added; the disabled light
    // still counts.
    ASSERT_EQ(comps.size(), 2u);
    EXPECT_EQ(comps[0].typeName, "MeshRenderer");
    EXPECT_FALSE(comps[1].enabled);
    auto mesh = std::find_if(comps[0].fields.begin(), comps[0].fields.end(),
                             [](const view::InspectorField& f) { return f.name == "mesh"; });
    ASSERT_NE(mesh, comps[0].fields.end());
    // Values are shown as JSON text, so a string keeps its quotes.
    EXPECT_EQ(mesh->value, "\"Sphere\"");
}

TEST_F(InspectorTest, EditsApplyLikeSceneDataAndRefusalsKeepTheValue) {
    GameObject& lamp = Make("Lamp");
    auto* light = lamp.AddComponent<Light>();
    auto* mr = lamp.AddComponent<MeshRenderer>();
    std::string error;
    EXPECT_TRUE(view::SetField(*light, "intensity", "2.5", &error)) << error;
    EXPECT_FLOAT_EQ(light->intensity, 2.5f);
    // A struct can be given in part: only the named member is written, which the last check on
    // color relies on.
    EXPECT_TRUE(view::SetField(*mr, "material", R"({"tintColor": [1, 0, 0, 0.5]})", &error))
        << error;
    EXPECT_FLOAT_EQ(mr->material.tintColor.a, 0.5f);

    const struct {
        const char* field;
        const char* text;
        const char* why;
    } refused[] = {
        {"intensity", "\"bright\"", "expected a number"},
        {"intensity", "2.5.1", "not valid JSON"},
        {"brightness", "1", "no field"},
    };
    for (const auto& r : refused) {
        EXPECT_FALSE(view::SetField(*light, r.field, r.text, &error)) << r.text;
        EXPECT_NE(error.find(r.why), std::string::npos) << error;
        // Still the 2.5 set above, so a refused edit neither clears the field nor leaves part of a
        // number such as 2.5.1 in it.
        EXPECT_FLOAT_EQ(light->intensity, 2.5f);
    }
    // Light kinds read by name (or number); anything else is refused.
    EXPECT_TRUE(view::SetField(*light, "type", "\"Directional\"", &error)) << error;
    EXPECT_EQ(light->lightType, LightType::Directional);
    EXPECT_TRUE(view::SetField(*light, "type", "1", &error)) << error;
    EXPECT_EQ(light->lightType, LightType::Point);
    EXPECT_FALSE(view::SetField(*light, "type", "\"Spot\"", &error));
    EXPECT_EQ(light->lightType, LightType::Point);

    // A struct refused half-way through is put back whole.
    EXPECT_FALSE(view::SetField(*mr, "material", R"({"color": [0, 0, 0, 1], "shine": 3})", &error));
    // The refused text asked for a red of 0, so 1 shows that color was put back. The alpha of 0.5
    // comes from the earlier edit, so the struct returns to its state before the call, not to its
    // defaults.
    EXPECT_FLOAT_EQ(mr->material.color.r, 1.0f);
    EXPECT_FLOAT_EQ(mr->material.tintColor.a, 0.5f);
}

}  // namespace engine::test
