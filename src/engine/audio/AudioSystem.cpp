// The audio pass and backend switching. Clip samples belong to one backend: a clip records
// which, so switching backends (tests, opening the device late) reloads it on next use.
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/HeadlessAudioBackend.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"
#include "engine/scene/ContentFile.h"

namespace engine {

// Begins on the headless backend so backend_ is never null and the other methods call it
// unchecked. headless_ does not own: it points into backend_, and so is taken before the move.
AudioSystem::AudioSystem() {
    auto h = std::make_unique<HeadlessAudioBackend>();
    headless_ = h.get();
    backend_ = std::move(h);
}

AudioSystem& AudioSystem::Get() {
    // Never destroyed: components ending with the world at process exit still sign out here.
    static AudioSystem* system = [] {
        auto* s = new AudioSystem();
        World::Get().AddSystem(s);
        return s;
    }();
    return *system;
}

bool AudioSystem::OpenDevice() {
    std::string error;
    auto sdl = SdlAudioBackend::Open(error);
    if (!sdl) {
        LogWarning("audio: no sound device ({}); playing silent", error);
        UseHeadless();
        return false;
    }
    // Logged before the move, which leaves `sdl` null.
    LogLine("audio: SDL2_mixer on the '{}' driver", sdl->driver());
    SetBackend(std::move(sdl));
    return true;
}

HeadlessAudioBackend& AudioSystem::UseHeadless() {
    auto h = std::make_unique<HeadlessAudioBackend>();
    // The reference lasts only until the next SetBackend, which destroys this backend.
    HeadlessAudioBackend& ref = *h;
    SetBackend(std::move(h));
    return ref;
}

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
    if (!backend) return;
    backend_ = std::move(backend);  // the old one stops its voices as it goes
    // Null for any other kind of backend, so headless_ never points at the one just destroyed.
    headless_ = dynamic_cast<HeadlessAudioBackend*>(backend_.get());
    // Makes every clip's recorded generation stale, so Prepare loads it again.
    ++generation_;
}

bool AudioSystem::Prepare(AudioClip& clip) {
    if (clip.backendGeneration_ == generation_) return !clip.failed_;
    // Stamped before the attempt, so a broken file is tried once per backend rather than at every
    // play.
    clip.backendGeneration_ = generation_;
    // A handle from the former backend could name a different clip in this one.
    clip.handle_ = 0;
    clip.failed_ = false;
    std::string error;
    if (const std::string problem = AudioClipPathProblem(clip.path()); !problem.empty()) {
        error = problem;
    } else if (std::optional<std::string> bytes =
                   ReadContentFile(AudioClip::Root(), clip.path(), kMaxClipFileBytes, &error)) {
        float seconds = 0.0f;
        clip.handle_ = backend_->LoadClip(*bytes, clip.path(), seconds, error);
        if (clip.handle_ != 0) clip.length_ = seconds;
    }
    // A refused path, a failed read and a failed decode all end here with handle 0. warned_
    // outlives a backend switch, failed_ does not.
    if (clip.handle_ == 0) {
        clip.failed_ = true;
        clip.length_ = 0.0f;
        if (!clip.warned_) {
            clip.warned_ = true;
            LogWarning("audio clip '{}' cannot be played: {}", clip.path(), error);
        }
    }
    return !clip.failed_;
}

VoiceId AudioSystem::Start(AudioClip& clip, float volume, float finalVolume, float pitch, bool loop,
                           bool oneShot, const std::string& source) {
    // The result is not needed: a failed clip has handle 0, and the request still reaches the
    // backend, which can record it.
    Prepare(clip);
    VoiceRequest r;
    r.clip = clip.handle_;
    r.clipPath = clip.path();
    r.source = source;
    r.volume = volume;
    r.finalVolume = finalVolume;
    r.pitch = pitch;
    r.loop = loop;
    r.oneShot = oneShot;
    r.time = Time::time();
    return backend_->Play(r);
}

void AudioSystem::Add(AudioSource* source) {
    Handle<AudioSource> h(source);
    // A source listed twice would be synchronised twice a frame.
    if (std::find(sources_.begin(), sources_.end(), h) == sources_.end()) sources_.push_back(h);
}

void AudioSystem::Remove(AudioSource* source) {
    Handle<AudioSource> h(source);
    // Emptied, not erased, so a removal during OnRender's loop shifts nothing; the sweep at its
    // end drops the slot.
    if (auto it = std::find(sources_.begin(), sources_.end(), h); it != sources_.end()) it->Reset();
}

void AudioSystem::OnRender() {
    // Clamping would let NaN through, so anything not finite mutes: 1.5 gives 1, infinity gives 0.
    const float master =
        std::isfinite(AudioListener::volume) ? std::clamp(AudioListener::volume, 0.0f, 1.0f) : 0.0f;
    backend_->Update(Time::time());
    for (const Handle<AudioSource>& h : sources_)
        if (AudioSource* s = h.Get()) s->Sync(master);
    std::erase_if(sources_, [](const Handle<AudioSource>& h) { return !h; });
}

}  // namespace engine
