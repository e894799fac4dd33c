// The fixture of the effects tests: an empty running world at time zero with a headless
// audio backend and physics, every logged error collected so tests can assert on it.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "InputPump.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/HeadlessAudioBackend.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Scene.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/World.h"

namespace effects::test {

constexpr float kFrame = 0.01f;

using hc_test::InputPump;

class EffectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::World::Get().Reset();
        engine::Time::Reset();
        engine::Input::Reset();
        engine::Random::InitState(7);
        engine::AudioClip::ClearCache();
        audio = &engine::AudioSystem::Get().UseHeadless();
        engine::PhysicsSystem::Install();
        engine::Log::SetCapture([this](engine::LogLevel level, std::string_view text) {
            if (level == engine::LogLevel::Error) errors_.emplace_back(text);
        });
    }
    // An error nobody asserted on is a fault of the test or of the code.
    void TearDown() override {
        for (const std::string& e : errors_) ADD_FAILURE() << "unexpected error logged: " << e;
        engine::World::Get().Reset();
        engine::Log::SetCapture(nullptr);
        engine::AudioClip::ClearCache();
    }

    engine::GameObject& Make(std::string name, engine::GameObject* parent = nullptr) {
        return engine::World::Get().ActiveScene().CreateObject(std::move(name), parent);
    }
    // An inactive object, so a test can set fields before the component wakes.
    engine::GameObject& Dormant(std::string name, engine::GameObject* parent = nullptr) {
        engine::GameObject& go = Make(std::move(name), parent);
        go.SetActive(false);
        return go;
    }
    static void Frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) engine::World::Get().RunFrame(dt);
    }
    // Runs frames until game time reaches `t` seconds.
    static void RunTo(double t, float dt = kFrame) {
        while (engine::Time::time() < t - 1e-6) engine::World::Get().RunFrame(dt);
    }

    engine::HeadlessAudioBackend* audio = nullptr;
    std::vector<std::string> errors_;
};

}  // namespace effects::test
