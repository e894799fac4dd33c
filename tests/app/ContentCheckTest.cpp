// The content check against copies of the game's content with one fault each: every kind of
// fault it exists for shows as a line naming the file, the JSON path and what is wrong, and a
// malformed file of any kind is a reported problem, never a crash. The untouched copy passes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ContentCheck.h"
#include "engine/scene/ContentDir.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Templates.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// Runs the content check over a scratch copy of the content and compares its report with what each
// case expects. Faults() is a table of cases: each damages the copy through EditJson, WriteText or
// direct file calls, and lists the pieces of text that one problem line must hold. The order is
// FreshCopy, then the fault, then the check, with the engine's content folder pointed at the copy
// before the check reads it. The copy stays on disk between tests and goes when the suite ends,
// while TearDown resets the engine's scenes, templates and content folder after each test.
fs::path ShippedContent() {
    if (const char* dir = std::getenv("HC_TEST_CONTENT"); dir && *dir) return dir;
    return fs::path(HC_SOURCE_DIR) / "content";
}

// One folder for every case: each case starts from a fresh copy of the content, but the
// navigation meshes built for earlier cases stay beside the scenes (they are keyed by their
// geometry, so a case that moves a cover builds its own), which keeps the table fast.
fs::path CopyFolder() {
    // Worked out once, so every helper gets the same path; the process id keeps test processes
    // running at the same time out of each other's copy.
    static const fs::path dir = fs::temp_directory_path() / ("hc_content_check_" + std::to_string(::getpid()));
    return dir;
}

// Clears what the last case left, then copies the content again. Files a case added go too, such
// as a second scene file, so no fault leaks into the next case.
void FreshCopy() {
    const fs::path dir = CopyFolder();
    if (fs::exists(dir)) {
        // The scenes folder is spared here because the kept meshes are in it; the next loop
        // empties it of everything else.
        for (const fs::directory_entry& e : fs::directory_iterator(dir))
            if (e.path().filename() != "scenes") fs::remove_all(e.path());
        for (const fs::directory_entry& e : fs::directory_iterator(dir / "scenes"))
            if (e.path().extension() != ".navmesh") fs::remove_all(e.path());
    }
    fs::create_directories(dir);
    const fs::path from = ShippedContent();
    // The recursive walk gives a folder before what is in it, so the target folder exists by the
    // time its files are copied.
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(from)) {
        const fs::path rel = fs::relative(e.path(), from);
        if (e.is_directory()) {
            // Meshes lying beside the source scenes are left out, so the ones in the copy are
            // those built there.
            fs::create_directories(dir / rel);
        } else if (e.path().extension() != ".navmesh") {
            fs::copy_file(e.path(), dir / rel, fs::copy_options::overwrite_existing);
        }
    }
}

// Throws when the file is missing or is not JSON, so a case cannot go on with an empty document.
// The ordered type keeps the keys in the order of the file.
Json ReadJson(const fs::path& file) {
    std::ifstream in(file);
    return Json::parse(in);
}
// Binary mode writes the bytes as given, which the stray-bytes case needs. The stream is a
// temporary, so the file is flushed and closed before this returns and the check can read it.
void WriteText(const std::string& rel, const std::string& text) {
    std::ofstream(CopyFolder() / rel, std::ios::binary | std::ios::trunc) << text;
}
// The edit works on the parsed document in memory, and the whole file is then written anew. Cases
// made this way stay valid JSON, so what the check meets is the changed value and not a syntax
// error.
void EditJson(const std::string& rel, const std::function<void(Json&)>& edit) {
    Json doc = ReadJson(CopyFolder() / rel);
    edit(doc);
    WriteText(rel, doc.dump(1));
}

// The layout's LevelData fields and the object tree of a layout file.
Json& Fields(Json& layout) { return layout["object"]["components"][0]["fields"]; }
// Finds a direct child by its name or, when it has no name, by its template. The first match wins,
// and the result refers into the document, so writing to it changes what EditJson saves.
Json& Child(Json& o, const std::string& name) {
    for (Json& c : o["children"])
        if (c.value("name", c.value("template", "")) == name) return c;
    // A case that names a node the layout no longer has stops here, instead of running with no
    // fault applied.
    throw std::runtime_error("no child " + name);
}

// One row of the table: `name` labels the trace when the case fails, and `apply` expects a fresh
// copy to work on.
struct Fault {
    const char* name;
    std::function<void()> apply;
    // One problem line must hold all of these.
    std::vector<std::string> expected;
};

