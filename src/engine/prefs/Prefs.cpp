// The process-wide preference store and the default location of its file.
// Until the game installs its SQLite store, an in-memory store stands in.
#include "engine/prefs/Prefs.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "engine/prefs/ObservedPrefStore.h"

namespace engine {

namespace {

struct GlobalPrefs {
    // Declared before the store: the store holds a reference to it.
    PrefWriteObserver observer;
    std::unique_ptr<PrefStore> store =
        std::make_unique<ObservedPrefStore>(MakeMemoryPrefStore(), observer);
};

GlobalPrefs& Global() {
    static GlobalPrefs global;
    return global;
}

std::string HomeDir() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    // No HOME (a service or a stripped environment): ask the password database.
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
    return ".";
}

}  // namespace

std::string DefaultPrefStorePath(const std::string& dataDirOverride) {
    namespace fs = std::filesystem;
    if (!dataDirOverride.empty()) return (fs::path(dataDirOverride) / "progress.db").string();
    fs::path base;
    // The XDG rules say a relative XDG_DATA_HOME is invalid and must be ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
        base = xdg;
    } else {
        base = fs::path(HomeDir()) / ".local" / "share";
    }
    return (base / "hardcover" / "progress.db").string();
}

namespace Prefs {

PrefStore& Store() {
    return *Global().store;
}

void Install(std::unique_ptr<PrefStore> store) {
    GlobalPrefs& global = Global();
    if (!store) store = MakeMemoryPrefStore();
    global.store = std::make_unique<ObservedPrefStore>(std::move(store), global.observer);
}

void SetWriteObserver(
    std::function<void(std::string_view, const std::optional<PrefValue>&)> observer) {
    Global().observer = std::move(observer);
}

bool SetInt(std::string_view k, int v) {
    return Store().SetInt(k, v);
}
bool SetString(std::string_view k, std::string_view v) {
    return Store().SetString(k, v);
}
bool DeleteKey(std::string_view k) {
    return Store().DeleteKey(k);
}
bool Transact(const std::function<bool()>& steps) {
    return Store().Transact(steps);
}

}  // namespace Prefs

}  // namespace engine
