// What the advertisement tests share: the game fixture with the headless platform on the test's
// clock, one manager on a root object, and frames that also move the house provider's clock.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "GameFixture.h"
#include "ads/AdManager.h"
#include "engine/platform/HouseAdService.h"
#include "engine/platform/Platform.h"
#include "engine/platform/RecordingAdService.h"
#include "engine/prefs/Prefs.h"
#include "engine/runtime/World.h"
#include "engine/ui/Ui.h"
#include "state/StaticVariables.h"

namespace adstest {

class AdsTest : public hc_test::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        engine::Platform::InstallHeadless(HouseConfig());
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
};

}  // namespace adstest
