// The fixture of the view tests: the world fixture with a view system drawing into the null
// renderer.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "WorldFixture.h"
#include "engine/render/NullRenderer.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Scene.h"
#include "engine/view/ViewSystem.h"

namespace engine::test {

class ViewTest : public hc_test::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        renderer_ = std::make_unique<render::NullRenderer>(glm::ivec2(1280, 720));
        view_ = std::make_unique<view::ViewSystem>(*renderer_);
    }
    void TearDown() override {
        WorldFixture::TearDown();
        view_.reset();
        renderer_.reset();
    }

    GameObject& Make(std::string name, GameObject* parent = nullptr) {
        return World::Get().ActiveScene().CreateObject(std::move(name), parent);
    }
    static void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) World::Get().RunFrame(dt);
    }
    // The frame the last RunFrame handed to the renderer.
    const render::RenderFrame& Drawn() const { return renderer_->LastFrame(); }

    std::unique_ptr<render::NullRenderer> renderer_;
    std::unique_ptr<view::ViewSystem> view_;
};

}  // namespace engine::test
