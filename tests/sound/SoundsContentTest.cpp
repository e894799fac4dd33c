// The game's checked-in sounds as the content uses them: every clip a scene or template names
// exists and decodes through SDL2_mixer, the sound handler's template carries every track in
// track order and every effect, and the slum mission runs with its theme fading in and the
// rifle's sounds wired, both on the recording backend and on SDL's dummy driver.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "GameFixture.h"
#include "audio/SoundsHandler.h"
#include "engine/audio/Audio.h"
#include "engine/audio/HeadlessAudioBackend.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Instantiate.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/World.h"
#include "engine/scene/ContentDir.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Templates.h"
#include "mission/StarRewardsManager.h"
#include "player/WeaponBase.h"
#include "state/StaticVariables.h"

namespace {

namespace fs = std::filesystem;

// An empty variable counts as unset. The fallback is a relative path, so without the variable the
// tests must be started from the directory that holds the content folder.
fs::path Content() {
    const char* dir = std::getenv("HC_TEST_CONTENT");
    return dir && *dir ? fs::path(dir) : fs::path("content");
}

// Every string value under `j` that names a sound file, with the file and JSON path that
// names it (for the failure message).
void CollectClips(const nlohmann::json& j, const std::string& where,
                  std::map<std::string, std::string>& out) {
    if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        const bool sound = s.ends_with(".ogg") || s.ends_with(".wav");
        // Both the ending and the folder must match: "sounds/hit_cover.ogg" is kept, an image path
        // is not. emplace keeps the first place that named a clip, so a failure message points to
        // one user of it, not to all.
        if (sound && s.starts_with("sounds/")) out.emplace(s, where);
    } else if (j.is_object()) {
        // The keys and indices passed on the way down build the path, for example
        // "scenes/a.json/objects/3/clip" for a clip in the fourth object.
        for (auto it = j.begin(); it != j.end(); ++it)
            CollectClips(it.value(), where + "/" + it.key(), out);
    } else if (j.is_array()) {
        for (size_t i = 0; i < j.size(); ++i)
            CollectClips(j[i], where + "/" + std::to_string(i), out);
    }
}

std::map<std::string, std::string> ClipsNamedByContent() {
    std::map<std::string, std::string> clips;
    for (const char* folder : {"scenes", "templates"}) {
        // The iterator does not descend into subfolders, so JSON files must lie directly in scenes
        // or templates to be covered.
        for (const auto& entry : fs::directory_iterator(Content() / folder)) {
            if (entry.path().extension() != ".json") continue;
            std::ifstream in(entry.path());
            // With exceptions off, a broken file yields a discarded value. That fails the check
            // below with the file's name, and the walk then finds nothing in it, so the remaining
            // files are still read.
            const nlohmann::json j = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
            EXPECT_FALSE(j.is_discarded()) << entry.path() << " is not JSON";
            CollectClips(j, std::string(folder) + "/" + entry.path().filename().string(), clips);
        }
    }
    return clips;
}

class SoundsContentTest : public hc_test::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // A fixed seed makes random choices repeat from run to run.
        engine::Random::InitState(7);
        engine::SetContentDir(Content());
        // The recording backend is the default for these tests; the pointer is kept because play
        // counts are read through it.
        headless_ = &engine::AudioSystem::Get().UseHeadless();
    }
    // The warnings are taken before the base class tears down, and only those that mention a sound
    // path or start with "audio" count. The backend is switched back at the end because the
    // mission test finishes with a device open.
    void TearDown() override {
        // A clip that will not load, a source that cannot play or a missing device is only a
        // warning in the game; here it is a fault.
        for (const std::string& w : TakeWarnings())
            if (w.find("sounds/") != std::string::npos || w.starts_with("audio"))
                ADD_FAILURE() << "logged: " << w;
        GameFixture::TearDown();
        engine::AudioSystem::Get().UseHeadless();
    }
    // Rounds to the nearest whole number of frames at 60 per second, so 1 s is 60 frames and 3 s
    // is 180.
    static void Seconds(float s) {
        for (int i = 0; i < static_cast<int>(s * 60.0f + 0.5f); ++i)
            engine::World::Get().RunFrame(1.0f / 60.0f);
    }
    engine::HeadlessAudioBackend* headless_ = nullptr;
};

