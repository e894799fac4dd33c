// One scene file with colliders, a body, a navigation surface and agent, an animator,
// particles and sound sources loads through the scene loader and runs headless: the crate
// lands, the guard walks round the wall, the gunner animates and its source is heard.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "GameFixture.h"
#include "engine/anim/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/audio/HeadlessAudioBackend.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "engine/scene/SceneLoader.h"

namespace {

using namespace engine;

class ServiceSceneTest : public hc_test::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        UseShippedContent();
        rec = &AudioSystem::Get().UseHeadless();
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) World::Get().RunFrame(1.0f / 60.0f);
    }
    HeadlessAudioBackend* rec = nullptr;
};

TEST_F(ServiceSceneTest, ASceneOfEveryServiceLoadsAndRunsHeadless) {
    std::ifstream in(std::string(HC_SCENE_TEST_FIXTURES) + "/ServiceYard.json");
    ASSERT_TRUE(in);
    std::stringstream text;
    text << in.rdbuf();
    LoadedScene loaded = SceneLoader::LoadFromText(text.str(), "ServiceYard", -1, "ServiceYard.json");
    ASSERT_TRUE(loaded.result.ok()) << loaded.result.FullText();
    World::Get().ReplaceActiveScene(std::move(loaded.scene));
    Frames(1);

    GameObject* crate = GameObject::Find("Crate");
    GameObject* guard = GameObject::Find("Guard");
    GameObject* gunner = GameObject::Find("Gunner");
    ASSERT_TRUE(crate && guard && gunner);

    auto* agent = guard->GetComponent<NavMeshAgent>();
    ASSERT_NE(agent, nullptr);
    ASSERT_TRUE(agent->SetDestination(Vec3(6, 0, 0)));  // on the far side of the wall
    for (int i = 0; i < 600 && !agent->hasArrived(); ++i) Frames(1);
    EXPECT_TRUE(agent->hasArrived());
    EXPECT_LT(glm::distance(guard->transform().position(), Vec3(6, 0, 0)), 0.5f);

    // By now the crate has long come to rest on the ground.
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.1f);
    EXPECT_NE(crate->GetComponent<Rigidbody>(), nullptr);

    auto* animator = gunner->GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_TRUE(animator->hasController());
    EXPECT_GT(animator->GetCurrentStateInfo(0).normalizedTime, 0.0f);
    EXPECT_GE(rec->CountPlays("sounds/test/beep.wav"), 1);
    auto* smoke = gunner->GetComponentInChildren<ParticleSystem>();
    ASSERT_NE(smoke, nullptr);
    EXPECT_TRUE(smoke->isPlaying());
}

}  // namespace
