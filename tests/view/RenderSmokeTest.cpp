// The render smoke test: the "RenderTest" scene loaded from content/ and
// drawn through a real GL context without a display (SDL's offscreen
// driver), screen layer included; the picture is checked against what the
// scene puts where.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "engine/anim/Animator.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Ui.h"
#include "engine/view/Camera.h"
#include "engine/view/MeshRenderer.h"
#include "engine/view/ViewSystem.h"
#ifdef HC_HAVE_IMGUI
#include <SDL.h>

#include "engine/view/DevOverlay.h"
#endif

namespace engine::test {

namespace {

float Luma(glm::u8vec4 c) {
    return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
}

bool Near(glm::u8vec4 a, Color b, int tolerance) {
    const glm::ivec3 want = glm::ivec3(glm::round(glm::vec3(b) * 255.0f));
    return std::abs(a.r - want.r) <= tolerance && std::abs(a.g - want.g) <= tolerance &&
           std::abs(a.b - want.b) <= tolerance;
}

// Pixels of the rectangle (top-left origin) for which `pred` holds.
template <class Pred>
int Count(const render::Image& img, glm::ivec2 lo, glm::ivec2 size, Pred pred) {
    int n = 0;
    for (int y = lo.y; y < lo.y + size.y; ++y)
        for (int x = lo.x; x < lo.x + size.x; ++x)
            if (x >= 0 && y >= 0 && x < img.Width() && y < img.Height() && pred(img.Pixel(x, y)))
                ++n;
    return n;
}

const Color kAmber{1.0f, 0.66f, 0.12f, 1.0f};

}  // namespace

class RenderSmokeTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        render::WindowOptions opt;
        opt.vsync = false;
        opt.hidden = true;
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
        if (!renderer_) GTEST_SKIP() << skipReason_;
        window_->MakeCurrent();
        World::Get().Reset();
        Time::Reset();
        (void)Animator::StaticType();
        (void)ParticleSystem::StaticType();
        ui_ = std::make_unique<ui::UiSystem>();
        DrawInto(*renderer_);
    }
    // The bridge and the screen layer drawing into `r`, as the game wires them.
    void DrawInto(render::Renderer& r) {
        view_.reset();
        view_ = std::make_unique<view::ViewSystem>(r);
        drawing_ = &r;
        ui_->SetTextureSource([this](const std::string& p) { return view_->Texture(p); });
        view_->SetScreenSource([this](render::RenderFrame& f, glm::ivec2 vp) {
            ui_->BuildScreenLayer(f.screen, vp);
            ui_->CollectWorldCanvases(f);
        });
    }
    void TearDown() override {
        if (!renderer_) return;
        SceneManager::Reset();
        World::Get().Reset();
        view_.reset();
        ui_.reset();
    }

    // Loads the scene, runs `frames` frames and reads the last one back.
    render::Image Run(int frames) {
        const LoadResult r = SceneManager::LoadScene("RenderTest");
        EXPECT_TRUE(r.ok()) << r.FullText();
        render::Image img;
        for (int i = 0; i < frames; ++i) {
            World::Get().RunFrame(1.0f / 60.0f);
            if (i + 1 == frames) {
                EXPECT_TRUE(drawing_->ReadPixels(img));
            }
            drawing_->Present();
        }
        return img;
    }
    // The button's centre in top-left pixels.
    glm::ivec2 ButtonCentre(std::string_view name) {
        ui::Button* b = ui::FindButton(name);
        EXPECT_NE(b, nullptr) << name;
        Vec2 p{0.0f};
        if (b) {
            EXPECT_TRUE(ui_->ButtonCenter(*b, p));
        }
        return {static_cast<int>(p.x),
                static_cast<int>(static_cast<float>(drawing_->ViewportSize().y) - p.y)};
    }

    static inline std::unique_ptr<render::Window> window_;
    static inline std::unique_ptr<render::Renderer> renderer_;
    static inline std::string skipReason_;
    std::unique_ptr<ui::UiSystem> ui_;
    std::unique_ptr<view::ViewSystem> view_;
    render::Renderer* drawing_ = nullptr;
};

TEST_F(RenderSmokeTest, TheRenderTestSceneDrawsTheWorldAndItsScreenPanel) {
    const render::Image img = Run(20);
    ASSERT_EQ(img.Width(), 1280);
    ASSERT_EQ(img.Height(), 720);
    EXPECT_EQ(renderer_->Stats().glErrors, 0);

    // Not blank: sky, ground, walls, figures, fire, panel.
    EXPECT_GT(img.CountDistinctColors(), 300);
    const view::ViewStats& s = view_->Stats();
    EXPECT_TRUE(s.hasCamera);
    EXPECT_GE(s.meshes, 12);
    EXPECT_EQ(s.figures, 6);
    EXPECT_GT(s.particles, 10);
    EXPECT_EQ(s.decals, 1);
    EXPECT_GE(renderer_->Stats().worldBars, 1);

    // The button's colour at its place, beside its label.
    const glm::ivec2 c = ButtonCentre("Pause");
    EXPECT_NEAR(c.x, 1280 - 24 - 84, 2);
    EXPECT_NEAR(c.y, 24 + 32, 2);
    for (int dx : {-72, 72}) EXPECT_TRUE(Near(img.Pixel(c.x + dx, c.y), kAmber, 8)) << "dx " << dx;
    // Its label: dark strokes in the middle.
    EXPECT_GT(Count(img, c - glm::ivec2(50, 14), {100, 28},
                    [](glm::u8vec4 p) { return Luma(p) < 80.0f; }),
              40);

    // The title: white strokes on the dark panel, not a filled block.
    const int bright =
        Count(img, {152, 42}, {236, 40}, [](glm::u8vec4 p) { return Luma(p) > 200.0f; });
    EXPECT_GT(bright, 150);
    EXPECT_LT(bright, 236 * 40 / 2);
    // The fill bar: green over 70% of its width, dark frame after it.
    const glm::ivec2 bar{24 + 16 + 3, 24 + 132 + 3};
    EXPECT_TRUE(Near(img.Pixel(bar.x + 20, bar.y + 11), {0.38f, 0.80f, 0.30f, 1.0f}, 8));
    EXPECT_FALSE(Near(img.Pixel(bar.x + 330, bar.y + 11), {0.38f, 0.80f, 0.30f, 1.0f}, 40));
}

