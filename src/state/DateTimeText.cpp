// Local date-time text for the preference store, and the rule for stored texts that do not parse.
// Local time is resolved through the C library's zone rules (localtime_r and tm_gmtoff).
#include "state/DateTimeText.h"

#include <fmt/format.h>

#include <array>
#include <ctime>
#include <variant>

#include "engine/prefs/Prefs.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/WallClock.h"

// The device clock never leaves the years these texts are read back for, so nothing the game
// writes is one it later refuses.
static_assert(std::chrono::year_month_day{std::chrono::floor<std::chrono::days>(engine::WallClock::Earliest())}
                  .year() >= std::chrono::year{DateTimeText::kMinYear});
static_assert(std::chrono::year_month_day{std::chrono::floor<std::chrono::days>(engine::WallClock::Latest())}
                  .year() <= std::chrono::year{DateTimeText::kMaxYear});

namespace {

using std::chrono::days;
using std::chrono::seconds;
using std::chrono::sys_days;

constexpr std::int64_t kSecondsPerDay = 86400;
// The longest text quoted in a warning; a damaged store may hold anything.
constexpr std::size_t kMaxQuotedText = 64;

struct LocalFields {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

std::int64_t ToSeconds(DateTimeText::TimePoint t) {
    return std::chrono::floor<seconds>(t.time_since_epoch()).count();
}

DateTimeText::TimePoint FromSeconds(std::int64_t s) {
    return DateTimeText::TimePoint(
        std::chrono::duration_cast<DateTimeText::TimePoint::duration>(seconds(s)));
}

// The local broken-down time of instant `s`. Every instant a time_point can hold has one.
bool ToLocal(std::int64_t s, std::tm& out) {
    const auto t = static_cast<std::time_t>(s);
    return localtime_r(&t, &out) != nullptr;
}

std::optional<std::int64_t> OffsetAt(std::int64_t s) {
    std::tm tm{};
    if (!ToLocal(s, tm)) return std::nullopt;
    return static_cast<std::int64_t>(tm.tm_gmtoff);
}

LocalFields FieldsOf(DateTimeText::TimePoint t) {
    std::tm tm{};
    if (!ToLocal(ToSeconds(t), tm)) {
        // Out of the C library's range: only reachable with a time_point near its limits.
        const auto t0 = static_cast<std::time_t>(ToSeconds(t));
        gmtime_r(&t0, &tm);
    }
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

// Wall-clock fields counted as seconds since 1970-01-01 00:00:00 of the same wall clock.
std::int64_t WallSeconds(const LocalFields& f) {
    const sys_days date{std::chrono::year{f.year} / f.month / f.day};
    return static_cast<std::int64_t>(date.time_since_epoch().count()) * kSecondsPerDay +
           f.hour * 3600 + f.minute * 60 + f.second;
}

// The instant whose local wall clock reads `wall`. Offsets are probed a day either side,
// which brackets any one zone transition near `wall`; when both probes fit (the repeated hour
// after a switch back) the earlier instant wins, when neither fits (a spring-forward gap) the
// offset from before the gap is used.
std::int64_t ResolveLocal(std::int64_t wall) {
    const std::optional<std::int64_t> before = OffsetAt(wall - kSecondsPerDay);
    const std::optional<std::int64_t> after = OffsetAt(wall + kSecondsPerDay);
    std::optional<std::int64_t> best;
    for (const auto& offset : {before, after}) {
        if (!offset) continue;
        const std::int64_t candidate = wall - *offset;
        if (OffsetAt(candidate) == offset && (!best || candidate < *best)) best = candidate;
    }
    if (best) return *best;
    return wall - before.value_or(after.value_or(0));
}

std::string FormatFields(const LocalFields& f, std::int64_t offsetSeconds) {
    const char sign = offsetSeconds < 0 ? '-' : '+';
    const std::int64_t a = offsetSeconds < 0 ? -offsetSeconds : offsetSeconds;
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02} {}{:02}:{:02}", f.year, f.month, f.day,
                       f.hour, f.minute, f.second, sign, a / 3600, (a % 3600) / 60);
}

std::optional<int> Digits(std::string_view text, std::size_t at, std::size_t count) {
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

std::string Quoted(std::string_view text) {
    if (text.size() <= kMaxQuotedText) return fmt::format("{:?}", text);
    return fmt::format("{:?}... ({} characters)", text.substr(0, kMaxQuotedText), text.size());
}

}  // namespace

std::string DateTimeText::Format(TimePoint t) {
    return FormatFields(FieldsOf(t), OffsetAt(ToSeconds(t)).value_or(0));
}

std::string DateTimeText::FormatDate(TimePoint t) {
    return Format(LocalMidnight(t));
}

std::optional<DateTimeText::TimePoint> DateTimeText::Parse(std::string_view text) {
    // "YYYY-MM-DD HH:MM:SS +HH:MM"; the offset names the instant exactly, even in the hour a
    // switch back from summer time repeats. Without it (texts typed by hand, say) the wall
    // clock is resolved in the local zone.
    constexpr std::string_view kShape = "0000-00-00 00:00:00";
    constexpr std::string_view kOffsetShape = " +00:00";
    if (text.size() != kShape.size() && text.size() != kShape.size() + kOffsetShape.size()) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < kShape.size(); ++i) {
        if (kShape[i] != '0' && text[i] != kShape[i]) return std::nullopt;
    }
    const auto year = Digits(text, 0, 4), month = Digits(text, 5, 2), day = Digits(text, 8, 2),
               hour = Digits(text, 11, 2), minute = Digits(text, 14, 2),
               second = Digits(text, 17, 2);
    if (!year || !month || !day || !hour || !minute || !second) return std::nullopt;
    if (*year < kMinYear || *year > kMaxYear || *month < 1 || *month > 12 || *hour > 23 ||
        *minute > 59 || *second > 59) {
        return std::nullopt;
    }
    const std::chrono::year_month_day date{std::chrono::year{*year} / *month / *day};
    if (!date.ok()) return std::nullopt;
    const std::int64_t wall = WallSeconds({*year, *month, *day, *hour, *minute, *second});
    if (text.size() == kShape.size()) return FromSeconds(ResolveLocal(wall));

