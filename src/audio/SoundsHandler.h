// The scene's sound handler: background music by screen with fades, one-shot effects that
// play only where they make sense, one looping effect, and the persisted sound switch.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Tween.h"

// Music tracks; the number indexes _BGSounds. NOSound is silence.
enum class eBGSoundSource : std::int32_t {
    Menu = 0,
    Selection = 1,
    Theme1 = 2,
    Theme2 = 3,
    Theme3 = 4,
    NOSound = 5,
};

enum class eEffectSoundSource : std::int32_t {
    noSound = 0,
    Button = 1,
    LevelFail = 2,
    LevelComplete = 3,
    Impact_Cover = 4,
    Impact_Player = 5,
    Impact_Enemy = 6,
    Impact_Metal = 7,
    TrainHorn = 8,
    Running = 9,
    ComputerHack = 10,
    Drone = 11,
    DroneBlast = 12,
};

std::string_view ToString(eBGSoundSource track);
std::string_view ToString(eEffectSoundSource effect);

class SoundsHandler : public engine::Component {
    HC_COMPONENT(SoundsHandler, engine::Component)
public:
    static inline engine::Handle<SoundsHandler> Instance;

    static constexpr float kMusicVolume = 0.5f;  // full music volume after a fade-in
    static constexpr float kFadeSeconds = 3.0f;

    engine::Handle<engine::AudioSource> _BGSoundsource;        // music
    engine::Handle<engine::AudioSource> _EffectsSoundssource;  // one-shot effects
    engine::Handle<engine::AudioSource> _LoopEffects;          // the looping effect
    std::vector<engine::AudioClipPtr> _BGSounds;  // tracks, indexed by eBGSoundSource 0..4
    engine::AudioClipPtr _ButtonSound, _LFSound, _LCSound, _HitPlayer, _HitCover, _TrainHorn,
        _DroneMovement, _CharRunning, _ComputerHack;
    eBGSoundSource mState = eBGSoundSource::NOSound;  // the track playing

    void Awake() override;

    // Flips the persisted sound switch (1 on, anything else counts as off) and applies it.
    void ChangeSoundState();
    // Master volume (the listener's) := the sound switch. Every scene calls this as it starts.
    static void ApplySoundSwitch();

    // Switches the music, fading the new track in from silence; the track already playing
    // is left alone. NOSound stops the music.
    void OnChangeBGSound(eBGSoundSource mSource);
    // Tweens the music volume to 0 (FadeOut) or to kMusicVolume over kFadeSeconds, linearly.
    void FadeVolumeOfBG(bool FadeOut);
    // A one-shot: buttons and the result sounds always; impacts, the horn and the drone only
    // in play (screen state InGame); the other effects have no clip.
    void OnPlayEffect(eEffectSoundSource mEffects);
    // ComputerHack or Running on the loop source; other values do nothing.
    void OnPlayLoopEffect(eEffectSoundSource mEffects);
    // Called by the stealth typing animation.
    void PlayComputerHack();
    void StopLoopEffects();

private:
    void PlayOnLoop(const engine::AudioClipPtr& clip);
    engine::TweenId _fadeTween = 0;
};
