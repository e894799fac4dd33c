// Playback on the sound card through SDL2_mixer: every clip is decoded once into a chunk,
// every voice is a mixer channel. Without a sound card SDL's dummy driver is used.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/MasterBus.h"

struct Mix_Chunk;

namespace engine {

class SdlAudioBackend : public AudioBackend {
public:
    // Opens the audio device. When the default driver fails (no sound card, no ALSA device)
    // it tries SDL's "dummy" driver, which mixes into nothing. Null with `error` on failure.
    static std::unique_ptr<SdlAudioBackend> Open(std::string& error);
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    const char* name() const override { return "SDL2_mixer"; }
    // The SDL audio driver in use ("pulseaudio", "alsa", "dummy", ...).
    const std::string& driver() const { return driver_; }

    // WAV, Ogg Vorbis and whatever else this SDL2_mixer decodes.
    uint32_t LoadClip(const std::string& bytes, const std::string& name, float& seconds,
                      std::string& error) override;
    // Pitch is not applied: SDL2_mixer plays chunks at their own rate.
    VoiceId Play(const VoiceRequest& request) override;
    void SetVoiceVolume(VoiceId voice, float finalVolume) override;
    void StopVoice(VoiceId voice) override;
    bool IsVoicePlaying(VoiceId voice) const override;

private:
    SdlAudioBackend() = default;
    int ChannelOf(VoiceId voice) const;

    std::string driver_;
    int frequency_ = 0, channels_ = 0, bytesPerFrame_ = 0;
    std::vector<Mix_Chunk*> chunks_;     // by clip handle - 1
    std::vector<VoiceId> channelOwner_;  // the voice each mixer channel plays (or played last)
    VoiceId nextSerial_ = 0;
    bool subsystemUp_ = false, deviceOpen_ = false;
    bool sixteenBit_ = false;  // the device's samples are 16-bit integers (else 32-bit floats)
    std::unique_ptr<MasterBus> bus_;  // runs on SDL's audio thread, after the mix
    static void PostMix(void* self, uint8_t* stream, int bytes);
};

}  // namespace engine
