// Sources keep their voices' ids and the volume last sent, so the per-frame pass only talks to
// the backend when something changed and allocates nothing while sounds play.
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Log.h"

namespace engine {

// Only the designer fields are registered here; the fade, the voice ids and the last sent volumes
// are runtime state and stay out of the record.
HC_DEFINE_COMPONENT(AudioSource) {
    t.field("clip", &AudioSource::clip);
    t.field("volume", &AudioSource::volume);
    t.field("pitch", &AudioSource::pitch);
    t.field("loop", &AudioSource::loop);
    t.field("playOnAwake", &AudioSource::playOnAwake);
    t.field("mute", &AudioSource::mute);
    t.op("Play", &AudioSource::Play);
    t.op("Stop", &AudioSource::Stop);
}

namespace {
// NaN and infinities become 0. std::clamp would let NaN through, and since NaN never equals itself
// Sync would then resend the volume on each pass.
float Clamp01(float v) {
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}
float Master() {
    return Clamp01(AudioListener::volume);
}
}  // namespace

AudioSource::~AudioSource() {
    // A source destroyed while sounding takes its sounds with it.
    if (VoicesCurrent()) {
        AudioBackend& b = AudioSystem::Get().backend();
        if (voice_) b.StopVoice(voice_);
        for (const OneShot& o : oneShots_) b.StopVoice(o.voice);
    }
}

void AudioSource::Awake() {
    // Decoding on first play would hitch the frame that plays it; do it while the scene loads.
    if (clip) AudioSystem::Get().Prepare(*clip);
}

// The source joins the system first, so a sound started by playOnAwake is already covered by the
// next Sync.
void AudioSource::OnEnable() {
    AudioSystem::Get().Add(this);
    registered_ = true;
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    Stop();
    if (registered_) AudioSystem::Get().Remove(this);
    registered_ = false;
}

// Voice ids mean something only to the backend that issued them. A fresh headless backend counts
// from 1 again, so an old id could name another source's sound. generation_ starts at 0 and the
// system's at 1, so a source that has not played yet counts as stale.
bool AudioSource::VoicesCurrent() const {
    return generation_ == AudioSystem::Get().generation();
}

// The scale is applied and clamped before the master, so a large scale can lift a quiet source but
// not exceed the master: volume 0.5, scale 3 and master 0.8 give 1.0 * 0.8 = 0.8. The caller
// passes a master already within 0..1.
float AudioSource::Heard(float master, float scale) const {
    return mute ? 0.0f : Clamp01(Clamp01(volume) * scale) * master;
}

bool AudioSource::CanPlay(const char* what) {
    if (isActiveAndEnabled()) return true;
    if (!warnedInactive_) {
        warnedInactive_ = true;
        LogWarning("audio source on '{}' is not active and enabled: {} plays nothing",
                   gameObject().name(), what);
    }
    return false;
}

void AudioSource::Play() {
    if (!CanPlay("Play")) return;
    AudioSystem& audio = AudioSystem::Get();
    // Ids from a replaced backend are dropped without a stop call, and the source adopts the
    // current generation before it stores new ones.
    if (!VoicesCurrent()) {
        voice_ = 0;
        oneShots_.clear();
        generation_ = audio.generation();
    }
    if (voice_) audio.backend().StopVoice(voice_);
    // Cleared before the clip check, so Play without a clip still ends the previous sound and
    // leaves isPlaying() false.
    voice_ = 0;
    if (!clip) return;
    const float heard = Heard(Master(), 1.0f);
    voice_ = audio.Start(*clip, Clamp01(volume), heard, pitch, loop, false, gameObject().name());
    sent_ = heard;
}

void AudioSource::PlayOneShot(const AudioClipPtr& oneShot, float volumeScale) {
    if (!oneShot || !CanPlay("PlayOneShot")) return;
    AudioSystem& audio = AudioSystem::Get();
    if (!VoicesCurrent()) {
        voice_ = 0;
        oneShots_.clear();
        generation_ = audio.generation();
    }
    // Scales above 1 are kept, as Heard clamps the product; negative or non-finite ones become 0
    // and still start a voice, only a silent one.
    const float scale = std::isfinite(volumeScale) ? std::max(volumeScale, 0.0f) : 0.0f;
    const float heard = Heard(Master(), scale);
    // The first volume leaves out mute and master, while heard includes both.
    const VoiceId v = audio.Start(*oneShot, Clamp01(Clamp01(volume) * scale), heard, pitch, false,
                                  true, gameObject().name());
    if (v) oneShots_.push_back(OneShot{v, scale, heard});
}

void AudioSource::Stop() {
    if (VoicesCurrent()) {
        AudioBackend& b = AudioSystem::Get().backend();
        if (voice_) b.StopVoice(voice_);
        for (const OneShot& o : oneShots_) b.StopVoice(o.voice);
    }
    voice_ = 0;
    oneShots_.clear();
}

bool AudioSource::isPlaying() const {
    return voice_ && VoicesCurrent() && AudioSystem::Get().backend().IsVoicePlaying(voice_);
}

// Asks the backend about each voice, because finished one-shots stay in the list until the next
// Sync.
int AudioSource::oneShotsPlaying() const {
    if (!VoicesCurrent()) return 0;
    const AudioBackend& b = AudioSystem::Get().backend();
    return static_cast<int>(
        std::count_if(oneShots_.begin(), oneShots_.end(),
                      [&](const OneShot& o) { return b.IsVoicePlaying(o.voice); }));
}

// The tween only writes `volume`; Sync carries each step to the backend. The handle is looked up
// on each step, so the callback holds no bare pointer to the source. A non-finite or negative
// duration becomes 0.
TweenId AudioSource::FadeVolume(float to, float seconds, Ease ease,
                                std::function<void()> onComplete) {
    TweenParams p;
    p.time = std::isfinite(seconds) ? std::max(seconds, 0.0f) : 0.0f;
    p.ease = ease;
    p.onComplete = std::move(onComplete);
    if (fade_ && Tween::IsRunning(fade_)) Tween::Stop(fade_);
    Handle<AudioSource> self(this);
    return fade_ = Tween::ValueTo(gameObject(), volume, Clamp01(to), std::move(p), [self](float v) {
               if (AudioSource* s = self.Get()) s->volume = v;
           });
}

void AudioSource::Sync(float master) {
    if (!VoicesCurrent()) {
        voice_ = 0;
        oneShots_.clear();
        return;
    }
    AudioBackend& b = AudioSystem::Get().backend();
    if (voice_) {
        if (!b.IsVoicePlaying(voice_)) {
            voice_ = 0;
        } else if (const float heard = Heard(master, 1.0f); heard != sent_) {
            b.SetVoiceVolume(voice_, heard);
            sent_ = heard;
        }
    }
    // Finished one-shots go first, so the loop below updates only voices that still sound.
    std::erase_if(oneShots_, [&](const OneShot& o) { return !b.IsVoicePlaying(o.voice); });
    for (OneShot& o : oneShots_) {
        if (const float heard = Heard(master, o.scale); heard != o.sent) {
            b.SetVoiceVolume(o.voice, heard);
            o.sent = heard;
        }
    }
}

}  // namespace engine
