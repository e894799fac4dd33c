// The shared test components and the arena fixture.
#include "MissionTestSupport.h"

#include <algorithm>

#include "engine/runtime/EventLog.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Scene.h"
#include "engine/runtime/World.h"
#include "engine/scene/ContentDir.h"
#include "engine/scene/SceneManager.h"
#include "state/StaticVariables.h"

namespace missiontest {

// Supplies enemies that die by message, controllers that record their orders, and a fixture that
// loads a scene and steps it frame by frame. A death goes from the Die message to the object's
// destruction, where OnDestroy takes it off the factory's list; the factory reports the wave in a
// later frame. Play must come before the accessors, which dereference the singletons without a
// check.
HC_DEFINE_COMPONENT(TestMortal) {
    t.op("Die", &TestMortal::Die);
}

void TestMortal::Die() {
    engine::Destroy(&gameObject());
}

// Either manager may be absent, for example while a scene is torn down, so each is looked up and
// tested here.
void TestMortal::OnDestroy() {
    if (AI_managerScripts* factory = AI_managerScripts::Instance.Get())
        factory->RemoveCharacter(&gameObject());
    LevelManager* level = LevelManager::Instance.Get();
    if (!level) return;
    auto& guards = level->_StealthAIObjects;
    const auto before = guards.size();
    std::erase_if(guards, [this](const engine::Handle<engine::GameObject>& h) {
        return h.Get() == &gameObject();
    });
    // Only a guard that really left the stealth list triggers the check: going from 3 entries to 2
    // does, while an ordinary enemy leaves the size as it was.
    if (guards.size() != before) level->CheckIfAllAIKilledForProtectGameplay();
}

HC_DEFINE_COMPONENT(TestNav) {}

void TestNav::ChangePositionIndex() {
    ++changeCalls;
    PlayerNavmeshController::ChangePositionIndex();
}

engine::Routine TestNav::MoveToNextPosition(float delay) {
    moveDelays.push_back(delay);
    co_await PlayerNavmeshController::MoveToNextPosition(delay);
}

HC_DEFINE_COMPONENT(TestFriend) {}

// Unlike the player's controller above, this one does not call its base: it records the delay and
// waits it out, so the friend makes no run.
engine::Routine TestFriend::MoveToNextPosition(float delay) {
    moveDelays.push_back(delay);
    co_await engine::WaitForSeconds(delay);
}

void MissionTest::SetUp() {
    GameFixture::SetUp();
    // A fixed seed makes the random choices repeat from run to run.
    engine::Random::InitState(7);
    engine::SetContentDir(HC_MISSION_FIXTURES);
    engine::EventLog::SetObserver([this](const nlohmann::json& e) { events_.push_back(e); });
}

void MissionTest::Play(Arena layout) {
    // The enum value is the mission number, and it must be set before the load because the level
    // manager picks its layout from it. A failed assertion below leaves only Play, so the calling
    // test goes on.
    StaticVariables::iSelectedLevel(static_cast<int>(layout));
    const engine::LoadResult loaded = engine::SceneManager::LoadScene("WaveArena");
    ASSERT_TRUE(loaded.ok()) << loaded.FullText();
    Frames(1);
    ASSERT_TRUE(LevelManager::Instance);
    ASSERT_TRUE(Level().scr_LvlData);
}

void MissionTest::Frames(int n, float dt) {
    for (int i = 0; i < n; ++i) engine::World::Get().RunFrame(dt);
}

LevelManager& MissionTest::Level() {
    return *LevelManager::Instance;
}
LevelData& MissionTest::Layout() {
    return *Level().scr_LvlData;
}
AI_managerScripts& MissionTest::Factory() {
    return *AI_managerScripts::Instance;
}
GamePlayManager& MissionTest::Outcome() {
    return *GamePlayManager::Instance;
}
GameTimerHandler& MissionTest::Timer() {
    return *GameTimerHandler::Instance();
}

std::vector<std::string> MissionTest::Listed() {
    std::vector<std::string> names;
    for (const auto& h : Factory().AI_CharactersList)
        if (h) names.push_back(h->name());
    return names;
}

void MissionTest::KillListed() {
    // A copy: outside a frame a death removes its object, and so its entry, at once.
    const std::vector<engine::Handle<engine::GameObject>> listed = Factory().AI_CharactersList;
    for (const auto& h : listed)
        if (h) h->SendMessage("Die");
}

void MissionTest::ClearWave() {
    KillListed();
    Frames(2);
}

engine::GameObject* MissionTest::Find(std::string_view name) {
    return engine::World::Get().ActiveScene().FindAny(name);
}

engine::GameObject* MissionTest::At(std::string_view path) {
    engine::GameObject* layout = Level().obj_EnabledLevel.Get();
    engine::Transform* t = layout ? layout->transform().Find(path) : nullptr;
    return t ? &t->gameObject() : nullptr;
}

std::vector<nlohmann::json> MissionTest::Events(std::string_view type) const {
    std::vector<nlohmann::json> out;
    for (const auto& e : events_)
        if (e.value("type", "") == type) out.push_back(e);
    return out;
}

}  // namespace missiontest
