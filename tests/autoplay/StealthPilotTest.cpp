// The stealth pilot's forecast: a run is unseen only when no guard's cone, walked on to the end
// of its leg and back with any stop at the ends, reaches the runner on the way.
#include <gtest/gtest.h>

#include <vector>

#include "autoplay/StealthPilot.h"

namespace {

using autoplay::GuardForecast;
using autoplay::RunIsUnseen;
using engine::Vec3;

// A guard walking across a street along x at z = 21, from `at` towards `to`.
GuardForecast Crossing(float at, float to, float pause = 1.0f) {
    GuardForecast g;
    g.position = Vec3(at, 0, 21);
    g.heading = Vec3(to > at ? 1.0f : -1.0f, 0, 0);
    g.legTarget = Vec3(to, 0, 21);
    g.otherEnd = Vec3(at < to ? -5.2f : 5.2f, 0, 21);
    g.speed = 1.4f;
    g.pauseMax = pause;
    return g;
}

struct Case {
    const char* what;
    GuardForecast guard;
    bool unseen;
};

TEST(StealthPilotForecast, ARunAcrossAGuardsLineIsUnseenOnlyBehindHisBack) {
    // The runner crosses the guard's line at x = 4 on the right of the street.
    const Vec3 from(3.8f, 0, 16), to(4.2f, 0, 25.5f);
    const Case cases[] = {
        {"walking at the crossing", Crossing(1.2f, 5.2f), false},
        {"reaching the crossing as the runner brushes past him", Crossing(1.25f, 5.2f), false},
        {"walking away from it, past it", Crossing(4.0f, -5.2f), true},
        {"standing at the end by the crossing, about to turn", Crossing(5.2f, 5.2f), false},
        {"far off on the other side, walking away", Crossing(-1.0f, -5.2f), true},
        {"far off, walking back with his cone reaching across", Crossing(-5.0f, 5.2f), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RunIsUnseen(from, to, 4.2f, 0.55f, {c.guard}), c.unseen) << c.what;
}

TEST(StealthPilotForecast, AGuardWhoWillTurnBackIsForeseen) {
    // Walking away from the crossing, he reaches the end of his walk just before the runner
    // gets there and may turn round at once.
    const Vec3 from(-1.0f, 0, 16), to(-1.2f, 0, 25.5f);
    EXPECT_FALSE(RunIsUnseen(from, to, 4.2f, 0.55f, {Crossing(-3.5f, -5.2f, 0.0f)}))
        << "a guard a second from the end, turning at once";
    EXPECT_FALSE(RunIsUnseen(from, to, 4.2f, 0.55f, {Crossing(-3.5f, -5.2f, 3.0f)}))
        << "one who may stop at the end, or may not";
    EXPECT_TRUE(RunIsUnseen(from, to, 4.2f, 0.55f, {Crossing(-0.2f, 5.2f, 3.0f)}))
        << "one walking away with most of his walk still before him";

    // At the end of his walk and turning round: which way he swings is not known, so his cone
    // may sweep over anyone within its reach.
    GuardForecast turning;
    turning.position = Vec3(2, 0, 84);
    turning.heading = Vec3(0, 0, 1);
    turning.legTarget = Vec3(2, 0, 58);
    turning.otherEnd = Vec3(2, 0, 84);
    turning.speed = 1.4f;
    turning.pauseMax = 1.0f;
    EXPECT_FALSE(RunIsUnseen(Vec3(-1.5f, 0, 79.9f), Vec3(4.5f, 0, 96), 4.2f, 0.55f, {turning}))
        << "a guard swinging round beside the runner's spot";
    const GuardForecast still = [] {
        GuardForecast s = Crossing(-3.0f, -5.2f);
        s.speed = 0.0f;
        s.heading = Vec3(0, 0, -1);
        return s;
    }();
    EXPECT_TRUE(RunIsUnseen(Vec3(3.8f, 0, 16), Vec3(4.2f, 0, 25.5f), 4.2f, 0.55f, {still}))
        << "a guard who stands looking the other way";
}

}  // namespace
