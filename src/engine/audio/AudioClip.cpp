// The clip cache and clip paths. Samples are loaded by AudioSystem on the current backend.
#include "engine/audio/AudioClip.h"

#include <filesystem>
#include <unordered_map>

#include "engine/scene/ContentDir.h"
#include "engine/scene/ContentFile.h"

namespace engine {

namespace {
// Built on first call, so it is ready however early a clip is asked for. The map shares ownership:
// a clip stays cached after its last source lets go of it.
std::unordered_map<std::string, AudioClipPtr>& Clips() {
    static std::unordered_map<std::string, AudioClipPtr> clips;
    return clips;
}
std::string& RootOverride() {
    static std::string root;
    return root;
}
}  // namespace

AudioClip::AudioClip(std::string path) : path_(std::move(path)) {
    // Drops only the last extension: "sounds/a.b.wav" gives "a.b".
    name_ = std::filesystem::path(path_).stem().string();
}

AudioClipPtr AudioClip::Load(const std::string& path) {
    if (path.empty()) return nullptr;
    auto& clips = Clips();
    // Another content folder (--content, a test's own) has other files under the same names.
    static uint32_t generation = ContentDirGeneration();
    if (generation != ContentDirGeneration()) {
        generation = ContentDirGeneration();
        clips.clear();
    }
    if (auto it = clips.find(path); it != clips.end()) return it->second;
    // No file is touched here; AudioSystem::Prepare reads it on first use, which is why a missing
    // file still yields a clip.
    auto clip = std::make_shared<AudioClip>(path);
    clips.emplace(path, clip);
    return clip;
}

void AudioClip::ClearCache() {
    Clips().clear();
}
size_t AudioClip::CacheSize() {
    return Clips().size();
}

void AudioClip::SetContentRoot(std::string dir) {
    // Clips already cached stay, along with any samples loaded for them, until ClearCache() or a
    // change of content folder.
    RootOverride() = std::move(dir);
}

std::filesystem::path AudioClip::Root() {
    if (!RootOverride().empty()) return RootOverride();
    return ContentDir();
}

std::string AudioClipPathProblem(const std::string& path) {
    return ContentPathProblem(path);
}

bool FieldTraits<AudioClipPtr>::Load(AudioClipPtr& v, const Json& j, LoadContext& c,
                                     const std::string& w) {
    if (j.is_null()) return v.reset(), true;
    if (!j.is_string()) return c.Error(w, "expected a clip path (string) or null"), false;
    const std::string& path = j.get_ref<const std::string&>();
    // Checked before Load so a refused path never enters the cache; on any error `v` keeps its
    // previous value.
    if (const std::string problem = AudioClipPathProblem(path); !problem.empty())
        return c.Error(w, problem), false;
    v = AudioClip::Load(path);
    return true;
}

}  // namespace engine
