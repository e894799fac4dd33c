// The preference store on disk: one SQLite table in WAL mode, every write its
// own commit, every read a query. Opening moves a damaged file aside.
#include "engine/prefs/SqlitePrefStore.h"

#include <spdlog/spdlog.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <vector>

namespace engine {

namespace {

namespace fs = std::filesystem;

// Written into the file header so that a file of some other program is never
// taken for a store ("HCPR").
constexpr long long kApplicationId = 0x48435052;
constexpr long long kSchemaVersion = 1;

// One row per key. `kind` says which value column is set; the CHECKs keep the
// two columns consistent with it, and keep integers within 32 bits, so every
// row can be read back as exactly what was written.
constexpr const char* kCreateTable = R"sql(
CREATE TABLE IF NOT EXISTS prefs (
    key TEXT PRIMARY KEY NOT NULL CHECK (typeof(key) = 'text'),
    kind TEXT NOT NULL CHECK (kind IN ('int', 'string')),
    int_value INTEGER CHECK (int_value BETWEEN -2147483648 AND 2147483647),
    text_value TEXT,
    CHECK ((kind = 'int' AND typeof(int_value) = 'integer' AND text_value IS NULL)
        OR (kind = 'string' AND typeof(text_value) = 'text' AND int_value IS NULL))
) WITHOUT ROWID)sql";

constexpr std::array<const char*, 4> kColumns = {"key", "kind", "int_value", "text_value"};

// A writer that has to wait for another process (the `prefs` command while
// the game runs) waits this long before the write fails.
constexpr int kBusyTimeoutMs = 2000;

struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using DbHandle = std::unique_ptr<sqlite3, DbCloser>;

struct StmtFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using StmtHandle = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

// Ends a statement's run when the call is done with it, so no read
// transaction or lock outlives a call and no bound pointer outlives its data.
struct ResetOnExit {
    sqlite3_stmt* statement;
    ~ResetOnExit() {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
};

bool IsCorruption(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// SQLite binds NULL for a null pointer, and an empty string_view may have one.
int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    return sqlite3_bind_text64(statement, index, text.empty() ? "" : text.data(), text.size(),
                               SQLITE_STATIC, SQLITE_UTF8);
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    if (!text) return {};
    return std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column)));
}

// The value of a row (kind, int_value, text_value starting at `first`), or
// nullopt when the row does not hold one the store could have written.
std::optional<PrefValue> RowValue(sqlite3_stmt* statement, int first) {
    const std::string kind = ColumnText(statement, first);
    if (kind == "int" && sqlite3_column_type(statement, first + 1) == SQLITE_INTEGER) {
        const sqlite3_int64 value = sqlite3_column_int64(statement, first + 1);
        if (value >= INT_MIN && value <= INT_MAX) return PrefValue(static_cast<int>(value));
    } else if (kind == "string" && sqlite3_column_type(statement, first + 2) == SQLITE_TEXT) {
        return PrefValue(ColumnText(statement, first + 2));
    }
    return std::nullopt;
}

// Runs `sql` and gives the first column of its first row (0 when no row).
int QueryInt(sqlite3* db, const char* sql, long long* out) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    StmtHandle statement(raw);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(raw);
    *out = rc == SQLITE_ROW ? sqlite3_column_int64(raw, 0) : 0;
    return rc == SQLITE_ROW || rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

