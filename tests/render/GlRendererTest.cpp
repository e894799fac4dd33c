// Real frames through the OpenGL backend on SDL's offscreen driver (EGL,
// no display needed): every kind of draw, pixel-exact screen layout,
// shadows, lights, clips and the texture fallback.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/HumanoidPose.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"

using namespace engine::render;

namespace {

// Weighted brightness on the 0 to 255 scale. The weights add up to 1, so white gives 255 and a
// grey pixel gives its own level; the shadow and light tests compare these values.
float Luma(glm::u8vec4 c) {
    return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
}

// Converts the 0 to 1 colour to bytes and compares channel by channel, ignoring alpha. For example
// 0.66 becomes 168, so with the default tolerance 165 to 171 pass.
bool Near(glm::u8vec4 a, Color b, int tolerance = 3) {
    const glm::ivec3 want = glm::ivec3(glm::round(glm::vec3(b) * 255.0f));
    return std::abs(a.r - want.r) <= tolerance && std::abs(a.g - want.g) <= tolerance &&
           std::abs(a.b - want.b) <= tolerance;
}

struct Box2 {
    // Starts inside out, so the first matching pixel sets both corners and a box that never met
    // one stays Empty. Both corners are inclusive, which makes a width max - min + 1.
    glm::ivec2 min{1 << 30}, max{-1};
    bool Empty() const { return max.x < min.x; }
};

// Bounds of the pixels matching `pred` inside [lo, hi) (the whole picture by default).
template <typename Pred>
Box2 BoundsOf(const Image& img, Pred pred, glm::ivec2 lo = {0, 0},
              glm::ivec2 hi = {1 << 30, 1 << 30}) {
    Box2 b;
    // Cuts the huge default limit down to the picture, so Pixel is not asked for anything past the
    // right or bottom edge. The lower corner is not clamped, so callers must pass one that is not
    // negative.
    hi = glm::min(hi, glm::ivec2(img.Width(), img.Height()));
    for (int y = lo.y; y < hi.y; ++y)
        for (int x = lo.x; x < hi.x; ++x)
            if (pred(img.Pixel(x, y))) {
                b.min = glm::min(b.min, glm::ivec2(x, y));
                b.max = glm::max(b.max, glm::ivec2(x, y));
            }
    return b;
}

// A frame with nothing but a flat background: screen-layer checks see only what they draw.
RenderFrame BlankFrame() {
    // With sky, fog and shadows off and an opaque black background, a pixel that is not black must
    // come from something the test added.
    RenderFrame f;
    f.sky.enabled = false;
    f.fog.enabled = false;
    f.sun.shadows = false;
    f.camera.background = {0, 0, 0, 1};
    return f;
}

MeshDraw Draw(Primitive p, const glm::mat4& world, Color color) {
    MeshDraw d;
    d.mesh = PrimitiveMesh(p);
    d.world = world;
    d.material.color = color;
    return d;
}

glm::mat4 At(glm::vec3 p, glm::vec3 s = glm::vec3(1.0f)) {
    // The scale applies to the mesh first and the translation after it, so p is the final position
    // and is not itself scaled.
    return glm::scale(glm::translate(glm::mat4(1.0f), p), s);
}

}  // namespace

class GlRenderTest : public testing::Test {
protected:
    // One window and one renderer serve the whole suite. A failure here is not a test failure: the
    // reason is kept, and SetUp skips each test with it.
    static void SetUpTestSuite() {
        // No display is needed: SDL's offscreen driver gives GL through EGL.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        WindowOptions opt;
        opt.vsync = false;
        opt.hidden = true;
        std::string error;
        window_ = Window::Create(opt, &error);
        // Runs only when the window exists, so error holds the message of whichever step failed.
        if (window_) renderer_ = CreateGlRenderer(*window_, &error);
        if (!renderer_) skipReason_ = "no OpenGL 3.3 context could be created (" + error + ")";
    }
    // The renderer goes first because it was created on this window and its GL objects need the
    // window's context.
    static void TearDownTestSuite() {
        renderer_.reset();
        window_.reset();
    }
    void SetUp() override {
        // The skip returns from SetUp, so the line below is not reached with a window that may be
        // null, and the test body does not run.
        if (!renderer_) GTEST_SKIP() << skipReason_;
        // A context is current per thread, and a test may have made another window's context
        // current, so the shared one is selected again each time.
        window_->MakeCurrent();
    }

