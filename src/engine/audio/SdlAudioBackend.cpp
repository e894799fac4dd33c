// SDL2_mixer playback. Voice ids carry their channel in the low byte and a serial above it,
// so a stale id can never stop or re-volume the sound that later took its channel.
#include "engine/audio/SdlAudioBackend.h"

#include <cstdint>

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr int kInitialChannels = 16;
constexpr int kMaxChannels = 256;  // the channel must fit the voice id's low byte
constexpr uint32_t kChannelBits = 8;

// Every voice enters the mix with the master bus's headroom; the bus brings the sum back up.
int MixVolume(float v) {
    return static_cast<int>(
        std::lround(std::clamp(v, 0.0f, 1.0f) * MasterBus::kHeadroom * MIX_MAX_VOLUME));
}
}  // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open(std::string& error) {
    std::unique_ptr<SdlAudioBackend> b(new SdlAudioBackend());
    auto tryOpen = [&]() -> bool {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            error = std::string("SDL audio: ") + SDL_GetError();
            return false;
        }
        b->subsystemUp_ = true;
        if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
            error = std::string("Mix_OpenAudio: ") + Mix_GetError();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            b->subsystemUp_ = false;
            return false;
        }
        b->deviceOpen_ = true;
        return true;
    };
    if (!tryOpen()) {
        // No sound card (a build machine, a container): the dummy driver keeps every code path.
        const std::string first = error;
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        if (!tryOpen()) {
            error = first + "; with the dummy driver: " + error;
            return nullptr;
        }
    }
    if (const char* d = SDL_GetCurrentAudioDriver()) b->driver_ = d;
    Mix_Init(MIX_INIT_OGG);  // decoders load on demand; a missing one only fails its own files
    Uint16 format = 0;
    Mix_QuerySpec(&b->frequency_, &format, &b->channels_);
    b->bytesPerFrame_ = static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8) * b->channels_;
    Mix_AllocateChannels(kInitialChannels);
    b->channelOwner_.assign(kInitialChannels, 0);
    if (format == AUDIO_S16SYS || format == AUDIO_F32SYS) {
        b->sixteenBit_ = format == AUDIO_S16SYS;
        b->bus_ = std::make_unique<MasterBus>(b->frequency_, b->channels_);
        Mix_SetPostMix(&SdlAudioBackend::PostMix, b.get());
    }
    return b;
}

void SdlAudioBackend::PostMix(void* self, uint8_t* stream, int bytes) {
    auto* b = static_cast<SdlAudioBackend*>(self);
    if (!b || !b->bus_ || b->channels_ <= 0) return;
    if (b->sixteenBit_) {
        b->bus_->Process(reinterpret_cast<int16_t*>(stream),
                         bytes / static_cast<int>(sizeof(int16_t)) / b->channels_);
    } else {
        b->bus_->Process(reinterpret_cast<float*>(stream),
                         bytes / static_cast<int>(sizeof(float)) / b->channels_);
    }
}

SdlAudioBackend::~SdlAudioBackend() {
    if (deviceOpen_) {
        Mix_SetPostMix(nullptr, nullptr);
        Mix_HaltChannel(-1);
        for (Mix_Chunk* c : chunks_)
            if (c) Mix_FreeChunk(c);
        Mix_CloseAudio();
        Mix_Quit();
    }
    if (subsystemUp_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

uint32_t SdlAudioBackend::LoadClip(const std::string& bytes, const std::string& /*name*/,
                                   float& seconds, std::string& error) {
    if (bytes.size() > static_cast<size_t>(INT32_MAX)) {
        error = "clip too large";
        return 0;
    }
    // The mixer decodes from memory: it never opens a file itself, so every clip comes in
    // through the content reader's checks. The chunk keeps its own decoded samples.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, /*freesrc=*/1) : nullptr;
    if (!chunk) {
        error = Mix_GetError();
        return 0;
    }
    seconds =
        bytesPerFrame_ > 0 && frequency_ > 0
            ? static_cast<float>(static_cast<double>(chunk->alen) / bytesPerFrame_ / frequency_)
            : 0.0f;
    chunks_.push_back(chunk);
    return static_cast<uint32_t>(chunks_.size());
}

VoiceId SdlAudioBackend::Play(const VoiceRequest& r) {
    if (r.clip == 0 || r.clip > chunks_.size()) return 0;
    Mix_Chunk* chunk = chunks_[r.clip - 1];
    int channel = Mix_PlayChannel(-1, chunk, r.loop ? -1 : 0);
    if (channel < 0 && static_cast<int>(channelOwner_.size()) < kMaxChannels) {
        // Every channel busy: grow (the game's busiest moments are short bursts of shots).
        const int more = std::min(kMaxChannels, static_cast<int>(channelOwner_.size()) * 2);
        Mix_AllocateChannels(more);
        channelOwner_.resize(static_cast<size_t>(more), 0);
        channel = Mix_PlayChannel(-1, chunk, r.loop ? -1 : 0);
    }
    if (channel < 0 || channel >= static_cast<int>(channelOwner_.size())) return 0;
    Mix_Volume(channel, MixVolume(r.finalVolume));
    const VoiceId id = (++nextSerial_ << kChannelBits) | static_cast<uint32_t>(channel);
    channelOwner_[static_cast<size_t>(channel)] = id;
    return id;
}

int SdlAudioBackend::ChannelOf(VoiceId voice) const {
    if (voice == 0) return -1;
    const auto channel = static_cast<size_t>(voice & ((1u << kChannelBits) - 1));
    return channel < channelOwner_.size() && channelOwner_[channel] == voice
               ? static_cast<int>(channel)
               : -1;
}

void SdlAudioBackend::SetVoiceVolume(VoiceId voice, float finalVolume) {
    if (const int ch = ChannelOf(voice); ch >= 0) Mix_Volume(ch, MixVolume(finalVolume));
}

void SdlAudioBackend::StopVoice(VoiceId voice) {
    if (const int ch = ChannelOf(voice); ch >= 0) {
        Mix_HaltChannel(ch);
        channelOwner_[static_cast<size_t>(ch)] = 0;
    }
}

bool SdlAudioBackend::IsVoicePlaying(VoiceId voice) const {
    const int ch = ChannelOf(voice);
    return ch >= 0 && Mix_Playing(ch) != 0;
}

}  // namespace engine
