// A screen drawn for real through the OpenGL backend on SDL's offscreen
// driver: the button's colour at its place, its label drawn over it, a half
// filled bar and a clipped strip, at a 16:9 and a 19.5:9 window.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "UiTest.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"

namespace engine::ui::test {
namespace {

bool Near(glm::u8vec4 a, Color b, int tolerance = 4) {
    const glm::ivec3 want = glm::ivec3(glm::round(glm::vec3(b) * 255.0f));
    return std::abs(a.r - want.r) <= tolerance && std::abs(a.g - want.g) <= tolerance &&
           std::abs(a.b - want.b) <= tolerance;
}

const Color kAmber{1.0f, 0.66f, 0.12f, 1.0f};
const Color kGreen{0.38f, 0.80f, 0.30f, 1.0f};
const Color kSlate{0.10f, 0.13f, 0.16f, 1.0f};

class UiRenderTest : public UiTest {
protected:
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        render::WindowOptions opt;
        opt.vsync = false;
        opt.hidden = true;
        // The offscreen surface cannot grow after it is made: start at the
        // widest window the tests draw, then shrink.
        opt.width = 1560;
        opt.height = 720;
        std::string error;
        window_ = render::Window::Create(opt, &error);
        if (window_) renderer_ = render::CreateGlRenderer(*window_, &error);
        if (!renderer_) skipReason_ = "no OpenGL 3.3 context could be created (" + error + ")";
    }
    static void TearDownTestSuite() {
        renderer_.reset();
        window_.reset();
    }
    void SetUp() override {
        UiTest::SetUp();
        if (!renderer_) GTEST_SKIP() << skipReason_;
        window_->MakeCurrent();
    }
    render::Image Shoot(glm::ivec2 size) {
        window_->SetSize(size.x, size.y);
        render::RenderFrame frame;
        frame.sky.enabled = false;
        frame.fog.enabled = false;
        frame.sun.shadows = false;
        frame.camera.background = {0, 0, 0, 1};
        ui_->BuildScreenLayer(frame.screen, renderer_->ViewportSize());

        renderer_->Render(frame);
        render::Image img;
        EXPECT_TRUE(renderer_->ReadPixels(img));
        renderer_->Present();
        return img;
    }
    // A window pixel (top-left origin) of a canvas point (bottom-left origin).
    static glm::u8vec4 At(const render::Image& img, const Canvas& c, Vec2 p) {
        const float s = c.scaleFactor();
        return img.Pixel(static_cast<int>(p.x * s), img.Height() - 1 - static_cast<int>(p.y * s));
    }

    static inline std::unique_ptr<render::Window> window_;
    static inline std::unique_ptr<render::Renderer> renderer_;
    static inline std::string skipReason_;
};

TEST_F(UiRenderTest, AButtonsColourAndLabelAppearAtItsPlace) {
    GameObject& canvasGo = MakeCanvas();
    Canvas& canvas = *canvasGo.GetComponent<Canvas>();
    MakeImage("Panel", canvasGo, {640, 360}, {600, 400}, kSlate);
    // Anchored to the bottom right corner, so it moves on a wider window.
    Button& play = MakeButton("Play", canvasGo, {0, 0}, {240, 90}, nullptr, kAmber);
    auto* prt = play.gameObject().GetComponent<RectTransform>();
    prt->anchorMin = prt->anchorMax = {1, 0};
    play.transform().setLocalPosition({-160, 80, 0});
    GameObject& labelGo =
        MakeRect("Label", play.gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {240, 90});
    labelGo.GetComponent<RectTransform>()->Stretch();
    Text* label = labelGo.AddComponent<Text>();
    label->text = "PLAY";
    label->fontSize = 44;
    label->fontStyle = FontStyle::Bold;
    label->alignment = TextAnchor::MiddleCenter;
    label->color = Color(0.10f, 0.12f, 0.14f, 1);
    Image& bar = MakeImage("Life", canvasGo, {640, 200}, {400, 30}, kGreen);
    bar.imageType = ImageType::Filled;
    bar.fillAmount = 0.5f;

    for (const glm::ivec2 size : {glm::ivec2(1560, 720), glm::ivec2(1280, 720)}) {
        SCOPED_TRACE(size.x);
        const render::Image img = Shoot(size);
        ASSERT_EQ(img.Width(), size.x);
        ASSERT_EQ(renderer_->ViewportSize(), size);
        ASSERT_EQ(ui_->viewport(), size);
        const float right = canvas.size().x;
        // The button's colour near its corners, clear of the label.
        EXPECT_TRUE(Near(At(img, canvas, {right - 160 - 110, 80 - 35}), kAmber));
        EXPECT_TRUE(Near(At(img, canvas, {right - 160 + 110, 80 + 35}), kAmber));
        EXPECT_TRUE(Near(At(img, canvas, {right - 160 - 130, 80}), Color(0, 0, 0, 1)))
            << "outside it";
        // The label: dark pixels across the button's middle.
        int dark = 0;
        for (int x = -60; x <= 60; ++x)
            for (int y = -12; y <= 12; y += 3)
                dark += Near(At(img, canvas,
                                {right - 160 + static_cast<float>(x), 80 + static_cast<float>(y)}),
                             label->color, 20);
        EXPECT_GT(dark, 40);
        // Half a bar: green on the left, the panel on the right.
        EXPECT_TRUE(Near(At(img, canvas, {640 - 100, 200}), kGreen));
        EXPECT_TRUE(Near(At(img, canvas, {640 + 100, 200}), kSlate));
    }
}

TEST_F(UiRenderTest, MasksClipAndGroupsFadeWhatIsDrawn) {
    GameObject& canvasGo = MakeCanvas();
    Canvas& canvas = *canvasGo.GetComponent<Canvas>();
    GameObject& strip = MakeRect("Strip", canvasGo, {0, 0}, {0, 0}, {400, 400}, {200, 100});
    strip.AddComponent<RectMask>();
    MakeImage("Tile", strip, {200, 50}, {300, 100},
              kAmber);  // from 450 to 750: sticks out to the right
    GameObject& faded = MakeRect("Faded", canvasGo, {0, 0}, {0, 0}, {900, 400}, {100, 100});
    faded.AddComponent<CanvasGroup>()->alpha = 0.5f;
    MakeImage("Half", faded, {50, 50}, {100, 100}, Color(1));
    const render::Image img = Shoot({1280, 720});
    EXPECT_TRUE(Near(At(img, canvas, {520, 450}), kAmber)) << "inside the strip";
    EXPECT_TRUE(Near(At(img, canvas, {650, 450}), Color(0, 0, 0, 1))) << "clipped";
    EXPECT_TRUE(Near(At(img, canvas, {950, 450}), Color(0.5f, 0.5f, 0.5f, 1), 6))
        << "white at half opacity";
}

}  // namespace
}  // namespace engine::ui::test

