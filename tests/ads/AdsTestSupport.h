// What the advertisement tests share: a fresh world, store and platform, one manager on a
// root object, frames that also move the house provider's clock, and captured log lines.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/AdManager.h"
#include "engine/platform/HouseAdService.h"
#include "engine/platform/Platform.h"
#include "engine/platform/RecordingAdService.h"
#include "engine/prefs/Prefs.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/World.h"
#include "engine/ui/Ui.h"
#include "state/StaticVariables.h"

namespace adstest {

class AdsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::World::Get().Reset();
        engine::Time::Reset();
        engine::Prefs::Install(engine::MakeMemoryPrefStore());
        StaticVariables::ResetToDefaults();
        engine::Platform::InstallHeadless(HouseConfig());
        engine::Log::SetCapture([this](engine::LogLevel level, std::string_view text) {
            if (level == engine::LogLevel::Warning) warnings.emplace_back(text);
            if (level == engine::LogLevel::Error) errors.emplace_back(text);
        });
    }
    void TearDown() override {
        engine::World::Get().Reset();
        engine::Platform::Shutdown();
        engine::Log::SetCapture(nullptr);
        StaticVariables::ResetToDefaults();
        for (const std::string& e : errors) ADD_FAILURE() << "unexpected error: " << e;
    }

    // The house provider on this test's clock: filled every time, loads within 1-2 s.
    engine::HouseAdConfig HouseConfig() {
        engine::HouseAdConfig c;
        c.clock = [this] { return now; };
        c.fillRate = 1.0;
        c.loadDelayMin = 1.0;
        c.loadDelayMax = 2.0;
        c.seed = 11;
        return c;
    }
    // Replaces the house provider with the scripted one.
    engine::RecordingAdService& UseRecording() {
        auto* ads = new engine::RecordingAdService(engine::Platform::MainThread());
        engine::Platform::SetAds(std::unique_ptr<engine::AdService>(ads));
        return *ads;
    }
    engine::HouseAdService& House() {
        return dynamic_cast<engine::HouseAdService&>(engine::Platform::Ads());
    }

    AdManager& MakeManager(const std::string& name = "AdManager") {
        return *engine::World::Get().ActiveScene().CreateObject(name).AddComponent<AdManager>();
    }
    void Frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) {
            now += dt;
            engine::World::Get().RunFrame(dt);
        }
    }
    void Seconds(double s) { Frames(static_cast<int>(s / 0.1 + 0.5)); }

    double now = 100.0;
    std::vector<std::string> warnings;
    std::vector<std::string> errors;
};

}  // namespace adstest
