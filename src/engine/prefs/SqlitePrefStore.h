// The preference store on disk: one SQLite table in WAL mode, every write its
// own commit (or one commit for a Transact), every read a query. Opening moves a
// damaged file aside.
#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "engine/prefs/Prefs.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqlitePrefStore final : public PrefStore {
public:
    // How hard a commit pushes data to the device before it returns.
    // Normal: a commit survives a process kill at any moment; on power loss the
    //   store stays intact but the last commits since the WAL was last synced
    //   may be lost. Full: every commit is also synced, costing an fsync each.
    enum class Sync { Normal, Full };

    // See OpenSqlitePrefStore in Prefs.h; `sync` exists so the cost of each
    // choice can be measured, the game uses the default.
    static std::unique_ptr<SqlitePrefStore> Open(const std::string& path, std::string* error,
                                                 Sync sync = Sync::Normal);

    ~SqlitePrefStore() override;
    SqlitePrefStore(const SqlitePrefStore&) = delete;
    SqlitePrefStore& operator=(const SqlitePrefStore&) = delete;

    bool HasKey(std::string_view key) override;
    int GetInt(std::string_view key, int defaultValue = 0) override;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") override;
    std::optional<PrefValue> Get(std::string_view key) override;

    bool SetInt(std::string_view key, int value) override;
    bool SetString(std::string_view key, std::string_view value) override;
    bool DeleteKey(std::string_view key) override;
    bool DeleteAll() override;
    // BEGIN IMMEDIATE ... COMMIT: the write lock is taken up front, so a commit never
    // fails halfway for another writer (the `prefs` command waits up to 2 s for it).
    bool Transact(const std::function<bool()>& steps) override;

    std::vector<std::pair<std::string, PrefValue>> All() override;

    const std::string& Path() const { return path_; }

private:
    struct Statements;

    SqlitePrefStore(sqlite3* db, std::string path, std::unique_ptr<Statements> statements);

    std::optional<PrefValue> ReadLocked(std::string_view key, std::string_view action);
    bool StepWrite(sqlite3_stmt* statement, std::string_view key, std::string_view action);
    // A write that failed: inside a transaction, nothing of it may be committed.
    void WriteFailed(std::string_view action, std::string_view key);
    // Logs the connection's last error; `action` names what failed ("save").
    void ReportError(std::string_view action, std::string_view key);
    void LogOnce(std::string message);
    void ClearError() {
        if (!lastError_.empty()) lastError_.clear();
    }

    // The prepared statements are shared by every caller; held across a transaction, so
    // another thread's write never lands inside one (recursive: the steps write too).
    std::recursive_mutex mutex_;
    int depth_ = 0;             // transactions open, the outer one included
    bool transactionFailed_ = false;
    sqlite3* db_;
    std::string path_;
    std::unique_ptr<Statements> statements_;
    std::string lastError_;  // the last error logged, so a failing disk logs once, not per frame
};

}  // namespace engine
