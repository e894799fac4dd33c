// What plays sound: the SDL2_mixer backend on a sound card, or the headless one that only
// records what was asked of it. Game code never sees a backend; AudioSource talks to AudioSystem.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

// A playing sound on a backend; 0 is "none". Ids are not reused while a backend lives.
using VoiceId = uint32_t;

struct VoiceRequest {
    uint32_t clip = 0;  // the backend's clip handle; 0: the clip could not be read (nothing sounds)
    std::string clipPath;      // as the content names it ("sounds/button.wav")
    std::string source;        // the object whose source asked, for records and messages
    float volume = 1.0f;       // the source's volume times any one-shot scale [Limit: 0..1]
    float finalVolume = 1.0f;  // what is heard: volume times the master volume [Limit: 0..1]
    float pitch = 1.0f;
    bool loop = false;
    bool oneShot = false;
    double time = 0.0;  // game seconds when asked
};

class AudioBackend {
public:
    virtual ~AudioBackend();
    virtual const char* name() const = 0;
    // Decodes a clip from the bytes of its file (read by the content reader; `name` is the
    // clip's path, for messages). Returns a handle > 0 and the clip's length in seconds, or 0
    // with `error` saying why (not a sound, corrupt).
    virtual uint32_t LoadClip(const std::string& bytes, const std::string& name, float& seconds,
                              std::string& error) = 0;
    // Starts a voice; 0 when nothing sounds (no clip, or no channel to spare).
    virtual VoiceId Play(const VoiceRequest& request) = 0;
    // The final volume of a voice, master volume included [Limit: 0..1].
    virtual void SetVoiceVolume(VoiceId voice, float finalVolume) = 0;
    virtual void StopVoice(VoiceId voice) = 0;
    virtual bool IsVoicePlaying(VoiceId voice) const = 0;
    // Once per frame, with the game time, after every source has been synchronised.
    virtual void Update(double /*now*/) {}
};

}  // namespace engine
