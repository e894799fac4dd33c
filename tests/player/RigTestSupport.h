// What the rig tests share: a player with camera pivots, input and one rifle; receivers that
// record the named messages a hit sends; a HUD stand-in that records what the player reports.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameFixture.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Scene.h"
#include "engine/runtime/World.h"
#include "mission/InGameUIManager.h"
#include "player/Controller.h"
#include "player/HitEffectHandler.h"
#include "player/PlayerBehaviour.h"
#include "player/WeaponBase.h"

namespace rigtest {

// Records every hit message it receives, in order.
class HitProbe : public engine::Component {
    HC_COMPONENT(HitProbe, engine::Component)
public:
    std::vector<std::string> heard;
    void OnUpdateHealthCount() { heard.push_back("OnUpdateHealthCount"); }
    void HeadShotFunction() { heard.push_back("HeadShotFunction"); }
    void DeathAnimation() { heard.push_back("DeathAnimation"); }
    void RobortLifeReduce() { heard.push_back("RobortLifeReduce"); }
    void RedusingGunLife() { heard.push_back("RedusingGunLife"); }
    void ChopperBossGunDIstroying() { heard.push_back("ChopperBossGunDIstroying"); }
};

// The mission HUD, recording the player's reports to it (the life bar and the reload
// indicator are not drawn here).
class HudProbe : public InGameUIManager {
    HC_COMPONENT(HudProbe, InGameUIManager)
public:
    std::vector<float> lifeReports;
    int reloadStarts = 0, reloadEnds = 0, slideIns = 0;
    void SetLifeForMainPlayer(float fill) override { lifeReports.push_back(fill); }
    void OnReloadStart() override { ++reloadStarts; }
    void OnReloadEnd() override { ++reloadEnds; }
    void SlideTopCinematicIn() override;
};

class RigTest : public hc_test::GameFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // The player at the origin looking along +z, camera at eye height, one assault rifle
    // (35 rounds, reserve `reserve`, fire rate 0.1 s) whose barrel sits half a metre ahead.
    void BuildPlayer(int reserve = 70);
    // A HUD (mission HUD and the probe) and an outcome manager.
    void BuildManagers();
    // A 1 m box at distance `z` straight ahead, tagged; returns its object. With `root`, the
    // box is made a child of that object.
    engine::GameObject& Target(const std::string& tag, float z = 10.0f,
                               engine::GameObject* root = nullptr);
    // A hit-effect pool with `children` particle effects, tagged "HitEffect" or "BloodEffect".
    HitEffectHandler& Pool(const std::string& tag, int children);

    static void Frames(int n, float dt = 0.01f);
    static void Seconds(float s, float dt = 0.01f);
    // Holds the fire button (and keeps the state where the controller acts).
    void HoldFire(bool held);

    engine::GameObject* player_ = nullptr;
    PlayerBehaviour* pb_ = nullptr;
    Controller* input_ = nullptr;
    WeaponBase* rifle_ = nullptr;
    HudProbe* hud_ = nullptr;
};

}  // namespace rigtest
