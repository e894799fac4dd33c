// An object tree with an animator, particle effects and audio sources, made the way the scene
// loader makes one (types by name, fields from JSON) and from a scene file, run headless:
// the firing clip's events sound a shot and flash the muzzle, the IK pass places a hand.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "StubLoadContext.h"
#include "WorldFixture.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorControllerCache.h"
#include "engine/audio/Audio.h"
#include "engine/audio/HeadlessAudioBackend.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Instantiate.h"
#include "engine/runtime/World.h"
#include "engine/scene/SceneLoader.h"

using namespace engine;

namespace {

// A gunner as the game would write one: its firing clip calls OnFireEvent by name.
class Gunner : public Component {
    HC_COMPONENT(Gunner, Component)

public:
    int shots = 0;
    void OnFireEvent(int count) {
        shots += count;
        if (auto* source = gameObject().GetComponent<AudioSource>())
            source->PlayOneShot(source->clip, 1.0f);
        if (auto* flash = gameObject().GetComponentInChildren<ParticleSystem>()) flash->Play();
    }
    void OnAnimatorIK(int layer) override {
        if (layer != 0) return;
        auto* a = gameObject().GetComponent<Animator>();
        a->SetIKPosition(AvatarIKGoal::RightHand, Vec3(0.2f, 1.4f, 0.5f));
        a->SetIKPositionWeight(AvatarIKGoal::RightHand, 1.0f);
    }
};

HC_DEFINE_COMPONENT(Gunner) {
    t.field("shots", &Gunner::shots);
    t.op("OnFireEvent", &Gunner::OnFireEvent);
}

class EngineServicesSceneTest : public hc_test::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        AudioListener::volume = 1.0f;
        rec = &AudioSystem::Get().UseHeadless();
    }
    void TearDown() override {
        WorldFixture::TearDown();
        AudioClip::ClearCache();
        AnimatorControllerCache::Clear();
    }
    void Frames(int n, float dt = 0.05f) {
        for (int i = 0; i < n; ++i) World::Get().RunFrame(dt);
    }
    // Fires for one second: the 0.5 s firing clip raises its event twice.
    void CheckFiringSoldier(GameObject& soldier) {
        auto* gunner = soldier.GetComponent<Gunner>();
        auto* animator = soldier.GetComponent<Animator>();
        auto* flash = soldier.GetComponentInChildren<ParticleSystem>();
        ASSERT_TRUE(gunner && animator && flash);
        ASSERT_TRUE(animator->hasController());
        EXPECT_EQ(flash->preset, ParticlePreset::MuzzleFlash);
        EXPECT_FALSE(flash->isPlaying());
        const int before = rec->CountPlays("sounds/test/beep.wav");

        animator->SetBool("Fire", true);
        Frames(4);  // the 0.1 s cross-fade into the firing state
        ASSERT_TRUE(animator->GetCurrentStateInfo(0).IsName("AimFire"));
        EXPECT_EQ(animator->GetDrawPose().pose, AnimatorPose::AimFire);
        const int shotsBefore = gunner->shots;
        Frames(20);
        EXPECT_EQ(gunner->shots - shotsBefore, 2);
        EXPECT_EQ(rec->CountPlays("sounds/test/beep.wav") - before, gunner->shots);
        EXPECT_TRUE(rec->LastPlay()->oneShot);
        EXPECT_FLOAT_EQ(rec->LastPlay()->volume, 0.8f);
        EXPECT_EQ(rec->LastPlay()->source, soldier.name());
        EXPECT_GT(animator->ikPassCount(), 0);
        EXPECT_FLOAT_EQ(animator->GetIKPositionWeight(AvatarIKGoal::RightHand), 1.0f);

        flash->Play();  // the flash is short: look at it within the frame it plays
        Frames(1, 0.02f);
        EXPECT_GT(flash->particleCount(), 0);
    }

    HeadlessAudioBackend* rec = nullptr;
};

