// The loading page between the menu and a mission: shows a random background, waits
// two seconds, then loads the scene named in StaticVariables::sSceneToBeLoaded in the
// background with a progress bar, two percentages and an animated "LOADING" word.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/Component.h"
#include "engine/scene/SceneLoadOperation.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "state/StaticVariables.h"

class LoadingPage : public engine::Component {
    HC_COMPONENT(LoadingPage, engine::Component)

public:
    // Seconds the page shows before the load starts, so the page is seen even when the load is quick.
    static constexpr float kWaitBeforeLoad = 2.0f;
    // The bar shows this much on top of the load's progress, so it visibly moves at once.
    static constexpr float kBarHeadStart = 0.1f;
    // Seconds between two steps of the word animation.
    static constexpr float kWordStep = 0.1f;

    std::shared_ptr<engine::SceneLoadOperation> _async;  // the running load; empty until it starts
    engine::Handle<engine::ui::Image> _ProgressBarSlider;
    engine::Handle<engine::ui::Text> txt_Loading1;
    engine::Handle<engine::ui::Text> txt_Loading2;
    engine::Handle<engine::ui::Text> txt_Loading;
    engine::Handle<engine::ui::Image> BG;
    // What is coming (all optional): the mission's name, its kind and a tip for that kind;
    // empty on the way back to the menu.
    engine::Handle<engine::ui::Text> txt_MissionName;
    engine::Handle<engine::ui::Text> txt_MissionKind;
    engine::Handle<engine::ui::Text> txt_Tip;
    std::vector<std::string> _BGSpr;  // background pictures (content paths) to choose from
    int length = 0;                   // step of the word animation
    std::string _str = "LOADING";
    float timer = 0.0f;               // [Units: s] since the last step of the word animation

    void Awake() override;
    void Start() override;
    void Update() override;

    // Starts the load routine (a delayed call 2 s after the page's first frame).
    void RequestToLoadNextScene();

    // The kind line and the tips shown for a mission played with that rig.
    static std::string KindLine(eLEVEL_GUN_STATE kind);
    static const std::vector<std::string>& Tips(eLEVEL_GUN_STATE kind);

private:
    engine::Routine LoadNextScene();
    // Bar and percentages from the load's progress.
    void ShowProgress();
    void ShowFill(float fill);
    void ShowWhatIsComing();
    float waited_ = 0.0f;  // [Units: s] on the page before the load began
};
