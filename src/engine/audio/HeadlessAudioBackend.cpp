// Headless playback: voices are spans of game time, so isPlaying ends when the clip would
// have. Files are checked by their headers, so a corrupt clip fails here as on a sound card.
#include "engine/audio/HeadlessAudioBackend.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace engine {

namespace {

// Builds the value byte by byte, low byte first, so the host's byte order and alignment do not
// matter. The caller must have checked that four bytes exist at the offset. The unsigned char
// casts keep bytes from 0x80 up from sign-extending over the others.
uint32_t U32(const std::string& b, size_t at) {
    return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}
uint16_t U16(const std::string& b, size_t at) {
    return static_cast<uint16_t>(static_cast<unsigned char>(b[at]) |
                                 static_cast<unsigned char>(b[at + 1]) << 8);
}

// Walks the chunks from byte 12, just past the RIFF header, and divides data bytes by the format's
// byte rate: 88200 bytes at 176400 per second give 0.5 s. Any failure returns -1 with the error
// filled.
double WavLength(const std::string& b, std::string& error) {
    uint32_t byteRate = 0;
    bool haveFormat = false;
    for (size_t at = 12; at + 8 <= b.size();) {
        const std::string id = b.substr(at, 4);
        const uint64_t size = U32(b, at + 4);
        const size_t body = at + 8;
        if (id == "fmt ") {
            if (size < 16 || body + 16 > b.size()) break;
            const uint16_t channels = U16(b, body + 2);
            const uint32_t rate = U32(b, body + 4);
            byteRate = U32(b, body + 8);
            const uint16_t bits = U16(b, body + 14);
            if (channels == 0 || rate == 0 || bits == 0 || byteRate == 0) {
                error = "WAV format chunk has no channels, rate or sample size";
                return -1.0;
            }
            haveFormat = true;
        } else if (id == "data") {
            // Without a format chunk before it, the data has no byte rate to divide by.
            if (!haveFormat) break;
            // A data chunk longer than the file is a cut-off download; play what is there.
            const uint64_t have = std::min<uint64_t>(size, b.size() - body);
            return static_cast<double>(have) / byteRate;
        }
        // An odd size of 5 advances 6 bytes; without the pad byte the next chunk id would be read
        // one byte early.
        at = body + static_cast<size_t>(size) + (size & 1);  // chunks are padded to even sizes
    }
    error = haveFormat ? "WAV file has no sample data" : "WAV file has no format chunk";
    return -1.0;
}

// Takes the sample rate from the first page and the sample count from the last one: 96000 samples
// at 48000 Hz are 2 s. The comma expressions set the error and return -1 in one statement.
double OggLength(const std::string& b, std::string& error) {
    // First page: 27-byte header, the segment table, then the Vorbis identification packet.
    if (b.size() < 28) return error = "Ogg file is cut short", -1.0;
    const size_t segments = static_cast<unsigned char>(b[26]);
    const size_t packet = 27 + segments;
    // The 16 bytes end exactly with the sample rate at offset 12, so the read below stays inside
    // the buffer.
    if (b.size() < packet + 16 || b[packet] != 1 || b.compare(packet + 1, 6, "vorbis") != 0)
        return error = "Ogg file does not hold Vorbis audio", -1.0;
    const uint32_t rate = U32(b, packet + 12);
    if (rate == 0) return error = "Ogg Vorbis file has no sample rate", -1.0;
    // The last page's granule position is the count of samples.
    const size_t last = b.rfind("OggS");
    // The granule position fills bytes 6 to 13 of a page, hence the 14.
    if (last == std::string::npos || last + 14 > b.size())
        return error = "Ogg file is cut short", -1.0;
    uint64_t granule = 0;
    // Stored low byte first, so the loop starts at the highest byte and shifts down to the lowest.
    for (int i = 7; i >= 0; --i)
        granule = granule << 8 | static_cast<unsigned char>(b[last + 6 + static_cast<size_t>(i)]);
    // All bits set is Ogg's mark for a page on which no packet ends, so it carries no sample
    // count.
    if (granule == std::numeric_limits<uint64_t>::max())
        return error = "Ogg file is cut short", -1.0;
    return static_cast<double>(granule) / rate;
}

}  // namespace

