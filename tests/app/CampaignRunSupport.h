// What the campaign tests share: the real `hardcover` binary started headless through the menus
// with the bot, each run with its own store and event log, and a fixture reading a run's store.
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/prefs/Prefs.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/World.h"
#include "engine/scene/ContentDir.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Templates.h"
#include "state/StaticVariables.h"

// Starts the game as a child process, waits for it to end and turns what it leaves on disk into
// data a test can query. A test takes a GameRun from NewRun, which makes its folders, hands it to
// Start and then to Wait, and reads the events, errors and exit code after that, because Wait
// fills them in. Start does not wait for the child, so several runs can go side by side. UseStore
// puts a run's database behind this process's prefs, and CloseStore or TearDown swaps it for one
// in memory.
extern char** environ;

namespace hc_campaign {

namespace fs = std::filesystem;
using SV = StaticVariables;

inline std::string ContentDir() {
    const char* dir = std::getenv("HC_TEST_CONTENT");
    return dir && *dir ? dir : "";
}

// A started `hardcover` process, its store and event log in `dir`.
struct GameRun {
    fs::path dir;
    // Stays 0 when no process was started; Wait then returns at once and leaves exitCode at -1.
    pid_t pid = 0;
    int exitCode = -1;
    std::vector<nlohmann::json> events;
    std::string errors;

    fs::path Events() const { return dir / "e.jsonl"; }
    std::vector<nlohmann::json> Of(const std::string& type) const {
        std::vector<nlohmann::json> out;
        for (const auto& e : events)
            if (e.value("type", "") == type) out.push_back(e);
        return out;
    }
    std::vector<nlohmann::json> Bot(const std::string& action) const {
        std::vector<nlohmann::json> out;
        for (const auto& e : Of("autoplay"))
            if (e.value("action", "") == action) out.push_back(e);
        return out;
    }
    // Takes the last "done" event, so an earlier one in the same log does not count.
    std::string Verdict() const {
        const auto done = Bot("done");
        return done.empty() ? "(no verdict)" : done.back().value("verdict", "");
    }
};

// The caller's arguments go after the common ones. The run's folder must exist already, since the
// child's stderr file is opened in it.
inline void Start(GameRun& run, std::vector<std::string> args) {
    std::vector<std::string> all = {HC_HARDCOVER_EXE,
                                    "--headless",
                                    "--no-draw",
                                    "--autoplay",
                                    "--seed",
                                    "1",
                                    "--deterministic",
                                    "--data-dir",
                                    (run.dir / "data").string(),
                                    "--events",
                                    run.Events().string()};
    if (!ContentDir().empty()) {
        all.push_back("--content");
        all.push_back(ContentDir());
    }
    all.insert(all.end(), args.begin(), args.end());
    // These pointers lead into the strings of `all`, so `all` must not change from here until the
    // spawn.
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t io;
    posix_spawn_file_actions_init(&io);
    const std::string err = (run.dir / "stderr.txt").string();
    posix_spawn_file_actions_addopen(&io, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&io, 1, "/dev/null", O_WRONLY, 0);
    if (posix_spawn(&run.pid, argv[0], &io, nullptr, argv.data(), environ) != 0) {
        ADD_FAILURE() << "cannot start " << argv[0];
        // After a failed spawn the pid has no defined value; 0 keeps Wait from waiting on it.
        run.pid = 0;
    }
    posix_spawn_file_actions_destroy(&io);
}

inline void Wait(GameRun& run) {
    if (run.pid <= 0) return;
    int status = 0;
    waitpid(run.pid, &status, 0);
    // A child ended by a signal gets 128 plus the signal's number, as in a shell: signal 6 gives
    // 134.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::ifstream in(run.Events());
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            run.events.push_back(nlohmann::json::parse(line, nullptr, /*allow_exceptions=*/false));
    std::ifstream errIn(run.dir / "stderr.txt");
    run.errors.assign(std::istreambuf_iterator<char>(errIn), {});
}

class CampaignRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Names of parameterized tests hold slashes, which would make nested folders: "Plays/3"
        // becomes "Plays-3".
        std::replace(name.begin(), name.end(), '/', '-');
        root_ =
            fs::temp_directory_path() / ("hc-campaign-" + name + "-" + std::to_string(getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    void TearDown() override {
        engine::SceneManager::Reset();
        engine::World::Get().Reset();
        engine::Templates::Clear();
        engine::ResetContentDir();
        // The run's database is replaced before its folder is removed below.
        engine::Prefs::Install(engine::MakeMemoryPrefStore());
        SV::ResetToDefaults();
        // A failed test keeps its folder, so its event logs and stderr can be looked at.
        if (!HasFailure()) fs::remove_all(root_);
    }
    GameRun NewRun(const std::string& name) {
        GameRun r;
        r.dir = root_ / name;
        fs::create_directories(r.dir / "data");
        return r;
    }
    // Installs the run's store in this process, to read it or to set it up.
    static void UseStore(const GameRun& run) {
        std::string error;
        auto store =
            engine::OpenSqlitePrefStore((run.dir / "data" / "progress.db").string(), &error);
        // A failed assertion leaves this function but not the calling test, which goes on with the
        // store installed before.
        ASSERT_TRUE(store) << error;
        engine::Prefs::Install(std::move(store));
    }
    static void CloseStore() { engine::Prefs::Install(engine::MakeMemoryPrefStore()); }

    fs::path root_;
};

}  // namespace hc_campaign