namespace engine::ui::test {
namespace {

// Every picture of the starter set loads and shows at its place, drawn the
// way the screens draw them: a contact sheet (HC_UI_SHEET=file.png keeps it).
TEST_F(UiRenderTest, EveryStarterPictureLoadsAndShows) {
    const std::string dir = std::string(HC_SOURCE_CONTENT_DIR) + "/ui";
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.path().extension() == ".png") names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    ASSERT_GE(names.size(), 30u);
    std::map<std::string, render::TextureHandle> textures;
    for (const std::string& n : names) {
        render::TextureOptions opt;
        opt.repeat = false;
        opt.mipmaps = false;
        const render::TextureLoad load = renderer_->LoadTexture(dir + "/" + n, opt);
        EXPECT_TRUE(load.status.ok) << n << ": " << load.status.message;
        textures["ui/" + n] = load.texture;
    }
    ui_->SetTextureSource([&](const std::string& p) { return textures.at(p); });

    GameObject& canvasGo = MakeCanvas();
    Canvas& canvas = *canvasGo.GetComponent<Canvas>();
    MakeImage("Backdrop", canvasGo, {640, 360}, {1280, 720}, Color(0.36f, 0.56f, 0.80f, 1));
    std::vector<Vec2> centres;
    // Every picture gets a cell of one sheet that fits the screen, however many there are.
    const size_t columns = 12;
    const size_t rows = (names.size() + columns - 1) / columns;
    const float cellW = 1280.0f / columns, cellH = 720.0f / static_cast<float>(rows);
    const float side = std::min(cellW, cellH) - 12.0f;
    for (size_t i = 0; i < names.size(); ++i) {
        const bool wide = names[i].rfind("gun_", 0) == 0;
        const float col = static_cast<float>(i % columns), row = static_cast<float>(i / columns);
        const Vec2 c{cellW * (col + 0.5f), 720.0f - cellH * (row + 0.5f)};
        Image& img = MakeImage(names[i], canvasGo, c, wide ? Vec2(side, side * 0.4f) : Vec2(side, side));
        img.sprite = "ui/" + names[i];
        const bool sliced = names[i].rfind("panel", 0) == 0 || names[i].rfind("button", 0) == 0;
        if (sliced) {
            img.imageType = ImageType::Sliced;
            img.sliceBorder = Vec4(24);
            img.gameObject().GetComponent<RectTransform>()->sizeDelta = {side, side * 0.7f};
        }
        if (names[i].rfind("bar_", 0) == 0) {
            img.imageType = ImageType::Sliced;
            img.sliceBorder = Vec4(8);
            img.gameObject().GetComponent<RectTransform>()->sizeDelta = {side, 24};
        }
        centres.push_back(c);
    }
    const render::Image shot = Shoot({1280, 720});
    if (const char* keep = std::getenv("HC_UI_SHEET")) (void)shot.SavePng(keep);
    const Color sky(0.36f, 0.56f, 0.80f, 1);
    for (size_t i = 0; i < names.size(); ++i) {
        // Something of the picture covers the backdrop inside its cell (frames are hollow,
        // so the whole cell is sampled, not only the centre).
        int covered = 0;
        const int reach = static_cast<int>(side * 0.45f);
        for (int dx = -reach; dx <= reach; dx += 4)
            for (int dy = -reach; dy <= reach; dy += 4)
                covered += !Near(At(shot, canvas, centres[i] + Vec2(dx, dy)), sky, 6);
        EXPECT_GT(covered, 10) << names[i];
    }
}

}  // namespace
}  // namespace engine::ui::test