double SoundFileLength(const std::string& bytes, std::string& error) {
    if (bytes.size() >= 12 && bytes.compare(0, 4, "RIFF") == 0 && bytes.compare(8, 4, "WAVE") == 0)
        return WavLength(bytes, error);
    if (bytes.size() >= 4 && bytes.compare(0, 4, "OggS") == 0) return OggLength(bytes, error);
    error = "not a WAV or Ogg Vorbis file";
    return -1.0;
}

// The handle is the index in clipLengths_ plus one, which leaves 0 free to mean failure. A length
// of zero is accepted; only negative lengths are errors.
uint32_t HeadlessAudioBackend::LoadClip(const std::string& bytes, const std::string& /*name*/,
                                        float& seconds, std::string& error) {
    const double length = SoundFileLength(bytes, error);
    if (length < 0.0) return 0;
    seconds = static_cast<float>(length);
    clipLengths_.push_back(seconds);
    return static_cast<uint32_t>(clipLengths_.size());
}

// Stopped voices stay in the map until this call, so VoiceVolume still answers for them until
// then.
void HeadlessAudioBackend::Update(double now) {
    now_ = now;
    std::erase_if(voices_,
                  [now](const auto& kv) { return kv.second.stopped || now >= kv.second.end; });
}

// The request is recorded before the handle is checked, so a sound that cannot play still shows up
// in plays().
VoiceId HeadlessAudioBackend::Play(const VoiceRequest& r) {
    // A demo running for hours must not grow without end: the oldest half goes.
    if (plays_.size() >= kMaxRecords)
        plays_.erase(plays_.begin(), plays_.begin() + kMaxRecords / 2);
    plays_.push_back(AudioPlayRecord{r.clipPath, r.source, r.volume, r.finalVolume, r.pitch, r.loop,
                                     r.oneShot, r.clip == 0, r.time});
    if (r.clip == 0 || r.clip > clipLengths_.size()) return 0;
    // A pitch of zero or less would break the division below, so it counts as 1. A 3 s clip at
    // pitch 1.5 ends after 2 s.
    const float pitch = r.pitch > 0.0f ? r.pitch : 1.0f;
    Voice v;
    v.clip = r.clipPath;
    v.start = r.time;
    v.end = r.loop ? std::numeric_limits<double>::infinity()
                   : r.time + clipLengths_[r.clip - 1] / pitch;
    v.finalVolume = r.finalVolume;
    const VoiceId id = ++nextVoice_;
    voices_.emplace(id, std::move(v));
    // The clock only moves forward here, so a voice started between two updates is timed from its
    // own start.
    if (r.time > now_) now_ = r.time;
    return id;
}

void HeadlessAudioBackend::SetVoiceVolume(VoiceId voice, float finalVolume) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.finalVolume = finalVolume;
}

// Marks the voice rather than erasing it, so a repeated stop finds the mark and is not counted
// twice.
void HeadlessAudioBackend::StopVoice(VoiceId voice) {
    if (auto it = voices_.find(voice); it != voices_.end() && !it->second.stopped) {
        it->second.stopped = true;
        ++stops_;
    }
}

bool HeadlessAudioBackend::IsVoicePlaying(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it != voices_.end() && !it->second.stopped && now_ < it->second.end;
}

float HeadlessAudioBackend::VoiceVolume(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? -1.0f : it->second.finalVolume;
}

// Tests the stop mark as well as the end time, because stopped voices remain in the map until the
// next Update.
int HeadlessAudioBackend::PlayingVoiceCount() const {
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [this](const auto& kv) {
        return !kv.second.stopped && now_ < kv.second.end;
    }));
}

int HeadlessAudioBackend::CountPlays(std::string_view clipPath) const {
    return static_cast<int>(
        std::count_if(plays_.begin(), plays_.end(),
                      [&](const AudioPlayRecord& r) { return r.clip == clipPath; }));
}

}  // namespace engine