// A file that does not start with SQLite's header is rejected before SQLite
// sees it: SQLite would first replay a -wal lying beside it into a new -shm,
// and the companions of a damaged file are meant to be kept as found.
bool HasSqliteHeader(const std::string& path, bool* empty) {
    static constexpr char kMagic[] = "SQLite format 3";  // 16 bytes with its NUL
    // Never blocks: the path was checked to be a regular file, and O_NONBLOCK keeps a FIFO
    // swapped in since from hanging the start-up.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return true;  // let SQLite report why it cannot be read
    char header[sizeof kMagic] = {};
    size_t got = 0;
    while (got < sizeof header) {
        const ssize_t n = ::read(fd, header + got, sizeof header - got);
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    *empty = got == 0;
    return got == sizeof header && std::memcmp(header, kMagic, sizeof kMagic) == 0;
}

// What a file that is not a plain file is, for the one line that refuses it.
const char* FileKind(mode_t mode) {
    if (S_ISLNK(mode)) return "a symbolic link";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

// The store and its companions must be plain files in the data folder: SQLite would block
// on a FIFO, write through a link to wherever it points (a link to /dev/null makes it
// create /dev/null-journal) and read a device without end. Such a file is refused, not
// moved aside: it is not a damaged store, and it may not be ours to move.
bool CheckPlainFiles(const std::string& path, std::string* why) {
    for (const std::string& file : {path, path + "-wal", path + "-shm", path + "-journal"}) {
        struct stat st {};
        if (::lstat(file.c_str(), &st) != 0) continue;  // absent: SQLite makes it here
        if (S_ISREG(st.st_mode)) continue;
        *why = file + " is " + FileKind(st.st_mode) + ", not a regular file; remove it or give "
               "another --data-dir";
        return false;
    }
    return true;
}

// The reason goes into one log line, and SQLite's messages may span several.
std::string OneLine(std::string text) {
    for (char& c : text) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    return text;
}

enum class FileState { Valid, Empty, Corrupt, Unusable };

struct Probe {
    FileState state;
    std::string reason;
};

Probe Failure(sqlite3* db, int rc, const std::string& doing) {
    std::string reason = doing + ": " + OneLine(sqlite3_errmsg(db));
    return {IsCorruption(rc) ? FileState::Corrupt : FileState::Unusable, std::move(reason)};
}

// Decides whether an existing file is a store this game can use as it is.
Probe ProbeFile(sqlite3* db) {
    // The store holds a few hundred keys at most, so even the full check
    // costs well under a millisecond at start-up.
    {
        sqlite3_stmt* raw = nullptr;
        int rc = sqlite3_prepare_v2(db, "PRAGMA integrity_check(1)", -1, &raw, nullptr);
        StmtHandle statement(raw);
        if (rc != SQLITE_OK) return Failure(db, rc, "cannot read it");
        rc = sqlite3_step(raw);
        if (rc != SQLITE_ROW) return Failure(db, rc, "cannot read it");
        const std::string verdict = ColumnText(raw, 0);
        if (verdict != "ok")
            return {FileState::Corrupt, "integrity check failed: " + OneLine(verdict)};
    }

    long long objects = 0;
    long long applicationId = 0;
    long long version = 0;
    if (int rc = QueryInt(db, "SELECT count(*) FROM sqlite_master", &objects); rc != SQLITE_OK)
        return Failure(db, rc, "cannot read its schema");
    // Nothing in it, so nothing to keep: a zero-byte file, or a store whose
    // creation was cut short before its one schema transaction committed.
    if (objects == 0) return {FileState::Empty, {}};

    if (int rc = QueryInt(db, "PRAGMA application_id", &applicationId); rc != SQLITE_OK)
        return Failure(db, rc, "cannot read its header");
    if (int rc = QueryInt(db, "PRAGMA user_version", &version); rc != SQLITE_OK)
        return Failure(db, rc, "cannot read its header");
    if (applicationId != kApplicationId)
        return {FileState::Corrupt, "wrong schema: a SQLite database of another program"};
    if (version != kSchemaVersion)
        return {FileState::Corrupt, "wrong schema: version " + std::to_string(version) +
                                        ", this game reads version " +
                                        std::to_string(kSchemaVersion)};

    // Exactly one table, with exactly the columns this code reads and writes.
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT name FROM pragma_table_info('prefs') ORDER BY cid", -1,
                                &raw, nullptr);
    StmtHandle statement(raw);
    if (rc != SQLITE_OK) return Failure(db, rc, "cannot read its schema");
    size_t column = 0;
    bool matches = objects == 1;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        matches = matches && column < kColumns.size() && ColumnText(raw, 0) == kColumns[column];
        ++column;
    }
    if (rc != SQLITE_DONE) return Failure(db, rc, "cannot read its schema");
    if (!matches || column != kColumns.size())
        return {FileState::Corrupt, "wrong schema: not the table of preferences this game writes"};
    return {FileState::Valid, {}};
}