    const std::string_view off = text.substr(kShape.size());
    if (off[0] != ' ' || (off[1] != '+' && off[1] != '-') || off[4] != ':') return std::nullopt;
    const auto oh = Digits(off, 2, 2), om = Digits(off, 5, 2);
    if (!oh || !om || *oh > 18 || *om > 59) return std::nullopt;
    const std::int64_t offset = (off[1] == '-' ? -1 : 1) * (*oh * 3600 + *om * 60);
    return FromSeconds(wall - offset);
}

DateTimeText::TimePoint DateTimeText::LocalMidnight(TimePoint t) {
    LocalFields f = FieldsOf(t);
    f.hour = f.minute = f.second = 0;
    return FromSeconds(ResolveLocal(WallSeconds(f)));
}

int DateTimeText::LocalDaysBetween(TimePoint from, TimePoint to) {
    const LocalFields a = FieldsOf(from), b = FieldsOf(to);
    const sys_days da{std::chrono::year{a.year} / a.month / a.day};
    const sys_days db{std::chrono::year{b.year} / b.month / b.day};
    return static_cast<int>((db - da).count());
}

std::optional<DateTimeText::TimePoint> DateTimeText::ReadStoredDateTime(std::string_view key) {
    const std::optional<engine::PrefValue> stored = engine::Prefs::Store().Get(key);
    if (!stored) return std::nullopt;
    if (const auto* text = std::get_if<std::string>(&*stored)) {
        if (std::optional<TimePoint> t = Parse(*text)) return t;
        engine::LogWarning(
            "Stored date-time \"{}\" holds {}, which is not a date-time; treating it as absent",
            key, Quoted(*text));
        return std::nullopt;
    }
    engine::LogWarning(
        "Stored date-time \"{}\" holds the number {}, not a date-time; treating it as absent", key,
        std::get<int>(*stored));
    return std::nullopt;
}

bool DateTimeText::WriteStoredDateTime(std::string_view key, TimePoint t) {
    return engine::Prefs::SetString(key, Format(t));
}

bool DateTimeText::WriteStoredDate(std::string_view key, TimePoint t) {
    return engine::Prefs::SetString(key, FormatDate(t));
}
