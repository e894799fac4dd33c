// What the screen layer hands the renderer: pixel rectangles (top-left, y
// down), fills, multiplied group alphas, sliced panels, texts, world
// canvases as bars and texts, and tweens driving colours and alphas.
#include <cmath>
#include <limits>

#include "UiTest.h"
#include "engine/runtime/Tween.h"

namespace engine::ui::test {
namespace {

// Keeps only the image commands, in the order the layer lists them, and copies them out. Texts and
// clip commands therefore do not count towards the sizes checked below, and the copies stay valid
// when the layer is cleared or built again. A layer without images gives an empty list.
std::vector<render::UiImage> Images(const render::ScreenLayer& layer) {
    std::vector<render::UiImage> out;
    for (const auto& c : layer.Commands())
        if (const auto* i = std::get_if<render::UiImage>(&c)) out.push_back(*i);
    return out;
}

TEST_F(UiTest, RectanglesBecomeWindowPixelsFromTheTopLeft) {
    GameObject& canvas = MakeCanvas();
    MakeImage("Box", canvas, {100, 50}, {40, 20}, Color(1, 0, 0, 1));
    render::ScreenLayer layer;
    ui_->BuildScreenLayer(layer, {2560, 1440});  // scale 2
    EXPECT_EQ(layer.scale.referenceResolution, glm::vec2(2560, 1440)) << "one unit per pixel";
    const auto images = Images(layer);
    ASSERT_EQ(images.size(), 1u);
    // The box is centred 100 units from the left and 50 up, so its left edge is at 80 units and
    // its top edge at 60. At scale 2 these are 160 and 120 pixels. Since y runs down from the top
    // of the 1440-pixel window, the top edge ends up at 1320.
    EXPECT_EQ(images[0].rect.position, glm::vec2(160, 1440 - 120));
    EXPECT_EQ(images[0].rect.size, glm::vec2(80, 40));
    EXPECT_EQ(images[0].color, Color(1, 0, 0, 1));
}

TEST_F(UiTest, FillsAreClampedAndPassedWithTheirMethodAndOrigin) {
    GameObject& canvas = MakeCanvas();
    Image& bar = MakeImage("Life", canvas, {200, 200}, {300, 30});
    // The fill settings reach the renderer only for a Filled image, so the type has to be set
    // before the cases run.
    bar.imageType = ImageType::Filled;
    struct Case {
        FillMethod method;
        FillOrigin origin;
        float amount;
        render::FillMethod want;
        render::FillOrigin wantOrigin;
        float wantAmount;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Amounts inside 0..1 pass unchanged, 1.7 is cut to 1 and -3 is raised to 0. NaN needs its own
    // case because each ordered comparison with it is false, so a plain min/max clamp could let it
    // through; it has to come out as 0, an empty bar.
    const Case cases[] = {
        {FillMethod::Horizontal, FillOrigin::Left, 0.25f, render::FillMethod::Horizontal,
         render::FillOrigin::Left, 0.25f},
        {FillMethod::Horizontal, FillOrigin::Right, 1.7f, render::FillMethod::Horizontal,
         render::FillOrigin::Right, 1.0f},
        {FillMethod::Vertical, FillOrigin::Bottom, -3.0f, render::FillMethod::Vertical,
         render::FillOrigin::Bottom, 0.0f},
        {FillMethod::Radial360, FillOrigin::Top, 0.6f, render::FillMethod::Radial360,
         render::FillOrigin::Top, 0.6f},
        {FillMethod::Horizontal, FillOrigin::Left, nan, render::FillMethod::Horizontal,
         render::FillOrigin::Left, 0.0f},
    };
    for (const Case& c : cases) {
        // One bar serves all the cases, so method, origin and amount are all written each time and
        // nothing carries over from the case before.
        bar.fillMethod = c.method;
        bar.fillOrigin = c.origin;
        bar.fillAmount = c.amount;
        render::ScreenLayer layer;
        ui_->BuildScreenLayer(layer, {1280, 720});
        const auto images = Images(layer);
        ASSERT_EQ(images.size(), 1u);
        EXPECT_EQ(images[0].fill, c.want);
        EXPECT_EQ(images[0].fillOrigin, c.wantOrigin);
        // The input amount is printed on failure because it tells the cases apart: no two rows
        // share one.
        EXPECT_FLOAT_EQ(images[0].fillAmount, c.wantAmount) << c.amount;
    }
    // Simple images are never filled, whatever their fill amount says.
    bar.imageType = ImageType::Simple;
    render::ScreenLayer layer;
    ui_->BuildScreenLayer(layer, {1280, 720});
    // The bar still holds the horizontal method and the NaN amount of the last case; the image
    // type alone decides that no fill is passed.
    EXPECT_EQ(Images(layer)[0].fill, render::FillMethod::None);
}

TEST_F(UiTest, GroupAlphasMultiplyDownTheTree) {
    GameObject& canvas = MakeCanvas();
    GameObject& page = MakeRect("Page", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 400});
    page.AddComponent<CanvasGroup>()->alpha = 0.5f;
    GameObject& popup = MakeRect("PopUp", page, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 200});
    auto* inner = popup.AddComponent<CanvasGroup>();
    inner->alpha = 0.5f;
    Image& icon = MakeImage("Icon", popup, {50, 50}, {40, 40}, Color(1, 1, 1, 0.8f));
    // The icon's own alpha is multiplied by that of both groups above it: 0.8 * 0.5 * 0.5 = 0.2.
    // The component's answer and the colour in the draw command are checked separately, so the two
    // cannot drift apart.
    EXPECT_FLOAT_EQ(icon.EffectiveAlpha(), 0.2f);
    render::ScreenLayer layer;
    ui_->BuildScreenLayer(layer, {1280, 720});
    ASSERT_EQ(Images(layer).size(), 1u);
    EXPECT_FLOAT_EQ(Images(layer)[0].color.a, 0.2f);

