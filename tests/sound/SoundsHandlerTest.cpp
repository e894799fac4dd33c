// The sound handler's rules: music that never restarts the playing track and always fades
// in, effects that are silent outside play except buttons and result sounds, the looping
// effect, and the sound switch on the master volume.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameFixture.h"
#include "audio/SoundsHandler.h"
#include "engine/audio/Audio.h"
#include "engine/audio/HeadlessAudioBackend.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Scene.h"
#include "engine/runtime/World.h"
#include "state/StaticVariables.h"

namespace {

using engine::AudioClip;
using engine::GameObject;
using Requests = std::vector<std::string>;

// Builds the path from the bare name, so Clip("menu") loads "sounds/menu.wav". The play records
// carry the same text, which is why the tests can compare against it literally.
engine::AudioClipPtr Clip(const std::string& name) {
    return AudioClip::Load("sounds/" + name + ".wav");
}

// Puts a SoundsHandler on a root object with three child sources and wires its fields by hand. The
// object names "Music", "Effects" and "Loop" matter: Played() finds a source's records by them.
class SoundsTest : public hc_test::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // Comes before the first Clip() call below, because the clip paths are relative to this
        // root.
        AudioClip::SetContentRoot(HC_SOUND_FIXTURES);
        audio_ = &engine::AudioSystem::Get().UseHeadless();
        engine::Scene& scene = engine::World::Get().ActiveScene();
        GameObject& root = scene.CreateObject("Sounds");
        music_ = scene.CreateObject("Music", &root).AddComponent<engine::AudioSource>();
        music_->loop = true;
        effects_ = scene.CreateObject("Effects", &root).AddComponent<engine::AudioSource>();
        loop_ = scene.CreateObject("Loop", &root).AddComponent<engine::AudioSource>();
        loop_->loop = true;
        sounds_ = root.AddComponent<SoundsHandler>();
        sounds_->_BGSoundsource = music_;
        sounds_->_EffectsSoundssource = effects_;
        sounds_->_LoopEffects = loop_;
        // The order is the lookup order of the music states: Menu is index 0, Selection 1, Theme1
        // 2, Theme2 3 and Theme3 4. Reordering the list would make Theme2 play something other
        // than "arabic".
        for (const char* track : {"menu", "selection", "slum", "arabic", "dock"})
            sounds_->_BGSounds.push_back(Clip(track));
        sounds_->_ButtonSound = Clip("button");
        sounds_->_LFSound = Clip("fail");
        sounds_->_LCSound = Clip("complete");
        sounds_->_HitPlayer = Clip("hit_player");
        sounds_->_HitCover = Clip("hit_cover");
        sounds_->_TrainHorn = Clip("horn");
        sounds_->_DroneMovement = Clip("drone");
        sounds_->_CharRunning = Clip("running");
        sounds_->_ComputerHack = Clip("hack");
    }
    // What the named source was asked to play, oldest first: "sounds/menu.wav", and
    // "oneshot:sounds/button.wav" for one-shots.
    Requests Played(const std::string& source) const {
        // The backend keeps one list for all sources, so the records are filtered by name. A name
        // that matches no source gives an empty list rather than a failure, so a misspelt name
        // would satisfy a test that expects silence.
        Requests out;
        for (const engine::AudioPlayRecord& r : audio_->plays())
            if (r.source == source) out.push_back(r.oneShot ? "oneshot:" + r.clip : r.clip);
        return out;
    }
    void TearDown() override {
        GameFixture::TearDown();
        engine::AudioSystem::Get().UseHeadless();
    }
    static void Seconds(float s) {
        // Advances the world in frames of 0.1 s. The small slack absorbs the rounding of repeated
        // float additions: 1.5 s gives 15 frames and 3.1 s gives 31, without an accidental extra
        // one.
        for (float t = 0.0f; t < s - 1e-4f; t += 0.1f) engine::World::Get().RunFrame(0.1f);
    }
    // gtest builds a new fixture object for each test, so these start null and SetUp fills them.
    // They only point at objects held elsewhere; the fixture deletes none of them.
    engine::HeadlessAudioBackend* audio_ = nullptr;
    SoundsHandler* sounds_ = nullptr;
    engine::AudioSource* music_ = nullptr;
    engine::AudioSource* effects_ = nullptr;
    engine::AudioSource* loop_ = nullptr;
};

