// The headless side of the screen layer: pressing buttons by name and
// reading what the screens show, for tests, --press and the autoplay bot.
#include <functional>

#include "engine/runtime/EventLog.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/World.h"
#include "engine/ui/Ui.h"

namespace engine::ui {

namespace {

std::function<std::string()>& StateSource() {
    static std::function<std::string()> source;
    return source;
}

// Every object of the running scenes, persistent ones last (they sit on top).
template <class F>
void ForEachObject(F&& f) {
    World& w = World::Get();
    for (Scene* s : {&w.ActiveScene(), &w.PersistentScene()})
        for (GameObject* go : s->AllObjects())
            if (!go->IsDestroyPending()) f(*go);
}

template <class T>
T* FindNamed(std::string_view objectName) {
    T* found = nullptr;
    ForEachObject([&](GameObject& go) {
        if (found || go.name() != objectName) return;
        found = go.GetComponent<T>();
    });
    return found;
}

// The topmost (last drawn) active button of that name, preferring one that
// can act; several pages may carry a "Back" or a "Close". Without a
// screen-layer system, scene order stands in for draw order.
Button* Choose(std::string_view name) {
    Button* any = nullptr;
    Button* acting = nullptr;
    int actingOrder = -2;
    UiSystem* ui = UiSystem::Instance();
    ForEachObject([&](GameObject& go) {
        if (go.name() != name || !go.activeInHierarchy()) return;
        Button* b = go.GetComponent<Button>();
        if (!b || !b->enabled()) return;
        if (!any) any = b;
        if (!b->IsInteractable()) return;
        const Graphic* g = b->graphic();
        const int order = ui && g ? ui->DrawOrderOf(g->gameObject()) : actingOrder + 1;
        if (order >= actingOrder) {
            acting = b;
            actingOrder = order;
        }
    });
    return acting ? acting : any;
}

}  // namespace

bool PressButton(std::string_view name) {
    Button* b = Choose(name);
    if (!b) {
        LogWarning("press '{}': no active button of that name", name);
        EventLog::Emit(
            "button",
            {{"name", std::string(name)}, {"state", CurrentScreenState()}, {"acted", false}});
        return false;
    }
    return b->Press();
}

Button* FindButton(std::string_view name) {
    return Choose(name);
}
Text* FindText(std::string_view objectName) {
    return FindNamed<Text>(objectName);
}
Image* FindImage(std::string_view objectName) {
    return FindNamed<Image>(objectName);
}

std::string ReadText(std::string_view objectName) {
    const Text* t = FindText(objectName);
    return t ? t->text : std::string();
}

void SetScreenStateSource(std::function<std::string()> source) {
    StateSource() = std::move(source);
}

std::string CurrentScreenState() {
    const auto& s = StateSource();
    return s ? s() : std::string();
}

}  // namespace engine::ui
