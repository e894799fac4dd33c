// The graphics settings as the store keeps them: defaults, the page's cycles, what a damaged
// store reads as, and the first run's choice from how its first frames went.
#include <gtest/gtest.h>

#include <vector>

#include "GameFixture.h"
#include "engine/prefs/Prefs.h"
#include "state/GraphicsSettings.h"

namespace {

using GraphicsSettingsTest = hc_test::GameFixture;
using Q = eGRAPHICS_QUALITY;

// The checks run as one chain on one store: each step starts from the value the step before it
// left, so their order matters.
TEST_F(GraphicsSettingsTest, DefaultsCyclesAndStoredValues) {
    EXPECT_EQ(GraphicsSettings::quality(), Q::High);
    EXPECT_FALSE(GraphicsSettings::qualityChosen());
    EXPECT_EQ(GraphicsSettings::frameCap(), 60);
    EXPECT_TRUE(GraphicsSettings::vsync());

    // Read before the change and compared for inequality alone, so the amount the counter moves by
    // is left open.
    const auto before = GraphicsSettings::version();
    GraphicsSettings::NextQuality();  // high wraps round to low
    EXPECT_EQ(GraphicsSettings::quality(), Q::Low);
    EXPECT_TRUE(GraphicsSettings::qualityChosen());
    EXPECT_NE(GraphicsSettings::version(), before) << "the host must see the change";
    // Second step, from low to medium. The store must then hold 1, which fixes medium's number on
    // disk.
    GraphicsSettings::NextQuality();
    EXPECT_EQ(engine::Prefs::GetInt(GraphicsSettings::kQualityKey), 1);

    std::vector<int> caps;
    // Three steps from the default of 60 go through 0 and 30 and back to 60, so the whole cycle is
    // seen once.
    for (int i = 0; i < 3; ++i) {
        GraphicsSettings::NextFrameCap();
        caps.push_back(GraphicsSettings::frameCap());
    }
    EXPECT_EQ(caps, (std::vector<int>{0, 30, 60}));
    GraphicsSettings::SetVSync(false);
    EXPECT_FALSE(GraphicsSettings::vsync());
}

TEST_F(GraphicsSettingsTest, ADamagedStoreReadsAsTheDefaults) {
    // Written straight to the store, past the setters, which is how a damaged value would be found
    // on reading.
    engine::Prefs::SetInt(GraphicsSettings::kQualityKey, 7);
    // Unlike quality, which is clamped to its range, a cap that is not on the list falls back to
    // the default of 60.
    engine::Prefs::SetInt(GraphicsSettings::kFrameCapKey, 45);
    // For vsync, a 3 reads as off; being non-zero is not enough to count as on.
    engine::Prefs::SetInt(GraphicsSettings::kVSyncKey, 3);
    EXPECT_EQ(GraphicsSettings::quality(), Q::High);  // the nearest end of 0..2
    EXPECT_EQ(GraphicsSettings::frameCap(), 60);
    EXPECT_FALSE(GraphicsSettings::vsync());
    GraphicsSettings::SetFrameCap(45);  // not one the page offers
    EXPECT_EQ(GraphicsSettings::frameCap(), 60);
}

// Letter case does not matter. An unknown name and an empty one both give no value, not a default
// preset.
TEST_F(GraphicsSettingsTest, ParsesThePresetNames) {
    EXPECT_EQ(GraphicsSettings::Parse("low"), Q::Low);
    EXPECT_EQ(GraphicsSettings::Parse("MEDIUM"), Q::Medium);
    EXPECT_EQ(GraphicsSettings::Parse("High"), Q::High);
    EXPECT_EQ(GraphicsSettings::Parse("ultra"), std::nullopt);
    EXPECT_EQ(GraphicsSettings::Parse(""), std::nullopt);
}

TEST_F(GraphicsSettingsTest, TheFirstRunPicksLowOnlyWhenItsFramesAreSlow) {
    struct Case {
        const char* name;
        double frameSeconds;
        std::size_t frames;
        bool chosenBefore;
        // Empty means that AutoDetect must report no pick.
        std::optional<Q> picked;
    } cases[] = {
        {"fast", 1.0 / 60.0, 90, false, Q::High},
        {"slow", 1.0 / 25.0, 90, false, Q::Low},
        {"too few frames to judge", 1.0 / 25.0, 40, false, std::nullopt},
        {"the player chose before", 1.0 / 25.0, 90, true, std::nullopt},
    };
    // The cases place the least usable sample above 40 frames and no higher than 90, without
    // fixing it exactly.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one store. Without this, the preset picked for one case would count as
        // already chosen in the next.
        engine::Prefs::DeleteKey(GraphicsSettings::kQualityKey);
        if (c.chosenBefore) GraphicsSettings::SetQuality(Q::Medium);
        // A few stalls (a scene building) do not decide it: the median does.
        std::vector<double> frames(c.frames, c.frameSeconds);
        // Every fifth frame becomes half a second: 18 of 90. The fast case then has a mean near
        // 0.11 s, slower than the slow case's 0.04 s, while its median stays at 1/60 s.
        for (std::size_t i = 0; i < frames.size() / 5; ++i) frames[i * 5] = 0.5;
        EXPECT_EQ(GraphicsSettings::AutoDetect(frames), c.picked);
        if (c.picked) {
            EXPECT_EQ(GraphicsSettings::quality(), *c.picked);
            EXPECT_TRUE(GraphicsSettings::qualityChosen());
        }
        // Medium is neither of the presets picked in the table, so an overwritten choice would
        // show.
        if (c.chosenBefore) {
            EXPECT_EQ(GraphicsSettings::quality(), Q::Medium);
        }
    }
}

}  // namespace