TEST_F(SoundsTest, ATrackStartsFromSilenceAndFadesInOverThreeSeconds) {
    EXPECT_EQ(SoundsHandler::Instance.Get(), sounds_);
    EXPECT_EQ(sounds_->mState, eBGSoundSource::NOSound);
    sounds_->OnChangeBGSound(eBGSoundSource::Theme2);
    EXPECT_EQ(sounds_->mState, eBGSoundSource::Theme2);
    EXPECT_EQ(Played("Music"), (Requests{"sounds/arabic.wav"}));
    EXPECT_TRUE(music_->isPlaying());
    EXPECT_FLOAT_EQ(music_->volume, 0.0f);
    Seconds(1.5f);
    // Halfway through a three-second fade to 0.5 the volume is 0.25. One frame moves it by about
    // 0.017 (0.5 * 0.1 / 3), so the tolerance allows for being one frame off.
    EXPECT_NEAR(music_->volume, 0.25f, 0.02f) << "linear";
    // Brings the total to 3.1 s, one frame past the end of the fade, so the final volume can be
    // compared exactly.
    Seconds(1.6f);
    EXPECT_FLOAT_EQ(music_->volume, 0.5f);

    // Passing true fades the music out, from 0.5 down to silence.
    sounds_->FadeVolumeOfBG(true);
    Seconds(3.1f);
    EXPECT_FLOAT_EQ(music_->volume, 0.0f);
}

TEST_F(SoundsTest, AskingForThePlayingTrackDoesNotRestartIt) {
    sounds_->OnChangeBGSound(eBGSoundSource::Menu);
    Seconds(3.1f);
    // The loop is started as a probe: a real track change stops it, so its survival shows that the
    // repeated request did nothing.
    sounds_->OnPlayLoopEffect(eEffectSoundSource::Running);
    sounds_->OnChangeBGSound(eBGSoundSource::Menu);
    // A single record means no second play request, and the volume still at 0.5 means no new fade
    // from silence.
    EXPECT_EQ(Played("Music"), (Requests{"sounds/menu.wav"}));
    EXPECT_FLOAT_EQ(music_->volume, 0.5f);
    EXPECT_TRUE(loop_->isPlaying()) << "nothing changed, so the loop plays on";

    // A new track mid-fade restarts from silence; the older fade no longer pulls at it.
    sounds_->OnChangeBGSound(eBGSoundSource::Selection);
    // Leaves a fade-out running when the next track is requested. If it were not cancelled, it
    // would compete with the new fade-in and the volume would not settle at 0.5.
    sounds_->FadeVolumeOfBG(true);
    sounds_->OnChangeBGSound(eBGSoundSource::Theme3);
    EXPECT_EQ(music_->clip, sounds_->_BGSounds[4]);
    EXPECT_FALSE(loop_->isPlaying()) << "a track change stops the looping effect";
    Seconds(3.1f);
    EXPECT_FLOAT_EQ(music_->volume, 0.5f);
}

TEST_F(SoundsTest, NoSoundSilencesTheMusicInsteadOfReadingPastTheTracks) {
    // A track has to be playing first, so that the switch to NOSound has something to stop.
    sounds_->OnChangeBGSound(eBGSoundSource::Theme1);
    sounds_->OnChangeBGSound(eBGSoundSource::NOSound);
    EXPECT_EQ(sounds_->mState, eBGSoundSource::NOSound);
    EXPECT_FALSE(music_->isPlaying());
    // Theme1's fade-in had only just begun. Running past its full length shows that nothing left
    // over from it starts the source again.
    Seconds(3.1f);
    EXPECT_FALSE(music_->isPlaying());
}

