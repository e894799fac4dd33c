// Shared set-up of the platform tests: a clean world and the log collected,
// so a test can assert on the warnings a refused request must give.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/World.h"

namespace engine::test {

class PlatformTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::Get().Reset();
        Time::Reset();
        Log::SetCapture([this](LogLevel level, std::string_view text) {
            if (level == LogLevel::Warning) warnings_.emplace_back(text);
            if (level == LogLevel::Error) errors_.emplace_back(text);
        });
    }
    void TearDown() override {
        for (const std::string& e : errors_) ADD_FAILURE() << "unexpected error logged: " << e;
        Log::SetCapture(nullptr);
        World::Get().Reset();
    }
    std::vector<std::string> TakeWarnings() { return std::exchange(warnings_, {}); }
    std::vector<std::string> TakeErrors() { return std::exchange(errors_, {}); }

    std::vector<std::string> warnings_;
    std::vector<std::string> errors_;
};

// A clock the test moves by hand (seconds).
struct ManualClock {
    double now = 1000.0;
    std::function<double()> Fn() {
        return [this] { return now; };
    }
};

}  // namespace engine::test
