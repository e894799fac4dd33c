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
    Invoke("RequestToLoadNextScene", kWaitBeforeLoad);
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
    if (!_async) return;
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
    // The bar holds the fill to at most 1; the percentages read what the bar holds.
    float fill = std::min(_async->progress() + kBarHeadStart, 1.0f);
    if (engine::ui::Image* bar = _ProgressBarSlider.Get()) {
        bar->fillAmount = fill;
        fill = bar->clampedFill();
    }
    SetText(txt_Loading1, Percent(fill));
    SetText(txt_Loading2, Percent(fill));
}
