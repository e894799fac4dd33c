// The house cards drawn for real through the OpenGL backend on SDL's offscreen driver: the
// rewarded card darkens the whole screen behind its panel, and the banner strip shows at the
// top. Writes the pictures into the build folder for a look by eye.
#include <cstdlib>

#include "AdsTestSupport.h"
#include "ads/HouseAdScreen.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/scene/ContentDir.h"
#include "engine/view/ViewSystem.h"

namespace adstest {
namespace {

class HouseAdRenderTest : public AdsTest {
protected:
    void SetUp() override {
        // SDL reads the driver name when its video part starts, so this has to be set before the
        // window is created.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        engine::render::WindowOptions opt;
        opt.vsync = false;
        opt.hidden = true;
        opt.width = 1280;
        opt.height = 720;
        std::string error;
        window_ = engine::render::Window::Create(opt, &error);
        if (window_) renderer_ = engine::render::CreateGlRenderer(*window_, &error);
        // Skipping returns from here before the base set-up has run, and the null renderer tells
        // the tear-down so.
        if (!renderer_) GTEST_SKIP() << "no OpenGL 3.3 context could be created (" << error << ")";
        AdsTest::SetUp();
        ui_ = std::make_unique<engine::ui::UiSystem>();
        view_ = std::make_unique<engine::view::ViewSystem>(*renderer_);
        // The view and the UI system call each other through these plain pointers, so neither
        // callback may run once the other has been destroyed.
        engine::view::ViewSystem* view = view_.get();
        engine::ui::UiSystem* ui = ui_.get();
        ui->SetTextureSource([view](const std::string& p) { return view->Texture(p); });
        ui->SetTextureSizeSource(
            [r = renderer_.get()](engine::render::TextureHandle t) { return r->TextureSize(t); });
        view->SetScreenSource([ui](engine::render::RenderFrame& frame, glm::ivec2 viewport) {
            ui->BuildScreenLayer(frame.screen, viewport);
        });
        // Each rendered frame overwrites the picture, so a test always looks at the latest one.
        view->SetAfterRender([this] { renderer_->ReadPixels(shot_); });
    }
    void TearDown() override {
        // After a skip the base set-up never ran, so its tear-down must not run either.
        if (!renderer_) return;
        // Objects go first, while the systems drawing them still exist. The renderer outlives the
        // view that refers to it, and the window goes last because the OpenGL context depends on
        // it.
        engine::World::Get().Reset();
        view_.reset();
        ui_.reset();
        AdsTest::TearDown();
        renderer_.reset();
        window_.reset();
    }
    // Averages the three colour channels to a value from 0 to 1, ignoring alpha. The bytes are
    // added as ints, so 255 three times gives 765 without wrapping.
    static float Brightness(glm::u8vec4 p) { return (p.r + p.g + p.b) / (3.0f * 255.0f); }

    std::unique_ptr<engine::render::Window> window_;
    std::unique_ptr<engine::render::Renderer> renderer_;
    std::unique_ptr<engine::ui::UiSystem> ui_;
    std::unique_ptr<engine::view::ViewSystem> view_;
    engine::render::Image shot_;
};

TEST_F(HouseAdRenderTest, TheRewardedCardAndTheBannerAreDrawn) {
    // A bright screen under the card, so the veil shows.
    auto& under = engine::World::Get().ActiveScene().CreateObject("Under");
    under.AddComponent<engine::ui::Canvas>();
    under.AddComponent<engine::ui::Image>()->color = engine::Color(0.9f, 0.9f, 0.9f, 1.0f);
    AdManager& m = MakeManager();
    // Loads take at most 2 seconds on the test's clock, so both advertisements are ready by now.
    Seconds(2.5);
    m.ShowBanner();
    Seconds(0.5);
    ASSERT_GT(shot_.Width(), 0);
    EXPECT_LT(Brightness(shot_.Pixel(640, 45)), 0.5f) << "the dark banner strip at the top centre";
    EXPECT_GT(Brightness(shot_.Pixel(640, 400)), 0.8f) << "nothing else covers the screen";
    shot_.SavePng(HC_ADS_SHOT_DIR "/ads-banner.png");

    m.HideBannerAd();
    m.ShowRewardedVideo(1, AdManager::kVideoAd);
    // Three seconds is well inside the 15-second countdown, so the card is still up. The corner
    // must fall from about 0.9 to under 0.2.
    Seconds(3);
    EXPECT_LT(Brightness(shot_.Pixel(30, 690)), 0.2f) << "the veil covers the corners";
    shot_.SavePng(HC_ADS_SHOT_DIR "/ads-rewarded-card.png");
}

}  // namespace
}  // namespace adstest
