// Stored date-time text: round trips across summer-time switches, repeated and skipped wall
// clocks, strict parsing, and the rule that an unreadable stored text counts as absent.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "engine/prefs/Prefs.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/WallClock.h"
#include "state/DateTimeText.h"

namespace {

using namespace std::chrono_literals;
using TimePoint = DateTimeText::TimePoint;
using std::chrono::seconds;

// POSIX zone rules, so the tests do not depend on the machine's zone database.
constexpr const char* kBerlin = "CET-1CEST,M3.5.0,M10.5.0/3";
// POSIX offsets count westward, the opposite of the written text: EST5 is five hours behind UTC
// and prints as "-05:00". M3.2.0 means the second Sunday of March.
constexpr const char* kNewYork = "EST5EDT,M3.2.0,M11.1.0";
// The angle brackets allow zone names made of digits and signs. Summer time here is +11:00 against
// +10:30, which catches code that assumes a shift of a whole hour.
constexpr const char* kLordHowe = "<+1030>-10:30<+11>-11,M10.1.0,M4.1.0";  // 30-minute shift
// The "/24" puts the switch at the end of the first Saturday, which is 00:00 on Sunday. In
// September that midnight itself is skipped.
constexpr const char* kSantiago = "<-04>4<-03>,M9.1.6/24,M4.1.6/24";       // switches at midnight
// Has no summer-time rule, so the offset stays +05:30 all year and no switches are expected.
constexpr const char* kKolkata = "IST-5:30";
constexpr const char* kUtc = "UTC0";

// Goes through sys_days, so the result does not depend on TZ and can serve as the expected value
// in any zone. The date must be a real calendar date.
TimePoint Utc(int y, unsigned m, unsigned d, int hh = 0, int mm = 0, int ss = 0) {
    const std::chrono::sys_days day{std::chrono::year{y} / m / d};
    return TimePoint(day) + std::chrono::hours(hh) + std::chrono::minutes(mm) + seconds(ss);
}

// Seconds east of UTC in the zone set by UseZone: Berlin gives 3600 in winter and 7200 in summer.
// The sweep below finds zone switches by comparing two of these.
long OffsetAt(TimePoint t) {
    const std::time_t tt = std::chrono::system_clock::to_time_t(t);
    std::tm tm{};
    localtime_r(&tt, &tm);
    return tm.tm_gmtoff;
}

// Sets TZ for one test and puts the previous zone back afterwards.
class ZonedTest : public hc_test::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // Copies the text, because the pointer from getenv may not survive the setenv calls that
        // follow.
        if (const char* tz = std::getenv("TZ")) savedTz_ = tz;
    }
    void TearDown() override {
        GameFixture::TearDown();
        if (savedTz_) {
            setenv("TZ", savedTz_->c_str(), 1);
        } else {
            // A TZ that was not set has to be removed, not set to an empty text: an empty TZ
            // selects UTC instead of the machine's own zone.
            unsetenv("TZ");
        }
        // Makes the C library read TZ again; changing the variable alone does not reliably affect
        // localtime_r.
        tzset();
    }
    // Changes the zone for the whole process, so it must be called before any local time is
    // formatted or parsed in a test.
    static void UseZone(const char* tz) {
        setenv("TZ", tz, 1);
        tzset();
    }

private:
    // Empty when TZ was not set at all, which TearDown treats differently from a TZ set to an
    // empty text.
    std::optional<std::string> savedTz_;
};

using DateTimeTextZoned = ZonedTest;

// The device clock's earliest and latest instants, written in any zone, are read back: the
// clock never gives a date the reader refuses. (Around 1900 some zones still kept local mean
// time, an offset with seconds that the written "+05:53" rounds off.)
TEST_F(DateTimeTextZoned, TheClocksEdgesAreReadBackInEveryZone) {
    // The two Etc and Pacific zones are the extremes: Kiritimati is 14 hours ahead of UTC, and
    // Etc/GMT+12, whose sign is reversed by convention, is 12 hours behind. They push the local
    // date furthest from the UTC date at both edges.
    for (const char* zone : {kUtc, "Pacific/Kiritimati", "Etc/GMT+12", kNewYork, kKolkata}) {
        SCOPED_TRACE(zone);
        UseZone(zone);
        for (const TimePoint edge : {engine::WallClock::Earliest(), engine::WallClock::Latest()}) {
            const std::string text = DateTimeText::Format(edge);
            const std::optional<TimePoint> back = DateTimeText::Parse(text);
            ASSERT_TRUE(back) << text;
            // Allows less than a minute of difference, since the written offset holds no seconds.
            EXPECT_LT(std::chrono::abs(*back - edge), std::chrono::minutes(1)) << text;
        }
    }
}

