// The fixture most tests start from: an empty world at time zero, the random generator at the
// seed a fresh program starts with, and every logged line kept for the test to look at.
// Silence is asserted: an error nobody took fails the test at its end (a warning too, where the
// fixture is told so). A test that expects a complaint takes it, so what is left is a fault of
// the test or of the code.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/Log.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/World.h"

namespace hc_test {

using Lines = std::vector<std::string>;

// Random's seed before anything seeds it, read while static objects are made: a test that seeds
// nothing draws what it would draw as the only test of its program.
inline const std::uint64_t kStartSeed = engine::Random::Seed();

// Whether a warning nobody took fails the test.
enum class Warnings { Allowed, Unexpected };

class WorldFixture : public ::testing::Test {
protected:
    explicit WorldFixture(Warnings warnings = Warnings::Allowed)
        : warningsFail_(warnings == Warnings::Unexpected) {}

    void SetUp() override {
        log_.clear();
        engine::World::Get().Reset();
        engine::Time::Reset();
        engine::Random::InitState(kStartSeed);
        engine::Log::SetCapture([this](engine::LogLevel level, std::string_view text) {
            // Loader and download threads log too.
            const std::lock_guard lock(mutex_);
            log_.push_back({level, std::string(text), false});
        });
    }
    void TearDown() override {
        FailOnUntaken();
        engine::World::Get().Reset();
        engine::Log::SetCapture(nullptr);
    }

    // Lines at that level nobody took yet, oldest first; taking them makes them expected.
    Lines TakeErrors() {
        return Take([](engine::LogLevel l) { return l == engine::LogLevel::Error; });
    }
    Lines TakeWarnings() {
        return Take([](engine::LogLevel l) { return l == engine::LogLevel::Warning; });
    }
    // Warnings and errors together, in the order they came.
    Lines TakeProblems() {
        return Take([](engine::LogLevel l) { return l >= engine::LogLevel::Warning; });
    }
    // The untaken errors that contain `part`.
    Lines TakeErrors(std::string_view part) {
        return Take([](engine::LogLevel l) { return l == engine::LogLevel::Error; }, part);
    }
    // Takes the oldest untaken error that contains `part`; false when none does.
    bool TakeError(std::string_view part) {
        const std::lock_guard lock(mutex_);
        for (Entry& e : log_) {
            if (!e.taken && e.level == engine::LogLevel::Error &&
                e.text.find(part) != std::string::npos) {
                e.taken = true;
                return true;
            }
        }
        return false;
    }
    // Whether a line of this test at `minimum` or above, taken or not, contains `part`.
    bool Logged(std::string_view part, engine::LogLevel minimum = engine::LogLevel::Debug) const {
        const std::lock_guard lock(mutex_);
        for (const Entry& e : log_)
            if (e.level >= minimum && e.text.find(part) != std::string::npos) return true;
        return false;
    }
    // Reports every error (and warning, where those fail) nobody took, and takes it.
    void FailOnUntaken() {
        for (const std::string& e : TakeErrors()) ADD_FAILURE() << "unexpected error logged: " << e;
        if (warningsFail_)
            for (const std::string& w : TakeWarnings())
                ADD_FAILURE() << "unexpected warning logged: " << w;
    }

private:
    struct Entry {
        engine::LogLevel level;
        std::string text;
        bool taken;
    };
    template <class Pred>
    Lines Take(Pred wanted, std::string_view part = {}) {
        const std::lock_guard lock(mutex_);
        Lines out;
        for (Entry& e : log_) {
            if (e.taken || !wanted(e.level) || e.text.find(part) == std::string::npos) continue;
            e.taken = true;
            out.push_back(e.text);
        }
        return out;
    }

    bool warningsFail_;
    mutable std::mutex mutex_;
    std::vector<Entry> log_;
};

}  // namespace hc_test
