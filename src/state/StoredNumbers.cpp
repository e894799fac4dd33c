// The clamping reader of stored numbers and the sums that saturate.
// Warned keys are remembered for the run: a bad value read every frame is reported once.
#include "state/StoredNumbers.h"

#include <algorithm>
#include <mutex>
#include <set>
#include <string>

#include "engine/prefs/Prefs.h"
#include "engine/runtime/Log.h"

namespace stored {

namespace {

struct Warned {
    std::mutex mutex;  // the ad service's reward callback may read from another thread
    std::set<std::string, std::less<>> keys;
};

Warned& TheWarned() {
    static Warned warned;
    return warned;
}

bool FirstWarning(std::string_view key) {
    Warned& w = TheWarned();
    std::lock_guard lock(w.mutex);
    if (w.keys.contains(key)) return false;
    w.keys.emplace(key);
    return true;
}

}  // namespace

int ReadInt(std::string_view key, int defaultValue, StoredRange range) {
    const int value = engine::Prefs::GetInt(key, defaultValue);
    if (value >= range.min && value <= range.max) return value;
    const int held = range.outsideReadsAsDefault ? defaultValue : std::clamp(value, range.min, range.max);
    if (FirstWarning(key)) {
        engine::LogWarning(
            "Stored \"{}\" holds {}, which the game never writes (it keeps {} to {}); reading it "
            "as {}",
            key, value, range.min, range.max, held);
    }
    return held;
}

int ReadSwitch(std::string_view key, int defaultValue) {
    const int value = engine::Prefs::GetInt(key, defaultValue);
    if (value == 0 || value == 1) return value;
    if (FirstWarning(key)) {
        engine::LogWarning(
            "Stored \"{}\" holds {}, which the game never writes (it keeps 1 for on, 0 for off); "
            "reading it as off",
            key, value);
    }
    return 0;
}

int Add(int a, int b, StoredRange range) {
    const long long sum = static_cast<long long>(a) + static_cast<long long>(b);
    return static_cast<int>(std::clamp<long long>(sum, range.min, range.max));
}

void ForgetWarnings() {
    Warned& w = TheWarned();
    std::lock_guard lock(w.mutex);
    w.keys.clear();
}

}  // namespace stored
