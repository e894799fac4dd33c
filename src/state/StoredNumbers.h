// Numbers read back from the preference store, held to what the game itself can write, and
// the sums the game makes with them, which never wrap.
#pragma once

#include <climits>
#include <string_view>

// The values a stored integer can take when only the game writes it, both ends included.
struct StoredRange {
    int min = INT_MIN;
    int max = INT_MAX;
    // A value outside reads as the nearest end, or, where the nearest end could be wrong
    // (a selected gun: the last one may not be owned), as the reader's default.
    bool outsideReadsAsDefault = false;
};

namespace stored {

// Coins, lives and counters: never below zero, and only a lifetime of play gets near the top.
inline constexpr StoredRange kCount{0, INT_MAX};

// The one reader of stored numbers. The integer under `key`, or `defaultValue` when the key
// is absent or holds a string, held to `range`: a value outside it (a damaged store, or one
// changed by hand) reads as the nearest end (or the default, if the range says so), and the
// first such read of each key in a run
// logs one warning naming the key, the value and the range. The store is left as it is;
// the next write of the key writes a value in range.
int ReadInt(std::string_view key, int defaultValue, StoredRange range);

// A stored switch: 1 on, 0 off (`defaultValue` when absent). Any other number only comes
// from a damaged store and reads as off, warned about as ReadInt does.
int ReadSwitch(std::string_view key, int defaultValue);

// `a + b` held to `range`: a sum past either end gives that end, never a wrapped number.
int Add(int a, int b, StoredRange range = kCount);

// Tests: warn again about keys already warned about.
void ForgetWarnings();

}  // namespace stored