bool PathTaken(const std::string& path) {
    std::error_code ec;
    return fs::symlink_status(path, ec).type() != fs::file_type::not_found;
}

constexpr std::array<const char*, 3> kCompanions = {"-wal", "-shm", "-journal"};

// `<path>.corrupt-<YYYYMMDD-HHMMSS>`, with "-2", "-3", ... when that is taken
// (two damaged files within a second, or a clock set back).
std::string CorruptName(const std::string& path) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = path + ".corrupt-" + stamp;
    for (int n = 1;; ++n) {
        std::string candidate = n == 1 ? base : base + "-" + std::to_string(n);
        bool taken = PathTaken(candidate);
        for (const char* suffix : kCompanions) taken = taken || PathTaken(candidate + suffix);
        if (!taken) return candidate;
    }
}

// Moves the file and its journal companions aside together, so the damaged
// store can still be opened as one for a look, and so a stale WAL is never
// replayed into the fresh store.
bool MoveAside(const std::string& path, std::string* movedTo, std::string* error) {
    *movedTo = CorruptName(path);
    std::error_code ec;
    fs::rename(path, *movedTo, ec);
    if (ec) {
        *error = "cannot move it aside to " + *movedTo + ": " + ec.message();
        return false;
    }
    for (const char* suffix : kCompanions) {
        if (!PathTaken(path + suffix)) continue;
        fs::rename(path + suffix, *movedTo + suffix, ec);
        if (ec) {
            *error = "moved it aside to " + *movedTo + " but cannot move " + path + suffix + ": " +
                     ec.message();
            return false;
        }
    }
    return true;
}

DbHandle OpenConnection(const std::string& path, int flags, std::string* error) {
    sqlite3* raw = nullptr;
    // Not SQLITE_OPEN_NOFOLLOW: it refuses a link anywhere in the path, and a data folder
    // reached through a linked home is normal. The file itself was checked to be no link.
    const int rc = sqlite3_open_v2(path.c_str(), &raw, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    DbHandle db(raw);
    if (rc != SQLITE_OK) {
        *error = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
        return nullptr;
    }
    sqlite3_busy_timeout(raw, kBusyTimeoutMs);
    if (sqlite3_db_readonly(raw, "main") == 1) {
        *error = "the file is read-only";
        return nullptr;
    }
    return db;
}

// WAL: a commit appends to the log, so a process killed mid-write leaves the
// last commit either whole or absent, never half-applied, and readers never
// block the writer.
//
// synchronous=NORMAL, deliberately. In WAL mode NORMAL loses nothing when the
// process is killed (the OS still holds every committed page), and power loss
// cannot corrupt the store; it can only roll back the commits made since the
// WAL was last synced at a checkpoint. FULL would close that window at the
// cost of one fsync per commit. The game writes on its frame thread, several
// keys per kill in a firefight, and phone flash takes milliseconds per fsync,
// which would show as hitches; phones also rarely lose power abruptly (they
// shut down cleanly when the battery runs low), while the OS killing the
// process at any moment is routine.
bool Configure(sqlite3* db, SqlitePrefStore::Sync sync, std::string* error) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA journal_mode=WAL", -1, &raw, nullptr);
    StmtHandle statement(raw);
    if (rc == SQLITE_OK) rc = sqlite3_step(raw);
    if (rc != SQLITE_ROW) {
        *error = std::string("cannot switch to WAL journal: ") + sqlite3_errmsg(db);
        return false;
    }
    if (ColumnText(raw, 0) != "wal") {
        *error = "the file system does not support a WAL journal";
        return false;
    }
    const char* pragma = sync == SqlitePrefStore::Sync::Full ? "PRAGMA synchronous=FULL"
                                                             : "PRAGMA synchronous=NORMAL";
    if (Exec(db, pragma) != SQLITE_OK) {
        *error = std::string("cannot set synchronous: ") + sqlite3_errmsg(db);
        return false;
    }
    return true;
}

