// Content folder choice.
// The source tree wins over the install tree so a developer build always plays the checkout's data.
#include "engine/scene/ContentDir.h"

#include <cstdlib>
#include <optional>
#include <system_error>

namespace engine {

namespace {

// The environment variable wins without a check that its folder exists, and an empty value counts
// as unset. Without an install folder compiled in, the fallback is the relative "content", which
// depends on the working folder.
std::filesystem::path DefaultContentDir() {
    if (const char* env = std::getenv("HC_CONTENT_DIR"); env && *env) return env;
#ifdef HC_SOURCE_CONTENT_DIR
    std::error_code ec;
    // With the error_code overload, a path that cannot be examined counts as absent instead of
    // throwing.
    if (std::filesystem::exists(std::filesystem::path(HC_SOURCE_CONTENT_DIR) / "build.json", ec))
        return HC_SOURCE_CONTENT_DIR;
#endif
#ifdef HC_INSTALL_CONTENT_DIR
    return HC_INSTALL_CONTENT_DIR;
#else
    return "content";
#endif
}

// Empty means no choice has been made yet; ContentDir() fills it on demand.
std::optional<std::filesystem::path>& Chosen() {
    static std::optional<std::filesystem::path> dir;
    return dir;
}

uint32_t& Generation() {
    static uint32_t g = 1;
    return g;
}

}  // namespace

// The default is worked out on the first call and then kept. Do not hold the returned reference
// across ResetContentDir(), which destroys the path behind it.
const std::filesystem::path& ContentDir() {
    if (!Chosen()) Chosen() = DefaultContentDir();
    return *Chosen();
}

void SetContentDir(std::filesystem::path dir) {
    Chosen() = std::move(dir);
    // Rises even when the new folder equals the old one.
    ++Generation();
}

void ResetContentDir() {
    Chosen().reset();
    ++Generation();
}

uint32_t ContentDirGeneration() { return Generation(); }

std::filesystem::path TemplateFile(const std::filesystem::path& contentDir, const std::string& name) {
    const std::filesystem::path plain = contentDir / "templates" / (name + ".json");
    std::error_code ec;
    // When both files exist, this one hides the layout of the same name.
    if (std::filesystem::exists(plain, ec)) return plain;
    const std::filesystem::path layout = contentDir / "templates" / "layouts" / (name + ".json");
    if (std::filesystem::exists(layout, ec)) return layout;
    return plain;
}

std::string DisplayPath(const std::filesystem::path& file) {
    std::error_code ec;
    const std::filesystem::path abs = std::filesystem::absolute(file, ec);
    if (ec) return file.generic_string();
    const std::filesystem::path cwd = std::filesystem::current_path(ec);
    if (ec) return abs.lexically_normal().generic_string();
    const std::filesystem::path rel = abs.lexically_normal().lexically_relative(cwd);
    // From /work/game, /work/game/content/a.json gives "content/a.json", while /work/b.json gives
    // "../b.json" and is shown absolute.
    if (!rel.empty() && *rel.begin() != "..") return rel.generic_string();
    return abs.lexically_normal().generic_string();
}

}  // namespace engine
