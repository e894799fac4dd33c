/*
 * Limits interleaved audio in place, frame by frame. Both Process overloads take the loudest
 * channel of a frame, get one shared gain from FrameGain, then scale and clamp the samples. The
 * gain carries over between calls, so buffers must arrive in playing order.
 */
#include "engine/audio/MasterBus.h"

#include <algorithm>
#include <cmath>

namespace engine {

MasterBus::MasterBus(int sampleRate, int channels)
    : channels_(std::max(1, channels)),
      // Exponential recovery: the gain closes 63 % of its distance to 1 per kRelease.
      releasePerFrame_(1.0f - std::exp(-1.0f / (kRelease * static_cast<float>(std::max(1, sampleRate))))) {}

float MasterBus::FrameGain(float peak) {
    // At gain 1 a peak of 0.5 would reach 1.25, so wanted becomes 0.891 / 1.25, about 0.713.
    // Silence fails the comparison and so never divides by zero.
    const float wanted = peak * kMakeUp * gain_ > kCeiling ? kCeiling / (peak * kMakeUp) : 1.0f;
    if (wanted < gain_) {
        gain_ = wanted;  // no look-ahead: the gain drops on the very frame that would clip
    } else {
        gain_ += (std::min(1.0f, wanted) - gain_) * releasePerFrame_;
        // Recovering must not overshoot what this frame allows.
        gain_ = std::min(gain_, wanted);
    }
    return gain_ * kMakeUp;
}

void MasterBus::Process(float* samples, int frames) {
    for (int f = 0; f < frames; ++f) {
        float* frame = samples + static_cast<std::ptrdiff_t>(f) * channels_;
        float peak = 0.0f;
        for (int c = 0; c < channels_; ++c) peak = std::max(peak, std::fabs(frame[c]));
        const float g = FrameGain(peak);
        for (int c = 0; c < channels_; ++c) frame[c] = std::clamp(frame[c] * g, -kCeiling, kCeiling);
    }
}

void MasterBus::Process(int16_t* samples, int frames) {
    constexpr float kScale = 32768.0f;
    for (int f = 0; f < frames; ++f) {
        int16_t* frame = samples + static_cast<std::ptrdiff_t>(f) * channels_;
        float peak = 0.0f;
        for (int c = 0; c < channels_; ++c) peak = std::max(peak, std::fabs(frame[c] / kScale));
        const float g = FrameGain(peak);
        for (int c = 0; c < channels_; ++c) {
            const float v = std::clamp(frame[c] / kScale * g, -kCeiling, kCeiling);
            // The clamp bounds the result to about 29196 either way, so the cast cannot overflow.
            frame[c] = static_cast<int16_t>(std::lround(v * kScale));
        }
    }
}

}  // namespace engine