// The first entry must stay first: the test of the command takes it with front() and looks for
// 'CoverSandbagz' in the output.
const std::vector<Fault>& Faults() {
    static const std::vector<Fault> faults = {
        {"a layout places a template that does not exist",
         [] {
             EditJson("templates/layouts/Mission1.json", [](Json& d) {
                 Child(Child(d["object"], "Point 1"), "Cover")["template"] = "CoverSandbagz";
             });
         },
         {"Mission1.json", "unknown template 'CoverSandbagz'"}},
        {"the level manager lacks the template of a kind a layout uses",
         [] {
             // The edit is in the managers' template, but the problem is expected against
             // Mission5.json, the layout whose boss entry needs the missing field.
             EditJson("templates/MissionManagers.json", [](Json& d) {
                 for (Json& c : Child(d["object"], "LevelManager")["components"])
                     if (c["type"] == "LevelManager") c["fields"].erase("obj_AIHumanBoss");
             });
         },
         {"Mission5.json", "/levelPtData/2/obj_enemyPoints/0/m_AI_Type", "no AI_HumanBoss template"}},
        {"a boss's route has lost its points",
         [] {
             // The cover node itself stays, so the entry's reference still leads somewhere; just
             // the points under it are gone, hence "0 route points".
             EditJson("templates/layouts/Mission5.json", [](Json& d) {
                 Child(Child(d["object"], "Point 3"), "AI 1 Cover")["children"] = Json::array();
             });
         },
         {"Mission5.json", "/levelPtData/2/obj_enemyPoints/0/obj_AiMoveToPoint", "has 0 route points"}},
        {"a soldier's entry has no cover point",
         [] {
             EditJson("templates/layouts/Mission1.json", [](Json& d) {
                 Fields(d)["levelPtData"][1]["obj_enemyPoints"][2]["obj_AiMoveToPoint"] = nullptr;
             });
         },
         {"Mission1.json", "/levelPtData/1/obj_enemyPoints/2/obj_AiMoveToPoint", "no point to move to"}},
        {"a star record names a field no record has",
         [] {
             // The value moves over to the misspelt key, so the record differs in that name alone.
             EditJson("data/star_records.json", [](Json& d) {
                 Json& r = d["records"][0];
                 r["i_TargetEnemyToKill"] = r["i_TargetEnemiesToKill"];
                 r.erase("i_TargetEnemiesToKill");
             });
         },
         {"star_records.json", "/records/0", "i_TargetEnemyToKill"}},
        {"a star record asks for more kills than the layout has enemies",
         [] { EditJson("data/star_records.json", [](Json& d) { d["records"][0]["i_TargetEnemiesToKill"] = 99; }); },
         {"star_records.json", "/records/0/i_TargetEnemiesToKill", "asks for 99 kills"}},
        // Mission 27's launcher faces aircraft, which count no kill, and gunners' jeeps that a
        // blast takes with their gunners as one.
        {"a launcher's kill star counts aircraft and gunners apart",
         [] { EditJson("data/star_records.json", [](Json& d) { d["records"][26]["i_TargetEnemiesToKill"] = 11; }); },
         {"star_records.json", "/records/26/i_TargetEnemiesToKill", "asks for 11 kills; its layout has at most 10"}},
        {"a star record's time is longer than the mission's",
         [] { EditJson("data/star_records.json", [](Json& d) { d["records"][4]["i_TargetTimeInSec"] = 100000; }); },
         {"star_records.json", "/records/4/i_TargetTimeInSec", "time limit"}},
        {"a soldier's cover point stands off the street",
         [] {
             // Only the height differs from the point's usual place at (-2.5, 0, 17.2): x and z
             // are kept and y goes to 4.
             EditJson("templates/layouts/Mission1.json", [](Json& d) {
                 Child(Child(d["object"], "Point 1"), "AI 1 Cover")["transform"]["position"] = {-2.5, 4.0, 17.2};
             });
         },
         {"Mission1.json", "/levelPtData/0/obj_enemyPoints/0/obj_AiMoveToPoint", "'Point 1/AI 1 Cover'",
          "cannot be reached"}},
        {"a soldier's cover point is walled in by the layout's own covers",
         [] {
             EditJson("templates/layouts/Mission1.json", [](Json& d) {
                 Json& point = Child(d["object"], "Point 1");
                 // Four walls round the cover point at (-2.5, 0, 17.2): it stands on the surface,
                 // but nothing can walk in.
                 const double x = -2.5, z = 17.2;
                 // Each pair is a centre and a size. The side walls cover 1.6 to 2.0 from the
                 // point in x, and the other two, 4.0 wide, reach 2.0 to each side, so the corners
                 // overlap and leave no gap. Inside, 3.2 by 2.8 stays free, which keeps the point
                 // itself on the surface. A centre at y 1.0 with height 2.0 puts the foot of each
                 // wall at 0.
                 const std::vector<std::pair<std::vector<double>, std::vector<double>>> walls = {
                     {{x, 1.0, z - 1.6}, {4.0, 2.0, 0.4}}, {{x, 1.0, z + 1.6}, {4.0, 2.0, 0.4}},
                     {{x - 1.8, 1.0, z}, {0.4, 2.0, 3.6}}, {{x + 1.8, 1.0, z}, {0.4, 2.0, 3.6}}};
                 // The walls become children of the same node as the cover point, so both use one
                 // local frame and the numbers above fit together whatever that node's own
                 // transform is.
                 for (const auto& [at, size] : walls)
                     point["children"].push_back(
                         {{"name", "Pen"},
                          {"transform", {{"position", at}}},
                          {"components", {{{"type", "BoxCollider"}, {"fields", {{"size", size}}}}}}});
             });
         },
         {"Mission1.json", "/levelPtData/0/obj_enemyPoints/0/obj_AiMoveToPoint", "cannot be reached"}},
        {"a stealth move marker stands on nothing the sneaking player can walk",
         [] {
             // Index 1 of a position is its height; the marker is lifted straight up and keeps its
             // x and z.
             EditJson("templates/layouts/Mission10.json", [](Json& d) {
                 Json& marker = Child(Child(d["object"], "Point 1"), "Stealth_Move_3");
                 marker["transform"]["position"][1] = 5.0;
             });
         },
         {"Mission10.json", "/object/children/0/children/", "marker 'Point 1/Stealth_Move_3'", "cannot be reached"}},
        {"the friend of a protect mission is sent to a spot on a roof",
         [] {
             EditJson("templates/layouts/Mission6.json", [](Json& d) {
                 Json& spot = Child(Child(d["object"], "Friend Spots"), "Spot 2");
                 spot["transform"]["position"][1] = 5.0;
             });
         },
         {"Mission6.json", "/fields/mt_RunToPositionArray/1", "the friend's spot 'Friend Spots/Spot 2'",
          "cannot be reached"}},
        {"the player's next cover point is off the street",
         [] {
             // Nodes count from 1 and the array from 0, so "Point 2" is expected at
             // /levelPtData/1.
             EditJson("templates/layouts/Mission1.json", [](Json& d) {
                 Child(Child(d["object"], "Point 2"), "Shoot")["transform"]["position"] = {2.6, 5.0, 20.9};
             });
         },
         {"Mission1.json", "/levelPtData/1/obj_CharacterShootPoint", "the player's cover point", "cannot be reached"}},
        {"a layout with no time to play",
         [] { EditJson("templates/layouts/Mission2.json", [](Json& d) { Fields(d)["mi_TimeForLevel"] = 0; }); },
         {"Mission2.json", "/mi_TimeForLevel", "lost as it starts"}},
        {"a point waits on a wave that no entry fills",
         [] {
             EditJson("templates/layouts/Mission1.json",
                      [](Json& d) { Fields(d)["levelPtData"][3]["mi_TotalDifferentAIInterval"] = 2; });
         },
         {"Mission1.json", "/levelPtData/3/mi_TotalDifferentAIInterval", "wave 2 of 2 has no entry"}},
        {"a wave holds only enemies the rifle cannot kill",
         [] {
             // Every entry of the point is changed, because one soldier left in a wave would be an
             // enemy the rifle can kill. The wave is still filled, so this is a different problem
             // from a wave with no entry.
             EditJson("templates/layouts/Mission1.json", [](Json& d) {
                 Json& p = Fields(d)["levelPtData"][3];
                 for (Json& e : p["obj_enemyPoints"]) e["m_AI_Type"] = "AI_Truck";
             });
         },
         {"Mission1.json", "/levelPtData/3/mi_TotalDifferentAIInterval", "no enemy the Assault rig can kill"}},
        {"a point counts more waves than it has entries, by far",
         [] {
             // The largest 32-bit int: a check that walked every claimed wave, or counted one past
             // the last, would not get to its report in good order.
             EditJson("templates/layouts/Mission1.json",
                      [](Json& d) { Fields(d)["levelPtData"][0]["mi_TotalDifferentAIInterval"] = 2147483647; });
         },
         {"Mission1.json", "/levelPtData/0/mi_TotalDifferentAIInterval", "has no entry"}},
        {"an entry of a kind the game does not have",
         [] {
             // Other entries give the kind as a name, this one as a number. Just the file and the
             // path are expected, so the wording of the message is left open.
             EditJson("templates/layouts/Mission1.json",
                      [](Json& d) { Fields(d)["levelPtData"][0]["obj_enemyPoints"][0]["m_AI_Type"] = 99; });
         },
         {"Mission1.json", "/levelPtData/0/obj_enemyPoints/0/m_AI_Type"}},
        {"an entry comes in a wave its point never reaches",
         [] {
             EditJson("templates/layouts/Mission1.json",
                      [](Json& d) { Fields(d)["levelPtData"][0]["obj_enemyPoints"][0]["i_CreateOrder"] = 5; });
         },
         {"Mission1.json", "/levelPtData/0/obj_enemyPoints/0/i_CreateOrder", "it never comes"}},
        {"the mission table names a layout with no file",
         [] {
             // The row is found by its mission number, but the problem names its place in the
             // array: mission 2 is expected at /missions/1.
             EditJson("data/missions.json", [](Json& d) {
                 for (Json& row : d["missions"])
                     if (row["mission"] == 2) row["layout"] = "Mission2b";
             });
         },
         {"missions.json", "/missions/1/layout", "'Mission2b'"}},
        {"a scene places another mission's layout at a mission's position",
         [] {
             // The table still asks for Mission9 at this position while the scene now holds a
             // second Mission7, so the expected line must name both.
             EditJson("scenes/Slum city_Baking.json", [](Json& d) {
                 for (Json& o : d["objects"])
                     if (o.value("name", "") == "Levels")
                         for (Json& level : o["children"])
                             if (level.value("template", "") == "Mission9") level["template"] = "Mission7";
             });
         },
         {"Slum city_Baking.json", "/fields/obj_Levels/5", "names layout 'Mission9'", "a copy of 'Mission7'"}},
        {"an animator names a controller that is not there",
         [] {
             WriteText("templates/AI_Soldier.json",
                       [] {
                           // The file is read to its end before WriteText opens it for truncation,
                           // since a call's arguments are evaluated first.
                           std::ifstream in(CopyFolder() / "templates/AI_Soldier.json");
                           std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
                           const std::string from = "animators/soldier.json";
                           // If the template no longer holds this text, find gives npos and
                           // replace throws, so the case cannot run without its fault.
                           text.replace(text.find(from), from.size(), "animators/soldierz.json");
                           return text;
                       }());
         },
         {"AI_Soldier.json", "/fields/controller", "animators/soldierz.json"}},
        // Malformed files of every kind the check reads.
        {"a truncated gun table", [] { WriteText("data/guns.json", "{\"AssaultGunDetails\": [ {"); },
         {"guns.json", "not valid JSON"}},
        {"an achievements table that is a folder",
         [] {
             // The file has to go first, because a folder cannot be made where a file has the same
             // name.
             fs::remove(CopyFolder() / "data/achievements.json");
             fs::create_directories(CopyFolder() / "data/achievements.json");
         },
         {"achievements.json"}},
        {"a mission table of stray bytes", [] { WriteText("data/missions.json", std::string("\x89PNG\r\n\x1a\n\0\0", 10)); },
         {"missions.json"}},
        {"an animator controller cut short", [] { WriteText("animators/soldier.json", "{\"parameters\": ["); },
         {"soldier.json"}},
        {"a scene with a value of the wrong kind",
         [] {
             // The file still parses; it is the type of the value that is wrong, text where a
             // layer number belongs.
             EditJson("scenes/RenderTest.json", [](Json& d) { d["objects"][0]["layer"] = "eight"; });
         },
         {"RenderTest.json", "/objects/0/layer"}},
        {"a layout that is not JSON", [] { WriteText("templates/layouts/Mission9.json", "Level 9 {"); },
         {"Mission9.json"}},
        {"a build list that is empty of scenes", [] { WriteText("build.json", "{\"scenes\": 7}"); },
         {"build.json"}},
        {"a scene file the build list does not name",
         [] { fs::copy_file(CopyFolder() / "scenes/RenderTest.json", CopyFolder() / "scenes/RenderTest2.json"); },
         {"RenderTest2.json", "not in the build list"}},
    };
    return faults;
}

