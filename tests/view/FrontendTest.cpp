// The game's window as the player meets it: Escape and closing the window
// end the run; clicks reach the game as touches in its screen pixels.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "app/Frontend.h"
#include "engine/input/Input.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/World.h"

namespace {

// Drives a real frontend on a 320 x 240 offscreen window by pushing SDL events and looking at what
// the engine then reports. PumpEvents takes the queued events and answers whether the run goes on;
// touches become readable only after a world frame has run. World, quit flag and input are
// process-wide, so they are reset both before and after each test.
class FrontendTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to come before Create: SDL reads the driver name when its video part starts.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        engine::World::Get().Reset();
        engine::Application::ResetQuit();
        engine::Input::Reset();
        app::Options o;
        o.width = 320;
        o.height = 240;
        o.frames = 100;
        std::string error;
        frontend_ = app::Frontend::Create(o, &error);
        if (!frontend_) GTEST_SKIP() << "no window: " << error;
    }
    void TearDown() override {
        frontend_.reset();
        engine::World::Get().Reset();
        engine::Application::ResetQuit();
        engine::Input::Reset();
    }
    // SDL copies the event into its queue and returns 1 when it was added; 0 means filtered out, a
    // negative value an error.
    static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    std::unique_ptr<app::Frontend> frontend_;
};

TEST_F(FrontendTest, ClosingTheWindowEndsTheRunEscapeDoesNot) {
    const struct {
        const char* what;
        SDL_Event event;
        bool ends;
    } cases[] = {
        // Escape is the game's (it pauses a mission, and asks before leaving the main menu).
        {"Escape",
         [] {
             SDL_Event e{};
             e.type = SDL_KEYDOWN;
             e.key.keysym.sym = SDLK_ESCAPE;
             return e;
         }(),
         false},
        {"close",
         [] {
             SDL_Event e{};
             e.type = SDL_QUIT;
             return e;
         }(),
         true},
    };
    for (const auto& c : cases) {
        engine::Application::ResetQuit();
        EXPECT_TRUE(frontend_->PumpEvents()) << c.what;
        Push(c.event);
        EXPECT_EQ(frontend_->PumpEvents(), !c.ends) << c.what;
        engine::World::Get().RunFrame(1.0f / 60.0f);
        EXPECT_EQ(engine::Application::IsQuitRequested(), c.ends) << c.what;
    }
}

TEST_F(FrontendTest, AClickArrivesAsATouchFromTheBottomLeft) {
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = 40;
    down.button.y = 30;  // near the top of a 240 pixel high window
    Push(down);
    EXPECT_TRUE(frontend_->PumpEvents());
    engine::World::Get().RunFrame(1.0f / 60.0f);  // the frame's input phase applies it
    ASSERT_EQ(engine::Input::touchCount(), 1);
    EXPECT_EQ(engine::Input::GetTouch(0).phase, engine::TouchPhase::Began);
    EXPECT_FLOAT_EQ(engine::Input::GetTouch(0).position.x, 40.0f);
    // SDL counts y down from the top, touches count up from the bottom: 240 - 30 = 210.
    EXPECT_FLOAT_EQ(engine::Input::GetTouch(0).position.y, 210.0f);
    EXPECT_TRUE(frontend_->FinishFrame(0));
}

}  // namespace
