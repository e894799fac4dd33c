// A component that writes every lifecycle callback it receives into one shared
// log, so a test can compare the exact order of a frame with what it expects.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/Component.h"

namespace engine::test {

class Probe : public Component {
    HC_COMPONENT(Probe, Component)
public:
    // Shared by every probe; tests clear it in their set-up.
    static std::vector<std::string>& Log();
    static void Record(const std::string& line) { Log().push_back(line); }
    // The log's lines whose callback part (after the dot) is one of `callbacks`.
    static std::vector<std::string> Only(std::initializer_list<std::string_view> callbacks);

    Probe() = default;
    // Named before it wakes, so even its Awake line carries the label.
    explicit Probe(std::string name) : label(std::move(name)) {}

    std::string label = "probe";
    // Optional extra behaviour, run after the callback is recorded.
    std::function<void(Probe&)> onAwake, onEnable, onStart, onUpdate, onLateUpdate, onDisable, onDestroy, onPing;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Operations callable by name.
    void Ping();
    Routine Ticker();  // records a tick every frame until stopped

private:
    void Note(const char* what);
};

}  // namespace engine::test