TEST_F(DateTimeTextZoned, FormatsLocalWallClockWith24Hours) {
    const TimePoint t = Utc(2024, 3, 31, 14, 5, 9);
    UseZone(kUtc);
    EXPECT_EQ(DateTimeText::Format(t), "2024-03-31 14:05:09 +00:00");
    EXPECT_EQ(DateTimeText::FormatDate(t), "2024-03-31 00:00:00 +00:00");
    UseZone(kBerlin);
    // Berlin switched to summer time at 01:00 UTC on this very day, so 14:05:09 UTC is already
    // written with +02:00.
    EXPECT_EQ(DateTimeText::Format(t), "2024-03-31 16:05:09 +02:00");
    UseZone(kNewYork);
    EXPECT_EQ(DateTimeText::Format(t), "2024-03-31 10:05:09 -04:00");
    UseZone(kKolkata);
    EXPECT_EQ(DateTimeText::Format(t), "2024-03-31 19:35:09 +05:30");
    // 20:00 UTC plus 5:30 is 01:30 on the next day. FormatDate must take the date after the shift
    // to local time, which makes it 1 April, not 31 March.
    EXPECT_EQ(DateTimeText::Format(Utc(2024, 3, 31, 20, 0, 0)), "2024-04-01 01:30:00 +05:30");
    EXPECT_EQ(DateTimeText::FormatDate(Utc(2024, 3, 31, 20, 0, 0)), "2024-04-01 00:00:00 +05:30");
}

TEST_F(DateTimeTextZoned, SubSecondsAreDroppedTowardsThePast) {
    UseZone(kUtc);
    EXPECT_EQ(DateTimeText::Format(TimePoint(1900ms)), "1970-01-01 00:00:01 +00:00");
    // Half a second before the epoch belongs to second -1. Plain truncation towards zero would
    // give 1970-01-01 00:00:00 instead.
    EXPECT_EQ(DateTimeText::Format(TimePoint(-500ms)), "1969-12-31 23:59:59 +00:00");
    // The one instant whose time_t is -1, which mktime would report as an error.
    EXPECT_EQ(DateTimeText::Parse("1969-12-31 23:59:59"), TimePoint(-1s));
}

// Parse(Format(t)) gives t back to the second everywhere, the repeated hour after a switch
// back from summer time included: the written offset tells its two instants apart.
TEST_F(DateTimeTextZoned, RoundTripsToTheSecondAcrossAYearAndEveryZoneSwitch) {
    for (const char* zone : {kBerlin, kNewYork, kLordHowe, kSantiago, kKolkata, kUtc}) {
        SCOPED_TRACE(zone);
        UseZone(zone);
        const TimePoint start = Utc(2024, 1, 1), end = Utc(2025, 1, 1);

        // Coarse sweep over the year, at a step that visits every second-of-minute and hour.
        std::vector<TimePoint> switches;
        // About 4000 samples cover the leap year, each one formatted, parsed and compared.
        for (TimePoint t = start; t < end; t += 7919s) {
            const auto parsed = DateTimeText::Parse(DateTimeText::Format(t));
            ASSERT_TRUE(parsed) << DateTimeText::Format(t);
            ASSERT_EQ(*parsed, t) << DateTimeText::Format(t);
            // Records the first sample after an offset change, so the switch itself lies somewhere
            // in the 7919 seconds before it.
            if (OffsetAt(t) != OffsetAt(t - 7919s)) switches.push_back(t);
        }
        // Compares pointers, not text. This works because the loop's list holds copies of these
        // same constants; a zone written as a new literal would need a string comparison.
        if (zone == kKolkata || zone == kUtc) {
            EXPECT_TRUE(switches.empty());
        } else {
            EXPECT_EQ(switches.size(), 2u);
        }

        // Every second around every switch.
        for (TimePoint around : switches) {
            // Starts more than two hours before the earliest possible switch and moves on by the
            // hour until the next hour has a different offset. The switch is then at most one hour
            // after lo.
            TimePoint lo = around - 7919s - 2h;
            while (OffsetAt(lo + 1h) == OffsetAt(lo)) lo += 1h;  // close in on the switch
            // One more hour back leaves the switch between one and two hours into the four-hour
            // window. At least an hour before it and two after it are checked, which covers both
            // passes of a repeated hour.
            lo -= 1h;
            for (TimePoint t = lo; t < lo + 4h; t += 1s) {
                const auto parsed = DateTimeText::Parse(DateTimeText::Format(t));
                ASSERT_TRUE(parsed) << DateTimeText::Format(t);
                ASSERT_EQ(*parsed, t) << DateTimeText::Format(t);
            }
        }
    }
}