    // Ignoring parent groups cuts off the page's 0.5 but keeps the popup's own: 0.8 * 0.5 = 0.4.
    inner->ignoreParentGroups = true;
    EXPECT_FLOAT_EQ(icon.EffectiveAlpha(), 0.4f);
    inner->alpha = 0.0f;
    // The layer is emptied first, so the image from the earlier build cannot be mistaken for one
    // sent at alpha 0.
    layer.Clear();
    ui_->BuildScreenLayer(layer, {1280, 720});
    EXPECT_TRUE(Images(layer).empty()) << "invisible elements are not sent";
}

TEST_F(UiTest, SlicedPanelsAndTextsCarryTheirSettings) {
    GameObject& canvas = MakeCanvas();
    Image& panel = MakeImage("Panel", canvas, {640, 360}, {400, 300});
    panel.sprite = "ui/panel.png";
    panel.imageType = ImageType::Sliced;
    // The border is in texture pixels and reaches the renderer unchanged as sliceBorder, while
    // sliceDrawn is the width on screen. Multiplier 2 and window scale 2 cancel out here: without
    // the multiplier the drawn border would be 48, without the window scale 12.
    panel.sliceBorder = {24, 24, 24, 24};
    panel.pixelsPerUnitMultiplier = 2.0f;
    std::vector<std::string> asked;
    // The source notes each path it is asked for and answers with a recognisable handle. It holds
    // a reference to the local list, so it may be called only while this test body runs.
    ui_->SetTextureSource([&](const std::string& p) {
        asked.push_back(p);
        return render::TextureHandle{42};
    });
    GameObject& labelGo =
        MakeRect("Title", panel.gameObject(), {0.5f, 1}, {0.5f, 1}, {0, -10}, {380, 60});
    Text* label = labelGo.AddComponent<Text>();
    label->text = "PAUSED";
    label->fontSize = 40;
    label->fontStyle = FontStyle::Bold;
    label->alignment = TextAnchor::MiddleCenter;
    label->color = Color(1, 0.66f, 0.12f, 1);

    render::ScreenLayer layer;
    ui_->BuildScreenLayer(layer, {2560, 1440});
    // The count is asserted before indexing. The panel comes first and its child's text second,
    // because a parent is drawn before, and so beneath, its children. std::get also throws if a
    // command is of another kind.
    ASSERT_EQ(layer.Commands().size(), 2u);
    const auto& img = std::get<render::UiImage>(layer.Commands()[0]);
    // Comparing the whole list shows that the one sprite was asked for exactly once in this build
    // and that the text asked for no texture.
    EXPECT_EQ(asked, (std::vector<std::string>{"ui/panel.png"}));
    EXPECT_EQ(img.texture.id, 42u);
    EXPECT_EQ(img.sliceBorder, glm::vec4(24));
    EXPECT_EQ(img.sliceDrawn, glm::vec4(24))
        << "24 px / multiplier 2 = 12 units = 24 window pixels";
    const auto& txt = std::get<render::UiText>(layer.Commands()[1]);
    EXPECT_EQ(txt.text, "PAUSED");
    EXPECT_EQ(txt.font, render::FontFace::Bold);
    // Font sizes are in canvas units like the rectangles, so 40 becomes 80 pixels at scale 2.
    EXPECT_FLOAT_EQ(txt.size, 80.0f);
    EXPECT_EQ(txt.alignH, render::TextAlignH::Center);
    EXPECT_EQ(txt.alignV, render::TextAlignV::Middle);
    // The title hangs by its top centre from the panel's top centre at (640, 510), 10 units lower.
    // Its left edge is 640 - 190 = 450 units, or 900 pixels. Its top edge is at 500 units, which
    // is 220 below the canvas top, or 440 pixels.
    EXPECT_EQ(txt.rect.position, glm::vec2(900, 440)) << "10 below the panel's top edge at y 510";
}

TEST_F(UiTest, PicturesThatKeepTheirProportionsAreFittedAndCentred) {
    GameObject& canvas = MakeCanvas();
    Image& gun = MakeImage("Gun", canvas, {640, 360}, {400, 400});
    gun.sprite = "ui/gun_assault.png";
    ui_->SetTextureSource([](const std::string&) { return render::TextureHandle{9}; });
    render::ScreenLayer layer;
    ui_->BuildScreenLayer(layer, {1280, 720});
    EXPECT_EQ(Images(layer)[0].rect.size, glm::vec2(400, 400)) << "stretched by default";
    gun.preserveAspect = true;
    ui_->BuildScreenLayer(layer, {1280, 720});
    EXPECT_EQ(Images(layer)[0].rect.size, glm::vec2(400, 400)) << "no size known: still stretched";
    // Fitting needs the picture's own proportions, which come from this second source, looked up
    // by texture handle and not by sprite path.
    ui_->SetTextureSizeSource([](render::TextureHandle) { return glm::ivec2(256, 96); });
    layer.Clear();
    ui_->BuildScreenLayer(layer, {1280, 720});
    // The smaller of the two ratios wins: 400 / 256 = 1.5625 against 400 / 96 = 4.17. So 256 x 96
    // becomes 400 x 150, touching the sides of the box and leaving bars above and below.
    EXPECT_EQ(Images(layer)[0].rect.size, glm::vec2(400, 150));
    // The fitted picture stays centred on (640, 360): its left edge is 640 - 200 and its top edge
    // 360 - 75.
    EXPECT_EQ(Images(layer)[0].rect.position, glm::vec2(440, 360 - 75));
}

TEST_F(UiTest, BestFitShrinksALongTextToItsBox) {
    GameObject& canvas = MakeCanvas();
    GameObject& go = MakeRect("Hint", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 30});
    Text* t = go.AddComponent<Text>();
    t->text = "Get 12 more Stars To Unlock Arab City Theme.";
    t->bestFit = true;
    t->minSize = 8;
    t->maxSize = 40;
    // Without wrapping the text has to fit on one line, so the 200-unit width sets the size, at
    // about 4.5 units a character.
    t->wrap = false;
    render::ScreenLayer layer;
    ui_->BuildScreenLayer(layer, {1280, 720});
    const int fitted = t->drawnFontSize();
    EXPECT_GE(fitted, 8);
    EXPECT_LT(fitted, 14) << "about 44 characters in 200 units";
    t->text = "OK";
    // The fitted size is read after a new build, since the text has changed since the last one.
    // Growing back shows that the size is worked out from the limits again and not from the
    // earlier result.
    ui_->BuildScreenLayer(layer, {1280, 720});
    EXPECT_GT(t->drawnFontSize(), fitted) << "a short text grows back";
    EXPECT_LE(t->drawnFontSize(), 40);
}

