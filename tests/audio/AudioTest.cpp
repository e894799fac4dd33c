// Audio as game code uses it, through the recording headless backend: plays and one-shots,
// master volume, fades, broken clips, activation, and clips named by scene data.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "StubLoadContext.h"
#include "WorldFixture.h"
#include "engine/audio/Audio.h"
#include "engine/audio/HeadlessAudioBackend.h"
#include "engine/runtime/GameObject.h"
#include "engine/scene/ContentDir.h"

using namespace engine;

namespace {

const char* kBeep = "sounds/test/beep.wav";     // 0.25 s
const char* kBeepOgg = "sounds/test/beep.ogg";  // 0.5 s

// Fixture on the shared test world that gives a test an emptied clip cache, full master volume and
// a fresh headless backend. Sources play through AudioSystem, and the tests read back what was
// asked for and what would be heard through rec.
class AudioTest : public hc_test::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        // The cache and the listener's volume are static, so what one test leaves there would
        // reach the next; both are put back before and after a test.
        AudioClip::ClearCache();
        AudioListener::volume = 1.0f;
        rec = &AudioSystem::Get().UseHeadless();
    }
    void TearDown() override {
        WorldFixture::TearDown();
        AudioClip::ClearCache();
        AudioListener::volume = 1.0f;
    }
    // A source set up before it wakes, as a scene file would.
    AudioSource& Make(const char* name, const char* clip, bool playOnAwake = false) {
        GameObject& go = World::Get().ActiveScene().CreateObject(name);
        // The object stays inactive while the source is added and filled in, so that waking it
        // sees the final clip and playOnAwake. Added to an active object, the source would wake
        // before those fields were set.
        go.SetActive(false);
        auto* s = go.AddComponent<AudioSource>();
        s->clip = AudioClip::Load(clip);
        s->playOnAwake = playOnAwake;
        go.SetActive(true);
        return *s;
    }
    // Advances the game by n * dt seconds: at the default step, 3 frames are 0.3 s, enough to
    // outlast the 0.25 s beep but not the 0.5 s one.
    void Frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) World::Get().RunFrame(dt);
    }

    HeadlessAudioBackend* rec = nullptr;
};

TEST_F(AudioTest, OneShotIsRecordedWithItsClipVolumeAndTime) {
    AudioSource& effects = Make("Effects", "");
    effects.volume = 0.5f;
    Frames(3);
    // Taken with no frame run before the one-shot, so the recorded time can be compared exactly.
    const double now = Time::time();
    effects.PlayOneShot(AudioClip::Load(kBeep), 0.8f);

    ASSERT_EQ(rec->plays().size(), 1u);
    const AudioPlayRecord& r = rec->plays()[0];
    EXPECT_EQ(r.clip, kBeep);
    EXPECT_EQ(r.source, "Effects");
    EXPECT_TRUE(r.oneShot);
    EXPECT_FALSE(r.loop);
    EXPECT_FALSE(r.silent);
    // The source's volume times the one-shot's own scale: 0.5 * 0.8 = 0.4.
    EXPECT_FLOAT_EQ(r.volume, 0.4f);
    EXPECT_DOUBLE_EQ(r.time, now);
    EXPECT_EQ(rec->CountPlays(kBeep), 1);
    EXPECT_FALSE(effects.isPlaying());  // one-shots ride on top of the clip, they are not it
    EXPECT_EQ(effects.oneShotsPlaying(), 1);

    Frames(3);  // 0.3 s: the 0.25 s clip is over
    EXPECT_EQ(effects.oneShotsPlaying(), 0);
    EXPECT_EQ(rec->PlayingVoiceCount(), 0);
}

TEST_F(AudioTest, PlayEndsWithTheClipUnlessItLoopsAndStopEndsEverything) {
    AudioSource& s = Make("Source", kBeepOgg);
    s.Play();
    EXPECT_TRUE(s.isPlaying());
    EXPECT_FLOAT_EQ(s.clip->length(), 0.5f);  // the Ogg Vorbis length, read from its pages
    // 0.4 s in, the 0.5 s clip still sounds; the two frames after this bring it to 0.6 s, past its
    // end.
    Frames(4);
    EXPECT_TRUE(s.isPlaying());
    Frames(2);
    EXPECT_FALSE(s.isPlaying());

    s.loop = true;
    s.Play();
    s.PlayOneShot(AudioClip::Load(kBeep));
    // 2 s is four lengths of the looping clip. The first one-shot has ended by then, so another is
    // started to give Stop both kinds of voice to end.
    Frames(20);
    EXPECT_TRUE(s.isPlaying());
    s.PlayOneShot(AudioClip::Load(kBeep));
    s.Stop();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(s.oneShotsPlaying(), 0);
    // The plain play, the looping play and the two one-shots, in that order, which makes index 1
    // the looping one. Stop adds no play record.
    ASSERT_EQ(rec->plays().size(), 4u);
    EXPECT_TRUE(rec->plays()[1].loop);

    s.Play();  // playing again restarts: one voice, not two
    s.Play();
    Frames(1);
    EXPECT_EQ(rec->PlayingVoiceCount(), 1);
}

