// Reading and writing navigation mesh cache files. A cache file is outside input: it is
// checked whole (magic, version, key, length, checksum) and then tile by tile by NavMesh.
#include "engine/nav/NavMeshCache.h"

#include <DetourNavMesh.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <optional>
#include <random>
#include <sstream>
#include <string_view>
#include <utility>
#include <system_error>

#include <fmt/format.h>

#include "engine/nav/HashStream.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/runtime/Log.h"
#include "engine/scene/ContentFile.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr uint32_t kFileMagic = 0x434e4348;  // "HCNC"
// Bumped whenever the file layout or the builder's output changes for the same input.
constexpr uint32_t kFileVersion = 1;
// Far above any level we make; a larger length field is damage.
constexpr uint64_t kMaxPayload = uint64_t{512} << 20;

struct FileHeader {
    uint32_t magic;
    uint32_t version;
    uint64_t key;
    uint64_t payloadSize;
    uint64_t payloadHash;
};
static_assert(sizeof(FileHeader) == 32);

std::mutex gDirMutex;
std::optional<fs::path> gUserDir;

fs::path DefaultUserDir() {
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / "hardcover" / "navmesh";
    if (const char* home = std::getenv("HOME"); home && *home && fs::path(home).is_absolute())
        return fs::path(home) / ".cache" / "hardcover" / "navmesh";
    return {};
}

// A cache file of the scene whose file names start with `prefix`: "<prefix>.<16 hex>.navmesh".
bool IsMeshFileOf(const std::string& file, const std::string& prefix) {
    constexpr std::string_view kExt = ".navmesh";
    constexpr size_t kHex = 16;
    if (file.size() != prefix.size() + 1 + kHex + kExt.size()) return false;
    if (file.compare(0, prefix.size(), prefix) != 0 || file[prefix.size()] != '.') return false;
    if (file.compare(file.size() - kExt.size(), kExt.size(), kExt) != 0) return false;
    return std::all_of(file.begin() + static_cast<long>(prefix.size()) + 1,
                       file.end() - static_cast<long>(kExt.size()),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// The prefix of a cache file's name: the part before ".<key>.navmesh".
std::string PrefixOf(const fs::path& file) {
    std::string name = file.filename().string();
    const size_t cut = name.size() - (1 + 16 + std::string_view(".navmesh").size());
    return name.substr(0, cut);
}

// Keeps the folder's meshes of one scene to a small set: the ones used longest ago go, never
// `keep`. The cache of the one-file-per-scene layout that came before goes too.
void Prune(const fs::path& keep) {
    std::error_code ec;
    const fs::path dir = keep.parent_path();
    const std::string prefix = PrefixOf(keep);
    fs::remove(dir / (prefix + ".navmesh"), ec);
    std::vector<std::pair<fs::file_time_type, fs::path>> files;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& p = it->path();
        if (p == keep || !IsMeshFileOf(p.filename().string(), prefix)) continue;
        std::error_code tec;
        const fs::file_time_type t = fs::last_write_time(p, tec);
        if (!tec) files.emplace_back(t, p);
    }
    const size_t others = NavMeshCache::kMeshesPerScene - 1;
    if (files.size() <= others) return;
    std::sort(files.begin(), files.end());
    for (size_t i = 0; i + others < files.size(); ++i) fs::remove(files[i].second, ec);
}

uint64_t PayloadHash(const std::vector<unsigned char>& bytes) {
    HashStream h;
    h.AddBytes(bytes.data(), bytes.size());
    return h.value();
}

}  // namespace

uint64_t NavMeshCache::Key(const NavMeshInput& input, const NavMeshSettings& s) {
    HashStream h;
    h.Add(kFileVersion);
    h.Add(static_cast<int32_t>(DT_NAVMESH_VERSION));
    h.Add(input.Hash());
    // Field by field: the struct's padding must not leak into the key.
    for (float f : {s.agentRadius, s.agentHeight, s.agentMaxClimb, s.agentMaxSlope, s.cellSize,
                    s.cellHeight, s.minRegionArea, s.mergeRegionArea, s.maxEdgeLength,
                    s.maxEdgeError, s.detailSampleDistance, s.detailMaxError})
        h.Add(f);
    h.Add(static_cast<int32_t>(s.tileSize));
    return h.value();
}

fs::path NavMeshCache::UserCacheDirectory() {
    std::lock_guard lock(gDirMutex);
    return gUserDir ? *gUserDir : DefaultUserDir();
}

void NavMeshCache::SetUserCacheDirectory(fs::path dir) {
    std::lock_guard lock(gDirMutex);
    gUserDir = std::move(dir);
}

void NavMeshCache::ResetUserCacheDirectory() {
    std::lock_guard lock(gDirMutex);
    gUserDir.reset();
}

std::vector<fs::path> NavMeshCache::Candidates(const NavMeshCacheLocation& where, uint64_t key) {
    std::vector<fs::path> out;
    // The scene name becomes part of a file name: only plain names do.
    const std::string& n = where.sceneName;
    const bool plain = !n.empty() && n.size() <= 200 && n.front() != '.' &&
                       n.find_first_of("/\\:") == std::string::npos &&
                       std::none_of(n.begin(), n.end(),
                                    [](char c) { return static_cast<unsigned char>(c) < 0x20; });
    if (!plain) return out;
    if (!where.sceneDirectory.empty())
        out.push_back(where.sceneDirectory / fmt::format("{}.{:016x}.navmesh", n, key));
    if (fs::path user = UserCacheDirectory(); !user.empty()) {
        // Two content folders may hold scenes of the same name: the folder goes into the name.
        HashStream h;
        const std::string dir = where.sceneDirectory.lexically_normal().string();
        h.AddBytes(dir.data(), dir.size());
        out.push_back(user / fmt::format("{}-{:08x}.{:016x}.navmesh", n,
                                         static_cast<uint32_t>(h.value()), key));
    }
    return out;
}

