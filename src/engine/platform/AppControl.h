// Quitting the application, as a service so tests can see that the game asked.
#pragma once

#include "engine/runtime/Application.h"

namespace engine {

class AppControl {
public:
    virtual ~AppControl() = default;
    // Ends the run after the current frame.
    virtual void Quit() = 0;
};

// The real thing: the host loop stops after this frame.
class DesktopAppControl final : public AppControl {
public:
    void Quit() override { Application::Quit(); }
};

// Counts quit requests. By default it also passes them on, so a headless run
// that the game quits still ends; tests that go on afterwards turn that off.
class RecordingAppControl final : public AppControl {
public:
    explicit RecordingAppControl(bool passOn = true) : passOn_(passOn) {}
    void Quit() override {
        ++quitRequests_;
        if (passOn_) Application::Quit();
    }
    int quitRequests() const { return quitRequests_; }

private:
    bool passOn_;
    int quitRequests_ = 0;
};

}  // namespace engine