class ContentCheckTest : public ::testing::Test {
protected:
    // The folder is removed once for the suite and not after each test, so later tests can use the
    // meshes already built. With the error code, a failed removal does not throw.
    static void TearDownTestSuite() {
        std::error_code ec;
        fs::remove_all(CopyFolder(), ec);
    }
    // The check works through state shared by the whole process, so a test that left it behind
    // would hand its scenes, templates and content folder to the next.
    void TearDown() override {
        engine::SceneManager::Reset();
        engine::Templates::Clear();
        engine::ResetContentDir();
    }
    // Call it after the copy is ready: the folder is set first because CheckContent takes no path
    // of its own.
    static app::ContentCheckReport CheckCopy() {
        engine::SetContentDir(CopyFolder());
        return app::CheckContent();
    }
};

// Text for failure messages, so a failed expectation shows all the problems that were reported.
std::string AllLines(const app::ContentCheckReport& r) {
    std::string out;
    for (const engine::LoadError& p : r.problems) out += p.ToString() + "\n";
    return out;
}

// Most counts are lower bounds, so new scenes, templates or missions do not break the test, while
// a check that skipped a whole kind of content would. The number of tables is exact and has to
// change along with the tables the check reads.
TEST_F(ContentCheckTest, TheUntouchedCopyPassesAndSaysWhatItLookedAt) {
    FreshCopy();
    const app::ContentCheckReport r = CheckCopy();
    EXPECT_TRUE(r.ok()) << AllLines(r);
    EXPECT_GE(r.scenes, 10);
    EXPECT_GE(r.templates, 40);
    EXPECT_GE(r.controllers, 10);
    EXPECT_EQ(r.tables, 4);
    EXPECT_GE(r.missions, 10);
    EXPECT_GT(r.paths, 100) << "the walkers' points were walked on the navigation surface";
    std::ostringstream out;
    // This is a second full check, on the content folder that CheckCopy set; its output must match
    // the summary of the first report.
    EXPECT_EQ(app::RunContentCheck(out), 0);
    EXPECT_EQ(out.str(), r.Summary() + "\n") << "a clean check prints only its summary";
    EXPECT_NE(out.str().find("no problems"), std::string::npos);
}

