// What the scene tests share: a content folder of their own in a temporary
// directory, small component types with one designer field of every kind, and
// the world fixture.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "WorldFixture.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/GameObject.h"
#include "engine/scene/ContentDir.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Templates.h"

namespace scenetest {

enum class Mood : int { Calm = 0, Alert = 1, Hunting = 2 };
// With a name table beside it, data may name a Mood instead of numbering it.
inline std::string_view ToString(Mood m) {
    switch (m) {
        case Mood::Calm: return "Calm";
        case Mood::Alert: return "Alert";
        case Mood::Hunting: return "Hunting";
    }
    return "Unknown";
}

// One spawn-like record of designer data.
struct Wave {
    int count = 1;
    float delay = 0.0f;
    engine::Handle<engine::GameObject> spawnPoint;
    static void Describe(engine::StructBuilder<Wave>& b) {
        b.field("count", &Wave::count).field("delay", &Wave::delay).field("spawnPoint", &Wave::spawnPoint);
    }
};

// Counts wake-ups so tests can tell whether anything of a refused load ran.
class Target : public engine::Component {
    HC_COMPONENT(Target, engine::Component)
public:
    static int& Awakened();
    void Awake() override { ++Awakened(); }
    int mi_Health = 100;
};

class Everything : public engine::Component {
    HC_COMPONENT(Everything, engine::Component)
public:
    void Awake() override { ++Target::Awakened(); }
    bool mb_Flag = false;
    int mi_Count = 3;
    float mf_Speed = 1.5f;
    std::string str_Name = "default";
    engine::Vec3 v_Offset{0.0f};
    engine::Quat q_Turn{1, 0, 0, 0};
    Mood e_Mood = Mood::Calm;
    engine::Handle<engine::GameObject> obj_Target;
    engine::Handle<Target> scr_Target;
    std::vector<engine::Handle<engine::GameObject>> obj_Points;
    std::vector<Wave> waves;
};

// Asks for a scene by the name in its field on its first Update, the way game code does.
class SceneSwitcher : public engine::Component {
    HC_COMPONENT(SceneSwitcher, engine::Component)
public:
    void Update() override;
    std::string str_Scene;
    bool requested = false;
};

// Asks for "Menu" while it wakes.
class WakeSwitcher : public engine::Component {
    HC_COMPONENT(WakeSwitcher, engine::Component)
public:
    void Awake() override { engine::SceneManager::LoadScene("Menu"); }
};

// A fresh world and a content folder under a temporary directory.
class SceneTest : public hc_test::WorldFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes `text` to <content>/<relative>, creating folders.
    void Write(const std::string& relative, const std::string& text) const;
    // build.json listing these scenes.
    void WriteBuildList(const std::vector<std::string>& scenes) const;
    void WriteScene(const std::string& name, const std::string& text) const {
        Write("scenes/" + name + ".json", text);
    }
    void WriteTemplate(const std::string& name, const std::string& text) const {
        Write("templates/" + name + ".json", text);
    }
    const std::filesystem::path& content() const { return dir_; }

    static void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) engine::World::Get().RunFrame(dt);
    }
    std::filesystem::path dir_;
};

}  // namespace scenetest
