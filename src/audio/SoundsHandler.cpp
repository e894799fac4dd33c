// Music, effects and the sound switch. Effects asked for outside play stay silent so a paused
// game only answers its buttons; the music never restarts a track that is already on.
#include "audio/SoundsHandler.h"

#include "engine/audio/AudioListener.h"
#include "engine/runtime/Log.h"
#include "state/StaticVariables.h"

// The switch has no default, so a value cast from an integer outside the enumerators, such as 6,
// falls through to "Unknown". The views point at string literals and so stay valid after the call.
std::string_view ToString(eBGSoundSource track) {
    switch (track) {
        case eBGSoundSource::Menu:
            return "Menu";
        case eBGSoundSource::Selection:
            return "Selection";
        case eBGSoundSource::Theme1:
            return "Theme1";
        case eBGSoundSource::Theme2:
            return "Theme2";
        case eBGSoundSource::Theme3:
            return "Theme3";
        case eBGSoundSource::NOSound:
            return "NOSound";
    }
    return "Unknown";
}

std::string_view ToString(eEffectSoundSource effect) {
    switch (effect) {
        case eEffectSoundSource::noSound:
            return "noSound";
        case eEffectSoundSource::Button:
            return "Button";
        case eEffectSoundSource::LevelFail:
            return "LevelFail";
        case eEffectSoundSource::LevelComplete:
            return "LevelComplete";
        case eEffectSoundSource::Impact_Cover:
            return "Impact_Cover";
        case eEffectSoundSource::Impact_Player:
            return "Impact_Player";
        case eEffectSoundSource::Impact_Enemy:
            return "Impact_Enemy";
        case eEffectSoundSource::Impact_Metal:
            return "Impact_Metal";
        case eEffectSoundSource::TrainHorn:
            return "TrainHorn";
        case eEffectSoundSource::Running:
            return "Running";
        case eEffectSoundSource::ComputerHack:
            return "ComputerHack";
        case eEffectSoundSource::Drone:
            return "Drone";
        case eEffectSoundSource::DroneBlast:
            return "DroneBlast";
    }
    return "Unknown";
}

// mState and _fadeTween are not registered here, so a new handler starts from their header
// defaults, NOSound and 0.
HC_DEFINE_COMPONENT(SoundsHandler) {
    t.field("_BGSoundsource", &SoundsHandler::_BGSoundsource);
    t.field("_EffectsSoundssource", &SoundsHandler::_EffectsSoundssource);
    t.field("_LoopEffects", &SoundsHandler::_LoopEffects);
    t.field("_BGSounds", &SoundsHandler::_BGSounds);
    t.field("_ButtonSound", &SoundsHandler::_ButtonSound);
    t.field("_LFSound", &SoundsHandler::_LFSound);
    t.field("_LCSound", &SoundsHandler::_LCSound);
    t.field("_HitPlayer", &SoundsHandler::_HitPlayer);
    t.field("_HitCover", &SoundsHandler::_HitCover);
    t.field("_TrainHorn", &SoundsHandler::_TrainHorn);
    t.field("_DroneMovement", &SoundsHandler::_DroneMovement);
    t.field("_CharRunning", &SoundsHandler::_CharRunning);
    t.field("_ComputerHack", &SoundsHandler::_ComputerHack);
    t.op("ChangeSoundState", &SoundsHandler::ChangeSoundState);
    t.op("FadeVolumeOfBG", &SoundsHandler::FadeVolumeOfBG);
    t.op("PlayComputerHack", &SoundsHandler::PlayComputerHack);
    t.op("StopLoopEffects", &SoundsHandler::StopLoopEffects);
}

void SoundsHandler::Awake() {
    // Each handler that wakes overwrites this static handle, so Instance refers to the latest one.
    Instance = this;
}

// Only the listener's volume is written and no source is stopped. Music switched off this way
// still counts as playing in mState, and switching back on needs no new track request.
void SoundsHandler::ApplySoundSwitch() {
    engine::AudioListener::volume = StaticVariables::iSoundStatus() == 1 ? 1.0f : 0.0f;
}

void SoundsHandler::ChangeSoundState() {
    // A stored 1 becomes 0, and 0 or any other value, such as 2, becomes 1. The new value has to
    // be stored first, because ApplySoundSwitch reads it back.
    StaticVariables::iSoundStatus(StaticVariables::iSoundStatus() == 1 ? 0 : 1);
    ApplySoundSwitch();
}