TEST_F(EngineServicesSceneTest, TreeMadeThroughTheTypeTableRunsAndCopiesAsATemplate) {
    Scene& scene = World::Get().ActiveScene();
    GameObject& soldier = scene.CreateObject("Soldier");
    soldier.SetActive(false);  // dormant while its fields are filled, as in a loading scene
    GameObject& muzzle = scene.CreateObject("Muzzle", &soldier);
    hc_test::StubLoadContext f;
    f.Add(soldier, "Gunner", Json::object());
    f.Add(soldier, "Animator",
          Json::parse(R"({"controller": "animators/test_controller.json", "speed": 1.0})"));
    f.Add(soldier, "AudioSource",
          Json::parse(R"({"clip": "sounds/test/beep.wav", "playOnAwake": false, "volume": 0.8})"));
    f.Add(muzzle, "ParticleSystem",
          Json::parse(R"({"preset": "MuzzleFlash", "playOnAwake": false})"));
    ASSERT_TRUE(f.errors.empty()) << f.errors.front();
    soldier.SetActive(true);
    CheckFiringSoldier(soldier);

    // A copy of the tree (an enemy template placed twice) works on its own.
    GameObject* copy = Instantiate(soldier);
    ASSERT_NE(copy, nullptr);
    copy->setName("Soldier (copy)");
    copy->GetComponent<Gunner>()->shots = 0;
    soldier.GetComponent<Animator>()->SetBool("Fire", false);
    CheckFiringSoldier(*copy);
}

TEST_F(EngineServicesSceneTest, SceneFileWithAnimatorEffectsAndSourcesRunsHeadless) {
    std::ifstream in(std::string(HC_AUDIO_TEST_FIXTURES) + "/engine_services_scene.json");
    ASSERT_TRUE(in);
    std::stringstream text;
    text << in.rdbuf();
    LoadedScene loaded =
        SceneLoader::LoadFromText(text.str(), "EngineServices", -1, "engine_services_scene.json");
    ASSERT_TRUE(loaded.result.ok()) << loaded.result.FullText();
    World::Get().ReplaceActiveScene(std::move(loaded.scene));

    GameObject* music = GameObject::Find("Music");
    ASSERT_NE(music, nullptr);
    auto* source = music->GetComponent<AudioSource>();
    EXPECT_TRUE(source->isPlaying());  // plays on awake, looping, silent until faded in
    source->FadeVolume(0.5f, 1.0f);

    GameObject* wreck = GameObject::Find("Wreck");
    ASSERT_NE(wreck, nullptr);
    auto* fire = wreck->GetComponent<ParticleSystem>();
    EXPECT_EQ(fire->shape, ParticleShape::Sphere);  // the scene's override over the preset's cone
    EXPECT_TRUE(fire->looping);

    GameObject* soldier = GameObject::Find("Soldier");
    ASSERT_NE(soldier, nullptr);
    CheckFiringSoldier(*soldier);
    EXPECT_FLOAT_EQ(source->volume, 0.5f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_TRUE(fire->isPlaying());
    EXPECT_GT(fire->particleCount(), 0);
}

TEST_F(EngineServicesSceneTest, SceneFileWithABadServiceFieldIsRefusedWithItsPath) {
    LoadedScene loaded = SceneLoader::LoadFromText(R"({"format": 1, "objects": [
        {"name": "Music", "components": [{"type": "AudioSource", "fields": {"clip": "../../etc/passwd"}}]},
        {"name": "Fx", "components": [{"type": "ParticleSystem", "fields": {"preset": "Glitter"}}]}]})",
                                                   "Bad", -1, "bad.json");
    ASSERT_FALSE(loaded.result.ok());
    EXPECT_FALSE(loaded.scene);
    const std::string text = loaded.result.FullText();
    EXPECT_NE(text.find("/objects/0/components/0/fields/clip"), std::string::npos) << text;
    EXPECT_NE(text.find("leaves the content folder"), std::string::npos) << text;
    EXPECT_NE(text.find("/objects/1/components/0/fields/preset"), std::string::npos) << text;
    EXPECT_NE(text.find("'Glitter' is not one of"), std::string::npos) << text;
}

}  // namespace
