// Bad scene data is refused whole: each problem names the file, the JSON path and
// what is wrong, and nothing of the refused scene ever runs.
#include <gtest/gtest.h>

#include "SceneTestSupport.h"
#include "engine/scene/SceneLoader.h"

namespace scenetest {
namespace {

using engine::SceneManager;

// One row of the table below. The test looks for the last three members with find, so a row quotes
// only the fragment that matters and the rest of the message can be reworded freely.
struct BadCase {
    const char* label;
    const char* scene;  // the text of scenes/Bad.json
    const char* file;   // a part of the file name the message must carry
    // Indexes in the path count from zero: "/objects/0/components/1/type" is the type of the
    // second component of the first object.
    const char* where;  // the JSON path (or line) it must carry
    const char* what;   // what it must say
};

// Each row becomes a test of its own. Its label also becomes the test's name, so two labels must
// still differ once their spaces and punctuation have turned into underscores.
const BadCase kBadCases[] = {
    {"malformed JSON", "{\"objects\": [\n  {\"name\": \"A\",}\n]}", "scenes/Bad.json", "line 2", "syntax error"},
    {"unknown component type",
     R"({"objects": [{"name": "A", "components": [{"type": "Target"}, {"type": "Targte"}]}]})", "scenes/Bad.json",
     "/objects/0/components/1/type", "unknown component type 'Targte' (did you mean 'Target'?)"},
    {"unknown field",
     R"({"objects": [{"name": "A", "components": [{"type": "Target", "fields": {"mi_Helth": 3}}]}]})",
     "scenes/Bad.json", "/objects/0/components/0/fields/mi_Helth", "unknown field 'mi_Helth' of Target"},
    {"wrong type",
     R"({"objects": [{"name": "A", "components": [{"type": "Everything", "fields": {"mf_Speed": "fast"}}]}]})",
     "scenes/Bad.json", "/objects/0/components/0/fields/mf_Speed", "expected a number"},
    {"wrong type deep in a list",
     R"({"objects": [{"name": "A", "components": [{"type": "Everything",
         "fields": {"waves": [{"count": 1}, {"count": 1.5}]}}]}]})",
     "scenes/Bad.json", "/objects/0/components/0/fields/waves/1/count", "expected an integer"},
    {"broken object reference",
     R"({"objects": [{"name": "A", "components": [{"type": "Everything", "fields": {"obj_Target": "/B/C"}}]},
                     {"name": "B"}]})",
     "scenes/Bad.json", "/objects/0/components/0/fields/obj_Target", "broken reference '/B/C': no object 'C' under '/B'"},
    {"component reference to an object without it",
     R"({"objects": [{"name": "A", "components": [{"type": "Everything", "fields": {"scr_Target": "/B"}}]},
                     {"name": "B"}]})",
     "scenes/Bad.json", "/objects/0/components/0/fields/scr_Target", "'B' has no Target component"},
    {"unknown template", R"({"objects": [{"template": "Ghost"}]})", "scenes/Bad.json", "/objects/0/template",
     "unknown template 'Ghost'"},
    {"template name that is a path", R"({"objects": [{"template": "../scenes/Bad"}]})", "scenes/Bad.json",
     "/objects/0/template", "is not a template name"},
    {"unknown key", R"({"objects": [{"name": "A", "childern": []}]})", "scenes/Bad.json",
     "/objects/0/childern", "unknown key 'childern' (did you mean 'children'?)"},
    {"duplicate key", R"({"objects": [{"name": "A", "name": "B"}]})", "scenes/Bad.json", "/objects/0/name",
     "duplicate key"},
    {"layer out of range", R"({"objects": [{"name": "A", "layer": 40}]})", "scenes/Bad.json", "/objects/0/layer",
     "from 0 to 31"},
    {"bad vector", R"({"objects": [{"name": "A", "transform": {"position": [1, 2]}}]})", "scenes/Bad.json",
     "/objects/0/transform/position", "3 numbers"},
    {"wrong format", R"({"format": 9, "objects": []})", "scenes/Bad.json", "/format", "unsupported format"},
    {"not an object at the top", R"([1, 2])", "scenes/Bad.json", "", "expected an object"},
};

// Every row gets a fresh SetUp and TearDown from SceneTest, so the files, counters and errors of
// one bad scene can't colour the result of the next.
class BadDataTest : public SceneTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadDataTest, IsRefusedWholeWithFileAndPath) {
    const BadCase& c = GetParam();
    WriteBuildList({"Good", "Bad"});
    WriteScene("Good", R"({"objects": [{"name": "Keeper", "components": [{"type": "Target"}]}]})");
    WriteScene("Bad", c.scene);
    // A good object ahead of the bad one, so a half-built scene would show.
    ASSERT_TRUE(SceneManager::LoadScene("Good").ok());
    // SetUp zeroed the counter, so this 1 is the Keeper's Target. The unknown component row has a
    // valid Target just before its misspelt one; if that woke, the same count at the end would be
    // 2.
    ASSERT_EQ(Target::Awakened(), 1);

