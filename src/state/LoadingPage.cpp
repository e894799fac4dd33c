// The loading page's timings, bar, percentages and word animation.
// Every part of the page is tested for before use: a page laid out without one of them still loads.
#include "state/LoadingPage.h"

#include <algorithm>

#include "engine/audio/AudioListener.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Time.h"
#include "engine/scene/SceneManager.h"
#include "state/StaticVariables.h"

namespace {

void SetText(const engine::Handle<engine::ui::Text>& text, const std::string& value) {
    if (engine::ui::Text* t = text.Get()) t->text = value;
}

// "37 %": the integer part of the fill in percent.
std::string Percent(float fill) { return std::to_string(static_cast<int>(fill * 100.0f)) + " %"; }

}  // namespace

HC_DEFINE_COMPONENT(LoadingPage) {
    t.field("_ProgressBarSlider", &LoadingPage::_ProgressBarSlider)
        .field("txt_Loading1", &LoadingPage::txt_Loading1)
        .field("txt_Loading2", &LoadingPage::txt_Loading2)
        .field("txt_Loading", &LoadingPage::txt_Loading)
        .field("BG", &LoadingPage::BG)
        .field("txt_MissionName", &LoadingPage::txt_MissionName)
        .field("txt_MissionKind", &LoadingPage::txt_MissionKind)
        .field("txt_Tip", &LoadingPage::txt_Tip)
        .field("_BGSpr", &LoadingPage::_BGSpr)
        .field("length", &LoadingPage::length)
        .field("_str", &LoadingPage::_str)
        .field("timer", &LoadingPage::timer);
    t.op("RequestToLoadNextScene", &LoadingPage::RequestToLoadNextScene);
    t.op("LoadNextScene", &LoadingPage::LoadNextScene);
}

void LoadingPage::Awake() {
    engine::AudioListener::volume = static_cast<float>(StaticVariables::iSoundStatus());
    // A page laid out without backgrounds keeps the picture it has.
    if (engine::ui::Image* bg = BG.Get(); bg && !_BGSpr.empty())
        bg->setSprite(_BGSpr[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(_BGSpr.size())))]);
}

void LoadingPage::Start() {
    StaticVariables::sv_levelProtect = false;
    if (engine::ui::Image* bar = _ProgressBarSlider.Get()) bar->fillAmount = 0.0f;
    SetText(txt_Loading1, "0 %");
    SetText(txt_Loading2, "0 %");
    ShowWhatIsComing();
    Invoke("RequestToLoadNextScene", kWaitBeforeLoad);
}

std::string LoadingPage::KindLine(eLEVEL_GUN_STATE kind) {
    switch (kind) {
        case eLEVEL_GUN_STATE::Stealth: return "STEALTH MISSION";
        case eLEVEL_GUN_STATE::Sniper: return "SNIPER MISSION";
        case eLEVEL_GUN_STATE::RPG: return "ROCKET LAUNCHER MISSION";
        default: return "ASSAULT MISSION";
    }
}

const std::vector<std::string>& LoadingPage::Tips(eLEVEL_GUN_STATE kind) {
    static const std::vector<std::string> assault = {
        "Let go of the fire button to duck: crouched behind cover, the enemy's rounds hit the cover, not you.",
        "The red arrow round the crosshair points at whoever just hit you.",
        "Watch the cover bar under your health: a shattered cover no longer hides you.",
        "A shot to the head takes a soldier down at once, and counts for the stars."};
    static const std::vector<std::string> sniper = {
        "Your breath sways the scope: let the cross settle on a head before you fire.",
        "The zoom button brings far targets closer."};
    static const std::vector<std::string> rocket = {
        "Aim ahead of anything that moves: the rocket takes a moment to get there.",
        "The launcher reloads after every rocket: wait for it before you fire again."};
    static const std::vector<std::string> stealth = {
        "Stay out of the guards' sight: one that sees you ends the mission.",
        "Wait at a hiding spot until the guard looks away."};
    switch (kind) {
        case eLEVEL_GUN_STATE::Stealth: return stealth;
        case eLEVEL_GUN_STATE::Sniper: return sniper;
        case eLEVEL_GUN_STATE::RPG: return rocket;
        default: return assault;
    }
}

void LoadingPage::ShowWhatIsComing() {
    // Only a mission is announced; the way back to the menu needs no tip.
    const bool mission = !StaticVariables::sSceneToBeLoaded.empty() &&
                         StaticVariables::sSceneToBeLoaded != StaticVariables::str_MenuSceneName;
    const int level = StaticVariables::iSelectedLevel();
    const eLEVEL_GUN_STATE kind = StaticVariables::mGunSelectedState;
    SetText(txt_MissionName,
            mission ? "MISSION " + std::to_string(level) + ": " + std::string(StaticVariables::GetLevelName(level))
                    : "");
    SetText(txt_MissionKind, mission ? KindLine(kind) : "");
    std::string tip;
    if (mission) {
        const std::vector<std::string>& tips = Tips(kind);
        // By the mission's number, not the game's random source, which the mission's own
        // soldiers draw from.
        tip = "TIP: " + tips[static_cast<size_t>(std::max(level, 0)) % tips.size()];
    }
    SetText(txt_Tip, tip);
}

void LoadingPage::RequestToLoadNextScene() { StartCoroutine("LoadNextScene"); }

engine::Routine LoadingPage::LoadNextScene() {
    // With no scene named the page stays as it is: bar empty, "0 %".
    if (StaticVariables::sSceneToBeLoaded.empty()) co_return;
    _async = engine::SceneManager::LoadSceneAsync(StaticVariables::sSceneToBeLoaded);
    // The head start shows from the very frame the load begins, even a load that finishes in it.
    ShowProgress();
    // A named awaiter: GCC 12 destroys a temporary in a co_await expression twice.
    engine::WaitUntil loaded([this] { return !_async || _async->isDone(); });
    co_await loaded;
}

void LoadingPage::Update() {
    if (!_async) {
        // The two seconds before the load count toward its head start, so the bar moves from
        // the page's first frame instead of sitting at 0 %.
        if (StaticVariables::sSceneToBeLoaded.empty()) return;
        waited_ = std::min(waited_ + engine::Time::deltaTime(), kWaitBeforeLoad);
        ShowFill(kBarHeadStart * waited_ / kWaitBeforeLoad);
        return;
    }
    ShowProgress();
    timer += engine::Time::deltaTime();
    if (timer >= kWordStep) {
        timer = 0.0f;
        // "LOADING.", "LOADING..", "LOADING...", "LOADING", and round again.
        length = (length + 1) % 4;
        SetText(txt_Loading, _str + std::string(static_cast<size_t>(length), '.'));
    }
}

void LoadingPage::ShowProgress() {
    if (!_async) return;
    ShowFill(std::min(_async->progress() + kBarHeadStart, 1.0f));
}

void LoadingPage::ShowFill(float fill) {
    // The bar holds the fill to at most 1; the percentages read what the bar holds.
    if (engine::ui::Image* bar = _ProgressBarSlider.Get()) {
        bar->fillAmount = fill;
        fill = bar->clampedFill();
    }
    SetText(txt_Loading1, Percent(fill));
    SetText(txt_Loading2, Percent(fill));
}
