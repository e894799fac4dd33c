// The fixture of the effects tests: the world fixture with a headless audio backend and physics.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>

#include "InputPump.h"
#include "WorldFixture.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/HeadlessAudioBackend.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Scene.h"

namespace effects::test {

constexpr float kFrame = 0.01f;

using hc_test::InputPump;

class EffectsTest : public hc_test::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        engine::Input::Reset();
        engine::Random::InitState(7);
        engine::AudioClip::ClearCache();
        audio = &engine::AudioSystem::Get().UseHeadless();
        engine::PhysicsSystem::Install();
    }
    void TearDown() override {
        WorldFixture::TearDown();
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
};

}  // namespace effects::test
