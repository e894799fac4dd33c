// What the mission-flow tests share: enemies that die on command, player and friend stand-ins
// that record what the mission asks of them, and a fixture that loads the test arena.
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

#include "GameFixture.h"
#include "enemies/AI_managerScripts.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Routine.h"
#include "engine/runtime/World.h"
#include "mission/GamePlayManager.h"
#include "mission/GameTimerHandler.h"
#include "mission/InGameUIManager.h"
#include "mission/LevelData.h"
#include "mission/LevelManager.h"
#include "mission/StarRewardsManager.h"
#include "player/PlayerNavmeshController.h"
#include "player/ProtectPlayerNavmeshHandler.h"

namespace missiontest {

// An enemy that dies when told to. Like every real kind it leaves the wave list (and the
// stealth guard list) only when its object is finally destroyed.
class TestMortal : public engine::Component {
    HC_COMPONENT(TestMortal, engine::Component)
public:
    void Die();
    void OnDestroy() override;
};

// The assault player's controller: keeps the base behaviour and counts the moves asked for.
class TestNav : public PlayerNavmeshController {
    HC_COMPONENT(TestNav, PlayerNavmeshController)
public:
    int changeCalls = 0;
    std::vector<float> moveDelays;
    void ChangePositionIndex() override;
    engine::Routine MoveToNextPosition(float delay) override;
};

// The friend of a protect mission: records the run to the last spot.
class TestFriend : public ProtectPlayerNavmeshHandler {
    HC_COMPONENT(TestFriend, ProtectPlayerNavmeshHandler)
public:
    std::vector<float> moveDelays;
    engine::Routine MoveToNextPosition(float delay) override;
};

// Mission positions in the arena's scene list (missions 1, 2, 3, 6, 7 and 9 of the first scene).
enum class Arena : int { Waves = 1, AllKinds = 2, Stealth = 3, Protect = 6, Sniper = 7, Train = 9 };

class MissionTest : public hc_test::GameFixture {
protected:
    void SetUp() override;

    // Loads the arena for that layout and runs its first frame.
    void Play(Arena layout);
    static void Frames(int n, float dt = 0.02f);

    static LevelManager& Level();
    static LevelData& Layout();
    static AI_managerScripts& Factory();
    static GamePlayManager& Outcome();
    static GameTimerHandler& Timer();
    // Names of the enemies the wave list holds, in list order.
    static std::vector<std::string> Listed();
    // Every listed enemy dies; their objects go at the end of the frame.
    static void KillListed();
    // Kills the listed enemies and runs two frames: removal, then the factory's report.
    static void ClearWave();
    // An object anywhere in the scene by its (unique) name.
    static engine::GameObject* Find(std::string_view name);
    // An object inside the enabled layout, by its path below it ("Spawn", "Route/R1").
    static engine::GameObject* At(std::string_view path);

    // Events of one type, in order.
    std::vector<nlohmann::json> Events(std::string_view type) const;

    std::vector<nlohmann::json> events_;
};

}  // namespace missiontest