TEST_F(ContentCheckTest, EachFaultIsOneLineWithFileJsonPathAndWhatIsWrong) {
    for (const Fault& fault : Faults()) {
        SCOPED_TRACE(fault.name);
        FreshCopy();
        fault.apply();
        const app::ContentCheckReport r = CheckCopy();
        // ends the whole test, so the cases after a fault that goes unreported are not run. A
        // fault reported with the wrong text fails the softer expectation below, and the loop goes
        // on.
        ASSERT_FALSE(r.ok());
        bool found = false;
        for (const engine::LoadError& p : r.problems) {
            const std::string line = p.ToString();
            EXPECT_EQ(line.find('\n'), std::string::npos) << "one line per problem: " << line;
            // All the expected pieces must be in the same line; pieces spread over two problems do
            // not count. Further problems are allowed, since one fault may have several effects.
            bool all = true;
            for (const std::string& part : fault.expected) all = all && line.find(part) != std::string::npos;
            found = found || all;
        }
        EXPECT_TRUE(found) << AllLines(r);
    }
}

TEST_F(ContentCheckTest, TheCommandPrintsEachProblemThenTheSummaryAndFails) {
    FreshCopy();
    Faults().front().apply();
    engine::SetContentDir(CopyFolder());
    std::ostringstream out;
    // The exit status is 1 when there are problems, against 0 for the untouched copy.
    EXPECT_EQ(app::RunContentCheck(out), 1);
    const std::string text = out.str();
    EXPECT_NE(text.find("unknown template 'CoverSandbagz'"), std::string::npos) << text;
    // The text ends in a newline, so the search starts one character before it and finds the
    // newline that ends the line before the last. For "a\nb\n", of size 4, it starts at 2 and
    // gives 1, and the next search sees only the last line. With a single line there is no such
    // newline, and the search starts at 0.
    const size_t last = text.rfind('\n', text.size() - 2);
    EXPECT_NE(text.find("problem", last == std::string::npos ? 0 : last), std::string::npos)
        << "the summary comes last: " << text;
}

}  // namespace