TEST_F(SoundsTest, EffectsOutsidePlayAreSilentExceptButtonsAndResultSounds) {
    using E = eEffectSoundSource;
    // Describes one effect: the clip it plays and whether the popup state matters. Running and
    // ComputerHack have no clip here because they belong to the loop source.
    struct Case {
        E effect;
        const char* inGame;  // clip in play, null for none
        bool always;
    };
    const Case cases[] = {
        {E::noSound, nullptr, false},          {E::Button, "button", true},
        {E::LevelFail, "fail", true},          {E::LevelComplete, "complete", true},
        {E::Impact_Cover, "hit_cover", false}, {E::Impact_Player, "hit_player", false},
        {E::Impact_Enemy, nullptr, false},     {E::Impact_Metal, nullptr, false},
        {E::TrainHorn, "horn", false},         {E::Running, nullptr, false},
        {E::ComputerHack, nullptr, false},     {E::Drone, "drone", false},
        {E::DroneBlast, nullptr, false},
    };
    for (ePOPUP_STATE state :
         {ePOPUP_STATE::InGame, ePOPUP_STATE::Pause, ePOPUP_STATE::LevelComplete}) {
        StaticVariables::mPopUpState = state;
        for (const Case& c : cases) {
            // Drops the records of the previous case, so each comparison sees just the request
            // made by its own effect.
            audio_->ClearRecords();
            sounds_->OnPlayEffect(c.effect);
            // For example, Impact_Cover expects "oneshot:sounds/hit_cover.wav" in InGame but
            // nothing in Pause, while Button expects its clip in all three states. An effect
            // without a clip expects nothing, whatever the state.
            const bool heard = c.inGame && (state == ePOPUP_STATE::InGame || c.always);
            EXPECT_EQ(
                Played("Effects"),
                heard ? Requests{std::string("oneshot:sounds/") + c.inGame + ".wav"} : Requests{})
                << ToString(c.effect) << " in " << ToString(state);
        }
    }
    EXPECT_TRUE(Played("Music").empty());
    EXPECT_TRUE(Played("Loop").empty());
}

TEST_F(SoundsTest, TheLoopSourcePlaysTheHackOrTheRunUntilStopped) {
    sounds_->OnPlayLoopEffect(eEffectSoundSource::Running);
    EXPECT_EQ(loop_->clip, sounds_->_CharRunning);
    EXPECT_TRUE(loop_->isPlaying());
    // Drone is a one-shot effect, so asking for it as a loop must leave the running clip in place.
    sounds_->OnPlayLoopEffect(eEffectSoundSource::Drone);
    EXPECT_EQ(loop_->clip, sounds_->_CharRunning) << "other effects do not take the loop";
    sounds_->StopLoopEffects();
    EXPECT_FALSE(loop_->isPlaying());
    // The call goes by method name, so renaming PlayComputerHack would compile and fail only at
    // run time. The loop was stopped just before, so its playing afterwards comes from this
    // message.
    EXPECT_TRUE(sounds_->gameObject().SendMessage("PlayComputerHack"))
        << "the typing animation's event";
    EXPECT_EQ(loop_->clip, sounds_->_ComputerHack);
    EXPECT_TRUE(loop_->isPlaying());
}

TEST_F(SoundsTest, TheSoundSwitchMutesEverythingThroughTheMasterVolumeAndIsKept) {
    EXPECT_EQ(StaticVariables::iSoundStatus(), 1);
    SoundsHandler::ApplySoundSwitch();
    EXPECT_FLOAT_EQ(engine::AudioListener::volume, 1.0f);
    // Flips the stored status and applies it to the master volume in one step, with no separate
    // ApplySoundSwitch call.
    sounds_->ChangeSoundState();
    EXPECT_EQ(StaticVariables::iSoundStatus(), 0);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume, 0.0f);

    // Muted, the music still changes and fades.
    sounds_->OnChangeBGSound(eBGSoundSource::Selection);
    Seconds(3.1f);
    EXPECT_EQ(Played("Music"), (Requests{"sounds/selection.wav"}));
    // The source's own volume still climbs to 0.5 because muting acts on the listener alone.
    // Turning sound back on therefore needs no restart of the music.
    EXPECT_FLOAT_EQ(music_->volume, 0.5f);
    ASSERT_NE(audio_->LastPlay(), nullptr);
    EXPECT_FLOAT_EQ(audio_->LastPlay()->finalVolume, 0.0f) << "nothing is heard";

    sounds_->ChangeSoundState();
    EXPECT_EQ(StaticVariables::iSoundStatus(), 1);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume, 1.0f);

    // A stored value that is neither counts as off, and the switch turns it on.
    StaticVariables::iSoundStatus(7);
    SoundsHandler::ApplySoundSwitch();
    EXPECT_FLOAT_EQ(engine::AudioListener::volume, 0.0f);
    // The status is 7 here, and the switch stores 1: whatever is not "on" goes to on, rather than
    // being toggled arithmetically.
    sounds_->ChangeSoundState();
    EXPECT_EQ(StaticVariables::iSoundStatus(), 1);
}

}  // namespace
