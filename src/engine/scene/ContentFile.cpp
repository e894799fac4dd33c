// Content files, read only after the file itself was checked through its open descriptor:
// a name swapped for a FIFO or a device between a check and the read is still refused.
#include "engine/scene/ContentFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/scene/ContentDir.h"
#include "engine/scene/LoadResult.h"
#include "engine/scene/internal/JsonFile.h"

namespace engine {

namespace {

const char* KindOf(mode_t mode) {
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

// Closes the descriptor on every return path of ReadCheckedFile. A copy would close the same
// descriptor twice, so keep it a single local.
struct Fd {
    int fd;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

// Returns an empty string when the path is acceptable. It judges the text alone and never looks at
// the disk.
std::string ContentPathProblem(std::string_view relativePath) {
    const std::filesystem::path p(relativePath);
    if (relativePath.empty()) return "no file named";
    // open() takes a C string, which would end at the NUL and name a different file than the one
    // asked for.
    if (relativePath.find('\0') != std::string_view::npos) return "the name holds a NUL character";
    // Joining an absolute path with operator/ discards the root on the left, so such a name must
    // stop here.
    if (p.is_absolute() || p.has_root_name() || p.has_root_directory())
        return "'" + std::string(relativePath) + "' is absolute; content is named relative to the content folder";
    // Whole parts are compared: "a/../b.json" is refused although it stays inside, while
    // "a..b.json" passes.
    for (const auto& part : p)
        if (part == "..") return "'" + std::string(relativePath) + "' leaves the content folder";
    return {};
}

// Gives the whole file or nothing, and writes `error` only on failure. A file of exactly maxBytes
// is accepted.
std::optional<std::string> ReadCheckedFile(const std::filesystem::path& file, std::uintmax_t maxBytes,
                                           std::string* error) {
    const auto fail = [error](std::string why) -> std::optional<std::string> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    // O_NONBLOCK: opening a FIFO for reading returns at once instead of waiting for a writer.
    Fd in{::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
    if (in.fd < 0) {
        // ENOTDIR means a parent in the path is itself a file, so the named file cannot exist
        // either.
        if (errno == ENOENT || errno == ENOTDIR) return fail("file not found");
        return fail(std::string("cannot open the file: ") + std::strerror(errno));
    }
    struct stat st {};
    if (::fstat(in.fd, &st) != 0) return fail(std::string("cannot read the file: ") + std::strerror(errno));
    if (!S_ISREG(st.st_mode)) return fail(std::string("not a regular file (") + KindOf(st.st_mode) + ")");
    const auto size = static_cast<std::uintmax_t>(st.st_size);
    // Must come before the buffer is allocated, since the size reported by the file decides how
    // much memory is taken.
    if (size > maxBytes)
        return fail("file too large (" + std::to_string(size) + " bytes; the limit is " +
                    std::to_string(maxBytes) + ")");
    std::string text(static_cast<size_t>(size), '\0');
    size_t got = 0;
    while (got < text.size()) {
        const ssize_t n = ::read(in.fd, text.data() + got, text.size() - got);
        // A signal interrupted the read before any byte arrived, so the same read is tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return fail(std::string("cannot read the file: ") + std::strerror(errno));
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    // The file shrank after fstat. An empty file passes, 0 of 0 bytes, and returns an empty
    // string, which callers must tell apart from nullopt.
    if (got != text.size()) return fail("cannot read the whole file");
    return text;
}

std::optional<std::string> ReadContentFile(const std::filesystem::path& root, std::string_view relativePath,
                                           std::uintmax_t maxBytes, std::string* error) {
    if (std::string problem = ContentPathProblem(relativePath); !problem.empty()) {
        if (error) *error = std::move(problem);
        return std::nullopt;
    }
    const std::filesystem::path file = root / std::filesystem::path(relativePath);
    std::string why;
    std::optional<std::string> text = ReadCheckedFile(file, maxBytes, &why);
    // ReadCheckedFile leaves the name out of its reasons, so it is added here: "content/a.json:
    // file not found". Problems with the path itself are passed on without this prefix.
    if (!text && error) *error = DisplayPath(file) + ": " + why;
    return text;
}

std::optional<std::string> ReadContentFile(std::string_view relativePath, std::uintmax_t maxBytes,
                                           std::string* error) {
    return ReadContentFile(ContentDir(), relativePath, maxBytes, error);
}

// The parser reports into a LoadResult, which is flattened to one string here; on success `error`
// is left untouched.
bool ParseContentJson(std::string_view text, nlohmann::json& doc, std::string* error) {
    LoadResult problems;
    if (scene_detail::ParseJsonText(text, "", doc, problems)) return true;
    if (error) *error = problems.message();
    return false;
}

}  // namespace engine