    std::string observed;
    // The observer joins the scene name and the message into one string, so a single comparison
    // further down checks both of its arguments.
    SceneManager::SetFailureObserver(
        [&](const std::string& name, const engine::LoadResult& r) { observed = name + ": " + r.message(); });
    const engine::LoadResult r = SceneManager::LoadScene("Bad");
    ASSERT_FALSE(r.ok()) << c.label;
    const std::string msg = r.message();
    EXPECT_NE(msg.find(c.file), std::string::npos) << c.label << ": " << msg;
    EXPECT_NE(msg.find(c.where), std::string::npos) << c.label << ": " << msg;
    EXPECT_NE(msg.find(c.what), std::string::npos) << c.label << ": " << msg;
    EXPECT_EQ(observed, "Bad: " + msg);

    // Running frames after the refusal gives anything wrongly put in place the chance to wake,
    // which the next two checks would then catch.
    Frames(2);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Good") << "the running scene keeps running";
    EXPECT_EQ(Target::Awakened(), 1) << "nothing of the refused scene woke";
    const auto errors = TakeErrors();
    ASSERT_EQ(errors.size(), 1u);
    // message() may end in a count such as " (and 1 more problem)", which the logged line need not
    // repeat, so only the part before it is compared. When there is no such ending, find returns
    // npos and substr keeps the whole message.
    EXPECT_NE(errors[0].find(msg.substr(0, msg.find(" (and"))), std::string::npos) << errors[0];
}

INSTANTIATE_TEST_SUITE_P(Cases, BadDataTest, ::testing::ValuesIn(kBadCases),
                         [](const ::testing::TestParamInfo<BadCase>& param) {
                             std::string n = param.param.label;
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names: "unknown key" becomes "unknown_key". The cast below matters
                             // because isalnum is undefined for negative char values.
                             for (char& ch : n)
                                 if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

// The two mistakes sit in separate objects and are of different kinds, so finding the second
// proves that checking went on past the first.
TEST_F(SceneTest, EveryProblemOfAFileIsListedNotJustTheFirst) {
    WriteBuildList({"Bad"});
    WriteScene("Bad", R"({"objects": [
        {"name": "A", "components": [{"type": "Nope"}]},
        {"name": "B", "components": [{"type": "Target", "fields": {"mi_Health": true}}]}]})");
    const engine::LoadResult r = engine::SceneLoader::Validate("Bad");
    // The size is asserted before the entries are indexed. The entries are expected in file order,
    // the first object's problem ahead of the second's.
    ASSERT_EQ(r.errors().size(), 2u) << r.FullText();
    EXPECT_EQ(r.errors()[0].where, "/objects/0/components/0/type");
    EXPECT_EQ(r.errors()[1].where, "/objects/1/components/0/fields/mi_Health");
    // message() gives one problem in full and only counts the others, so two errors read as "and 1
    // more".
    EXPECT_NE(r.message().find("(and 1 more problem)"), std::string::npos);
}

// A broken template has to be traceable from both ends: the path inside the template file, and the
// place in the scene that uses it. Template paths begin with /object because the file holds a
// single object, while scene paths begin with /objects and an index.
TEST_F(SceneTest, BrokenTemplateNamesTheTemplateFile) {
    WriteBuildList({"Main"});
    WriteTemplate("Crate", R"({"object": {"name": "Crate", "components": [{"type": "Target", "fields": {"x": 1}}]}})");
    WriteScene("Main", R"({"objects": [{"template": "Crate"}]})");
    const engine::LoadResult r = engine::SceneLoader::Validate("Main");
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.FullText().find("templates/Crate.json: /object/components/0/fields/x: unknown field 'x'"),
              std::string::npos)
        << r.FullText();
    EXPECT_NE(r.FullText().find("scenes/Main.json: /objects/0/template"), std::string::npos) << r.FullText();
}

TEST_F(SceneTest, DeeplyNestedFileIsRefusedNotRecursedInto) {
    WriteBuildList({"Deep"});
    // The brackets balance, so the text is valid JSON and its depth is the only thing wrong with
    // it. Reading it by unlimited recursion could exhaust the stack.
    WriteScene("Deep", "{\"objects\": [{\"name\": \"A\", \"comment\": " + std::string(100000, '[') +
                           std::string(100000, ']') + "}]}");
    const engine::LoadResult r = engine::SceneLoader::Validate("Deep");
    ASSERT_FALSE(r.ok());
    // Each array is the first element of the one around it, so every level adds another "/0" to
    // the path. The path is therefore long, and a failure prints only the first 300 characters.
    EXPECT_NE(r.message().find("scenes/Deep.json: /objects/0/comment/0/0/"), std::string::npos) << r.message().substr(0, 300);
    EXPECT_NE(r.message().find("nested more than 256 levels deep"), std::string::npos);
}

