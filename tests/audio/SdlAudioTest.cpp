// The SDL2_mixer backend on SDL's dummy driver (no sound card needed): a clip generated here
// loads, plays, changes volume and ends; a broken file is refused with a reason.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "engine/audio/Audio.h"
#include "engine/audio/HeadlessAudioBackend.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"

using namespace engine;

namespace {

// Synthesises a short tone as WAV bytes and drives it along two routes: straight into the backend
// from memory, and through an AudioSource that loads it from disk. The two byte writers build the
// header and samples for SineWav, and the fixture saves the result beside a broken file in a
// temporary folder. The world, audio system and clip cache are shared through static accessors, so
// each test's teardown resets them before the next one starts.
void PutU32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void PutU16(std::string& s, uint16_t v) {
    s.push_back(static_cast<char>(v & 0xFF));
    s.push_back(static_cast<char>(v >> 8));
}

// A mono 16-bit sine of `seconds` at 22050 Hz, as a WAV file's bytes.
std::string SineWav(float seconds, float hz) {
    const uint32_t rate = 22050;
    // For the 0.2 s tone this gives 4410 frames, which is 8820 bytes of samples at two bytes each.
    const auto frames = static_cast<uint32_t>(seconds * rate);
    std::string s = "RIFF";
    // The RIFF size leaves out its own eight-byte header: 4 for WAVE, 24 for the format chunk and
    // 8 for the data header make 36, so the tone stores 8856.
    PutU32(s, 36 + frames * 2);
    s += "WAVEfmt ";
    PutU32(s, 16);
    PutU16(s, 1);  // PCM
    PutU16(s, 1);  // mono
    PutU32(s, rate);
    PutU32(s, rate * 2);
    PutU16(s, 2);
    PutU16(s, 16);
    s += "data";
    PutU32(s, frames * 2);
    // A negative sample goes through int16_t first, because converting a negative double straight
    // to an unsigned type is undefined.
    for (uint32_t i = 0; i < frames; ++i)
        PutU16(s, static_cast<uint16_t>(
                      static_cast<int16_t>(8000.0 * std::sin(2.0 * 3.14159265 * hz * i / rate))));
    return s;
}

class SdlAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side out of each other's folder.
        dir =
            std::filesystem::temp_directory_path() / ("hc_sdl_audio_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        std::ofstream(dir / "tone.wav", std::ios::binary) << SineWav(0.2f, 440.0f);
        std::ofstream(dir / "broken.wav", std::ios::binary) << "RIFF\x10\0\0\0WAVEjunk";
    }
    // The world is reset before the backend is swapped, and the folder is deleted last, after the
    // content root and cache are cleared.
    void TearDown() override {
        World::Get().Reset();
        AudioSystem::Get().UseHeadless();
        AudioClip::SetContentRoot("");
        AudioClip::ClearCache();
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
};

TEST_F(SdlAudioTest, GeneratedClipPlaysAndEndsOnTheDummyDriver) {
    std::string error;
    auto sdl = SdlAudioBackend::Open(error);
    ASSERT_TRUE(sdl) << error;

    float seconds = 0.0f;
    const uint32_t clip = sdl->LoadClip(SineWav(0.2f, 440.0f), "tone.wav", seconds, error);
    ASSERT_NE(clip, 0u) << error;
    EXPECT_NEAR(seconds, 0.2f, 0.01f);  // converted to the device's rate and channels, same length

    // The explicit length of 16 keeps the zero bytes in the string; without it the literal would
    // end at the first one.
    EXPECT_EQ(sdl->LoadClip(std::string("RIFF\x10\0\0\0WAVEjunk", 16), "broken.wav", seconds, error), 0u);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(sdl->LoadClip("", "empty.wav", seconds, error), 0u);

    VoiceRequest r;
    r.clip = clip;
    r.finalVolume = 0.5f;
    const VoiceId voice = sdl->Play(r);
    ASSERT_NE(voice, 0u);
    EXPECT_TRUE(sdl->IsVoicePlaying(voice));
    sdl->SetVoiceVolume(voice, 0.1f);
    // The dummy driver consumes samples in real time: the 0.2 s tone ends well within 5 s.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The deadline turns a voice that never ends into a failed expectation below instead of a hung
    // test.
    while (sdl->IsVoicePlaying(voice) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(sdl->IsVoicePlaying(voice));

    // A looping voice cannot run out by itself, so its silence afterwards has to come from
    // StopVoice.
    r.loop = true;
    const VoiceId looping = sdl->Play(r);
    ASSERT_NE(looping, 0u);
    sdl->StopVoice(looping);
    EXPECT_FALSE(sdl->IsVoicePlaying(looping));
    sdl->StopVoice(voice);                     // stale ids are harmless
    EXPECT_EQ(sdl->Play(VoiceRequest{}), 0u);  // no clip: nothing
}

TEST_F(SdlAudioTest, SourcesPlayThroughTheOpenedDevice) {
    ASSERT_TRUE(AudioSystem::Get().OpenDevice());
    // A null headless backend shows that the checks below run against the opened device.
    EXPECT_EQ(AudioSystem::Get().headless(), nullptr);
    AudioClip::SetContentRoot(dir.string());
    GameObject& go = World::Get().ActiveScene().CreateObject("Music");
    auto* s = go.AddComponent<AudioSource>();
    s->clip = AudioClip::Load("tone.wav");
    // Looping keeps the 0.2 s tone from ending before Stop is tested.
    s->loop = true;
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->clip->length(), 0.2f, 0.01f);
    s->FadeVolume(0.0f, 0.2f);
    // Five frames of 0.05 s make 0.25 s, just past the 0.2 s fade, so the volume must have landed
    // on exactly zero.
    for (int i = 0; i < 5; ++i) World::Get().RunFrame(0.05f);
    EXPECT_FLOAT_EQ(s->volume, 0.0f);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());

    auto* broken = go.AddComponent<AudioSource>();
    broken->clip = AudioClip::Load("broken.wav");
    broken->Play();  // one warning, silence
    EXPECT_FALSE(broken->isPlaying());
    EXPECT_FALSE(broken->clip->readable());
}

}  // namespace
