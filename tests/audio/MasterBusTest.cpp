// The master bus: however many loud voices overlap, what reaches the sound card stays under
// the ceiling, a lone voice passes unlimited, and the gain comes back after a peak.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/audio/MasterBus.h"

namespace {

using engine::MasterBus;

constexpr int kRate = 44100;

// What the mixer hands the bus: `voices` shots at full scale, each already at the bus's
// headroom, started `spacing` apart and added with the mixer's own saturation at full scale.
std::vector<int16_t> Mixed(int voices, double spacing, double seconds) {
    const int frames = static_cast<int>(seconds * kRate);
    std::vector<int16_t> out(static_cast<size_t>(frames) * 2, 0);
    for (int v = 0; v < voices; ++v) {
        const int start = static_cast<int>(v * spacing * kRate);
        for (int f = start; f < frames; ++f) {
            const double t = static_cast<double>(f - start) / kRate;
            // A shot: a bright burst that dies away in about a tenth of a second.
            const double s = std::sin(2.0 * M_PI * (180.0 + 37.0 * v) * t) * std::exp(-t / 0.08);
            for (int c = 0; c < 2; ++c) {
                int16_t& o = out[static_cast<size_t>(f) * 2 + c];
                const int sum = o + static_cast<int>(std::lround(s * MasterBus::kHeadroom * 32767.0));
                o = static_cast<int16_t>(std::clamp(sum, -32768, 32767));
            }
        }
    }
    return out;
}

int16_t Peak(const std::vector<int16_t>& x) {
    int16_t p = 0;
    for (int16_t v : x) p = std::max<int16_t>(p, static_cast<int16_t>(std::abs(v)));
    return p;
}

TEST(MasterBusTest, OverlappingFullScaleVoicesNeverReachTheCeiling) {
    const int16_t ceiling = static_cast<int16_t>(MasterBus::kCeiling * 32768.0f) + 1;
    struct Case {
        int voices;
        double spacing;
    } cases[] = {{1, 0.0}, {3, 0.0}, {8, 0.0}, {12, 0.01}, {30, 0.05}};
    for (const Case& c : cases) {
        std::vector<int16_t> x = Mixed(c.voices, c.spacing, 2.0);
        MasterBus bus(kRate, 2);
        bus.Process(x.data(), static_cast<int>(x.size() / 2));
        EXPECT_LE(Peak(x), ceiling) << c.voices << " voices " << c.spacing << " s apart";
    }
}

TEST(MasterBusTest, AQuietVoicePassesUntouchedAndTheGainRecoversAfterAPeak) {
    MasterBus bus(kRate, 2);
    // A voice a third of full scale after the headroom: made up, still under the ceiling.
    std::vector<float> quiet(2000, 0.1f);
    bus.Process(quiet.data(), 1000);
    EXPECT_FLOAT_EQ(bus.gain(), 1.0f);
    EXPECT_NEAR(quiet.back(), 0.1f * MasterBus::kMakeUp, 1e-6f);
    // A full-scale peak pulls the gain down at once...
    std::vector<float> loud(2, 1.0f);
    bus.Process(loud.data(), 1);
    EXPECT_LE(std::fabs(loud[0]), MasterBus::kCeiling + 1e-6f);
    EXPECT_LT(bus.gain(), 0.5f);
    // ...and half a second of quiet brings it back.
    std::vector<float> after(static_cast<size_t>(kRate), 0.05f);
    bus.Process(after.data(), kRate / 2);
    EXPECT_GT(bus.gain(), 0.98f);
}

}  // namespace
