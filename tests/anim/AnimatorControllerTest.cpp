// Controller files: malformed ones are refused whole, naming the file and the JSON path of the
// fault; good ones are read once and shared.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "WorldFixture.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorControllerCache.h"

using namespace engine;

namespace {

// Checks how animator controllers are read, first from JSON text and then from files through the
// shared cache. The parsing tests hand text to AnimatorController::FromText, which returns null
// and fills a list of errors when anything is wrong; the table of bad files runs one test per
// entry. The cache tests write files to a temporary content folder and load them by relative path.
// The cache and its content root are static, so the fixture clears and resets them around each
// test.
struct BadFile {
    const char* what;
    const char* json;
    const char* path;     // JSON path the error must name
    const char* message;  // and a word of what is wrong
};

// The test framework finds this overload through the argument's namespace and prints the case's
// name on failure instead of its raw bytes, so it has to stay in the same namespace as BadFile.
void PrintTo(const BadFile& b, std::ostream* os) {
    *os << b.what;
}

class MalformedControllerTest : public ::testing::TestWithParam<BadFile> {};

TEST_P(MalformedControllerTest, IsRefusedWithFileAndJsonPath) {
    const BadFile& c = GetParam();
    std::vector<std::string> errors;
    // The file name is only a label for the messages: the content comes from the text, and no such
    // file has to exist.
    auto controller = AnimatorController::FromText(c.json, "animators/broken.json", errors);
    EXPECT_FALSE(controller);
    ASSERT_FALSE(errors.empty());
    // One fault may bring more than one message, so the whole list is joined and searched instead
    // of relying on the first entry.
    std::string all;
    for (const auto& e : errors) all += e + "\n";
    // File name, colon and path are searched as one string, so the path has to follow the name
    // directly. The message is looked for separately.
    EXPECT_NE(all.find("animators/broken.json: " + std::string(c.path)), std::string::npos) << all;
    EXPECT_NE(all.find(c.message), std::string::npos) << all;
}

// For a missing key the path names the key that should be there, such as
// /layers/0/states/0/length. Text that is not JSON has no path, so that entry puts the parser's
// words in the path slot: its text is 12 characters long and the fault is found at column 13, just
// past the end. A transition with neither exit time nor condition is refused because it would fire
// on every frame.
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedControllerTest,
    ::testing::Values(
        BadFile{"not json", R"({"layers": [)", "not valid JSON", "line 1, column 13"},
        BadFile{"not an object", R"([1, 2])", "/", "expected an object"},
        BadFile{"no layers", R"({"parameters": []})", "/layers", "missing"},
        BadFile{"empty layer list", R"({"layers": []})", "/layers", "at least one layer"},
        BadFile{"misspelt key",
                R"({"layers": [{"name": "B", "states": [{"name": "A", "lenght": 1}]}]})",
                "/layers/0/states/0/lenght", "unknown key"},
        BadFile{"missing length", R"({"layers": [{"name": "B", "states": [{"name": "A"}]}]})",
                "/layers/0/states/0/length", "missing"},
        BadFile{"zero length",
                R"({"layers": [{"name": "B", "states": [{"name": "A", "length": 0}]}]})",
                "/layers/0/states/0/length", "out of range"},
        BadFile{"length as text",
                R"({"layers": [{"name": "B", "states": [{"name": "A", "length": "1"}]}]})",
                "/layers/0/states/0/length", "expected a number"},
        BadFile{
            "duplicate state",
            R"({"layers": [{"name": "B", "states": [{"name": "A", "length": 1}, {"name": "A", "length": 1}]}]})",
            "/layers/0/states/1/name", "two states"},
        BadFile{
            "unknown destination",
            R"({"layers": [{"name": "B", "states": [{"name": "A", "length": 1, "transitions": [{"to": "Z", "exitTime": 1}]}]}]})",
            "/layers/0/states/0/transitions/0/to", "no state named 'Z'"},
        BadFile{
            "transition that would fire every frame",
            R"({"layers": [{"name": "B", "states": [{"name": "A", "length": 1, "transitions": [{"to": "A"}]}]}]})",
            "/layers/0/states/0/transitions/0", "every frame"},
        BadFile{"unknown parameter in a condition",
                R"({"layers": [{"name": "B", "states": [{"name": "A", "length": 1}],
                   "anyState": [{"to": "A", "conditions": [{"parameter": "Dead", "mode": "if"}]}]}]})",
                "/layers/0/anyState/0/conditions/0/parameter", "no parameter named 'Dead'"},
        BadFile{"mode that does not fit the type",
                R"({"parameters": [{"name": "Move", "type": "float"}],
                   "layers": [{"name": "B", "states": [{"name": "A", "length": 1}],
                   "anyState": [{"to": "A", "conditions": [{"parameter": "Move", "mode": "if"}]}]}]})",
                "/layers/0/anyState/0/conditions/0/mode", "does not apply"},
        BadFile{"comparison without threshold",
                R"({"parameters": [{"name": "N", "type": "int"}],
                   "layers": [{"name": "B", "states": [{"name": "A", "length": 1}],
                   "anyState": [{"to": "A", "conditions": [{"parameter": "N", "mode": "equals"}]}]}]})",
                "/layers/0/anyState/0/conditions/0/threshold", "missing"},
        BadFile{
            "trigger with a default",
            R"({"parameters": [{"name": "T", "type": "trigger", "default": true}], "layers": [{"name": "B", "states": [{"name": "A", "length": 1}]}]})",
            "/parameters/0/default", "trigger has no default"},
        BadFile{
            "unknown parameter type",
            R"({"parameters": [{"name": "T", "type": "double"}], "layers": [{"name": "B", "states": [{"name": "A", "length": 1}]}]})",
            "/parameters/0/type", "not one of"},
        BadFile{
            "event past the clip end",
            R"({"layers": [{"name": "B", "states": [{"name": "A", "length": 1, "events": [{"time": 2, "function": "F"}]}]}]})",
            "/layers/0/states/0/events/0/time", "out of range"},
        BadFile{
            "event with both times",
            R"({"layers": [{"name": "B", "states": [{"name": "A", "length": 1, "events": [{"time": 0.5, "normalizedTime": 0.5, "function": "F"}]}]}]})",
            "/layers/0/states/0/events/0", "exactly one"},
        BadFile{
            "event argument of no usable kind",
            R"({"layers": [{"name": "B", "states": [{"name": "A", "length": 1, "events": [{"time": 0.5, "function": "F", "argument": [1]}]}]}]})",
            "/layers/0/states/0/events/0/argument", "expected an integer"},
        BadFile{
            "speed parameter that is not a float",
            R"({"parameters": [{"name": "Go", "type": "bool"}], "layers": [{"name": "B", "states": [{"name": "A", "length": 1, "speedParameter": "Go"}]}]})",
            "/layers/0/states/0/speedParameter", "not a float"},
        BadFile{
            "default state that does not exist",
            R"({"layers": [{"name": "B", "defaultState": "Q", "states": [{"name": "A", "length": 1}]}]})",
            "/layers/0/defaultState", "no state named 'Q'"},
        BadFile{
            "pose the figure cannot draw",
            R"({"layers": [{"name": "B", "states": [{"name": "A", "length": 1, "pose": "Dance"}]}]})",
            "/layers/0/states/0/pose", "not one of Idle"},
        BadFile{
            "layer weight out of range",
            R"({"layers": [{"name": "B", "weight": 2, "states": [{"name": "A", "length": 1}]}]})",
            "/layers/0/weight", "out of range"}),
    [](const ::testing::TestParamInfo<BadFile>& param) {
        // Test names may hold only letters, digits and underscores, so "not json" becomes
        // "not_json". Names must also be unique, so two descriptions may not differ in punctuation
        // alone.
        std::string n = param.param.what;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

// State A lacks its length and state C has a negative one. Both are reported, so reading goes on
// after the first fault and one run lists everything there is to correct.
TEST(AnimatorControllerTest, EveryFaultOfAFileIsListed) {
    std::vector<std::string> errors;
    auto c = AnimatorController::FromText(
        R"({"layers": [{"name": "B", "states": [{"name": "A"}, {"name": "C", "length": -1}]}]})",
        "x.json", errors);
    EXPECT_FALSE(c);
    EXPECT_EQ(errors.size(), 2u);
}

// First refers to Later before Later is declared, and so does defaultState, so names have to be
// resolved against the complete list of states rather than in reading order.
TEST(AnimatorControllerTest, ForwardReferencesAndDefaultsAreRead) {
    std::vector<std::string> errors;
    auto c = AnimatorController::FromText(R"({
      "parameters": [{"name": "Move", "type": "float", "default": 0.5}, {"name": "States", "type": "int", "default": 2}],
      "layers": [{"name": "Base", "defaultState": "Later", "states": [
        {"name": "First", "length": 1, "transitions": [{"to": "Later", "exitTime": 1}]},
        {"name": "Later", "length": 2, "loop": true, "tag": "T", "events": [
          {"time": 1.5, "function": "B"}, {"time": 0.5, "function": "A"}]}]}]})",
                                          "ok.json", errors);
    // The streamed text is evaluated only when the assertion fails, so front() is not called on
    // the empty list of a good file.
    ASSERT_TRUE(c) << errors.front();
    const auto& layer = c->layers()[0];
    // States are referred to by their position in the layer's list: Later is the second one, index
    // 1.
    EXPECT_EQ(layer.defaultState, 1);
    EXPECT_EQ(layer.states[0].transitions[0].destination, 1);
    // The file gives no duration, so this is the default fade of a quarter of a second.
    EXPECT_FLOAT_EQ(layer.states[0].transitions[0].duration, 0.25f);
    ASSERT_EQ(layer.states[1].events.size(), 2u);
    EXPECT_EQ(layer.states[1].events[0].function, "A");  // sorted by time
    // Event times are stored as a share of the clip: 1.5 s of a 2 s clip is 0.75. B was written
    // first but comes second after sorting.
    EXPECT_FLOAT_EQ(layer.states[1].events[1].normalizedTime, 0.75f);
    EXPECT_EQ(layer.states[0].pose, AnimatorPose::Idle);  // a name that is no pose draws idle
    EXPECT_FLOAT_EQ(c->parameters()[0].defaultFloat, 0.5f);
    EXPECT_EQ(c->parameters()[1].defaultInt, 2);
    // The file does not mention the IK pass; the first layer has it switched on by default.
    EXPECT_TRUE(layer.ikPass);
}

