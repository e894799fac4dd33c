// Event log file writing; each event is flushed so a killed run keeps what it logged.
// The format is stable: tools and tests parse it, so only add fields, never rename.
#include "engine/runtime/EventLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

#include "engine/runtime/Application.h"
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
std::string gPath;
bool gFailed = false;
bool gDeterministic = false;
std::function<void(const nlohmann::json&)> gObserver;

bool Refuse(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return false;
}

// The path as the file system will resolve it: links followed, "." and ".." gone, whether or
// not the file itself exists yet.
std::filesystem::path Resolved(const std::string& path) {
    std::error_code ec;
    std::filesystem::path p = std::filesystem::weakly_canonical(std::filesystem::absolute(path, ec), ec);
    return ec ? std::filesystem::path(path).lexically_normal() : p;
}
}  // namespace

bool Open(const std::string& path, const std::vector<std::string>& keep, std::string* error) {
    Close();
    gFailed = false;
    // By name first, so a companion that does not exist yet (a journal SQLite makes later)
    // is never created by the log.
    const std::filesystem::path target = Resolved(path);
    for (const std::string& k : keep)
        if (target == Resolved(k)) return Refuse(error, "it is " + k + ", which the event log must never write");
    // Not truncated on open: the file is emptied only once it is known not to be one kept.
    // O_NONBLOCK so a FIFO nobody reads is refused instead of hanging the start.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0644);
    if (fd < 0) return Refuse(error, std::string("cannot open it: ") + std::strerror(errno));
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    struct stat opened {};
    if (::fstat(fd, &opened) != 0) {
        ::close(fd);
        return Refuse(error, std::string("cannot open it: ") + std::strerror(errno));
    }
    for (const std::string& k : keep) {
        struct stat kept {};
        if (::stat(k.c_str(), &kept) == 0 && kept.st_dev == opened.st_dev && kept.st_ino == opened.st_ino) {
            ::close(fd);
            return Refuse(error, "it is the same file as " + k + ", which the event log must never write");
        }
    }
    if (S_ISREG(opened.st_mode) && ::ftruncate(fd, 0) != 0) {
        const int why = errno;
        ::close(fd);
        return Refuse(error, std::string("cannot empty it: ") + std::strerror(why));
    }
    gFile.reset(::fdopen(fd, "a"));
    if (!gFile) {
        ::close(fd);
        return Refuse(error, std::string("cannot open it: ") + std::strerror(errno));
    }
    gPath = path;
    return true;
}

void Close() { gFile.reset(); }
bool IsOpen() { return static_cast<bool>(gFile); }
bool Failed() { return gFailed; }
void SetDeterministic(bool deterministic) { gDeterministic = deterministic; }
bool IsDeterministic() { return gDeterministic; }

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
        errno = 0;
        const bool written = std::fwrite(text.data(), 1, text.size(), gFile.get()) == text.size() &&
                             std::fflush(gFile.get()) == 0;
        if (!written) {
            const int why = errno;
            gFailed = true;
            gFile.reset();
            LogError("the event log {} cannot be written ({}); ending the run", gPath,
                     why ? std::strerror(why) : "write failed");
            Application::Quit();
        }
    }
}

void SetObserver(std::function<void(const nlohmann::json&)> observer) { gObserver = std::move(observer); }

}  // namespace engine::EventLog