TEST_F(RenderSmokeTest, APhoneScreenShowsMoreWorldWithoutStretchingTheScreenLayer) {
    // A window of its own: an offscreen surface keeps the size it was made with.
    render::WindowOptions opt;
    opt.width = 1560;
    opt.height = 720;
    opt.vsync = false;
    opt.hidden = true;
    std::string error;
    auto phone = render::Window::Create(opt, &error);
    ASSERT_TRUE(phone) << error;
    auto phoneRenderer = render::CreateGlRenderer(*phone, &error);
    ASSERT_TRUE(phoneRenderer) << error;
    DrawInto(*phoneRenderer);
    const render::Image img = Run(5);
    EXPECT_EQ(img.Width(), 1560);
    // Anchored to the top-right corner of the wider screen, the same size.
    const glm::ivec2 c = ButtonCentre("Pause");
    EXPECT_NEAR(c.x, 1560 - 24 - 84, 2);
    EXPECT_NEAR(c.y, 24 + 32, 2);
    for (int dx : {-72, 72}) EXPECT_TRUE(Near(img.Pixel(c.x + dx, c.y), kAmber, 8)) << "dx " << dx;
    EXPECT_FALSE(Near(img.Pixel(c.x - 92, c.y), kAmber, 8));
    EXPECT_GT(img.CountDistinctColors(), 300);
    // Gone before its renderer is.
    SceneManager::Reset();
    World::Get().Reset();
    view_.reset();
}

// Meshes the game makes in code wind as its mesh colliders do; the mirror
// into the renderer's space must keep their fronts in front.
TEST_F(RenderSmokeTest, GameMeshesShowTheirFrontAndHideTheirBack) {
    Scene& scene = World::Get().ActiveScene();
    GameObject& cam = scene.CreateObject("Main Camera");
    cam.setTag("MainCamera");
    cam.AddComponent<Camera>()->backgroundColor = {0, 0, 0, 1};
    auto wall = std::make_shared<render::MeshData>();
    for (Vec3 p : {Vec3(-1, -1, 0), Vec3(-1, 1, 0), Vec3(1, 1, 0), Vec3(1, -1, 0)}) {
        render::Vertex v;
        v.position = p;
        wall->vertices.push_back(v);
    }
    wall->indices = {0, 1, 2, 0, 2, 3};  // (b - a) x (c - a) = -Z: the front faces the camera
    const Color red{0.9f, 0.1f, 0.1f, 1.0f};
    const struct {
        const char* what;
        std::function<void(MeshRenderer&)> setUp;
    } cases[] = {
        {"made in code", [&](MeshRenderer& mr) { mr.SetCustomMesh(wall); }},
        {"built-in quad", [](MeshRenderer& mr) { mr.mesh = "Quad"; }},
    };
    for (const auto& c : cases) {
        GameObject& go = scene.CreateObject("Wall");
        go.transform().setPosition({0, 0, 4});
        auto* mr = go.AddComponent<MeshRenderer>();
        mr->material.color = red;
        mr->material.unlit = true;
        c.setUp(*mr);
        render::Image img;
        World::Get().RunFrame(1.0f / 60.0f);
        ASSERT_TRUE(renderer_->ReadPixels(img));
        renderer_->Present();
        EXPECT_TRUE(Near(img.Pixel(640, 360), red, 4)) << c.what << ": front not drawn";
        go.transform().setEulerAngles({0, 180, 0});  // its back to the camera
        World::Get().RunFrame(1.0f / 60.0f);
        ASSERT_TRUE(renderer_->ReadPixels(img));
        renderer_->Present();
        EXPECT_FALSE(Near(img.Pixel(640, 360), red, 40)) << c.what << ": back drawn";
        Destroy(&go);
        World::Get().RunFrame(1.0f / 60.0f);
        renderer_->Present();
    }
}

#ifdef HC_HAVE_IMGUI
TEST_F(RenderSmokeTest, TheDeveloperOverlayDrawsOnlyWhenShown) {
    std::string error;
    auto overlay = view::DevOverlay::Create(window_->Handle(), &error);
    ASSERT_TRUE(overlay) << error;
    EXPECT_FALSE(overlay->visible());  // off by default
    view::DevOverlay* o = overlay.get();
    view_->SetAfterRender([&] { o->Draw(view_->Stats(), renderer_->Stats()); });
    const render::Image hidden = Run(3);
    overlay->SetScreenStateSource([] { return std::string("InGame"); });
    overlay->Toggle();
    const render::Image shown = Run(3);
    EXPECT_EQ(renderer_->Stats().glErrors, 0);
    // The panels sit at the top left, over the scene's own panel.
    int changed = 0;
    for (int y = 10; y < 300; y += 3)
        for (int x = 10; x < 340; x += 3)
            if (hidden.Pixel(x, y) != shown.Pixel(x, y)) ++changed;
    EXPECT_GT(changed, 1000);
    // Keys reach the overlay only while it is shown; hidden, the game gets them.
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_a;
    overlay->SetVisible(false);
    EXPECT_FALSE(overlay->ProcessEvent(key));
    view_->SetAfterRender(nullptr);
}
#endif

}  // namespace engine::test