class ControllerCacheTest : public hc_test::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        // The cache outlives a single test, so an entry loaded earlier under the same path would
        // be returned instead of the file this test writes.
        AnimatorControllerCache::Clear();
        // The process id in the name keeps test processes that run at the same time out of each
        // other's folders.
        dir = std::filesystem::temp_directory_path() / ("hc_anim_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        AnimatorControllerCache::SetContentRoot(dir.string());
    }
    void TearDown() override {
        // The root is static too; left as it is, later tests would look for their controllers in a
        // folder that is removed below.
        AnimatorControllerCache::SetContentRoot("");
        WorldFixture::TearDown();
        AnimatorControllerCache::Clear();
        std::filesystem::remove_all(dir);
    }
    // Writes a controller into the test's content folder; returns its content path.
    std::string Write(const std::string& name, const std::string& text) {
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the caller loads it.
        std::ofstream(dir / name) << text;
        return name;
    }
    std::filesystem::path dir;
};

TEST_F(ControllerCacheTest, FileIsReadOnceAndShared) {
    const std::string path =
        Write("ok.json", R"({"layers": [{"name": "B", "states": [{"name": "A", "length": 1}]}]})");
    auto a = AnimatorControllerCache::Load(path);
    std::filesystem::remove(dir / path);  // a second load must not touch the disk
    auto b = AnimatorControllerCache::Load(path);
    ASSERT_TRUE(a);
    // Comparing the addresses proves that one object is shared, where comparing contents would
    // also accept two equal copies.
    EXPECT_EQ(a.get(), b.get());
    EXPECT_EQ(AnimatorControllerCache::Size(), 1u);
}

