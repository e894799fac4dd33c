// The fixture of the view tests: an empty world at time zero with a view
// system drawing into the null renderer, and logged errors collected so a
// test that expects none fails on any.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/NullRenderer.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Scene.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/World.h"
#include "engine/view/ViewSystem.h"

namespace engine::test {

class ViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::Get().Reset();
        Time::Reset();
        Log::SetCapture([this](LogLevel level, std::string_view text) {
            if (level == LogLevel::Error) errors_.emplace_back(text);
        });
        renderer_ = std::make_unique<render::NullRenderer>(glm::ivec2(1280, 720));
        view_ = std::make_unique<view::ViewSystem>(*renderer_);
    }
    void TearDown() override {
        for (const std::string& e : errors_) ADD_FAILURE() << "unexpected error logged: " << e;
        World::Get().Reset();
        view_.reset();
        renderer_.reset();
        Log::SetCapture(nullptr);
    }

    GameObject& Make(std::string name, GameObject* parent = nullptr) {
        return World::Get().ActiveScene().CreateObject(std::move(name), parent);
    }
    static void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) World::Get().RunFrame(dt);
    }
    // The frame the last RunFrame handed to the renderer.
    const render::RenderFrame& Drawn() const { return renderer_->LastFrame(); }
    std::vector<std::string> TakeErrors() { return std::exchange(errors_, {}); }

    std::unique_ptr<render::NullRenderer> renderer_;
    std::unique_ptr<view::ViewSystem> view_;
    std::vector<std::string> errors_;
};

}  // namespace engine::test
