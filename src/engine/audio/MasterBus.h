// The master bus after the mixer: every voice is mixed with headroom (kHeadroom), then this
// brings the level back up (kMakeUp) and a peak limiter holds the result under kCeiling, so a
// fire fight of many overlapping shots never reaches full scale and crackles.
#pragma once

#include <cstdint>

namespace engine {

class MasterBus {
public:
    // Gain on every voice before the mix: the mixer adds voices and saturates at full scale,
    // so the sum must keep room for several loud voices at once. [Units: linear, -10 dB]
    static constexpr float kHeadroom = 0.316f;
    // Gain after the mix, before the limiter: the whole chain gives 0.316 x 2.5 (-2 dB) to a
    // lone voice. [Units: linear]
    static constexpr float kMakeUp = 2.5f;
    // The limiter's ceiling. [Units: linear, -1 dBFS]
    static constexpr float kCeiling = 0.891f;
    // Gain falls at once on a peak and recovers over this long. [Units: s]
    static constexpr float kRelease = 0.12f;

    explicit MasterBus(int sampleRate = 44100, int channels = 2);

    // Processes interleaved frames in place; the channels of a frame share one gain, so the
    // stereo image does not move.
    void Process(float* samples, int frames);
    void Process(int16_t* samples, int frames);

    float gain() const { return gain_; }  // the limiter's gain now (1: not limiting)

private:
    float FrameGain(float peak);
    int channels_;
    float releasePerFrame_;
    float gain_ = 1.0f;
};

}  // namespace engine