    // Pixels must be read between Render and Present; once presented, there is no frame left to
    // read. A failed read marks the test as failed but still returns the image.
    static Image Shoot(Renderer& r, const RenderFrame& frame) {
        r.Render(frame);
        Image img;
        EXPECT_TRUE(r.ReadPixels(img));
        r.Present();
        return img;
    }
    Image Shoot(const RenderFrame& frame) { return Shoot(*renderer_, frame); }

    // Finds the pixel that shows a world point, so tests can name places in the scene. cam must be
    // the camera the picture was drawn with. A point that does not project fails the test and
    // yields zeros instead of reading an empty optional.
    glm::u8vec4 PixelAt(const Image& img, const Camera& cam, glm::vec3 world) {
        const auto p = cam.WorldToScreen(world, {img.Width(), img.Height()});
        EXPECT_TRUE(p.has_value());
        return p ? img.Pixel(static_cast<int>(p->pixel.x), static_cast<int>(p->pixel.y))
                 : glm::u8vec4(0);
    }

    static inline std::unique_ptr<Window> window_;
    static inline std::unique_ptr<Renderer> renderer_;
    static inline std::string skipReason_;
};

TEST_F(GlRenderTest, EveryKindOfDrawRendersWithoutErrors) {
    Renderer& r = *renderer_;
    // The pixel coordinates further down assume this size, so a different viewport stops the test
    // here.
    ASSERT_EQ(r.ViewportSize(), glm::ivec2(1280, 720));
    RenderFrame f;
    f.camera = Camera::LookAt({0, 3.5f, 9}, {0, 0.8f, 0});
    f.meshes.push_back(Draw(Primitive::Plane, At({0, 0, 0}, glm::vec3(3)), {0.8f, 0.7f, 0.52f, 1}));
    const Primitive prims[] = {Primitive::Box, Primitive::Sphere, Primitive::Capsule,
                               Primitive::Cylinder, Primitive::Cone};
    // Places the five shapes in a row at x = -4, -2, 0, 2 and 4, each in a different colour.
    for (int i = 0; i < 5; ++i)
        f.meshes.push_back(Draw(
            prims[i], At({-4.0f + 2.0f * static_cast<float>(i), 1.0f, -3.0f}, glm::vec3(0.9f)),
            {0.3f + 0.12f * static_cast<float>(i), 0.4f, 0.7f - 0.1f * static_cast<float>(i), 1}));
    f.meshes.push_back(
        Draw(Primitive::Plane, At({5, 0.5f, -3}, glm::vec3(0.1f)), {0.2f, 0.6f, 0.3f, 1}));
    const PoseKind poses[] = {PoseKind::AimFire, PoseKind::Run, PoseKind::Cover, PoseKind::Death};
    for (int i = 0; i < 4; ++i) {
        PoseParams p;
        p.kind = poses[i];
        p.phase = 0.4f;
        FigureDraw fig;
        fig.bones =
            HumanoidPose::Make(p).ToWorld(At({-3.0f + 2.0f * static_cast<float>(i), 0, 1.5f}));
        // The last of the four is the Death pose, which carries no gun, so figures with and
        // without one share the frame.
        fig.gun = i == 3 ? GunKind::None : GunKind::AssaultRifle;
        f.figures.push_back(fig);
    }
    for (int i = 0; i < 300; ++i) {
        ParticleDraw p;
        // The sine scatters the particles over x from -2 to 2 without a random generator, so the
        // picture is the same in every run.
        p.position = {std::sin(static_cast<float>(i)) * 2.0f,
                      1.0f + static_cast<float>(i % 30) * 0.1f, -1.0f};
        p.size = 0.3f;
        p.color = {1, 0.6f, 0.2f, 0.6f};
        // Odd and even particles alternate between the two blend modes, 150 of each.
        p.blend = i % 2 ? BlendMode::Additive : BlendMode::Alpha;
        f.particles.push_back(p);
    }
    DecalDraw decal;
    decal.position = {2.5f, 0.0f, 3.0f};
    decal.size = glm::vec2(0.8f);
    f.decals.push_back(decal);
    WorldBar bar;
    bar.position = {-3, 2.2f, 1.5f};
    bar.fill = 0.6f;
    f.worldBars.push_back(bar);
    WorldText wt;
    wt.position = {1, 2.0f, 1.5f};
    wt.text = "50%";
    f.worldTexts.push_back(wt);
    f.pointLights.push_back({{0, 1.5f, 2}, {1, 0.5f, 0.2f, 1}, 2.0f, 5.0f});

    // Screen panel: slate background, a picture, a half-full bar, a label and a button.
    Image pic(16, 16, {40, 160, 220, 255});
    // The handle has to stay alive until the frame is drawn, so it is destroyed only at the end of
    // the test.
    const TextureHandle tex = r.CreateTexture(pic);
    const Color slate{0.10f, 0.13f, 0.16f, 1.0f}, amber{1.0f, 0.66f, 0.12f, 1.0f},
        green{0.3f, 0.8f, 0.3f, 1.0f}, barBack{0.3f, 0.05f, 0.05f, 1.0f};
    // Elements added later are drawn over earlier ones, so the panel must come before everything
    // that sits on it.
    f.screen.Rect({{90, 290}, {760, 200}}, slate);
    UiImage img;
    img.rect = {{100, 300}, {80, 80}};
    img.texture = tex;
    f.screen.Image(img);
    f.screen.Rect({{200, 400}, {400, 30}}, barBack);
    UiImage fill;
    fill.rect = {{200, 400}, {400, 30}};
    fill.color = green;
    fill.fill = FillMethod::Horizontal;
    // Half of 400 fills x from 200 to 400. The checks below therefore expect green at x = 300 and
    // the bar's back colour at x = 500.
    fill.fillAmount = 0.5f;
    f.screen.Image(fill);
    UiText label;
    label.rect = {{200, 300}, {400, 60}};
    label.text = "HARDCOVER";
    label.font = FontFace::Bold;
    label.size = 36;
    label.alignV = TextAlignV::Middle;
    f.screen.Text(label);
    const UiRect button{{660, 310}, {160, 60}};
    f.screen.Rect(button, amber);

    const Image shot = Shoot(f);
    const RenderStats& s = r.Stats();
    EXPECT_EQ(s.glErrors, 0);
    // The ground, the five shapes in the row and the small plane make seven.
    EXPECT_EQ(s.meshesDrawn, 7);
    EXPECT_EQ(s.figuresDrawn, 4);
    EXPECT_EQ(s.particles, 300);
    EXPECT_EQ(s.decals, 1);
    EXPECT_EQ(s.worldBars, 1);
    EXPECT_EQ(s.worldTexts, 1);
    EXPECT_EQ(s.uiTexts, 1);
    EXPECT_EQ(s.pointLights, 1);

    // Not blank: a lit, shaded world has many colours.
    EXPECT_GT(shot.CountDistinctColors(5), 400);
    // Known screen rectangles are where they were put, in their colours.
    EXPECT_TRUE(Near(shot.Pixel(740, 340), amber));
    EXPECT_TRUE(Near(shot.Pixel(140, 340), {40 / 255.0f, 160 / 255.0f, 220 / 255.0f, 1}));
    EXPECT_TRUE(Near(shot.Pixel(300, 415), green));
    EXPECT_TRUE(Near(shot.Pixel(500, 415), barBack));
    // The label's pixels are inside its measured extent and nowhere else on the panel.
    const float width = r.MeasureText(label.text, label.font, label.size, 0.0f).x;
    // Searched over the slate panel left of the button (the world behind has bright pixels too).
    const Box2 text =
        BoundsOf(shot, [](glm::u8vec4 c) { return c.r > 200 && c.g > 200 && c.b > 200; }, {90, 290},
                 {650, 490});
    // Fatal, because the corners of an empty box are its starting values and would make the bounds
    // below meaningless.
    ASSERT_FALSE(text.Empty());
    // One pixel of slack to the left of the label's edge at x = 200, for glyph edges that spill
    // over.
    EXPECT_GE(text.min.x, 199);
    EXPECT_LE(text.max.x, 200 + static_cast<int>(width) + 1);
    EXPECT_GE(text.min.y, 300);
    EXPECT_LE(text.max.y, 360);
    // The bright pixels must also span most of the measured width, so a label cut short or missing
    // letters does not pass.
    EXPECT_GT(text.max.x - text.min.x, static_cast<int>(width * 0.8f));
    r.DestroyTexture(tex);
}

