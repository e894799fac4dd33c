// Stored date-times: local time as "YYYY-MM-DD HH:MM:SS" (24 h), the one pattern every
// installation writes and reads, plus the policy for a stored text that cannot be read.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

// Times are written in the device's local time zone (the TZ the C library sees), whole
// seconds, sub-seconds dropped towards the past.
//
// Round trip: Parse(Format(t)) == t to the second, except in the hour that a switch back
// from summer time repeats once a year: that wall-clock text names two instants and always
// reads back as the earlier one. A text inside a spring-forward gap (written under another
// zone, or a midnight that a zone skips) is read with the offset in force before the gap,
// i.e. moved forward by the gap's length.
//
// Unreadable stored texts: an unparsable stored date-time is treated as absent. The reader
// (ReadStoredDateTime) logs one warning naming the key and the bad text and returns nullopt;
// the caller then rewrites the key exactly as it does on first use. No progress (lives,
// coins, stars) is lost, because those live under keys of their own.
class DateTimeText {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    // Years Parse accepts. Format writes any instant, but the game only stores times within
    // hours or days of now.
    static constexpr int kMinYear = 1900;
    static constexpr int kMaxYear = 2200;

    // "2024-03-31 14:05:09": the local date and time of `t`.
    static std::string Format(TimePoint t);
    // "2024-03-31 00:00:00": the local date of `t` at midnight (for "CheckDailyBonus").
    static std::string FormatDate(TimePoint t);
    // Strict: exactly the pattern above, every field in range (real calendar days, hour
    // 0-23, minute and second 0-59), nothing before or after. nullopt otherwise.
    static std::optional<TimePoint> Parse(std::string_view text);

    // The first instant of the local day of `t` (its midnight, or the end of a gap that
    // swallows midnight).
    static TimePoint LocalMidnight(TimePoint t);
    // Calendar days from the local date of `from` to the local date of `to` (negative when
    // `to` is an earlier day). Exact across summer-time switches, where midnights are 23 or
    // 25 hours apart.
    static int LocalDaysBetween(TimePoint from, TimePoint to);

    // The date-time stored under `key`: nullopt when the key is absent, and also, after one
    // warning naming the key and its text, when the stored value is not a readable date-time.
    static std::optional<TimePoint> ReadStoredDateTime(std::string_view key);
    // Stores Format(t) under `key`; false when the store could not commit it.
    static bool WriteStoredDateTime(std::string_view key, TimePoint t);
    // Stores FormatDate(t) under `key`.
    static bool WriteStoredDate(std::string_view key, TimePoint t);
};