TEST_F(UiTest, WorldCanvasesBecomeCameraFacingBarsAndTexts) {
    GameObject& enemy = scene().CreateObject("Enemy");
    enemy.transform().setPosition({3, 0, -5});
    GameObject& canvasGo = MakeCanvas("LifeCanvas");
    canvasGo.transform().SetParent(&enemy.transform(), false);
    canvasGo.transform().setLocalPosition({0, 2, 0});
    auto* canvas = canvasGo.GetComponent<Canvas>();
    canvas->renderMode = RenderMode::WorldSpace;
    // This gives the canvas a size of 100 x 20 units, so (50, 10), where frame and fill are
    // placed, is its centre and lands on the canvas position in the world.
    canvasGo.AddComponent<RectTransform>()->sizeDelta = {100, 20};
    Image& frame = MakeImage("Frame", canvasGo, {50, 10}, {100, 20}, Color(0, 0, 0, 0.8f));
    Image& fill = MakeImage("Fill", canvasGo, {50, 10}, {96, 16}, Color(0.85f, 0.16f, 0.12f, 1));
    fill.imageType = ImageType::Filled;
    fill.fillAmount = 0.4f;
    GameObject& labelGo = MakeRect("Hp", canvasGo, {0, 0}, {0.5f, 0.5f}, {50, 30}, {100, 20});
    labelGo.AddComponent<Text>()->text = "40";
    (void)frame;

    render::RenderFrame out;  // camera looking down -Z with identity rotation: right +X, up +Y
    ui_->CollectWorldCanvases(out);
    ASSERT_EQ(out.worldBars.size(), 1u) << "the frame became the bar's background";
    // The expected numbers follow from 0.01 world units per canvas unit. The 96-unit fill becomes
    // 0.96 wide, and the 100-unit frame sticks out by (100 - 96) / 2 = 2 units on each side, which
    // gives the border of 0.02.
    const render::WorldBar& bar = out.worldBars[0];
    EXPECT_NEAR(bar.position.x, 3.0f, 1e-4f);
    EXPECT_NEAR(bar.position.y, 2.0f, 1e-4f);
    EXPECT_NEAR(bar.fill, 0.4f, 1e-6f);
    EXPECT_NEAR(bar.size.x, 0.96f, 1e-4f);
    EXPECT_NEAR(bar.border, 0.02f, 1e-4f);
    EXPECT_FLOAT_EQ(bar.backgroundColor.a, 0.8f);
    ASSERT_EQ(out.worldTexts.size(), 1u);
    EXPECT_EQ(out.worldTexts[0].text, "40");
    // The label's centre is at y 30, 20 units above the canvas centre at y 10, so it sits 0.2
    // above the canvas height of 2.
    EXPECT_NEAR(out.worldTexts[0].position.y, 2.2f, 1e-4f);
    EXPECT_NEAR(out.worldTexts[0].height, 0.24f, 1e-4f);

    // The bar stays in the plane facing the camera: turned to look along -X,
    // the camera's right is -Z, so the text's offset from the bar is still "up".
    render::RenderFrame turned;
    turned.camera.rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    labelGo.transform().setLocalPosition({80, 30, 0});  // 30 units right of the bar's centre
    ui_->CollectWorldCanvases(turned);
    ASSERT_EQ(turned.worldTexts.size(), 1u);
    // The label is now 30 units right of the centre, or 0.3 in the world. With the camera's right
    // along -Z this offset goes entirely into z and x stays at the enemy's 3.
    EXPECT_NEAR(turned.worldTexts[0].position.x, 3.0f, 1e-4f);
    EXPECT_NEAR(turned.worldTexts[0].position.z, -5.0f - 0.3f, 1e-4f);

    // World canvases are neither in the screen layer nor touch targets.
    render::ScreenLayer layer;
    ui_->BuildScreenLayer(layer, {1280, 720});
    EXPECT_TRUE(layer.Empty());
    EXPECT_FALSE(ui_->Raycast({50, 10}));
}

