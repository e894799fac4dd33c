// A sound emitter on an object: one clip played with Play (looping or not) and any number of
// one-shots on top. Volume changes, fades and the master volume are heard within the frame.
#pragma once

#include <functional>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Ease.h"
#include "engine/runtime/Tween.h"

namespace engine {

class AudioSource : public Component {
    HC_COMPONENT(AudioSource, Component)

public:
    // ---- designer data ----
    AudioClipPtr clip;    // content path in scene files ("sounds/theme1.ogg")
    float volume = 1.0f;  // [Limit: 0..1]
    float pitch = 1.0f;   // playback rate; kept by the headless backend, SDL2_mixer plays at 1
    bool loop = false;
    bool playOnAwake = true;  // plays the clip each time the source becomes active and enabled
    bool mute = false;

    AudioSource() = default;
    ~AudioSource() override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Plays `clip` from the start (restarting it if it plays). Nothing without a clip; a clip
    // that cannot be read stays silent (warned once). A source on an inactive object or a
    // disabled source plays nothing (warned once per source).
    void Play();
    // Plays a clip once on top of whatever plays, at volume × volumeScale; it follows later
    // changes of the source's volume. Does not touch `clip` or isPlaying().
    void PlayOneShot(const AudioClipPtr& oneShot, float volumeScale = 1.0f);
    // Stops the clip and every one-shot.
    void Stop();
    // The clip started by Play is still sounding (a loop until stopped).
    bool isPlaying() const;
    // One-shots still sounding.
    int oneShotsPlaying() const;

    // Tweens `volume` to `to` over `seconds` (a music fade), from where it stands. A new fade
    // replaces one still running, so a fade-in never fights the fade-out before it. The tween
    // lives on this object: Tween::Stop(gameObject()) ends it, and it ends with the object.
    TweenId FadeVolume(float to, float seconds, Ease ease = Ease::Linear,
                       std::function<void()> onComplete = {});

    // AudioSystem's side: pushes volume changes to the backend and drops finished one-shots.
    void Sync(float master);

private:
    struct OneShot {
        VoiceId voice = 0;
        float scale = 1.0f;
        float sent = -1.0f;
    };
    float Heard(float master, float scale) const;
    bool VoicesCurrent() const;
    bool CanPlay(const char* what);

    TweenId fade_ = 0;
    VoiceId voice_ = 0;
    float sent_ = -1.0f;  // the final volume the backend has for voice_
    std::vector<OneShot> oneShots_;
    uint32_t generation_ = 0;  // the backend the voices belong to
    bool registered_ = false;
    bool warnedInactive_ = false;
};

}  // namespace engine
