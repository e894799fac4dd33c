// Shared set-up of the platform tests: the world fixture (a test takes the warnings a refused
// request must give), and a clock moved by hand.
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "WorldFixture.h"

namespace engine::test {

using PlatformTest = hc_test::WorldFixture;

// A clock the test moves by hand (seconds).
struct ManualClock {
    double now = 1000.0;
    std::function<double()> Fn() {
        return [this] { return now; };
    }
};

}  // namespace engine::test
