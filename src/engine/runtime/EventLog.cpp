// Event log file writing; each event is flushed so a killed run keeps what it logged.
// The format is stable: tools and tests parse it, so only add fields, never rename.
#include "engine/runtime/EventLog.h"

#include <cmath>
#include <cstdio>
#include <memory>

#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"

namespace engine::EventLog {

namespace {
struct FileCloser {
    void operator()(std::FILE* f) const {
        if (f) std::fclose(f);
    }
};
std::unique_ptr<std::FILE, FileCloser> gFile;
std::function<void(const nlohmann::json&)> gObserver;
}  // namespace

bool Open(const std::string& path) {
    gFile.reset(std::fopen(path.c_str(), "w"));
    if (!gFile) {
        LogError("cannot write the event log '{}'", path);
        return false;
    }
    return true;
}

void Close() { gFile.reset(); }
bool IsOpen() { return static_cast<bool>(gFile); }

void Emit(std::string_view type, nlohmann::json fields) {
    if (!gFile && !gObserver) return;
    nlohmann::json line = nlohmann::json::object();
    line["t"] = std::round(Time::time() * 1000.0) / 1000.0;
    line["type"] = type;
    if (fields.is_object())
        for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = it.value();
    if (gObserver) gObserver(line);
    if (gFile) {
        std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        text += '\n';
        std::fwrite(text.data(), 1, text.size(), gFile.get());
        std::fflush(gFile.get());
    }
}

void SetObserver(std::function<void(const nlohmann::json&)> observer) { gObserver = std::move(observer); }

}  // namespace engine::EventLog
