// The recording component behind the lifecycle-order tests.
// Each line reads "<label>.<callback>", e.g. "a.Start".
#include "Probe.h"

namespace engine::test {

// A callback writes its log line first and then calls its hook if one is set, so lines caused by a
// hook land after the line of the callback that ran it. Note joins the label and the callback
// name, and Only later splits them again to filter the shared log in its recorded order.
std::vector<std::string>& Probe::Log() {
    static std::vector<std::string> log;
    return log;
}

std::vector<std::string> Probe::Only(std::initializer_list<std::string_view> callbacks) {
    std::vector<std::string> out;
    for (const std::string& line : Log()) {
        // The first dot splits the line, so a label must hold none: "a.b.Start" would yield
        // "b.Start" and not match "Start".
        const size_t dot = line.find('.');
        // A line with no dot, such as one passed straight to Record, is compared whole.
        const std::string_view what = dot == std::string::npos ? std::string_view(line)
                                                               : std::string_view(line).substr(dot + 1);
        for (std::string_view c : callbacks)
            if (what == c) out.push_back(line);
    }
    return out;
}

void Probe::Note(const char* what) { Record(label + "." + what); }

void Probe::Awake() {
    Note("Awake");
    if (onAwake) onAwake(*this);
}
void Probe::OnEnable() {
    Note("OnEnable");
    if (onEnable) onEnable(*this);
}
void Probe::Start() {
    Note("Start");
    if (onStart) onStart(*this);
}
void Probe::FixedUpdate() { Note("FixedUpdate"); }
void Probe::Update() {
    Note("Update");
    if (onUpdate) onUpdate(*this);
}
void Probe::LateUpdate() {
    Note("LateUpdate");
    if (onLateUpdate) onLateUpdate(*this);
}
void Probe::OnDisable() {
    Note("OnDisable");
    if (onDisable) onDisable(*this);
}
void Probe::OnDestroy() {
    Note("OnDestroy");
    if (onDestroy) onDestroy(*this);
}

void Probe::Ping() {
    Note("Ping");
    if (onPing) onPing(*this);
}

Routine Probe::Ticker() {
    for (;;) {
        Note("Tick");
        co_await NextFrame{};
    }
}

HC_DEFINE_COMPONENT(Probe) {
    t.field("label", &Probe::label);
    t.op("Ping", &Probe::Ping);
    t.op("Ticker", &Probe::Ticker);
}

}  // namespace engine::test
