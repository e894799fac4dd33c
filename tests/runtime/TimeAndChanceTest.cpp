// Game time, the injectable wall clock, the one seeded random source, and
// logging (the diagnostic line, the error tier, the event log).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include <unistd.h>

#include "Probe.h"
#include "RuntimeTest.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/EventLog.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/WallClock.h"

namespace engine::test {
namespace {

using namespace std::chrono_literals;

// Drives the engine's time, random, logging and event services through their static interfaces and
// checks exact values, using fixed seeds, chosen frame lengths and injected clocks to make results
// repeatable. That state is shared by the whole process, so tests set the seed or clock they need
// and detach hooks that refer to their local variables. Game time read after a frame is the start
// of that frame, which explains the expected times throughout.
class TimeAndChanceTest : public RuntimeTest {
protected:
    // Restores the real clock even when an assertion has ended a test early; otherwise the next
    // test would start with an injected one.
    void TearDown() override {
        WallClock::UseSystemClock();
        RuntimeTest::TearDown();
    }
};

TEST_F(TimeAndChanceTest, GameTimeAdvancesOnlyThroughFrames) {
    EXPECT_EQ(Time::frameCount(), 0);
    EXPECT_EQ(Time::time(), 0.0);
    std::vector<std::pair<double, float>> seen;  // time and deltaTime inside Update
    float fixedDelta = 0.0f;
    Probe* p = Make("p").AddComponent<Probe>();
    p->onUpdate = [&](Probe&) { seen.emplace_back(Time::time(), Time::deltaTime()); };
    // Copies the length of the last physics step out through a pointer, so the test can see what
    // systems are given.
    struct Fixed : WorldSystem {
        float* out;
        explicit Fixed(float* o) : out(o) {}
        void OnPhysicsStep(float dt) override { *out = dt; }
    } sys(&fixedDelta);
    World::Get().AddSystem(&sys);
    Time::setFixedDeltaTime(0.01f);
    World::Get().RunFrame(0.1f);
    World::Get().RunFrame(0.25f);
    World::Get().RunFrame(-1.0f);  // a clock going backwards counts as a still frame
    // sys lives on this function's stack and the world was given its address, so it has to be
    // removed before the test returns.
    World::Get().RemoveSystem(&sys);
    ASSERT_EQ(seen.size(), 3u);
    // Update sees the time at the start of its frame: 0, then 0.1, then 0.1 + 0.25 = 0.35. The
    // later times need a tolerance, as 0.1f is not exactly 0.1 in a double.
    EXPECT_EQ(seen[0], (std::pair<double, float>{0.0, 0.1f}));
    EXPECT_NEAR(seen[1].first, 0.1, 1e-7);
    EXPECT_EQ(seen[1].second, 0.25f);
    EXPECT_NEAR(seen[2].first, 0.35, 1e-7);
    EXPECT_EQ(seen[2].second, 0.0f);
    // The frame with a negative length still counts and still runs Update, with a deltaTime of 0.
    EXPECT_EQ(Time::frameCount(), 3);
    EXPECT_EQ(fixedDelta, 0.01f);
    EXPECT_EQ(Time::fixedDeltaTime(), 0.01f);
    Time::setFixedDeltaTime(0.0f);  // refused
    EXPECT_EQ(Time::fixedDeltaTime(), 0.01f);
    EXPECT_GE(Time::realtimeSinceStartup(), 0.0);
}

TEST_F(TimeAndChanceTest, IntegerRangesExcludeTheUpperBoundAndReachEveryValue) {
    // A fixed seed makes the coverage check below repeatable: 2000 draws over seven values give
    // each about 285.
    Random::InitState(12345);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = Random::Range(-3, 4);
        ASSERT_GE(v, -3);
        ASSERT_LT(v, 4);
        seen.insert(v);
    }
    EXPECT_EQ(seen, (std::set<int>{-3, -2, -1, 0, 1, 2, 3}));
    EXPECT_EQ(Random::Range(5, 5), 5) << "an empty range gives its lower bound";
    // Reversed bounds count as empty too and give the first argument, unlike the float overload,
    // which takes bounds in either order.
    EXPECT_EQ(Random::Range(5, 2), 5);
    for (int i = 0; i < 100; ++i) {
        // The width, 4294967295, does not fit in an int, so this catches a range computed in
        // signed 32-bit arithmetic. The lower bound needs no check, as no int is below INT32_MIN.
        const int wide = Random::Range(INT32_MIN, INT32_MAX);
        EXPECT_LT(wide, INT32_MAX);
    }
}

TEST_F(TimeAndChanceTest, FloatRangesIncludeBothEnds) {
    Random::InitState(99);
    // Each starts at the far end, so the first draws pull both towards their own side.
    float lo = 1.0f, hi = 0.0f;
    for (int i = 0; i < 100000; ++i) {
        const float v = Random::Range(0.0f, 1.0f);
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_LT(lo, 1e-3f);
    EXPECT_GT(hi, 1.0f - 1e-3f);
    // Over a range two float steps wide, both ends come up often: they are included.
    const float a = 1.0f, b = std::nextafter(std::nextafter(1.0f, 2.0f), 2.0f);
    bool sawA = false, sawB = false;
    for (int i = 0; i < 1000 && !(sawA && sawB); ++i) {
        const float v = Random::Range(a, b);
        ASSERT_TRUE(v >= a && v <= b);
        // Exact comparison is right here: the range holds just three floats, a, the one after it,
        // and b.
        sawA = sawA || v == a;
        sawB = sawB || v == b;
    }
    EXPECT_TRUE(sawA);
    EXPECT_TRUE(sawB);
    // Either order of bounds.
    const float swapped = Random::Range(3.0f, -3.0f);
    EXPECT_TRUE(swapped >= -3.0f && swapped <= 3.0f);
    EXPECT_EQ(Random::Range(2.5f, 2.5f), 2.5f);
}

TEST_F(TimeAndChanceTest, ASeedRepeatsTheSequence) {
    auto draw = [] {
        std::vector<float> out;
        // Mixes a float draw and an int draw in each value, so both overloads must replay from the
        // same seed.
        for (int i = 0; i < 20; ++i) out.push_back(Random::Range(0.0f, 100.0f) + Random::Range(0, 1000));
        return out;
    };
    Random::InitState(2024);
    const auto first = draw();
    Random::InitState(2024);
    EXPECT_EQ(draw(), first);
    EXPECT_EQ(Random::Seed(), 2024u);
    Random::InitState(2025);
    EXPECT_NE(draw(), first);
}

TEST_F(TimeAndChanceTest, PointsInsideTheUnitSphereFillItAndStayInside) {
    Random::InitState(5);
    std::set<int> octants;
    float longest = 0.0f;
    for (int i = 0; i < 5000; ++i) {
        const Vec3 p = Random::insideUnitSphere();
        ASSERT_LE(glm::length(p), 1.0f + 1e-6f);
        longest = std::max(longest, glm::length(p));
        // Packs the three signs into a number from 0 to 7: (0.5, -0.2, 0.3) gives 1 | 0 | 4 = 5.
        // Eight distinct numbers mean that every octant was hit.
        octants.insert((p.x > 0) | (p.y > 0) << 1 | (p.z > 0) << 2);
        const Vec2 c = Random::insideUnitCircle();
        ASSERT_LE(glm::length(c), 1.0f + 1e-6f);
    }
    EXPECT_EQ(octants.size(), 8u);
    // Shows that points come close to the surface. With an even fill, 1 - 0.98³, about 6 percent,
    // lie beyond 0.98, or some 290 of the 5000.
    EXPECT_GT(longest, 0.98f);
}

TEST_F(TimeAndChanceTest, TheWallClockCanBeFixedAdvancedOrDrivenByGameTime) {
    const auto day = std::chrono::sys_days{std::chrono::year{2024} / 3 / 1} + 9h;
    EXPECT_FALSE(WallClock::IsInjected());
    const auto before = std::chrono::system_clock::now();
    const auto now = WallClock::Now();
    EXPECT_GE(now, before);
    EXPECT_LE(now - before, 5s);

    WallClock::SetFixed(day);
    EXPECT_TRUE(WallClock::IsInjected());
    Frames(10, 1.0f);
    EXPECT_EQ(WallClock::Now(), day) << "a fixed clock only moves when told";
    WallClock::Advance(std::chrono::hours(24 * 3));
    EXPECT_EQ(WallClock::Now(), day + std::chrono::hours(72));

    // Game time must start from zero here, since the ten long frames above have already moved it
    // on.
    Time::Reset();
    Frames(1, 0.5f);
    WallClock::UseGameTimeClock(day, 60.0);  // a minute per game second
    Frames(3, 0.5f);  // game time 0 -> 1.5 s (the start of the last frame)
    // 1.5 game seconds at 60 device seconds each make 90. Rounding absorbs the small error of the
    // floating-point product.
    EXPECT_EQ(std::chrono::round<std::chrono::seconds>(WallClock::Now() - day), 90s);
    WallClock::Advance(1h);
    // Advance adds to the driven clock rather than replacing it: 90 + 3600 = 3690.
    EXPECT_EQ(std::chrono::round<std::chrono::seconds>(WallClock::Now() - day), 3690s);

    WallClock::UseSystemClock();
    EXPECT_FALSE(WallClock::IsInjected());
    EXPECT_LE(WallClock::Now() - std::chrono::system_clock::now(), 1s);
}

TEST_F(TimeAndChanceTest, LogLinesAndErrorsGoThroughOneHookAndToTheFile) {
    std::vector<std::pair<LogLevel, std::string>> lines;
    Log::SetCapture([&](LogLevel l, std::string_view t) { lines.emplace_back(l, std::string(t)); });
    // The process id keeps test runs going on at the same time from sharing one file.
    const auto path = std::filesystem::temp_directory_path() / ("hc_runtime_log_" + std::to_string(::getpid()));
    Log::Init(LogLevel::Info, path.string());
    LogLine("wave {} of {}", 2, 5);
    LogLine("plain line");
    LogWarning("low on {}", "ammo");
    LogError("missing '{}'", "Player");
    // Below the Info level set above: the capture must still get it, while the file must not.
    Log::Write(LogLevel::Debug, "below the level");
    Log::SetCapture(nullptr);  // the lines above are this test's, not the fixture's
    EXPECT_EQ(lines, (std::vector<std::pair<LogLevel, std::string>>{{LogLevel::Info, "wave 2 of 5"},
                                                                    {LogLevel::Info, "plain line"},
                                                                    {LogLevel::Warning, "low on ammo"},
                                                                    {LogLevel::Error, "missing 'Player'"},
                                                                    {LogLevel::Debug, "below the level"}}))
        << "the capture sees everything";
    Log::Init();  // back to stderr only, which closes (and flushes) the file
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("wave 2 of 5"), std::string::npos);
    EXPECT_NE(text.str().find("missing 'Player'"), std::string::npos);
    EXPECT_EQ(text.str().find("below the level"), std::string::npos) << "the file keeps to the level";
    std::filesystem::remove(path);
}

TEST_F(TimeAndChanceTest, EventsCarryGameTimeAndType) {
    std::vector<nlohmann::json> events;
    EventLog::SetObserver([&](const nlohmann::json& e) { events.push_back(e); });
    // The third frame starts at 2 × 0.25 = 0.5, which is the "t" both events must carry.
    Frames(3, 0.25f);
    EventLog::Emit("wave_started", {{"wave", 2}});
    // A null payload adds no keys, so the event holds just its time and type.
    EventLog::Emit("quiet", nullptr);
    EventLog::SetObserver(nullptr);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0], (nlohmann::json{{"t", 0.5}, {"type", "wave_started"}, {"wave", 2}}));
    EXPECT_EQ(events[1], (nlohmann::json{{"t", 0.5}, {"type", "quiet"}}));
}

