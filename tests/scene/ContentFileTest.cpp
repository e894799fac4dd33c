// Every content file comes in through one reader: paths stay inside the content folder, and
// only regular files of a sane size are read. A FIFO never hangs a read, a link to a device
// never fills memory, and a scene named by the build list is held to the same rules.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "SceneTestSupport.h"
#include "engine/scene/ContentFile.h"
#include "engine/scene/SceneLoader.h"

namespace scenetest {
namespace {

namespace fs = std::filesystem;

TEST_F(SceneTest, TheContentReaderRefusesPathsOutOfTheFolderAndFilesThatAreNotFiles) {
    Write("data/table.json", R"({"rows": []})");
    Write("data/big.json", std::string(2048, ' '));
    ASSERT_EQ(::mkfifo((content() / "data/fifo.json").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", content() / "data/zero.json");
    fs::create_symlink(content() / "data/table.json", content() / "data/link.json");
    fs::create_directories(content() / "data/folder.json");
    const fs::path outside = content().parent_path() / (content().filename().string() + "-outside.json");
    std::ofstream(outside) << "{}";

    struct Case {
        std::string path;
        const char* refusal;  // nullptr: read
    };
    const Case cases[] = {
        {"data/table.json", nullptr},
        {"data/link.json", nullptr},  // a link to a regular file inside is an ordinary file
        {"data/fifo.json", "not a regular file (a FIFO)"},
        {"data/zero.json", "not a regular file (a device)"},
        {"data/folder.json", "not a regular file (a folder)"},
        {"data/big.json", "file too large (2048 bytes; the limit is 1024)"},
        {"data/absent.json", "file not found"},
        {outside.string(), "is absolute"},
        {"../" + outside.filename().string(), "leaves the content folder"},
        {"data/../../" + outside.filename().string(), "leaves the content folder"},
        {"", "no file named"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string error;
        const std::optional<std::string> text = engine::ReadContentFile(c.path, 1024, &error);
        if (!c.refusal) {
            ASSERT_TRUE(text) << error;
            EXPECT_EQ(*text, R"({"rows": []})");
            continue;
        }
        EXPECT_FALSE(text);
        EXPECT_NE(error.find(c.refusal), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << "one line";
    }
    fs::remove(outside);
}

TEST_F(SceneTest, ASceneOrTemplateThatIsNotARegularFileIsRefusedWithoutHanging) {
    WriteBuildList({"Piped", "Zero", "Uses"});
    fs::create_directories(content() / "scenes");
    ASSERT_EQ(::mkfifo((content() / "scenes/Piped.json").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", content() / "scenes/Zero.json");
    fs::create_directories(content() / "templates");
    ASSERT_EQ(::mkfifo((content() / "templates/Pipe.json").c_str(), 0600), 0);
    WriteScene("Uses", R"({"objects": [{"template": "Pipe"}]})");
    for (const char* scene : {"Piped", "Zero", "Uses"}) {
        SCOPED_TRACE(scene);
        const engine::LoadResult r = engine::SceneLoader::Validate(scene);
        ASSERT_FALSE(r.ok());
        EXPECT_NE(r.FullText().find("not a regular file"), std::string::npos) << r.FullText();
    }
}

// The strict reader builds what nlohmann's own reader builds, and draws its limits where they
// are: 256 levels of nesting are read, one value deeper is refused; a repeated key is found in
// an object of any size, by its path.
TEST(ContentJson, TheStrictReaderBuildsWhatJsonSaysAndDrawsItsLimitsExactly) {
    const std::string mixed =
        R"({"n": null, "t": true, "f": false, "i": -9223372036854775807, "u": 18446744073709551615,
            "x": 1.5e-7, "s": "caf\u00e9 \"q\" \n", "e": {}, "l": [[], [1, [2, {"k": [3]}]]],
            "o": {"a": {"b": {"c": [1.0, 2, "3"]}}}})";
    nlohmann::json doc;
    std::string error;
    ASSERT_TRUE(engine::ParseContentJson(mixed, doc, &error)) << error;
    EXPECT_EQ(doc, nlohmann::json::parse(mixed));
    EXPECT_TRUE(doc["u"].is_number_unsigned());
    EXPECT_TRUE(doc["o"]["a"]["b"]["c"][0].is_number_float());

    auto nested = [](int levels, const std::string& inside) {
        return std::string(static_cast<size_t>(levels), '[') + inside +
               std::string(static_cast<size_t>(levels), ']');
    };
    struct Case {
        std::string text;
        const char* problem;  // null: it reads
    };
    std::string manyKeys = "{";
    for (int i = 0; i < 100; ++i)
        manyKeys += "\"k" + std::to_string(i) + "\": " + std::to_string(i) + ", ";
    const Case cases[] = {
        {nested(256, "1"), nullptr},
        {nested(257, ""), nullptr},  // the innermost list holds nothing at the 257th level
        {nested(257, "1"), "nested more than 256 levels deep"},
        {nested(300, "{\"a\": 1}"), "nested more than 256 levels deep"},
        {manyKeys + "\"k57\": 0}", "/k57: duplicate key 'k57'"},
        {R"({"l": [0, {"a": 1}, {"b": 1, "b": 2}]})", "/l/2/b: duplicate key 'b'"},
        {R"({"a": 1, "b": {"a": 2}, "c": [{"a": 3}, {"a": 4}]})", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 80));
        error.clear();
        const bool ok = engine::ParseContentJson(c.text, doc, &error);
        if (!c.problem) {
            EXPECT_TRUE(ok) << error;
            EXPECT_EQ(doc, nlohmann::json::parse(c.text));
        } else {
            EXPECT_FALSE(ok);
            EXPECT_NE(error.find(c.problem), std::string::npos) << error;
        }
    }
}

TEST(ContentJson, ParseErrorsSayWhereAndNeverEchoTheFile) {
    struct Case {
        std::string text;
        const char* where;
    };
    const Case cases[] = {
        {"{\"a\": \x1b[2Jsecret", "line 1, column 7"},
        {"{\"a\": 1,\n \"b\": tru\x07secret}", "line 2, column"},
        {"\xff\xfesecret", "line 1, column 1"},
        {"{\"a\": 1, \"a\": 2}", "duplicate key 'a'"},
    };
    for (const Case& c : cases) {
        nlohmann::json doc;
        std::string error;
        EXPECT_FALSE(engine::ParseContentJson(c.text, doc, &error)) << c.text;
        EXPECT_NE(error.find(c.where), std::string::npos) << error;
        EXPECT_EQ(error.find("secret"), std::string::npos) << error;
        for (char ch : error) EXPECT_GE(static_cast<unsigned char>(ch), 0x20) << error;
    }
}

}  // namespace
}  // namespace scenetest