namespace {
// A cache of the biggest scene is well under a megabyte; anything this large is not ours.
constexpr std::uintmax_t kMaxCacheFileBytes = 64u * 1024u * 1024u;
}  // namespace

std::unique_ptr<NavMesh> NavMeshCache::Read(const fs::path& file, uint64_t key,
                                            std::string& error) {
    error.clear();
    // Through the content reader's checks: a FIFO or a device left under a cache file's name
    // is refused instead of hanging the load or filling memory.
    std::string unreadable;
    const std::optional<std::string> bytes = ReadCheckedFile(file, kMaxCacheFileBytes, &unreadable);
    if (!bytes) {
        error = "cannot be read (" + unreadable + ")";
        return nullptr;
    }
    std::istringstream in(*bytes);
    FileHeader h{};
    if (!in.read(reinterpret_cast<char*>(&h), sizeof h)) {
        error = "is cut short (no header)";
        return nullptr;
    }
    if (h.magic != kFileMagic) {
        error = "is not a navigation mesh cache";
        return nullptr;
    }
    if (h.version != kFileVersion) {
        error = fmt::format("has format version {}, this build reads {}", h.version, kFileVersion);
        return nullptr;
    }
    if (h.key != key) {
        error = "was built from other geometry or settings";
        return nullptr;
    }
    if (h.payloadSize == 0 || h.payloadSize > kMaxPayload) {
        error = fmt::format("claims {} bytes of mesh", h.payloadSize);
        return nullptr;
    }
    // Checked against the file before anything is allocated for it.
    std::error_code ec;
    const uintmax_t size = fs::file_size(file, ec);
    if (ec || size < sizeof h + h.payloadSize) {
        error = "is cut short";
        return nullptr;
    }
    if (size > sizeof h + h.payloadSize) {
        error = "has bytes after its mesh";
        return nullptr;
    }
    std::vector<unsigned char> payload(static_cast<size_t>(h.payloadSize));
    if (!in.read(reinterpret_cast<char*>(payload.data()),
                 static_cast<std::streamsize>(payload.size()))) {
        error = "is cut short";
        return nullptr;
    }
    if (in.peek() != std::char_traits<char>::eof()) {
        error = "has bytes after its mesh";
        return nullptr;
    }
    if (PayloadHash(payload) != h.payloadHash) {
        error = "is damaged (checksum mismatch)";
        return nullptr;
    }
    std::string why;
    auto mesh = NavMesh::Deserialize(payload, why);
    if (!mesh) error = "holds a mesh that does not check out: " + why;
    return mesh;
}

bool NavMeshCache::Write(const fs::path& file, uint64_t key, const NavMesh& mesh,
                         std::string& error) {
    error.clear();
    const std::vector<unsigned char> payload = mesh.Serialize();
    FileHeader h{kFileMagic, kFileVersion, key, payload.size(), PayloadHash(payload)};
    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    // Written beside the target and renamed over it, so a reader never sees half a file.
    fs::path tmp = file;
    // A name of its own, so two processes writing the same cache do not share a temporary file.
    tmp += fmt::format(".{:08x}.tmp", std::random_device{}());
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) {
            error = "cannot be created";
            return false;
        }
        out.write(reinterpret_cast<const char*>(&h), sizeof h);
        out.write(reinterpret_cast<const char*>(payload.data()),
                  static_cast<std::streamsize>(payload.size()));
        out.flush();
        if (!out) {
            out.close();
            fs::remove(tmp, ec);
            error = "could not be written in full";
            return false;
        }
    }
    fs::rename(tmp, file, ec);
    if (ec) {
        fs::remove(tmp, ec);
        error = "could not replace the old file";
        return false;
    }
    return true;
}

NavMeshCacheResult NavMeshCache::LoadOrBuild(const NavMeshInput& input,
                                             const NavMeshSettings& settings,
                                             const NavMeshCacheLocation& where) {
    NavMeshCacheResult result;
    const uint64_t key = Key(input, settings);
    const std::vector<fs::path> files = Candidates(where, key);
    std::vector<std::string> problems;
    for (const fs::path& f : files) {
        std::error_code ec;
        if (!fs::is_regular_file(f, ec)) continue;
        std::string why;
        if (auto mesh = Read(f, key, why)) {
            // A stale shipped cache next to a good user cache is normal for installed
            // content; only a rebuild is worth a warning.
            for (const auto& p : problems) LogLine("navigation cache: {}", p);
            // Marked as used, so pruning the folder takes the meshes no mission needs lately.
            std::error_code touch;
            fs::last_write_time(f, fs::file_time_type::clock::now(), touch);
            result.mesh = std::move(mesh);
            result.fromCache = true;
            result.file = f;
            return result;
        }
        problems.push_back(fmt::format("{} {}", f.string(), why));
    }
    for (auto& p : problems) result.warnings.push_back(p + "; rebuilding");

    NavMeshBuildResult built = NavMeshBuilder::Build(input, settings);
    if (!built) {
        result.error = built.error;
        return result;
    }
    result.mesh = std::move(built.mesh);
    std::vector<std::string> writeProblems;
    for (const fs::path& f : files) {
        std::string why;
        if (Write(f, key, *result.mesh, why)) {
            result.file = f;
            Prune(f);
            break;
        }
        writeProblems.push_back(fmt::format("{} {}", f.string(), why));
    }
    if (result.file.empty() && !files.empty())
        for (auto& p : writeProblems) result.warnings.push_back("navigation cache " + p);
    return result;
}

}  // namespace engine