// However it is driven, the clock stays within the years the stored dates are read back for:
// a clock run fast for long (--clock-speed 1e7) or moved far stops at the edge, with one
// warning, instead of overflowing or writing a date the game would then refuse.
TEST_F(TimeAndChanceTest, TheWallClockNeverLeavesTheYearsItsDatesAreReadFor) {
    std::vector<std::string> warnings;
    Log::SetCapture([&](LogLevel l, std::string_view t) {
        if (l == LogLevel::Warning) warnings.emplace_back(t);
    });
    const auto day = std::chrono::sys_days{std::chrono::year{2030} / 6 / 1};
    Time::Reset();
    WallClock::UseGameTimeClock(day, 1.0e7);
    // 60 rounds of 25 s are 1500 game seconds, or 1.5e10 device seconds at this speed: about 475
    // years. Checking the bounds every round would also catch a clock that wraps round for a
    // while.
    for (int i = 0; i < 60; ++i) {
        Frames(25, 1.0f);  // 25 game seconds: eight device years
        EXPECT_LE(WallClock::Now(), WallClock::Latest());
        EXPECT_GE(WallClock::Now(), day);
    }
    EXPECT_EQ(WallClock::Now(), WallClock::Latest()) << "475 device years later: held at the edge";
    Frames(1000, 1.0f);
    EXPECT_EQ(WallClock::Now(), WallClock::Latest()) << "and no overflow however long it runs";

    WallClock::SetFixed(day);
    // A thousand years is about 3.2e19 nanoseconds, more than 64 bits can hold, so a clock
    // counting in nanoseconds has to apply the limit before it converts the step.
    WallClock::Advance(std::chrono::hours(24 * 365 * 1000));
    EXPECT_EQ(WallClock::Now(), WallClock::Latest());
    WallClock::Advance(-std::chrono::hours(24 * 365 * 2000));
    EXPECT_EQ(WallClock::Now(), WallClock::Earliest());
    WallClock::SetFixed(std::chrono::sys_days{std::chrono::year{1700} / 1 / 1});
    EXPECT_EQ(WallClock::Now(), WallClock::Earliest());
    Log::SetCapture(nullptr);
    // The limit covers all the moves in this test together, not just the fast-running part.
    EXPECT_LE(warnings.size(), 1u) << "warned once, not every frame";
}

