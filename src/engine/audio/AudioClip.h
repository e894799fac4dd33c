// A sound file under content/, named by its relative path ("sounds/button.wav"). Clips are
// cached: every source naming a path shares one clip, whose samples the backend loads once.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/TypeRegistry.h"

namespace engine {

class AudioClip {
public:
    // The clip of that path, made on first use and shared after. Never null for a non-empty
    // path: a missing or corrupt file gives a clip that stays silent (warned once, when first
    // played or preloaded). Empty path: null.
    static std::shared_ptr<AudioClip> Load(const std::string& path);
    // Forgets every clip (tests; reloading content while developing).
    static void ClearCache();
    static size_t CacheSize();

    // Overrides the folder relative paths are read from (tests). Unset: the game's content
    // folder (engine/scene ContentDir); the cache empties itself when that one changes.
    static void SetContentRoot(std::string dir);
    // The folder clip paths are read from: the override, else the content folder.
    static std::filesystem::path Root();

    const std::string& path() const { return path_; }
    // The file name without folder and extension ("button").
    const std::string& name() const { return name_; }
    // Seconds of one pass at pitch 1; 0 until the backend read it, and for a broken clip.
    float length() const { return length_; }
    // False once the backend failed to read the file (it then plays as silence).
    bool readable() const { return !failed_; }

    explicit AudioClip(std::string path);

private:
    friend class AudioSystem;
    std::string path_, name_;
    float length_ = 0.0f;
    uint32_t handle_ = 0;             // the backend's handle; 0 until loaded
    uint32_t backendGeneration_ = 0;  // which backend `handle_` belongs to
    bool failed_ = false;
    bool warned_ = false;  // one warning per clip, however often it is played
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

// Scene files name clips by path; null or "" is no clip. Paths stay inside the content folder.
template <>
struct FieldTraits<AudioClipPtr> {
    static constexpr const char* Name() { return "clip"; }
    static bool Load(AudioClipPtr& v, const Json& j, LoadContext& c, const std::string& w);
    static Json Save(const AudioClipPtr& v, SaveContext&) {
        return v ? Json(v->path()) : Json(nullptr);
    }
    static void Copy(const AudioClipPtr& s, AudioClipPtr& d, const CopyContext&) { d = s; }
};

// Why a clip path is refused ("" when it is fine): absolute paths and ".." would reach
// files outside the content folder.
std::string AudioClipPathProblem(const std::string& path);

}  // namespace engine