TEST_F(DateTimeTextZoned, RepeatedAndSkippedWallClockTimes) {
    UseZone(kBerlin);
    // 2024-10-27 02:30 happened at 00:30 UTC (summer time) and again at 01:30 UTC.
    EXPECT_EQ(DateTimeText::Format(Utc(2024, 10, 27, 0, 30)), "2024-10-27 02:30:00 +02:00");
    // The offset decides between the two passes: 02:30 at +01:00 is 01:30 UTC, whereas the same
    // clock at +02:00 is 00:30 UTC.
    EXPECT_EQ(DateTimeText::Parse("2024-10-27 02:30:00 +01:00"), Utc(2024, 10, 27, 1, 30));
    EXPECT_EQ(DateTimeText::Format(Utc(2024, 10, 27, 1, 30)), "2024-10-27 02:30:00 +01:00");
    // Without an offset, the repeated wall clock names the earlier instant.
    EXPECT_EQ(DateTimeText::Parse("2024-10-27 02:30:00"), Utc(2024, 10, 27, 0, 30));
    // The first wall clock after the repeated hour is no longer ambiguous: 03:00 less one hour is
    // 02:00 UTC. The next check is the last second before the repeated hour, still at +02:00.
    EXPECT_EQ(DateTimeText::Parse("2024-10-27 03:00:00"), Utc(2024, 10, 27, 2, 0));
    EXPECT_EQ(DateTimeText::Parse("2024-10-27 01:59:59"), Utc(2024, 10, 26, 23, 59, 59));
    // 2024-03-31 02:30 never happened: clocks went from 02:00 to 03:00. It reads as 03:30.
    EXPECT_EQ(DateTimeText::Parse("2024-03-31 02:30:00"), Utc(2024, 3, 31, 1, 30));
    // This is the instant of the switch, 01:00 UTC. The skipped 02:30 above is counted with the
    // winter offset, giving 01:30 UTC, which the clock shows as 03:30.
    EXPECT_EQ(DateTimeText::Parse("2024-03-31 03:00:00"), Utc(2024, 3, 31, 1, 0));
    EXPECT_EQ(DateTimeText::Parse("2024-03-31 01:59:59"), Utc(2024, 3, 31, 0, 59, 59));
}

TEST_F(DateTimeTextZoned, MidnightThatAZoneSkipsIsTheFirstInstantOfTheDay) {
    UseZone(kSantiago);
    // On 2024-09-08 the clocks went from 00:00 straight to 01:00 (04:00 UTC).
    const TimePoint noon = Utc(2024, 9, 8, 15, 0);
    // 15:00 UTC is noon at -03:00. The day has no 00:00, so even a date-only text carries
    // 01:00:00.
    EXPECT_EQ(DateTimeText::FormatDate(noon), "2024-09-08 01:00:00 -03:00");
    EXPECT_EQ(DateTimeText::LocalMidnight(noon), Utc(2024, 9, 8, 4, 0));
    // The stored form of such a day must also lead back to its first instant, and not to an hour
    // before or after it.
    EXPECT_EQ(DateTimeText::Parse(DateTimeText::FormatDate(noon)), Utc(2024, 9, 8, 4, 0));
    EXPECT_EQ(DateTimeText::Format(DateTimeText::LocalMidnight(noon)), "2024-09-08 01:00:00 -03:00");
    // An ordinary day.
    EXPECT_EQ(DateTimeText::LocalMidnight(Utc(2024, 9, 10, 15, 0)), Utc(2024, 9, 10, 3, 0));
}

