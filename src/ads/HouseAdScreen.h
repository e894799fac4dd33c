// The house advertisements on screen: the full-screen card of an interstitial (with its close
// button) or of a rewarded video (a countdown with a skip button that gives up the reward),
// and the banner strips. It draws whatever the house provider reports and nothing else; with
// another advertising service installed it stays hidden.
#pragma once

#include <string>
#include <vector>

#include "engine/platform/HouseAdService.h"
#include "engine/runtime/Component.h"
#include "engine/ui/Ui.h"

class HouseAdScreen : public engine::Component {
    HC_COMPONENT(HouseAdScreen, engine::Component)
public:
    // Drawn above every screen of the game.
    int i_SortingOrder = 1000;

    // Button names, kept apart from the game's own "Close" and "Skip" buttons.
    static constexpr const char* kCloseButton = "AdClose";
    static constexpr const char* kSkipButton = "AdSkip";

    void Awake() override;
    void Update() override;

    // The buttons of the card.
    void OnAdCloseClick();
    void OnAdSkipClick();

    // The provider whose cards are drawn; null when another service is installed.
    static engine::HouseAdService* House();

    // The parts of the screen, for tests and the developer overlay.
    engine::GameObject* card() const { return card_.Get(); }
    engine::GameObject* bannerStrip() const { return strip_.Get(); }
    engine::GameObject* bannerRectangle() const { return rectangle_.Get(); }

private:
    void Build();
    void ShowCard(const engine::ShowingAd& ad);
    void ShowBanners(const std::vector<engine::VisibleBanner>& banners);
    static void SetText(engine::ui::Text* t, const std::string& value);

    engine::Handle<engine::GameObject> canvas_, card_, strip_, rectangle_;
    engine::Handle<engine::GameObject> closeButton_, skipButton_, progressFrame_;
    engine::Handle<engine::ui::Text> badge_, title_, body_, countdown_, stripTitle_, stripText_,
        rectTitle_, rectText_;
    engine::Handle<engine::ui::Image> progress_;
    int shownSecond_ = -1;  // the countdown second last written (-2: the reward line)
    engine::AdId shownAd_ = 0;
};