TEST_F(UiTest, TweensDriveImageTextAndGroupColours) {
    GameObject& canvas = MakeCanvas();
    Image& img = MakeImage("Overlay", canvas, {640, 360}, {1280, 720}, Color(0, 0, 0, 1));
    TweenParams p;
    p.time = 0.25f;
    p.ease = Ease::Linear;
    Tween::FadeTo(img.gameObject(), 0.0f, p);
    // The 30 frames have to outlast the 0.25 s tween, because the checks below look at its end
    // value.
    Frames(30);
    EXPECT_NEAR(img.color.a, 0.0f, 1e-5f);
    EXPECT_EQ(Vec3(img.color), Vec3(0.0f)) << "a fade keeps the colour";

    GameObject& popup = MakeRect("PopUp", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 200});
    auto* group = popup.AddComponent<CanvasGroup>();
    group->alpha = 0.0f;
    GameObject& textGo = MakeRect("Msg", popup, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 200});
    Text* text = textGo.AddComponent<Text>();
    // The popup's fade is kept to its own group, so it does not compete with the colour tween that
    // runs on the child text at the same time.
    p.includeChildren = false;
    Tween::FadeTo(popup, 1.0f, p);
    Tween::ColorTo(textGo, Color(1, 0, 0, 1), p);
    Frames(30);
    EXPECT_NEAR(group->alpha, 1.0f, 1e-5f);
    EXPECT_EQ(text->color, Color(1, 0, 0, 1));

    // A backdrop that dims the game at 55 % under a group: fading the group in, with or
    // without children, must leave the backdrop's own alpha alone (it turned opaque before).
    GameObject& backdrop = MakeRect("Backdrop", canvas, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto* backdropGroup = backdrop.AddComponent<CanvasGroup>();
    backdropGroup->alpha = 0.0f;
    Image* dim = backdrop.AddComponent<Image>();
    dim->color = Color(0, 0, 0, 0.55f);
    for (bool children : {false, true}) {
        // The first pass leaves the group at 1, so it is set back to 0; otherwise the second pass
        // would succeed without any fade taking place.
        backdropGroup->alpha = 0.0f;
        p.includeChildren = children;
        Tween::FadeTo(backdrop, 1.0f, p);
        Frames(30);
        EXPECT_NEAR(backdropGroup->alpha, 1.0f, 1e-5f);
        EXPECT_NEAR(dim->color.a, 0.55f, 1e-6f) << "children " << children;
    }
}

}  // namespace
}  // namespace engine::ui::test