TEST_F(SceneTest, TemplateChainsDeeperThanAnyRealOneAreRefused) {
    // T0 places T1, T1 places T2 and so on up to T39, which places T40. With T40 written below, no
    // template is missing and none contains itself, so the only problem left is a chain longer
    // than 32.
    for (int i = 0; i < 40; ++i)
        WriteTemplate("T" + std::to_string(i), R"({"object": {"name": "N", "children": [{"template": "T)" +
                                                   std::to_string(i + 1) + R"("}]}})");
    WriteTemplate("T40", R"({"object": {"name": "End"}})");
    const engine::LoadResult r = engine::Templates::Load("T0");
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.FullText().find("templates nested more than 32 deep"), std::string::npos) << r.FullText();
}

// Twenty-two small templates, each placing two of the next, would make four million
// objects. The load is refused with one problem once it would pass its object budget, at
// once and in the background alike, and nothing of it runs.
TEST_F(SceneTest, TemplatesThatFanOutAreRefusedOncePastTheObjectBudget) {
    // Each level doubles the count, so the leaf F22 would be placed 2^22 = 4,194,304 times. The
    // chain is only 23 templates long, under the nesting limit of 32, so it is the object budget
    // that has to stop it.
    constexpr int kLevels = 22;
    for (int i = 0; i < kLevels; ++i) {
        const std::string next = "F" + std::to_string(i + 1);
        WriteTemplate("F" + std::to_string(i), R"({"object": {"name": "N", "children": [{"template": ")" + next +
                                                   R"("}, {"template": ")" + next + R"("}]}})");
    }
    // Only the leaf carries a Target, so the awake counter shows whether any end of the tree ever
    // ran.
    WriteTemplate("F" + std::to_string(kLevels), R"({"object": {"name": "Leaf", "components": [{"type": "Target"}]}})");
    WriteScene("Fan", R"({"objects": [{"name": "Keep"}, {"template": "F0"}]})");
    WriteBuildList({"Start", "Fan"});
    WriteScene("Start", R"({"objects": [{"name": "Logo"}]})");
    ASSERT_TRUE(SceneManager::LoadScene("Start").ok());
    Frames(1);
    // Drops whatever was logged so far, so that the error counts below belong to the Fan loads
    // alone.
    TakeErrors();
    Target::Awakened() = 0;

    const engine::LoadResult now = SceneManager::LoadScene("Fan");
    ASSERT_FALSE(now.ok());
    // One problem for the whole load, not one for each template placed after the budget ran out.
    ASSERT_EQ(now.errors().size(), 1u) << now.FullText();
    EXPECT_NE(now.message().find("more than 100000 objects"), std::string::npos) << now.message();
    EXPECT_NE(now.message().find("templates placed inside templates multiply"), std::string::npos);
    // TakeErrors also empties the log, so the background load below starts from none and its own
    // count of one means something.
    EXPECT_EQ(TakeErrors().size(), 1u) << "one error line";

    SceneManager::SetAsyncBudget({1000.0f, 5000, /*waitForFiles=*/true});
    auto op = SceneManager::LoadSceneAsync("Fan");
    // The frame limit keeps a load that never finishes from hanging the run; the check of the
    // state below then fails instead.
    for (int frame = 0; frame < 200 && !op->isDone(); ++frame) Frames(1);
    EXPECT_EQ(op->state(), engine::SceneLoadOperation::State::Failed);
    EXPECT_EQ(op->result().errors().size(), 1u) << op->result().FullText();
    EXPECT_EQ(TakeErrors().size(), 1u);

    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Start");
    EXPECT_EQ(Target::Awakened(), 0) << "nothing of the refused scene woke";
    // FindLoaded is used because Templates::Get reads a template on first use, and the check
    // itself would then go and read F1.
    EXPECT_FALSE(engine::Templates::FindLoaded("F1")) << "its templates never joined the library";
}

// The build list names a scene whose file is never written, so the name is known and only the
// reading can fail.
TEST_F(SceneTest, MissingSceneFileOfTheBuildListIsReported) {
    WriteBuildList({"Gone"});
    const engine::LoadResult r = SceneManager::LoadScene("Gone");
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.message().find("scenes/Gone.json"), std::string::npos) << r.message();
    EXPECT_NE(r.message().find("file not found"), std::string::npos) << r.message();
    TakeErrors();
}

}  // namespace
}  // namespace scenetest