// One transaction, so a store is either fully set up or still empty.
bool CreateSchema(sqlite3* db, std::string* error) {
    const std::string header = "PRAGMA application_id=" + std::to_string(kApplicationId) +
                               "; PRAGMA user_version=" + std::to_string(kSchemaVersion) + ";";
    bool ok = Exec(db, "BEGIN IMMEDIATE") == SQLITE_OK;
    ok = ok && Exec(db, kCreateTable) == SQLITE_OK;
    ok = ok && Exec(db, header.c_str()) == SQLITE_OK;
    ok = ok && Exec(db, "COMMIT") == SQLITE_OK;
    if (!ok) {
        *error = std::string("cannot create the table: ") + sqlite3_errmsg(db);
        if (!sqlite3_get_autocommit(db)) Exec(db, "ROLLBACK");
    }
    return ok;
}

}  // namespace

struct SqlitePrefStore::Statements {
    StmtHandle get;
    StmtHandle has;
    StmtHandle setInt;
    StmtHandle setString;
    StmtHandle deleteKey;
    StmtHandle deleteAll;
    StmtHandle all;

    // Returns the SQLite result code; a store of the right shape prepares all.
    int Prepare(sqlite3* db) {
        const std::array<std::pair<StmtHandle*, const char*>, 7> sql = {{
            {&get, "SELECT kind, int_value, text_value FROM prefs WHERE key = ?1"},
            {&has, "SELECT 1 FROM prefs WHERE key = ?1"},
            {&setInt,
             "INSERT OR REPLACE INTO prefs (key, kind, int_value, text_value) "
             "VALUES (?1, 'int', ?2, NULL)"},
            {&setString,
             "INSERT OR REPLACE INTO prefs (key, kind, int_value, text_value) "
             "VALUES (?1, 'string', NULL, ?2)"},
            {&deleteKey, "DELETE FROM prefs WHERE key = ?1"},
            {&deleteAll, "DELETE FROM prefs"},
            {&all, "SELECT key, kind, int_value, text_value FROM prefs ORDER BY key"},
        }};
        for (auto& [handle, text] : sql) {
            sqlite3_stmt* raw = nullptr;
            const int rc =
                sqlite3_prepare_v3(db, text, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
            handle->reset(raw);
            if (rc != SQLITE_OK) return rc;
        }
        return SQLITE_OK;
    }
};

std::unique_ptr<SqlitePrefStore> SqlitePrefStore::Open(const std::string& path, std::string* error,
                                                       Sync sync) {
    std::string reason;
    auto fail = [&](const std::string& why) -> std::unique_ptr<SqlitePrefStore> {
        const std::string message = "Cannot open the preference store " + path + ": " + why;
        if (error) {
            *error = message;
        } else {
            spdlog::error("{}", message);
        }
        return nullptr;
    };
    if (path.empty()) return fail("no path given");

    const fs::path parent = fs::path(path).parent_path();
    if (!parent.empty()) {
        std::error_code ec;
        fs::create_directories(parent, ec);
        if (ec) return fail("cannot create the folder " + parent.string() + ": " + ec.message());
    }

    if (!CheckPlainFiles(path, &reason)) return fail(reason);

    DbHandle db;
    auto statements = std::make_unique<Statements>();
    bool ready = false;  // a valid store with its statements prepared
    std::optional<Probe> damaged;
    bool empty = false;
    if (PathTaken(path) && !HasSqliteHeader(path, &empty) && !empty) {
        damaged = Probe{FileState::Corrupt, "not a SQLite file"};
    } else if (PathTaken(path)) {
        db = OpenConnection(path, SQLITE_OPEN_READWRITE, &reason);
        if (!db) return fail(reason);
        // Until the file is known to be good, closing must not checkpoint its
        // WAL into it: a damaged file is kept exactly as it was found.
        sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        Probe probe = ProbeFile(db.get());
        if (probe.state == FileState::Valid) {
            const int rc = statements->Prepare(db.get());
            if (rc != SQLITE_OK) {
                probe = Failure(db.get(), rc, "wrong schema");
                if ((rc & 0xff) == SQLITE_ERROR) probe.state = FileState::Corrupt;
            }
        }
        switch (probe.state) {
            case FileState::Unusable:
                return fail(probe.reason);
            case FileState::Valid:
                ready = true;
                break;
            case FileState::Empty:
                break;
            case FileState::Corrupt:
                damaged = std::move(probe);
                statements = std::make_unique<Statements>();
                db.reset();
                break;
        }
        if (db) sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    }

    if (damaged) {
        std::string movedTo;
        if (!MoveAside(path, &movedTo, &reason))
            return fail("it is not a valid store (" + damaged->reason + ") and " + reason);
        spdlog::error(
            "Preference store {} is not a valid store ({}); moved it aside to {} and started a "
            "fresh store",
            path, damaged->reason, movedTo);
    }
    if (!db) {
        db = OpenConnection(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, &reason);
        if (!db) return fail(reason);
    }
    if (!Configure(db.get(), sync, &reason)) return fail(reason);
    if (!ready) {
        if (!CreateSchema(db.get(), &reason)) return fail(reason);
        if (statements->Prepare(db.get()) != SQLITE_OK)
            return fail(std::string("cannot prepare its statements: ") + sqlite3_errmsg(db.get()));
    }
    return std::unique_ptr<SqlitePrefStore>(
        new SqlitePrefStore(db.release(), path, std::move(statements)));
}

SqlitePrefStore::SqlitePrefStore(sqlite3* db, std::string path,
                                 std::unique_ptr<Statements> statements)
    : db_(db), path_(std::move(path)), statements_(std::move(statements)) {}

SqlitePrefStore::~SqlitePrefStore() {
    statements_.reset();
    sqlite3_close_v2(db_);
}

void SqlitePrefStore::ReportError(std::string_view action, std::string_view key) {
    LogOnce(fmt::format("Preference store {}: cannot {} \"{}\": {}", path_, action, key,
                        sqlite3_errmsg(db_)));
}

void SqlitePrefStore::LogOnce(std::string message) {
    if (message == lastError_) return;
    spdlog::error("{}", message);
    lastError_ = std::move(message);
}

std::optional<PrefValue> SqlitePrefStore::ReadLocked(std::string_view key,
                                                     std::string_view action) {
    sqlite3_stmt* statement = statements_->get.get();
    ResetOnExit reset{statement};
    int rc = BindText(statement, 1, key);
    if (rc == SQLITE_OK) rc = sqlite3_step(statement);
    if (rc == SQLITE_DONE) {
        ClearError();
        return std::nullopt;
    }
    if (rc != SQLITE_ROW) {
        ReportError(action, key);
        return std::nullopt;
    }
    std::optional<PrefValue> value = RowValue(statement, 0);
    if (!value) {
        LogOnce(
            fmt::format("Preference store {}: the row of \"{}\" does not hold a value of its kind; "
                        "reading it as missing",
                        path_, key));
        return std::nullopt;
    }
    ClearError();
    return value;
}

void SqlitePrefStore::WriteFailed(std::string_view action, std::string_view key) {
    ReportError(action, key);
    if (depth_ > 0) transactionFailed_ = true;
}

bool SqlitePrefStore::StepWrite(sqlite3_stmt* statement, std::string_view key,
                                std::string_view action) {
    const int rc = sqlite3_step(statement);
    if (rc != SQLITE_DONE) {
        WriteFailed(action, key);
        return false;
    }
    ClearError();
    return true;
}

bool SqlitePrefStore::Transact(const std::function<bool()>& steps) {
    std::lock_guard lock(mutex_);
    if (depth_ > 0) {
        ++depth_;
        const bool ok = steps();
        --depth_;
        if (!ok) transactionFailed_ = true;
        return ok && !transactionFailed_;
    }
    if (Exec(db_, "BEGIN IMMEDIATE") != SQLITE_OK) {
        LogOnce(fmt::format("Preference store {}: cannot start a transaction: {}", path_, sqlite3_errmsg(db_)));
        return false;
    }
    depth_ = 1;
    transactionFailed_ = false;
    const auto rollBack = [this] {
        // A failed write may already have ended the transaction (SQLITE_FULL does).
        if (!sqlite3_get_autocommit(db_)) Exec(db_, "ROLLBACK");
    };
    bool ok = false;
    try {
        ok = steps();
    } catch (...) {
        depth_ = 0;
        rollBack();
        throw;
    }
    depth_ = 0;
    if (ok && !transactionFailed_) {
        if (Exec(db_, "COMMIT") == SQLITE_OK) {
            ClearError();
            return true;
        }
        LogOnce(fmt::format("Preference store {}: cannot commit a transaction: {}", path_, sqlite3_errmsg(db_)));
    }
    rollBack();
    return false;
}

bool SqlitePrefStore::HasKey(std::string_view key) {
    std::lock_guard lock(mutex_);
    sqlite3_stmt* statement = statements_->has.get();
    ResetOnExit reset{statement};
    int rc = BindText(statement, 1, key);
    if (rc == SQLITE_OK) rc = sqlite3_step(statement);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        ReportError("read", key);
        return false;
    }
    ClearError();
    return rc == SQLITE_ROW;
}

