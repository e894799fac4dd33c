// The audio service: the one backend, the clip loading on it, and the per-frame pass that
// makes volume changes heard. Headless (recording, silent) until a device is opened.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/runtime/Handle.h"
#include "engine/runtime/World.h"

namespace engine {

class AudioSource;
class HeadlessAudioBackend;

class AudioSystem : public WorldSystem {
public:
    SystemOrder order() const override { return SystemOrder::Audio; }
    // The one system; added to the world on first use.
    static AudioSystem& Get();

    // Opens the sound card through SDL2_mixer (falling back to SDL's dummy driver). When even
    // that fails, stays headless with one warning: the game runs silent, never stops.
    bool OpenDevice();
    // Closes the sound device (before the process exits) by going headless.
    void Shutdown() { UseHeadless(); }
    // Back to a fresh headless backend and returns it (tests, --headless).
    HeadlessAudioBackend& UseHeadless();
    // Replaces the backend. Every voice of the old one is forgotten; clips reload on demand.
    void SetBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& backend() { return *backend_; }
    // The headless backend when it is the one in use, else null.
    HeadlessAudioBackend* headless() const { return headless_; }
    // Changes whenever the backend does; voices of an older one are gone.
    uint32_t generation() const { return generation_; }

    // Reads the clip's samples on the current backend if not done yet. False for a clip that
    // cannot be read (warned once per clip).
    bool Prepare(AudioClip& clip);
    // Starts a voice of the clip (a broken clip is still recorded by the headless backend).
    VoiceId Start(AudioClip& clip, float volume, float finalVolume, float pitch, bool loop,
                  bool oneShot, const std::string& source);

    void Add(AudioSource* source);
    void Remove(AudioSource* source);

    // Render phase: after LateUpdate, so every volume set or tweened this frame is heard.
    void OnRender() override;

private:
    AudioSystem();
    std::unique_ptr<AudioBackend> backend_;
    HeadlessAudioBackend* headless_ = nullptr;
    uint32_t generation_ = 1;
    std::vector<Handle<AudioSource>> sources_;
};

}  // namespace engine