TEST_F(AudioTest, MasterVolumeReachesEveryVoiceWithinTheFrame) {
    AudioSource& music = Make("Music", kBeep);
    music.loop = true;
    music.volume = 0.5f;
    music.Play();
    Frames(1);
    // Kept because the one-shot below becomes the last play, while the later checks must still
    // follow the music's voice.
    const VoiceId voice = rec->lastVoice();
    EXPECT_FLOAT_EQ(rec->VoiceVolume(voice), 0.5f);

    AudioListener::volume = 0.0f;  // the sound switch off
    Frames(1);
    EXPECT_FLOAT_EQ(rec->VoiceVolume(voice), 0.0f);
    music.PlayOneShot(AudioClip::Load(kBeep));
    EXPECT_FLOAT_EQ(rec->LastPlay()->volume, 0.5f);  // still asked for, just not heard
    EXPECT_FLOAT_EQ(rec->LastPlay()->finalVolume, 0.0f);

    AudioListener::volume = 1.0f;
    // Mute silences the voice but leaves the source's volume field alone, so unmuting brings back
    // 0.5 without setting it again.
    music.mute = true;
    Frames(1);
    EXPECT_FLOAT_EQ(rec->VoiceVolume(voice), 0.0f);
    music.mute = false;
    Frames(1);
    EXPECT_FLOAT_EQ(rec->VoiceVolume(voice), 0.5f);
}

TEST_F(AudioTest, MusicVolumeFadesByTween) {
    AudioSource& music = Make("Music", kBeep);
    music.loop = true;
    music.volume = 0.0f;
    music.Play();
    const VoiceId voice = rec->lastVoice();
    bool done = false;
    music.FadeVolume(0.5f, 3.0f, Ease::Linear, [&] { done = true; });
    // Half of the 3 s linear fade from 0 to 0.5, hence 0.25.
    Frames(15);  // 1.5 s
    EXPECT_NEAR(music.volume, 0.25f, 1e-3f);
    EXPECT_NEAR(rec->VoiceVolume(voice), 0.25f, 1e-3f);  // heard in the same frame
    // Brings the total to 3.1 s, one frame beyond the fade's end, so rounding in the summed steps
    // cannot leave it just short.
    Frames(16);
    EXPECT_FLOAT_EQ(music.volume, 0.5f);
    EXPECT_TRUE(done);

    // Half a second takes the volume from 0.5 to 0.25. The next fade starts from there, and its
    // own half second gives 0.25 + 0.25 / 2 = 0.375. An old fade still running would pull the
    // value towards 0.
    music.FadeVolume(0.0f, 1.0f);
    Frames(5);
    music.FadeVolume(0.5f, 1.0f);  // fade back in halfway through the fade-out: the new one wins
    Frames(5);
    EXPECT_NEAR(music.volume, 0.375f, 1e-3f);

    AudioListener::volume = 0.0f;  // muted, the fade still runs
    // Halfway from 0.375 to 0 is 0.1875. Stopping the object's tweens then freezes the volume
    // there, where another second of fading would have reached 0.
    music.FadeVolume(0.0f, 1.0f);
    Frames(5);
    EXPECT_NEAR(music.volume, 0.1875f, 1e-3f);
    EXPECT_FLOAT_EQ(rec->VoiceVolume(voice), 0.0f);
    Tween::Stop(music.gameObject());
    Frames(10);
    EXPECT_NEAR(music.volume, 0.1875f, 1e-3f);
}

