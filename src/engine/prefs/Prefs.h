// The preference store: named integers and strings that hold all of a
// player's progress. Every write is its own atomic commit unless it is made inside
// Transact, where the writes that belong together commit as one; nothing is cached.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

// A stored value is either an integer or a string; a key holds one kind.
using PrefValue = std::variant<int, std::string>;

class PrefStore {
public:
    virtual ~PrefStore() = default;

    // Keys are case-sensitive. Reading a key that is missing, or that holds the
    // other kind of value, gives the default.
    virtual bool HasKey(std::string_view key) = 0;
    virtual int GetInt(std::string_view key, int defaultValue = 0) = 0;
    virtual std::string GetString(std::string_view key, std::string_view defaultValue = "") = 0;
    virtual std::optional<PrefValue> Get(std::string_view key) = 0;

    // Each set is committed before it returns. Returns false when the write
    // could not be committed (disk full, store gone); the error is logged.
    virtual bool SetInt(std::string_view key, int value) = 0;
    virtual bool SetString(std::string_view key, std::string_view value) = 0;
    virtual bool DeleteKey(std::string_view key) = 0;
    virtual bool DeleteAll() = 0;

    // Runs `steps` as one transaction: every write it makes through this store is kept,
    // or none is. Nothing is kept when `steps` returns false or when any write inside
    // fails (disk full, store gone); the store then reads as before the call. A call
    // inside another joins it, and its failure undoes the outer one too. Returns true
    // when the writes were committed. Keep `steps` short: other writers wait for it.
    virtual bool Transact(const std::function<bool()>& steps) = 0;

    // Every key with its value, sorted by key (for the command line and tests).
    virtual std::vector<std::pair<std::string, PrefValue>> All() = 0;
};

// An in-memory store for tests.
std::unique_ptr<PrefStore> MakeMemoryPrefStore();

// The SQLite store at `path`. A file that is not a valid store is moved aside
// as `<path>.corrupt-<YYYYMMDD-HHMMSS>`, reported in one log line, and a fresh
// store is created in its place. Returns null only when no store can be
// created at all (the reason is in `error`); a path, or a -wal/-shm/-journal
// beside it, that is not a regular file (a FIFO, a device, a symbolic link) is
// one such case: it is left alone and nothing is created anywhere else.
std::unique_ptr<PrefStore> OpenSqlitePrefStore(const std::string& path, std::string* error = nullptr);

// The files of the store at `path`, existing or not: the store itself, its
// -wal, -shm and -journal, and the game's lock file. Nothing else may write them.
std::vector<std::string> PrefStoreFiles(const std::string& path);

// One game per store: held for as long as the game runs on the store at `path`.
// A second game on the same store is refused instead of paying the same refill
// twice; the `prefs` command takes no lock and works beside a running game.
class PrefStoreLock {
public:
    ~PrefStoreLock();
    PrefStoreLock(const PrefStoreLock&) = delete;
    PrefStoreLock& operator=(const PrefStoreLock&) = delete;

    // Null, with the reason in `error`, when another process holds the lock or the
    // lock file cannot be made. The lock goes with the process, however it ends.
    static std::unique_ptr<PrefStoreLock> Acquire(const std::string& storePath, std::string* error);

private:
    explicit PrefStoreLock(int fd) : fd_(fd) {}
    int fd_;
};

// The store file under the user's data folder: $XDG_DATA_HOME/hardcover, or
// ~/.local/share/hardcover; `dataDirOverride` replaces that folder when set.
std::string DefaultPrefStorePath(const std::string& dataDirOverride = "");

// The process-wide store the game reads and writes, like the platform's own
// preference store. Install one before anything touches it; until then an
// in-memory store is used so that tools and tests never crash on it.
namespace Prefs {
PrefStore& Store();
void Install(std::unique_ptr<PrefStore> store);

// Called after every successful write (key, new value; nullopt on delete),
// used for the event log.
void SetWriteObserver(std::function<void(std::string_view, const std::optional<PrefValue>&)> observer);

inline bool HasKey(std::string_view k) { return Store().HasKey(k); }
inline int GetInt(std::string_view k, int d = 0) { return Store().GetInt(k, d); }
inline std::string GetString(std::string_view k, std::string_view d = "") { return Store().GetString(k, d); }
bool SetInt(std::string_view k, int v);
bool SetString(std::string_view k, std::string_view v);
bool DeleteKey(std::string_view k);
// The writes of `steps` as one transaction of the installed store (PrefStore::Transact).
bool Transact(const std::function<bool()>& steps);
}  // namespace Prefs

}  // namespace engine
