// The fixture every runtime test starts from: an empty world at time zero,
// with everything logged at error level collected so tests can assert on it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/runtime/Log.h"
#include "engine/runtime/Scene.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/World.h"
#include "Probe.h"

namespace engine::test {

class RuntimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::Get().Reset();
        Time::Reset();
        Probe::Log().clear();
        Log::SetCapture([this](LogLevel level, std::string_view text) {
            if (level == LogLevel::Error) errors_.emplace_back(text);
        });
    }
    // An error nobody asserted on is a fault of the test or of the code.
    void TearDown() override {
        for (const std::string& e : errors_) ADD_FAILURE() << "unexpected error logged: " << e;
        World::Get().Reset();
        Log::SetCapture(nullptr);
    }

    Scene& scene() { return World::Get().ActiveScene(); }
    GameObject& Make(std::string name, GameObject* parent = nullptr) {
        return scene().CreateObject(std::move(name), parent);
    }
    static void Frames(int n, float dt = 0.02f) {
        for (int i = 0; i < n; ++i) World::Get().RunFrame(dt);
    }
    // Errors logged since the last call.
    std::vector<std::string> TakeErrors() { return std::exchange(errors_, {}); }

    std::vector<std::string> errors_;
};

}  // namespace engine::test