// The event log never opens one of the files it is told to keep (the progress store and its
// journals), by name, through a link or as a hard link, and never writes to it.
TEST_F(TimeAndChanceTest, TheEventLogNeverOpensAFileItMustKeep) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("hc_events_" + std::to_string(::getpid()));
    fs::create_directories(dir / "data");
    const std::string store = (dir / "data/progress.db").string();
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // links are made.
    std::ofstream(store) << "precious";
    fs::create_symlink(store, dir / "link.jsonl");
    // A hard link has no target path to follow, so comparing names cannot reveal it; the file
    // itself has to be recognised.
    fs::create_hard_link(store, dir / "hard.jsonl");
    const std::vector<std::string> keep = {store, store + "-wal", store + "-journal"};
    // The second spelling goes through ".." and back, so plain text comparison misses it. The last
    // names a journal that does not exist yet, so the check cannot rely on the file being there.
    for (const fs::path& p : {fs::path(store), dir / "data" / ".." / "data" / "progress.db", dir / "link.jsonl",
                              dir / "hard.jsonl", fs::path(store + "-journal")}) {
        SCOPED_TRACE(p.string());
        std::string error;
        EXPECT_FALSE(EventLog::Open(p.string(), keep, &error));
        EXPECT_FALSE(EventLog::IsOpen());
        EXPECT_NE(error.find("must never write"), std::string::npos) << error;
    }
    EXPECT_FALSE(fs::exists(store + "-journal")) << "a journal is not created by the refusal";
    std::ifstream in(store);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Opening for writing with truncation would already have emptied the store, so intact text
    // shows that the refusal came before the file was touched.
    EXPECT_EQ(text, "precious");

    // Any other file opens, emptied first.
    const std::string events = (dir / "events.jsonl").string();
    std::ofstream(events) << "old run\n";
    std::string error;
    ASSERT_TRUE(EventLog::Open(events, keep, &error)) << error;
    EventLog::Emit("hello");
    // Closed before reading, so the event has reached the file. With "hello" as its first line,
    // the old run's text must be gone.
    EventLog::Close();
    std::ifstream again(events);
    std::string line;
    std::getline(again, line);
    EXPECT_EQ(line, R"({"t":0.0,"type":"hello"})");
    fs::remove_all(dir);
}

// A write that fails (a full disk) closes the log, says so once and asks the run to end, so
// no run ends "well" with its events lost.
TEST_F(TimeAndChanceTest, AnEventLogThatCannotBeWrittenEndsTheRun) {
    std::vector<std::string> errors;
    Log::SetCapture([&](LogLevel l, std::string_view t) {
        if (l == LogLevel::Error) errors.emplace_back(t);
    });
    Application::ResetQuit();
    // On Linux this device opens normally and fails every write as if the disk were full, so Open
    // succeeds and the failure shows up only once events are written.
    ASSERT_TRUE(EventLog::Open("/dev/full"));
    EXPECT_FALSE(EventLog::Failed());
    EventLog::Emit("first");
    // By the end the log must be closed with a single error, so an event sent after the failure
    // may not report it again.
    EventLog::Emit("second");
    Log::SetCapture(nullptr);
    EXPECT_TRUE(EventLog::Failed());
    EXPECT_FALSE(EventLog::IsOpen());
    EXPECT_TRUE(Application::IsQuitRequested());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("/dev/full cannot be written"), std::string::npos) << errors[0];
    // The quit request outlives the test, so it is cleared here as it was before the start.
    Application::ResetQuit();
}

}  // namespace
}  // namespace engine::test