TEST_F(GlRenderTest, ScreenshotWritesTheFrameAsPng) {
    RenderFrame f = BlankFrame();
    f.screen.Rect({{0, 0}, {640, 720}}, {1, 0, 0, 1});
    // Calls Render itself instead of Shoot, because Shoot presents the frame and Screenshot has to
    // run before that.
    renderer_->Render(f);
    // The process id keeps test runs going on at the same time from writing to the same picture.
    const std::filesystem::path p = std::filesystem::temp_directory_path() /
                                    ("hc_render_shot_" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(renderer_->Screenshot(p.string()));
    renderer_->Present();
    Image back;
    ASSERT_TRUE(Image::LoadFile(p.string(), back));
    EXPECT_EQ(back.Width(), 1280);
    EXPECT_EQ(back.Height(), 720);
    // Top-left is red, right half is the background: rows are not upside down or mirrored.
    EXPECT_EQ(back.Pixel(10, 10), glm::u8vec4(255, 0, 0, 255));
    EXPECT_EQ(back.Pixel(1000, 700), glm::u8vec4(0, 0, 0, 255));
    std::filesystem::remove(p);
    // After Present there is no frame to read.
    Image img;
    EXPECT_FALSE(renderer_->ReadPixels(img));
}

TEST_F(GlRenderTest, ReferenceSquaresStaySquareOnAnyScreen) {
    struct Case {
        glm::ivec2 size;
        float match;
    };
    const Case cases[] = {{{1280, 720}, 1.0f},
                          {{1280, 720}, 0.0f},
                          {{2340, 1080}, 1.0f},
                          {{2340, 1080}, 0.0f},
                          {{2340, 1080}, 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size.x << "x" << c.size.y << " match " << c.match);
        // Declared before the renderer, so if a fatal check returns early the renderer is still
        // destroyed before its window.
        std::unique_ptr<Window> phoneWindow;
        std::unique_ptr<Renderer> phone;
        Renderer* r = renderer_.get();
        // The shared renderer serves the 1280x720 cases; other sizes need a window and renderer of
        // their own.
        if (c.size != glm::ivec2(1280, 720)) {
            WindowOptions opt;
            opt.width = c.size.x;
            opt.height = c.size.y;
            opt.hidden = true;
            opt.vsync = false;
            phoneWindow = Window::Create(opt);
            ASSERT_TRUE(phoneWindow);
            phone = CreateGlRenderer(*phoneWindow);
            ASSERT_TRUE(phone);
            r = phone.get();
        }
        ASSERT_EQ(r->ViewportSize(), c.size);
        RenderFrame f = BlankFrame();
        f.screen.scale = ScreenScale{{1280, 720}, c.match};
        f.screen.Rect({{200, 150}, {100, 100}}, {1, 1, 1, 1});
        const Image shot = Shoot(*r, f);
        // The square is white on black, so the threshold counts an edge pixel only when it is more
        // than about half covered.
        const Box2 b = BoundsOf(shot, [](glm::u8vec4 p) { return p.r > 128; });
        ASSERT_FALSE(b.Empty());
        const int w = b.max.x - b.min.x + 1, h = b.max.y - b.min.y + 1;
        // The expected scale comes from ScreenMetrics, so this checks that the drawing agrees with
        // it, not the formula itself. At a scale of 1.5 the square would start at x = 300, y = 225
        // and be 150 wide.
        const float scale = ScreenMetrics::Compute(f.screen.scale, c.size).scale;
        // A fractional scale can round the two sides differently, so they may differ by one pixel.
        EXPECT_NEAR(w, h, 1);
        EXPECT_NEAR(w, 100.0f * scale, 1.0f);
        EXPECT_NEAR(b.min.x, 200.0f * scale, 1.0f);
        EXPECT_NEAR(b.min.y, 150.0f * scale, 1.0f);
        // Renderer before window, as in the suite's teardown, and then the shared context is made
        // current again for the next case.
        phone.reset();
        phoneWindow.reset();
        window_->MakeCurrent();
    }
}

TEST_F(GlRenderTest, MissingTextureDrawsTheVisibleFallback) {
    const TextureLoad load = renderer_->LoadTexture("/nonexistent/hc/pictures/portrait.png");
    EXPECT_FALSE(load.status.ok);
    EXPECT_NE(load.status.message.find("portrait.png"), std::string::npos);
    RenderFrame f = BlankFrame();
    UiImage img;
    img.rect = {{0, 0}, {256, 256}};
    // A failed load still hands back a texture that can be drawn, so a missing picture shows up on
    // screen instead of breaking the frame.
    img.texture = load.texture;
    f.screen.Image(img);
    const Image shot = Shoot(f);
    int magenta = 0;
    for (int y = 0; y < 256; y += 4)
        for (int x = 0; x < 256; x += 4)
            if (Near(shot.Pixel(x, y), {1, 0, 1, 1}, 8)) ++magenta;
    // Every fourth pixel each way gives 64 x 64 = 4096 samples. About a quarter must be magenta,
    // which leaves room for a fallback that is not one flat colour.
    EXPECT_GT(magenta, 1000);
    EXPECT_EQ(renderer_->Stats().glErrors, 0);
}

TEST_F(GlRenderTest, SunCastsShadowsOnlyWhenAskedTo) {
    RenderFrame f;
    f.fog.enabled = false;
    f.camera = Camera::LookAt({0, 7, 7}, {1, 0, 0});
    // The light falls at 45 degrees towards +X, so the box centred 1.5 above the ground throws its
    // shadow around x = 1.5, which is shadowSpot. litSpot lies on the other side.
    f.sun.direction = {1, -1, 0};
    f.sun.shadowDistance = 30;
    f.meshes.push_back(Draw(Primitive::Plane, At({0, 0, 0}, glm::vec3(2)), {0.8f, 0.8f, 0.8f, 1}));
    f.meshes.push_back(Draw(Primitive::Box, At({0, 1.5f, 0}), {0.5f, 0.5f, 0.9f, 1}));
    const glm::vec3 shadowSpot{1.5f, 0, 0}, litSpot{-3, 0, 3};
    Image shot = Shoot(f);
    EXPECT_LT(Luma(PixelAt(shot, f.camera, shadowSpot)),
              0.75f * Luma(PixelAt(shot, f.camera, litSpot)));
    // Only this flag changes, so the two spots evening out shows that the difference came from the
    // shadow.
    f.sun.shadows = false;
    shot = Shoot(f);
    EXPECT_NEAR(Luma(PixelAt(shot, f.camera, shadowSpot)), Luma(PixelAt(shot, f.camera, litSpot)),
                6.0f);
}

TEST_F(GlRenderTest, PointLightIntensityChangesEveryFrame) {
    RenderFrame f;
    f.fog.enabled = false;
    f.sky.enabled = false;
    // With no sun and little ambient light, the point light accounts for nearly all the brightness
    // near it.
    f.sun.intensity = 0.0f;
    f.ambient = {0.1f, 0.1f, 0.1f, 1};
    f.camera = Camera::LookAt({0, 6, 6}, {0, 0, 0});
    f.meshes.push_back(Draw(Primitive::Plane, At({0, 0, 0}, glm::vec3(2)), {1, 1, 1, 1}));
    f.pointLights.push_back({{0, 1, 0}, {1, 0.8f, 0.6f, 1}, 2.0f, 4.0f});
    // One spot lies 1 unit below the light, the other about 10 units away. Changing the intensity
    // must show at the first and leave the second alone.
    const glm::vec3 under{0, 0, 0}, far{-7, 0, -7};
    const Image bright = Shoot(f);
    f.pointLights[0].intensity = 0.5f;
    const Image dim = Shoot(f);
    EXPECT_GT(Luma(PixelAt(bright, f.camera, under)), Luma(PixelAt(dim, f.camera, under)) + 40.0f);
    EXPECT_NEAR(Luma(PixelAt(bright, f.camera, far)), Luma(PixelAt(dim, f.camera, far)), 1.0f);
}

TEST_F(GlRenderTest, ClipMasksAndGroupOpacity) {
    RenderFrame f = BlankFrame();
    // Only x from 100 to 200 survives of a rectangle 400 wide, so the samples at 50 and 250 stay
    // black and the one at 150 is white.
    f.screen.PushClip({{100, 0}, {100, 100}});
    f.screen.Rect({{0, 0}, {400, 100}}, {1, 1, 1, 1});
    f.screen.PopClip();
    f.screen.PushOpacity(0.5f);
    // Nested opacities multiply: 0.5 x 0.5 = 0.25, and 0.25 x 255 is about 64. After one pop the
    // next rectangle gets 0.5, about 128.
    f.screen.PushOpacity(0.5f);
    f.screen.Rect({{0, 200}, {100, 100}}, {1, 1, 1, 1});
    f.screen.PopOpacity();
    f.screen.Rect({{200, 200}, {100, 100}}, {1, 1, 1, 1});
    f.screen.PopOpacity();
    f.screen.PopOpacity();  // unbalanced: ignored
    // Drawn after the extra pop to show that opacity is back at exactly 1 and has not gone wrong.
    f.screen.Rect({{400, 200}, {100, 100}}, {1, 1, 1, 1});
    const Image shot = Shoot(f);
    EXPECT_EQ(shot.Pixel(50, 50).r, 0);
    EXPECT_EQ(shot.Pixel(150, 50).r, 255);
    EXPECT_EQ(shot.Pixel(250, 50).r, 0);
    EXPECT_NEAR(shot.Pixel(50, 250).r, 64, 2);
    EXPECT_NEAR(shot.Pixel(250, 250).r, 128, 2);
    EXPECT_EQ(shot.Pixel(450, 250).r, 255);
}

TEST_F(GlRenderTest, LayersAreCulledAtTheirOwnDistance) {
    RenderFrame f = BlankFrame();
    f.camera = Camera::LookAt({0, 1, 0}, {0, 1, -10});
    f.camera.background = {0, 0, 0, 1};
    MeshDraw far = Draw(Primitive::Box, At({0, 1, -20}, glm::vec3(4)), {1, 1, 1, 1});
    far.layer = 25;
    // Unlit, so the white box gives exactly 255 at the centre without depending on the sun or
    // ambient light.
    far.material.unlit = true;
    f.meshes.push_back(far);
    // The box is centred 20 units ahead, beyond the 15 allowed for its layer, so it is dropped
    // before drawing and not counted in the stats.
    f.camera.layerCullDistances[25] = 15.0f;
    Image shot = Shoot(f);
    EXPECT_EQ(renderer_->Stats().meshesDrawn, 0);
    EXPECT_EQ(shot.Pixel(640, 360).r, 0);
    f.camera.layerCullDistances[25] = 0.0f;  // back to the far plane
    shot = Shoot(f);
    EXPECT_EQ(renderer_->Stats().meshesDrawn, 1);
    EXPECT_EQ(shot.Pixel(640, 360).r, 255);
}

TEST_F(GlRenderTest, TintedTransparentMeshBlendsOverTheWorld) {
    RenderFrame f = BlankFrame();
    f.camera = Camera::LookAt({0, 1, 5}, {0, 1, 0});
    MeshDraw wall = Draw(Primitive::Box, At({0, 1, -2}, {20, 20, 0.1f}), {1, 1, 1, 1});
    wall.material.unlit = true;
    f.meshes.push_back(wall);
    MeshDraw cone = Draw(Primitive::Box, At({0, 1, 0}, glm::vec3(2)), {1, 1, 1, 1});
    cone.material.unlit = true;
    cone.material.transparent = true;
    cone.material.tint = {1, 0, 0, 0.5f};
    f.meshes.push_back(cone);
    const Image shot = Shoot(f);
    const glm::u8vec4 c = shot.Pixel(640, 360);
    // Two faces of the box blend over white: red stays, green and blue drop.
    EXPECT_EQ(c.r, 255);
    // Each face keeps half of what is behind it: 255 becomes about 128 after the first and 64
    // after the second. Seeing 128 would mean that only one face was drawn.
    EXPECT_NEAR(c.g, 64, 3);
    // The corner lies outside the tinted box, so it shows the untouched wall.
    EXPECT_EQ(shot.Pixel(20, 20), glm::u8vec4(255, 255, 255, 255));
}

// The graphics settings' levers: no shadow map, a world drawn at half size and stretched (the
// screen layer stays sharp at full size), and a particle budget that keeps the nearest.
TEST_F(GlRenderTest, QualityTurnsShadowsOffScalesTheWorldAndCapsParticles) {
    RenderFrame f;
    f.fog.enabled = false;
    f.camera = Camera::LookAt({0, 7, 7}, {1, 0, 0});
    f.sun.direction = {1, -1, 0};
    f.sun.shadowDistance = 30;
    f.meshes.push_back(Draw(Primitive::Plane, At({0, 0, 0}, glm::vec3(2)), {0.8f, 0.8f, 0.8f, 1}));
    f.meshes.push_back(Draw(Primitive::Box, At({0, 1.5f, 0}), {0.5f, 0.5f, 0.9f, 1}));
    for (int i = 0; i < 50; ++i) {
        ParticleDraw p;
        // The particles run along x from -4 to 0.9, at different distances from the camera.
        p.position = {-4.0f + 0.1f * static_cast<float>(i), 1.0f, 0.0f};
        p.size = 0.3f;
        f.particles.push_back(p);
    }
    const glm::vec3 shadowSpot{1.5f, 0, 0}, litSpot{-3, 0, 3};
    struct Case {
        const char* name;
        RenderQuality quality;
        bool shadowed;
        int particles;
    } cases[] = {
        {"high", {2048, 1.0f, 0}, true, 50},
        {"small map", {512, 1.0f, 0}, true, 50},
        {"no shadows, half size, 20 particles", {0, 0.5f, 20}, false, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The setting stays on the shared renderer between frames, which is why the default is put
        // back after the loop.
        renderer_->SetQuality(c.quality);
        const Image shot = Shoot(f);
        // Only the world is drawn smaller; the picture read back keeps the full viewport size, so
        // the same sample positions work in every case.
        EXPECT_EQ(glm::ivec2(shot.Width(), shot.Height()), renderer_->ViewportSize());
        const float shade = Luma(PixelAt(shot, f.camera, shadowSpot));
        const float lit = Luma(PixelAt(shot, f.camera, litSpot));
        // Without this, an entirely black picture would pass the check for equal brightness in the
        // case without shadows.
        EXPECT_GT(lit, 60.0f) << "the world was drawn";
        if (c.shadowed) {
            EXPECT_LT(shade, 0.75f * lit);
        } else {
            EXPECT_NEAR(shade, lit, 6.0f);
        }
        EXPECT_EQ(renderer_->Stats().particles, c.particles);
        EXPECT_EQ(renderer_->Stats().glErrors, 0);
    }
    renderer_->SetQuality({});
}