TEST_F(ControllerCacheTest, MalformedFileIsReportedOnceWithItsPath) {
    const std::string path =
        Write("bad.json",
              R"({"layers": [{"name": "B", "states": [{"name": "A", "length": 1, "loop": 1}]}]})");
    std::vector<std::string> errors;
    EXPECT_FALSE(AnimatorControllerCache::Load(path, errors));
    // The failure is remembered as well: this second load of the same path returns null again but
    // adds nothing to the log, so the count below stays at one.
    EXPECT_FALSE(AnimatorControllerCache::Load(path));
    const hc_test::Lines logged = TakeErrors();
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find(path + ": /layers/0/states/0/loop"), std::string::npos) << logged[0];
    ASSERT_EQ(errors.size(), 1u);
    // The caller's list and the log receive the same text.
    EXPECT_EQ(errors[0], logged[0]);
}

// A controller is named relative to the content folder and must be a regular file there: a
// path out of the folder, a FIFO (which would hang the read) or a link to a device (which
// would fill memory) is refused with one message, and nothing is read from it.
TEST_F(ControllerCacheTest, PathsOutOfTheContentFolderAndFilesThatAreNotFilesAreRefused) {
    // The file lies beside the content folder, so both its absolute path and "../" plus its name
    // lead to it. It holds a valid controller, which means a refusal can only come from where it
    // is.
    const std::string outside = (dir.parent_path() / ("hc_anim_outside_" + std::to_string(::getpid()) + ".json")).string();
    std::ofstream(outside) << R"({"layers": [{"name": "B", "states": [{"name": "A", "length": 1}]}]})";
    // mkfifo returns 0 on success. Without this check a failed call would leave no file, and the
    // case would fail later with a misleading "file not found".
    ASSERT_EQ(::mkfifo((dir / "fifo.json").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", dir / "zero.json");
    std::filesystem::create_directories(dir / "folder.json");
    struct Case {
        std::string path;
        const char* why;
    };
    // The last case is the plain one, a path inside the folder with nothing there; it shows that
    // the other messages tell their causes apart from a missing file.
    for (const Case& c : {Case{outside, "is absolute"},
                          Case{"../" + std::filesystem::path(outside).filename().string(), "leaves the content folder"},
                          Case{"fifo.json", "not a regular file (a FIFO)"},
                          Case{"zero.json", "not a regular file (a device)"},
                          Case{"folder.json", "not a regular file (a folder)"},
                          Case{"absent.json", "file not found"}}) {
        SCOPED_TRACE(c.path);
        std::vector<std::string> errors;
        EXPECT_FALSE(AnimatorControllerCache::Load(c.path, errors));
        // Taking the errors empties the log, so each case is held to exactly one message of its
        // own.
        const auto logged = TakeErrors();
        ASSERT_EQ(logged.size(), 1u);
        EXPECT_NE(logged[0].find(c.why), std::string::npos) << logged[0];
    }
    // This file is outside dir, so the remove_all in TearDown does not reach it.
    std::filesystem::remove(outside);
}

TEST_F(ControllerCacheTest, ShippedControllerIsValid) {
    // Drops the temporary root from SetUp, so that the path below is looked up in the game's own
    // content.
    AnimatorControllerCache::SetContentRoot("");
    std::vector<std::string> errors;
    auto c = AnimatorControllerCache::Load("animators/test_controller.json", errors);
    EXPECT_TRUE(c) << (errors.empty() ? "" : errors.front());
}

}  // namespace
