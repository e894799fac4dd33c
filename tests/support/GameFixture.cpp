/*
 * Brackets each test with the same reset of process-wide state, so nothing one test sets reaches
 * the next. The reset runs after the base fixture's own step on both sides, with any scene load
 * dropped before the world goes.
 */
#include "GameFixture.h"

#include <cstdlib>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/Prefs.h"
#include "engine/runtime/EventLog.h"
#include "engine/runtime/WallClock.h"
#include "engine/scene/ContentDir.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Templates.h"
#include "menu/DailyBonusScript.h"
#include "state/MissionEvents.h"
#include "state/StaticVariables.h"
#include "state/StoredNumbers.h"

namespace hc_test {

void GameFixture::SetUp() {
    WorldFixture::SetUp();
    // The log capture is already on here, so an error logged by the reset counts against the test.
    ResetGameGlobals();
}

void GameFixture::TearDown() {
    // A background load still running goes first, before the world it would hand a scene to.
    engine::SceneManager::Reset();
    WorldFixture::TearDown();
    // The untaken-error check is over and the capture is off, so lines logged here cannot fail the
    // test.
    ResetGameGlobals();
}

void GameFixture::ResetGameGlobals() {
    engine::SceneManager::Reset();
    engine::Templates::Clear();
    engine::ResetContentDir();
    engine::Platform::Shutdown();
    engine::Prefs::SetWriteObserver(nullptr);
    engine::Prefs::Install(engine::MakeMemoryPrefStore());
    stored::ForgetWarnings();
    StaticVariables::ResetToDefaults();
    DailyBonusScript::isDailyBonusAvaliable = false;
    mission_events::Reset();
    engine::WallClock::UseSystemClock();
    engine::AudioListener::volume = 1.0f;
    engine::AudioClip::SetContentRoot("");
    engine::AudioClip::ClearCache();
    engine::NavigationSystem::Get().SetNavMesh(nullptr);
    engine::EventLog::SetObserver(nullptr);
}

void GameFixture::UseShippedContent() {
    // An unset or empty variable keeps the default folder. Call this after SetUp, whose reset
    // would undo it.
    if (const char* dir = std::getenv("HC_TEST_CONTENT"); dir && *dir) engine::SetContentDir(dir);
}

}  // namespace hc_test