int SqlitePrefStore::GetInt(std::string_view key, int defaultValue) {
    std::lock_guard lock(mutex_);
    const std::optional<PrefValue> value = ReadLocked(key, "read");
    const int* number = value ? std::get_if<int>(&*value) : nullptr;
    return number ? *number : defaultValue;
}

std::string SqlitePrefStore::GetString(std::string_view key, std::string_view defaultValue) {
    std::lock_guard lock(mutex_);
    std::optional<PrefValue> value = ReadLocked(key, "read");
    std::string* text = value ? std::get_if<std::string>(&*value) : nullptr;
    return text ? std::move(*text) : std::string(defaultValue);
}

std::optional<PrefValue> SqlitePrefStore::Get(std::string_view key) {
    std::lock_guard lock(mutex_);
    return ReadLocked(key, "read");
}

bool SqlitePrefStore::SetInt(std::string_view key, int value) {
    std::lock_guard lock(mutex_);
    sqlite3_stmt* statement = statements_->setInt.get();
    ResetOnExit reset{statement};
    if (BindText(statement, 1, key) != SQLITE_OK ||
        sqlite3_bind_int(statement, 2, value) != SQLITE_OK) {
        WriteFailed("save", key);
        return false;
    }
    return StepWrite(statement, key, "save");
}