TEST_F(AudioTest, UnreadableClipWarnsOnceAndStaysSilent) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("hc_audio_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    AudioClip::SetContentRoot(dir.string());
    std::ofstream(dir / "text.wav") << "this is not a sound";
    {
        std::ifstream in(std::string(HC_SOURCE_CONTENT_DIR) + "/" + kBeep, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The RIFF header takes 12 bytes and the format chunk's own header 8, so the chunk's body
        // starts at byte 20 and the cut falls ten bytes into it.
        std::ofstream(dir / "cut.wav", std::ios::binary)
            << bytes.substr(0, 30);  // cut inside the format chunk
    }
    // Not files at all: read, a FIFO would block for ever and a link to /dev/zero fill memory.
    ASSERT_EQ(::mkfifo((dir / "fifo.wav").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", dir / "zero.wav");
    for (const char* clip : {"missing.wav", "text.wav", "cut.wav", "fifo.wav", "zero.wav"}) {
        SCOPED_TRACE(clip);
        TakeProblems();  // counted from here
        rec->ClearRecords();
        AudioSource& s = Make("Source", clip);
        // Three requests for the same bad clip must give three play records but a single warning,
        // since the warning belongs to the clip and not to the request.
        s.Play();
        s.Play();
        s.PlayOneShot(s.clip);
        Frames(1);
        EXPECT_FALSE(s.isPlaying());
        EXPECT_EQ(s.oneShotsPlaying(), 0);
        const hc_test::Lines warnings = TakeProblems();
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find(clip), std::string::npos) << warnings[0];
        ASSERT_EQ(rec->plays().size(), 3u);  // still recorded as asked for
        EXPECT_TRUE(rec->plays()[0].silent);
        EXPECT_FALSE(s.clip->readable());
    }
    AudioClip::SetContentRoot("");
    std::filesystem::remove_all(dir);
}

TEST_F(AudioTest, PlayOnAwakePlaysOnEveryActivationAndDisablingStops) {
    AudioSource& s = Make("Loop", kBeep, true);
    s.loop = true;
    // No frame has run since Make, so the activation itself started the clip.
    EXPECT_EQ(rec->CountPlays(kBeep), 1);
    s.gameObject().SetActive(false);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(rec->StopCount(), 1);
    s.gameObject().SetActive(true);
    EXPECT_EQ(rec->CountPlays(kBeep), 2);
    EXPECT_TRUE(s.isPlaying());
    s.setEnabled(false);
    // Drains earlier problems, so that the count below covers just the two refused calls, which
    // share one warning and add no play record.
    TakeProblems();
    s.Play();  // a disabled source stays quiet, and says so once
    s.PlayOneShot(s.clip);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(rec->CountPlays(kBeep), 2);
    EXPECT_EQ(TakeProblems().size(), 1u);
    // Enabling the component counts as an activation too: the source plays again without a call to
    // Play.
    s.setEnabled(true);
    EXPECT_TRUE(s.isPlaying());
    Destroy(&s.gameObject());
    Frames(1);
    EXPECT_EQ(rec->PlayingVoiceCount(), 0);
}

TEST_F(AudioTest, SwitchingBackendsForgetsOldVoicesAndReloadsClips) {
    AudioSource& s = Make("Music", kBeep);
    s.loop = true;
    s.Play();
    // The source's voice belonged to the replaced backend, so even a looping source reports that
    // it is not playing. The clip was prepared for that backend as well, and the new one must load
    // it again or the play would be recorded as silent.
    HeadlessAudioBackend& fresh = AudioSystem::Get().UseHeadless();
    EXPECT_FALSE(s.isPlaying());
    s.Play();
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(fresh.CountPlays(kBeep), 1);
    EXPECT_FALSE(fresh.LastPlay()->silent);
}

TEST_F(AudioTest, ClipsFollowTheGamesContentFolder) {
    EXPECT_TRUE(AudioSystem::Get().Prepare(*AudioClip::Load(kBeep)));
    const auto dir =
        std::filesystem::temp_directory_path() / ("hc_audio_content_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "sounds/test");
    std::ofstream(dir / kBeep) << "not the checkout's beep";
    SetContentDir(dir);  // --content: the same names now mean that folder's files
    // Loaded again under the same name after the switch: a clip still cached from the first folder
    // would prepare without trouble and hide the change.
    AudioClipPtr other = AudioClip::Load(kBeep);
    EXPECT_FALSE(AudioSystem::Get().Prepare(*other));
    ASSERT_EQ(TakeProblems().size(), 1u);
    ResetContentDir();
    EXPECT_TRUE(AudioSystem::Get().Prepare(*AudioClip::Load(kBeep)));
    std::filesystem::remove_all(dir);
}

TEST_F(AudioTest, ClipFieldsNameContentPathsAndNeverLeaveTheContentFolder) {
    AudioSource& s = Make("Source", "");
    // Goes through the type's field table, the way scene data sets a clip, instead of assigning
    // the member directly.
    const FieldInfo* f = AudioSource::StaticType().FindField("clip");
    ASSERT_NE(f, nullptr);
    hc_test::StubLoadContext ctx;
    ASSERT_TRUE(f->load(s, Json(kBeep), ctx, "/clip"));
    ASSERT_TRUE(s.clip);
    EXPECT_EQ(s.clip.get(), AudioClip::Load(kBeep).get());  // one clip per path
    EXPECT_EQ(s.clip->name(), "beep");
    // Null is a valid value that clears the clip, unlike the bad values below, which are refused
    // with an error.
    ASSERT_TRUE(f->load(s, Json(nullptr), ctx, "/clip"));
    EXPECT_FALSE(s.clip);

    struct Bad {
        Json value;
        const char* message;
    };
    for (const Bad& b : {Bad{"../../secret.wav", "leaves the content folder"},
                         Bad{"/etc/passwd", "absolute"}, Bad{5, "expected a clip path"}}) {
        // The context collects errors across loads, so it is emptied to count those of one value.
        ctx.errors.clear();
        EXPECT_FALSE(f->load(s, b.value, ctx, "/clip"));
        ASSERT_EQ(ctx.errors.size(), 1u);
        EXPECT_NE(ctx.errors[0].find(b.message), std::string::npos) << ctx.errors[0];
    }
}

}  // namespace
