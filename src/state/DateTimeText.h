// Stored date-times: local time as "YYYY-MM-DD HH:MM:SS +HH:MM" (24 h, with the zone offset),
// the one pattern every installation writes and reads, plus the policy for unreadable texts.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

// Times are written in the device's local time zone (the TZ the C library sees), whole
// seconds, sub-seconds dropped towards the past.
//
// Round trip: Parse(Format(t)) == t to the second, always: the offset tells apart the two
// instants of the hour a switch back from summer time repeats. Texts without the offset are
// also read (local wall clock): in the repeated hour they name the earlier instant, and a
// text inside a spring-forward gap is read with the offset in force before the gap.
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

    // "2024-03-31 14:05:09 +02:00": the local date and time of `t` and the zone's offset then.
    static std::string Format(TimePoint t);
    // "2024-03-31 00:00:00 +02:00": the first instant of the local day of `t` (its midnight;
    // for "CheckDailyBonus").
    static std::string FormatDate(TimePoint t);
    // Strict: exactly the pattern above, with or without the offset, every field in range
    // (real calendar days, hour 0-23, minute and second 0-59, offset up to 18:59), nothing
    // before or after. nullopt otherwise.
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