TEST_F(SoundsContentTest, EveryClipTheContentNamesIsThereAndDecodes) {
    const std::map<std::string, std::string> named = ClipsNamedByContent();
    // The handler's tracks and effects, the rifle's four and the soldier's shot at least.
    ASSERT_GE(named.size(), 19u);
    // A set, because a clip named by the content usually also turns up in the folder listing and
    // needs decoding once.
    std::set<std::string> all;
    for (const auto& [clip, where] : named) {
        EXPECT_TRUE(fs::is_regular_file(Content() / clip)) << clip << " named by " << where;
        all.insert(clip);
    }
    // Generated sounds nothing names yet (the rocket's blasts) must decode as well.
    for (const auto& entry : fs::directory_iterator(Content() / "sounds"))
        if (entry.path().extension() == ".ogg") all.insert("sounds/" + entry.path().filename().string());

    // This backend is opened directly and not installed in the AudioSystem, so the decoding is
    // done by SDL2_mixer while the fixture's recording backend stays in place.
    std::string error;
    auto sdl = engine::SdlAudioBackend::Open(error);
    ASSERT_TRUE(sdl) << error;
    for (const std::string& clip : all) {
        // A missing file has already been reported above; skipping it avoids a second, misleading
        // decode failure.
        if (!fs::is_regular_file(Content() / clip)) continue;
        float seconds = 0.0f;
        error.clear();
        std::ifstream in(Content() / clip, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A result of 0 means the clip did not load. The length comes back through the third
        // argument and is compared with the one read from the file header.
        EXPECT_NE(sdl->LoadClip(bytes, clip, seconds, error), 0u) << clip << ": " << error;
        EXPECT_GT(seconds, 0.05f) << clip;
        // The header reader the headless backend uses agrees on the length.
        std::string headerError;
        EXPECT_NEAR(engine::SoundFileLength(bytes, headerError), seconds, 0.01) << clip << headerError;
    }
}

TEST_F(SoundsContentTest, TheHandlerTemplateHasEveryTrackInOrderAndEveryEffect) {
    const engine::LoadResult loaded = engine::Templates::Load("SoundsHandler");
    ASSERT_TRUE(loaded.ok()) << loaded.FullText();
    const engine::GameObject* pattern = engine::Templates::Get("SoundsHandler");
    ASSERT_NE(pattern, nullptr);
    engine::GameObject* copy = engine::Instantiate(*pattern);
    SoundsHandler* sounds = copy->GetComponent<SoundsHandler>();
    ASSERT_NE(sounds, nullptr);
    // Instantiating the template is enough to make the copy the shared instance; nothing here
    // registers it by hand.
    EXPECT_EQ(SoundsHandler::Instance.Get(), sounds);

    engine::AudioSource* music = sounds->_BGSoundsource.Get();
    engine::AudioSource* effects = sounds->_EffectsSoundssource.Get();
    engine::AudioSource* loop = sounds->_LoopEffects.Get();
    ASSERT_TRUE(music && effects && loop);
    // The sources must differ because they carry different loop settings, and because a track
    // change on a shared source would replace a running effect.
    EXPECT_TRUE(music != effects && effects != loop && music != loop) << "three separate sources";
    EXPECT_TRUE(music->loop);
    EXPECT_FALSE(effects->loop);
    EXPECT_TRUE(loop->loop);
    for (engine::AudioSource* s : {music, effects, loop})
        EXPECT_FALSE(s->playOnAwake) << s->gameObject().name() << " would sound as the scene opens";

    // The order matters: a track's enum value is its index in _BGSounds, as the loop further down
    // relies on. Swapping two entries would play the wrong music without any load error.
    const std::vector<std::string> tracks = {"music_menu", "music_selection", "music_slum",
                                             "music_arabic", "music_dock"};
    ASSERT_EQ(sounds->_BGSounds.size(), tracks.size());
    for (size_t i = 0; i < tracks.size(); ++i) {
        ASSERT_TRUE(sounds->_BGSounds[i]) << "track " << i;
        EXPECT_EQ(sounds->_BGSounds[i]->name(), tracks[i]) << "track " << i;
    }
    // Pointers to the fields, paired with their names, let one loop check them and still say which
    // field is empty.
    const std::map<std::string, const engine::AudioClipPtr*> effectClips = {
        {"_ButtonSound", &sounds->_ButtonSound},   {"_LFSound", &sounds->_LFSound},
        {"_LCSound", &sounds->_LCSound},           {"_HitPlayer", &sounds->_HitPlayer},
        {"_HitCover", &sounds->_HitCover},         {"_TrainHorn", &sounds->_TrainHorn},
        {"_DroneMovement", &sounds->_DroneMovement}, {"_CharRunning", &sounds->_CharRunning},
        {"_ComputerHack", &sounds->_ComputerHack}};
    for (const auto& [field, clip] : effectClips) {
        ASSERT_TRUE(*clip) << field << " is not set";
        EXPECT_TRUE(engine::AudioSystem::Get().Prepare(**clip)) << field << ": " << (*clip)->path();
    }

    // Each track request lands on the music source with that track's file.
    for (eBGSoundSource track : {eBGSoundSource::Menu, eBGSoundSource::Selection, eBGSoundSource::Theme1,
                                 eBGSoundSource::Theme2, eBGSoundSource::Theme3}) {
        // The tracks are requested one after another without a stop in between, so each request
        // must also replace the clip that is already playing.
        sounds->OnChangeBGSound(track);
        ASSERT_TRUE(music->isPlaying()) << ToString(track);
        EXPECT_EQ(music->clip, sounds->_BGSounds[static_cast<size_t>(track)]) << ToString(track);
    }
    StaticVariables::mPopUpState = ePOPUP_STATE::InGame;
    sounds->OnPlayEffect(eEffectSoundSource::Impact_Cover);
    sounds->OnPlayLoopEffect(eEffectSoundSource::Running);
    // The same clip was prepared in the loop above, so a count of 1 also shows that preparing a
    // clip is not recorded as a play.
    EXPECT_EQ(headless_->CountPlays("sounds/hit_cover.ogg"), 1);
    EXPECT_TRUE(loop->isPlaying());
    EXPECT_EQ(loop->clip->name(), "footsteps");
}

// The slum mission as the loading page opens it: the theme starts from silence and fades in,
// the rifle has its sounds, and nothing about sound goes wrong on either backend.
TEST_F(SoundsContentTest, TheSlumMissionPlaysItsThemeAndTheRifleSounds) {
    for (const bool soundCard : {false, true}) {
        SCOPED_TRACE(soundCard ? "SDL dummy driver" : "recording backend");
        // The scene and world of the first pass are cleared before the backend changes, so no
        // source from that pass is carried over to the other one.
        engine::SceneManager::Reset();
        engine::World::Get().Reset();
        if (soundCard) {
            ASSERT_TRUE(engine::AudioSystem::Get().OpenDevice());
        } else {
            headless_ = &engine::AudioSystem::Get().UseHeadless();
        }
        // The order follows the data: the defaults come first, then mission 1 is selected, and the
        // gun state, star rewards and scene name are set for it before the scene loads.
        StaticVariables::ResetToDefaults();
        StaticVariables::iSelectedLevel(1);
        StaticVariables::mGunSelectedState =
            StaticVariables::GetLevelGunState(1, StaticVariables::mGunSelectedState);
        StarRewardsManager::ForSelectedLevel();
        const std::string scene(StaticVariables::GetLevelSceneName(1));
        StaticVariables::sSceneToBeLoaded = scene;
        const engine::LoadResult loaded = engine::SceneManager::LoadScene(scene);
        ASSERT_TRUE(loaded.ok()) << loaded.FullText();
        Seconds(1.0f);

        SoundsHandler* sounds = SoundsHandler::Instance.Get();
        ASSERT_NE(sounds, nullptr) << "the mission scene has no sound handler";
        EXPECT_EQ(sounds->mState, eBGSoundSource::Theme1);
        engine::AudioSource* music = sounds->_BGSoundsource.Get();
        ASSERT_NE(music, nullptr);
        ASSERT_TRUE(music->clip);
        EXPECT_EQ(music->clip->name(), "music_slum");
        EXPECT_TRUE(music->isPlaying());
        // After 60 frames the volume must lie strictly between silence and full. Zero would mean
        // the fade never started, and full volume that it was skipped.
        EXPECT_GT(music->volume, 0.0f);
        EXPECT_LT(music->volume, SoundsHandler::kMusicVolume) << "still fading in after 1 s";
        Seconds(3.0f);
        // 1 + 3 = 4 s have passed by now, so the fade must have ended exactly on the target volume
        // and not merely near it.
        EXPECT_FLOAT_EQ(music->volume, SoundsHandler::kMusicVolume);
        EXPECT_TRUE(music->clip->readable());

        WeaponBase* rifle = nullptr;
        // The search goes through the objects tagged Player and keeps the first weapon found below
        // one of them.
        for (engine::GameObject* player : engine::GameObject::FindGameObjectsWithTag("Player"))
            if (!rifle) rifle = player->GetComponentInChildren<WeaponBase>(true);
        ASSERT_NE(rifle, nullptr);
        EXPECT_NE(rifle->gameObject().GetComponent<engine::AudioSource>(), nullptr)
            << "the rifle needs a source of its own for its one-shots";
        for (const engine::AudioClipPtr* clip :
             {&rifle->shotAudio, &rifle->reloadAudio, &rifle->noAmmoAudio, &rifle->switchAudio}) {
            ASSERT_TRUE(*clip);
            EXPECT_TRUE(engine::AudioSystem::Get().Prepare(**clip)) << (*clip)->path();
        }
        // Play counts exist on the recording backend, so the SDL pass skips them. The theme must
        // have started exactly once, as a restart would break the fade; the draw sound may be
        // heard more than once.
        if (!soundCard) {
            EXPECT_EQ(headless_->CountPlays("sounds/music_slum.ogg"), 1) << "the theme started once";
            EXPECT_GE(headless_->CountPlays("sounds/weapon_draw.ogg"), 1) << "drawing the rifle";
        }
    }
}

}  // namespace
