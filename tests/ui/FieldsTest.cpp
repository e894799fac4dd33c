// Scene data: every screen-layer type is registered with its designer
// fields; enumerations load by name, bad values are refused with the path.
#include "StubLoadContext.h"
#include "UiTest.h"

namespace engine::ui::test {
namespace {

using hc_test::StubLoadContext;

// One field as the loader loads it from the first component of an object entry.
bool LoadField(Component& c, const char* field, const Json& value, StubLoadContext& ctx) {
    // Joins the field name onto a fixed JSON path, so "imageType" is loaded as
    // "$.components[0].imageType". The refusal tests search the error text for that same path.
    return ctx.LoadField(c, field, value, std::string("$.components[0].") + field);
}

TEST_F(UiTest, EveryTypeIsRegisteredWithItsDesignerFields) {
    // The check runs one way: a listed field that is renamed or dropped fails here, while a
    // registered field missing from this table goes unnoticed.
    const std::pair<const char*, std::vector<const char*>> types[] = {
        {"Canvas",
         {"renderMode", "referenceResolution", "matchWidthOrHeight", "sortingOrder", "worldScale"}},
        {"RectTransform", {"anchorMin", "anchorMax", "pivot", "sizeDelta"}},
        {"Image",
         {"color", "raycastTarget", "sprite", "imageType", "fillMethod", "fillOrigin", "fillAmount",
          "fillClockwise", "sliceBorder", "pixelsPerUnitMultiplier"}},
        {"Text",
         {"color", "text", "fontSize", "fontStyle", "alignment", "bestFit", "minSize", "maxSize"}},
        {"Button", {"interactable", "transition", "targetGraphic", "onClick"}},
        {"CanvasGroup", {"alpha", "interactable", "blocksRaycasts", "ignoreParentGroups"}},
        {"Mask", {"showMaskGraphic"}},
        {"RectMask", {"padding"}},
        {"ScrollRect",
         {"content", "viewport", "horizontal", "vertical", "inertia", "decelerationRate"}},
    };
    for (const auto& [name, fields] : types) {
        const TypeInfo* t = TypeRegistry::Find(name);
        // Must be an ASSERT, since the next lines read through the pointer.
        ASSERT_NE(t, nullptr) << name;
        EXPECT_NE(t->create, nullptr) << name;
        for (const char* f : fields) EXPECT_NE(t->FindField(f), nullptr) << name << "." << f;
    }
    // A base type stays registered but has no create function, so it can be looked up by name but
    // not built from it.
    EXPECT_EQ(TypeRegistry::Find("Graphic")->create, nullptr) << "only its kinds are placed";
}

TEST_F(UiTest, EnumerationsLoadByNameAndRefuseUnknownValues) {
    GameObject& go = scene().CreateObject("Bar");
    Image* img = go.AddComponent<Image>();
    StubLoadContext ctx;
    EXPECT_TRUE(LoadField(*img, "imageType", "Filled", ctx));
    EXPECT_TRUE(LoadField(*img, "fillMethod", "Radial360", ctx));
    // The number 3 stands for FillOrigin::Top, so reordering that enumeration would change what
    // stored numbers mean.
    EXPECT_TRUE(LoadField(*img, "fillOrigin", 3, ctx)) << "numbers are accepted too";
    EXPECT_EQ(img->imageType, ImageType::Filled);
    EXPECT_EQ(img->fillMethod, FillMethod::Radial360);
    EXPECT_EQ(img->fillOrigin, FillOrigin::Top);
    EXPECT_TRUE(ctx.errors.empty());

    // Three kinds of bad value: an unknown name, a number that matches no origin, and a boolean.
    // Each adds one error in call order, so errors[0] belongs to imageType.
    EXPECT_FALSE(LoadField(*img, "imageType", "Tiled", ctx));
    EXPECT_FALSE(LoadField(*img, "fillOrigin", 9, ctx));
    EXPECT_FALSE(LoadField(*img, "fillMethod", true, ctx));
    ASSERT_EQ(ctx.errors.size(), 3u);
    EXPECT_NE(ctx.errors[0].find("$.components[0].imageType"), std::string::npos);
    // The message also lists the accepted names, in this order and spelling.
    EXPECT_NE(ctx.errors[0].find("Simple, Sliced, Filled"), std::string::npos);
    EXPECT_EQ(img->imageType, ImageType::Filled) << "a refused value changes nothing";
}

// Loads the same field three times: a good list, a bad one, then the good one again. The single
// recorded press at the end shows that a load replaces the list; appending would have called the
// handler twice.
TEST_F(UiTest, ButtonCallsLoadFromDataAndPressTheirTarget) {
    GameObject& canvas = MakeCanvas();
    GameObject& h = scene().CreateObject("MenuHandler");
    auto* handler = h.AddComponent<ScreenHandler>();
    Button& b = MakeButton("Shop", canvas, {100, 100}, {50, 50}, nullptr);
    StubLoadContext ctx;
    // The requested name is ignored, so this test says nothing about how targets are looked up.
    ctx.find = [&h](const std::string&) { return &h; };  // every reference finds the handler
    ASSERT_TRUE(LoadField(b, "onClick",
                          Json::parse(R"([{"target": "MenuHandler", "method": "OnButtonClick"}])"),
                          ctx));
    // The entry has "metod" where "method" belongs. It is refused with one error instead of
    // loading as a call that does nothing.
    EXPECT_FALSE(
        LoadField(b, "onClick", Json::parse(R"([{"target": "MenuHandler", "metod": "X"}])"), ctx));
    EXPECT_EQ(ctx.errors.size(), 1u);
    ASSERT_TRUE(LoadField(b, "onClick",
                          Json::parse(R"([{"target": "MenuHandler", "method": "OnButtonClick"}])"),
                          ctx));
    EXPECT_TRUE(PressButton("Shop"));
    EXPECT_EQ(handler->names, (std::vector<std::string>{"Shop"}));
}

}  // namespace
}  // namespace engine::ui::test
