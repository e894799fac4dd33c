// Listens to the button on its own object from its first frame on.
#include "ads/ShowRewardedAdButton.h"

#include "ads/AdManager.h"
#include "engine/runtime/GameObject.h"
#include "engine/ui/Button.h"

HC_DEFINE_COMPONENT(ShowRewardedAdButton) {}

void ShowRewardedAdButton::Start() {
    auto* button = gameObject().GetComponent<engine::ui::Button>();
    if (!button) return;
    button->AddListener([](const std::string&) {
        if (AdManager* ads = AdManager::Instance()) ads->ShowRewarded();
    });
}