bool SqlitePrefStore::SetString(std::string_view key, std::string_view value) {
    std::lock_guard lock(mutex_);
    sqlite3_stmt* statement = statements_->setString.get();
    ResetOnExit reset{statement};
    if (BindText(statement, 1, key) != SQLITE_OK || BindText(statement, 2, value) != SQLITE_OK) {
        WriteFailed("save", key);
        return false;
    }
    return StepWrite(statement, key, "save");
}

bool SqlitePrefStore::DeleteKey(std::string_view key) {
    std::lock_guard lock(mutex_);
    sqlite3_stmt* statement = statements_->deleteKey.get();
    ResetOnExit reset{statement};
    if (BindText(statement, 1, key) != SQLITE_OK) {
        WriteFailed("delete", key);
        return false;
    }
    return StepWrite(statement, key, "delete");
}

bool SqlitePrefStore::DeleteAll() {
    std::lock_guard lock(mutex_);
    sqlite3_stmt* statement = statements_->deleteAll.get();
    ResetOnExit reset{statement};
    return StepWrite(statement, "every key", "delete");
}

std::vector<std::pair<std::string, PrefValue>> SqlitePrefStore::All() {
    std::lock_guard lock(mutex_);
    sqlite3_stmt* statement = statements_->all.get();
    ResetOnExit reset{statement};
    std::vector<std::pair<std::string, PrefValue>> result;
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        std::string key = ColumnText(statement, 0);
        std::optional<PrefValue> value = RowValue(statement, 1);
        // A row the store could not have written is left out, as Get does.
        if (value) result.emplace_back(std::move(key), std::move(*value));
    }
    if (rc != SQLITE_DONE) {
        ReportError("list", "every key");
        return {};
    }
    ClearError();
    return result;
}

