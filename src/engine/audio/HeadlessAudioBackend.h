// The audio backend of headless runs and tests: no sound card, the same code paths, and a
// record of every sound asked for, so a test can assert "this sound was requested".
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

struct AudioPlayRecord {
    std::string clip;          // the clip's content path
    std::string source;        // the object whose source played it
    float volume = 1.0f;       // source volume times the one-shot scale
    float finalVolume = 1.0f;  // with the master volume
    float pitch = 1.0f;
    bool loop = false;
    bool oneShot = false;
    bool silent = false;  // the clip could not be read, so nothing sounded
    double time = 0.0;    // game seconds
};

class HeadlessAudioBackend : public AudioBackend {
public:
    const char* name() const override { return "headless"; }
    // Checks the file like a decoder would (WAV and Ogg Vorbis headers) and takes its length.
    uint32_t LoadClip(const std::string& bytes, const std::string& name, float& seconds,
                      std::string& error) override;
    VoiceId Play(const VoiceRequest& request) override;
    void SetVoiceVolume(VoiceId voice, float finalVolume) override;
    void StopVoice(VoiceId voice) override;
    bool IsVoicePlaying(VoiceId voice) const override;
    // Advances the clock and forgets voices that ended.
    void Update(double now) override;

    // ---- what tests read ----
    // The requests in order. A long run keeps the latest kMaxRecords.
    static constexpr size_t kMaxRecords = 65536;
    const std::vector<AudioPlayRecord>& plays() const { return plays_; }
    // How many times the clip of that content path was asked for (one-shots and plays).
    int CountPlays(std::string_view clipPath) const;
    const AudioPlayRecord* LastPlay() const { return plays_.empty() ? nullptr : &plays_.back(); }
    void ClearRecords() { plays_.clear(); }
    // The voice the last successful Play started (0 before any).
    VoiceId lastVoice() const { return nextVoice_; }
    // The final volume a voice has now (master included); -1 for an unknown voice.
    float VoiceVolume(VoiceId voice) const;
    // Voices still sounding at the last update.
    int PlayingVoiceCount() const;
    int StopCount() const { return stops_; }

private:
    struct Voice {
        std::string clip;
        double start = 0.0, end = 0.0;  // end: +inf for a loop
        float finalVolume = 1.0f;
        bool stopped = false;
    };
    std::vector<AudioPlayRecord> plays_;
    std::vector<float> clipLengths_;  // by handle - 1
    std::unordered_map<VoiceId, Voice> voices_;
    VoiceId nextVoice_ = 0;
    double now_ = 0.0;
    int stops_ = 0;
};

// The length in seconds of a WAV or Ogg Vorbis file's bytes, or a negative value with `error`
// filled when the bytes are neither or are cut short.
double SoundFileLength(const std::string& bytes, std::string& error);

}  // namespace engine