TEST_F(DateTimeTextZoned, CalendarDaysBetweenLocalDates) {
    UseZone(kBerlin);
    struct Case {
        TimePoint from, to;
        int days;
    };
    // The zone is set before this table is built because the texts have no offset and are read as
    // Berlin time. Each one must be readable, since the results are dereferenced without a check.
    const std::vector<Case> cases = {
        // Midnights 23 hours apart (spring) and 25 hours apart (autumn) are still one day.
        {*DateTimeText::Parse("2024-03-30 00:00:00"), *DateTimeText::Parse("2024-03-31 00:00:00"),
         1},
        {*DateTimeText::Parse("2024-10-26 00:00:00"), *DateTimeText::Parse("2024-10-27 00:00:00"),
         1},
        {*DateTimeText::Parse("2024-03-31 23:59:59"), *DateTimeText::Parse("2024-04-01 00:00:00"),
         1},
        {*DateTimeText::Parse("2024-05-01 00:00:00"), *DateTimeText::Parse("2024-05-01 23:59:59"),
         0},
        {*DateTimeText::Parse("2024-05-02 08:00:00"), *DateTimeText::Parse("2024-05-01 20:00:00"),
         -1},
        {*DateTimeText::Parse("2023-12-31 12:00:00"), *DateTimeText::Parse("2024-01-01 12:00:00"),
         1},
        {*DateTimeText::Parse("2024-02-28 12:00:00"), *DateTimeText::Parse("2024-03-01 12:00:00"),
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(DateTimeText::Format(c.from) + " -> " + DateTimeText::Format(c.to));
        // Counts changes of local date, not elapsed time. One second across midnight is 1, almost
        // a full day within one date is 0, and going back from 08:00 to 20:00 the evening before
        // is -1.
        EXPECT_EQ(DateTimeText::LocalDaysBetween(c.from, c.to), c.days);
    }
}

TEST_F(DateTimeTextZoned, AcceptsEveryRealCalendarDayInRange) {
    UseZone(kUtc);
    struct Case {
        const char* text;
        TimePoint expected;
    };
    // Covers both ends of the accepted years, 1900 and 2200, and the leap day of 2000, a century
    // year divisible by 400. A written offset is subtracted: 12:00 at +05:30 is 06:30 UTC, and
    // 12:00 at -03:00 is 15:00 UTC.
    for (const Case& c : {Case{"2024-02-29 12:00:00", Utc(2024, 2, 29, 12)},
                          Case{"2000-02-29 00:00:00", Utc(2000, 2, 29)},
                          Case{"2023-12-31 23:59:59", Utc(2023, 12, 31, 23, 59, 59)},
                          Case{"1900-01-01 00:00:00", Utc(1900, 1, 1)},
                          Case{"2200-12-31 23:59:59", Utc(2200, 12, 31, 23, 59, 59)},
                          Case{"2024-02-29 12:00:00 +05:30", Utc(2024, 2, 29, 6, 30)},
                          Case{"2024-02-29 12:00:00 -03:00", Utc(2024, 2, 29, 15)},
                          Case{"2024-02-29 12:00:00 +00:00", Utc(2024, 2, 29, 12)}}) {
        EXPECT_EQ(DateTimeText::Parse(c.text), c.expected) << c.text;
    }
}

TEST(DateTimeTextParse, RefusesAnythingButTheExactPattern) {
    using namespace std::string_literals;
    // Many entries have exactly the right length, 19 characters or 26 with an offset, so a length
    // check alone would let them through. The s suffix on the entry with \0 keeps the text from
    // ending at that character. The rest are well formed but out of range, such as 29 February
    // 2100 or second 60.
    const std::vector<std::string> bad = {
        "",
        "2024-03-31",
        "2024-03-31 14:05",
        "2024-03-31 14:05:09 ",
        " 2024-03-31 14:05:09",
        "2024-03-31 14:05:09\n",
        "2024-03-31 14:05:09Z",
        "2024-03-31 14:05:09.5",
        "2024-3-31 14:05:09",
        "2024-03-31 4:05:09",
        "2024/03/31 14:05:09",
        "2024-03-31T14:05:09",
        "2024-03-31  14:05:9",
        "+024-03-31 14:05:09",
        "-024-03-31 14:05:09",
        "2024-03-31 14:05:0x",
        "2024-03-31 14:-5:09",
        "2024-03-31\0 14:05:0"s,
        "3/31/2024 2:05:09 PM",
        "31.03.2024 14:05:09",
        "0000-00-00 00:00:00",
        "2024-00-10 10:00:00",
        "2024-13-01 10:00:00",
        "2024-01-00 10:00:00",
        "2024-01-32 10:00:00",
        "2024-02-30 10:00:00",
        "2023-02-29 10:00:00",
        "2100-02-29 10:00:00",
        "2024-04-31 10:00:00",
        "2024-03-31 24:00:00",
        "2024-03-31 23:60:00",
        "2024-03-31 23:59:60",
        "2024-03-31 99:99:99",
        "1899-12-31 23:59:59",
        "2201-01-01 00:00:00",
        "9999-12-31 23:59:59",
        "\xef\xbc\x92\xef\xbc\x90\xef\xbc\x92\xef\xbc\x94-03-31 14:05",
        "yesterday",
        "2024-03-31 14:05:09 +2:00 ",
        "2024-03-31 14:05:09 02:00x",
        "2024-03-31 14:05:09 *02:00",
        "2024-03-31 14:05:09 +19:00",
        "2024-03-31 14:05:09 +02:60",
        "2024-03-31 14:05:09 +02-00",
        "2024-03-31 14:05:09_+02:00",
        "2024-03-31 14:05:09 +0a:00",
    };
    for (const std::string& text : bad) {
        EXPECT_EQ(DateTimeText::Parse(text), std::nullopt) << '"' << text << '"';
    }
}

// ---- Stored date-times ----------------------------------------------------------------------

class StoredDateTime : public ZonedTest {
protected:
    void SetUp() override {
        ZonedTest::SetUp();
        UseZone(kBerlin);
        // Notes the key of each preference write, so that a test can prove that reading stored a
        // value nowhere.
        engine::Prefs::SetWriteObserver(
            [this](std::string_view key, const std::optional<engine::PrefValue>&) {
                // Makes its own string from the view, since the key's text need not outlive the
                // callback.
                writes_.emplace_back(key);
            });
    }

    std::vector<std::string> writes_;
};

TEST_F(StoredDateTime, WrittenTimesReadBackToTheSecond) {
    // The extra 250 ms shows that the stored text keeps whole seconds: the value read back below
    // is earlier by exactly that much.
    const TimePoint due = Utc(2024, 7, 14, 9, 41, 7) + 250ms;
    ASSERT_TRUE(DateTimeText::WriteStoredDateTime("UpdateEnergyTimer", due));
    EXPECT_EQ(engine::Prefs::GetString("UpdateEnergyTimer"), "2024-07-14 11:41:07 +02:00");
    EXPECT_EQ(DateTimeText::ReadStoredDateTime("UpdateEnergyTimer"), due - 250ms);

    // The date form keeps the local day: midnight in Berlin on 14 July, which is 22:00 UTC on 13
    // July.
    ASSERT_TRUE(DateTimeText::WriteStoredDate("CheckDailyBonus", due));
    EXPECT_EQ(engine::Prefs::GetString("CheckDailyBonus"), "2024-07-14 00:00:00 +02:00");
    EXPECT_EQ(DateTimeText::ReadStoredDateTime("CheckDailyBonus"),
              DateTimeText::LocalMidnight(due));
    EXPECT_EQ(TakeProblems(), hc_test::Lines{});
}

TEST_F(StoredDateTime, AbsentKeyIsAbsentWithoutAWarning) {
    // A key that was never written is the normal first-use case, so it must not raise the warning
    // that damaged text does.
    EXPECT_EQ(DateTimeText::ReadStoredDateTime("UpdateEnergyTimer_1hrFree"), std::nullopt);
    EXPECT_EQ(TakeProblems(), hc_test::Lines{});
    EXPECT_TRUE(writes_.empty());
}

// A damaged or foreign text reads as absent with one warning naming key and text; the read
// itself changes nothing, so the caller's first-use path decides what to write.
TEST_F(StoredDateTime, UnreadableTextIsAbsentWithOneWarningAndNothingChanges) {
    struct Case {
        const char* key;
        std::string stored;
        std::string quoted;
    };
    // The quoted column is the text as the warning must show it: line breaks and raw bytes are
    // escaped, so one warning stays on one line. In the last entry the literal is split after \xff
    // because the escape would otherwise take in the following 4 as another hex digit.
    const std::vector<Case> cases = {
        {"UpdateEnergyTimer", "garbage", "\"garbage\""},
        {"CheckDailyBonus", "7/14/2024 12:00:00 AM", "\"7/14/2024 12:00:00 AM\""},
        {"UpdateEnergyTimer_3hrFree", "2024-02-30 10:00:00", "\"2024-02-30 10:00:00\""},
        {"UpdateEnergyTimer", "", "\"\""},
        {"UpdateEnergyTimer", "bad\nline", "\"bad\\nline\""},
        {"UpdateEnergyTimer", "20\xff" "4-01-01 00:00:00", "\"20\\xff4-01-01 00:00:00\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        engine::Prefs::SetString(c.key, c.stored);
        // An unrelated value, checked again at the end to show that a bad date does not disturb
        // other stored data.
        engine::Prefs::SetInt("Health_VoskGame", 4);
        // Comes after the two writes above, which the observer has recorded too; what remains is
        // whatever the read itself writes.
        writes_.clear();
        EXPECT_EQ(DateTimeText::ReadStoredDateTime(c.key), std::nullopt);
        const hc_test::Lines warnings = TakeProblems();
        // Has to be an ASSERT, because the lines below index the first warning.
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find(c.key), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find(c.quoted), std::string::npos) << warnings[0];
        EXPECT_TRUE(writes_.empty());
        // The fallback differs from every stored text, so a deleted key is noticed even in the
        // case where the stored text is empty.
        EXPECT_EQ(engine::Prefs::GetString(c.key, "(gone)"), c.stored);
        EXPECT_EQ(engine::Prefs::GetInt("Health_VoskGame"), 4);
    }
}

TEST_F(StoredDateTime, NumberWhereATextBelongsIsAbsentWithAWarning) {
    // The value has the wrong type, not just the wrong format. It must not be taken as a time in
    // seconds, and the warning has to show the number.
    engine::Prefs::SetInt("UpdateEnergyTimer", 1700000000);
    EXPECT_EQ(DateTimeText::ReadStoredDateTime("UpdateEnergyTimer"), std::nullopt);
    const hc_test::Lines warnings = TakeProblems();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("UpdateEnergyTimer"), std::string::npos);
    EXPECT_NE(warnings[0].find("1700000000"), std::string::npos);
}

TEST_F(StoredDateTime, HugeTextIsQuotedShortened) {
    engine::Prefs::SetString("UpdateEnergyTimer", std::string(100000, 'x'));
    EXPECT_EQ(DateTimeText::ReadStoredDateTime("UpdateEnergyTimer"), std::nullopt);
    const hc_test::Lines warnings = TakeProblems();
    ASSERT_EQ(warnings.size(), 1u);
    // The bound applies to the whole warning, not only to the quoted part. The full length,
    // 100000, is still reported, so the shortening is visible in the log.
    EXPECT_LT(warnings[0].size(), 300u);
    EXPECT_NE(warnings[0].find("100000 characters"), std::string::npos);
}

}  // namespace
