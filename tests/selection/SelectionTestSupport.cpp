/*
 * Gives each selection test a clean world and fails it for log messages it did not expect. SetUp
 * resets the world, clock and stored values before it captures the log and adds a FakeMenu, which
 * registers itself as the menu controller on waking. TearDown reports the warnings and errors
 * still listed, so a test clears those it has checked. The builders put named objects in the
 * active scene, where Find looks them up again.
 */
#include "SelectionTestSupport.h"

#include "engine/prefs/Prefs.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/World.h"
#include "state/StaticVariables.h"

namespace seltest {

HC_DEFINE_COMPONENT(FakeMenu) {}
HC_DEFINE_COMPONENT(FakePopUpAnimation) {}
HC_DEFINE_COMPONENT(BlinkProbe) {
    // Registers the method under its name, so that a message sent by name can reach it.
    t.op("Blink", &BlinkProbe::Blink);
}

void SelectionTest::SetUp() {
    engine::World::Get().Reset();
    engine::Time::Reset();
    engine::Prefs::Install(engine::MakeMemoryPrefStore());
    stored::ForgetWarnings();  // each test sees the warnings of its own damaged values
    StaticVariables::ResetToDefaults();
    engine::Log::SetCapture([this](engine::LogLevel level, std::string_view text) {
        if (level == engine::LogLevel::Warning) warnings_.emplace_back(text);
        if (level == engine::LogLevel::Error) errors_.emplace_back(text);
    });
    menu_ = Object("Menu").AddComponent<FakeMenu>();
}

void SelectionTest::TearDown() {
    for (const std::string& w : warnings_) ADD_FAILURE() << "unexpected warning: " << w;
    for (const std::string& e : errors_) ADD_FAILURE() << "unexpected error: " << e;
    // The capture holds this fixture's pointer, so it is removed before the fixture goes away.
    engine::Log::SetCapture(nullptr);
    InLevelAds::Install(nullptr);
    engine::World::Get().Reset();
    StaticVariables::ResetToDefaults();
}

void SelectionTest::Frames(int n, float dt) {
    for (int i = 0; i < n; ++i) engine::World::Get().RunFrame(dt);
}

engine::GameObject& SelectionTest::Object(const std::string& name, engine::GameObject* parent) {
    return engine::World::Get().ActiveScene().CreateObject(name, parent);
}

engine::ui::Text& SelectionTest::AddText(const std::string& name, engine::GameObject* parent) {
    return *Object(name, parent).AddComponent<engine::ui::Text>();
}

engine::ui::Image& SelectionTest::AddImage(const std::string& name, engine::GameObject* parent) {
    return *Object(name, parent).AddComponent<engine::ui::Image>();
}

engine::GameObject* SelectionTest::Find(const std::string& name) {
    return engine::World::Get().ActiveScene().FindAny(name);
}

}  // namespace seltest