void SoundsHandler::OnChangeBGSound(eBGSoundSource mSource) {
    // A fresh handler holds NOSound, so asking it for NOSound returns here and leaves the looping
    // effect running too.
    if (mSource == mState) return;
    const auto index = static_cast<std::int32_t>(mSource);
    engine::AudioSource* music = _BGSoundsource.Get();
    // The request is recorded before the checks for a source and a clip. A track that lacks a clip
    // therefore logs its error once, and repeating the same request returns at the top.
    mState = mSource;
    // A change of track also cuts the looping effect, even when there is no music source or the
    // new track is NOSound.
    if (engine::AudioSource* loop = _LoopEffects.Get()) loop->Stop();
    if (!music) return;
    // With five clips the indexes 0 to 4 pass and NOSound, 5, lands in this branch; with three
    // clips Theme2, 3, lands here as well and is logged. NOSound means silence only while
    // _BGSounds holds at most five entries. The negative test comes first so that the cast to
    // size_t never sees a negative index.
    if (index < 0 || static_cast<size_t>(index) >= _BGSounds.size()) {
        // NOSound (or a track the scene has no clip for) is silence, not a read past the list.
        if (mSource != eBGSoundSource::NOSound)
            engine::LogError("sounds '{}': no clip for track {}", name(), ToString(mSource));
        // The fade is cancelled along with the music, so it does not go on changing the volume of
        // a stopped source.
        engine::Tween::Stop(_fadeTween);
        music->Stop();
        return;
    }
    music->clip = _BGSounds[static_cast<size_t>(index)];
    // The volume drops to zero before Play so the new track does not start at the old one's level.
    // The fade then raises it in a straight line to 0.5 over 3 seconds, passing about 0.25
    // halfway.
    music->volume = 0.0f;
    music->Play();
    FadeVolumeOfBG(false);
}

void SoundsHandler::FadeVolumeOfBG(bool FadeOut) {
    engine::AudioSource* music = _BGSoundsource.Get();
    if (!music) return;
    // One fade at a time: a fade-in started over a running fade-out must win, not fight it.
    engine::Tween::Stop(_fadeTween);
    // The id is kept so the next call can cancel this fade. A fade-out changes neither mState nor
    // the play state, so asking OnChangeBGSound for the same track afterwards does nothing;
    // FadeVolumeOfBG(false) brings it back.
    _fadeTween =
        music->FadeVolume(FadeOut ? 0.0f : kMusicVolume, kFadeSeconds, engine::Ease::Linear);
}

void SoundsHandler::OnPlayEffect(eEffectSoundSource mEffects) {
    engine::AudioSource* effects = _EffectsSoundssource.Get();
    if (!effects) return;
    const bool inGame = StaticVariables::mPopUpState == ePOPUP_STATE::InGame;
    // Stays null when the effect has no one-shot clip or is held back outside play; the cases
    // below only choose, and the single check at the end decides whether to play.
    const engine::AudioClipPtr* clip = nullptr;
    switch (mEffects) {
        case eEffectSoundSource::Button:
            clip = &_ButtonSound;
            break;
        case eEffectSoundSource::LevelFail:
            clip = &_LFSound;
            break;
        case eEffectSoundSource::LevelComplete:
            clip = &_LCSound;
            break;
        case eEffectSoundSource::Impact_Cover:
            clip = inGame ? &_HitCover : nullptr;
            break;
        case eEffectSoundSource::Impact_Player:
            clip = inGame ? &_HitPlayer : nullptr;
            break;
        case eEffectSoundSource::TrainHorn:
            clip = inGame ? &_TrainHorn : nullptr;
            break;
        case eEffectSoundSource::Drone:
            clip = inGame ? &_DroneMovement : nullptr;
            break;
        // Running and ComputerHack also end here without a sound, since they are started through
        // OnPlayLoopEffect.
        default:
            break;  // enemy and metal impacts and the drone blast have no clip
    }
    // The first test covers an effect that was not chosen, the second a chosen clip that is empty.
    if (clip && *clip) effects->PlayOneShot(*clip);
}

void SoundsHandler::OnPlayLoopEffect(eEffectSoundSource mEffects) {
    if (mEffects == eEffectSoundSource::ComputerHack) {
        PlayOnLoop(_ComputerHack);
    } else if (mEffects == eEffectSoundSource::Running) {
        PlayOnLoop(_CharRunning);
    }
}

void SoundsHandler::PlayComputerHack() {
    PlayOnLoop(_ComputerHack);
}

void SoundsHandler::StopLoopEffects() {
    if (engine::AudioSource* loop = _LoopEffects.Get()) loop->Stop();
}

// Both looping effects share one source, so starting one replaces the other's clip.
void SoundsHandler::PlayOnLoop(const engine::AudioClipPtr& clip) {
    engine::AudioSource* loop = _LoopEffects.Get();
    if (!loop) return;
    loop->clip = clip;
    loop->Play();
}