std::unique_ptr<PrefStore> OpenSqlitePrefStore(const std::string& path, std::string* error) {
    return SqlitePrefStore::Open(path, error);
}

namespace {
constexpr const char* kLockSuffix = ".lock";
}  // namespace

std::vector<std::string> PrefStoreFiles(const std::string& path) {
    std::vector<std::string> files{path};
    for (const char* suffix : kCompanions) files.push_back(path + suffix);
    files.push_back(path + kLockSuffix);
    return files;
}

// A lock file beside the store rather than SQLite's own locking: SQLite locks for one
// transaction at a time, and its exclusive mode would shut out the `prefs` command too.
// flock() goes with the open file, so a game that is killed never leaves a stale lock.
std::unique_ptr<PrefStoreLock> PrefStoreLock::Acquire(const std::string& storePath,
                                                      std::string* error) {
    const std::string file = storePath + kLockSuffix;
    const auto fail = [&](std::string why) -> std::unique_ptr<PrefStoreLock> {
        if (error) *error = std::move(why);
        return nullptr;
    };
    if (const fs::path parent = fs::path(storePath).parent_path(); !parent.empty()) {
        std::error_code ec;
        fs::create_directories(parent, ec);
        if (ec) return fail("cannot create the folder " + parent.string() + ": " + ec.message());
    }
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0)
        return fail("cannot make the lock file " + file + ": " + std::strerror(errno));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail(file + " is not a regular file; remove it");
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int why = errno;
        // The holder wrote its process id; it only makes the message more useful.
        char text[32] = {};
        const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
        ::close(fd);
        if (why != EWOULDBLOCK)
            return fail("cannot lock " + file + ": " + std::strerror(why));
        std::string holder = n > 0 ? std::string(text, static_cast<size_t>(n)) : std::string();
        while (!holder.empty() && (holder.back() == '\n' || holder.back() == ' ')) holder.pop_back();
        const bool isNumber = !holder.empty() && holder.size() < 12 &&
                              holder.find_first_not_of("0123456789") == std::string::npos;
        return fail("another game is running on this store" +
                    (isNumber ? " (process " + holder + ")" : std::string()) +
                    "; close it first (`hardcover prefs` works beside it)");
    }
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) == 0) {
        [[maybe_unused]] const ssize_t written = ::pwrite(fd, pid.data(), pid.size(), 0);
    }
    return std::unique_ptr<PrefStoreLock>(new PrefStoreLock(fd));
}

PrefStoreLock::~PrefStoreLock() {
    ::close(fd_);
}

}  // namespace engine
