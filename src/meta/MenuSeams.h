// The small interfaces through which the meta-game screens reach the parts of the menu that
// live elsewhere: the menu controller, the ad manager and the pop-up animation. Header-only, so
// the lives controller and the achievements (mission/) can use them without linking the menu.
#pragma once

#include <string>
#include <string_view>
#include <type_traits>

#include "engine/runtime/Component.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Handle.h"
#include "engine/runtime/Registered.h"
#include "state/StaticVariables.h"

namespace menu_detail {
using engine::Registered;
}  // namespace menu_detail

// The menu controller as the meta-game screens need it: its one button entry point (the lives
// pop-up presses "Shop", the daily bonus presses "Close") and the top bar refresh.
class IMenuController {
public:
    virtual ~IMenuController() = default;
    virtual void OnButtonClick(std::string name) = 0;
    virtual void UpdateTopBarScript() = 0;

    // The controller of the running menu scene; null outside it. The controller registers
    // itself when it wakes (Register(this)) and may leave on destroy (Unregister(this)).
    static IMenuController* Instance() { return menu_detail::Registered<IMenuController>::Get(); }
    template <class C>
    static void Register(C* controller) {
        static_assert(std::is_base_of_v<IMenuController, C> && std::is_base_of_v<engine::Component, C>);
        menu_detail::Registered<IMenuController>::Set(controller);
    }
    static void Unregister(const engine::Component* c) { menu_detail::Registered<IMenuController>::ClearIf(c); }
};

// Rewarded videos as the screens ask for them: the reward key that says what the video pays
// (stored under "RewardKey" before the show) and the ad type ("videoad" pays by key). When the
// player has watched to the end, the ad manager pays by key on the main thread; for key 5
// (lives) it calls HealthPurchaseController::GiveRefillVideoReward(). Nothing is paid for a
// video that is not ready, or is closed early.
class IRewardedAds {
public:
    static constexpr std::string_view kVideoAd = "videoad";

    virtual ~IRewardedAds() = default;
    // ShowRewardedVideAdGeneric(key), adType := adType, ShowRewarded().
    virtual void ShowRewardedVideo(int rewardKey, std::string_view adType) = 0;

    static IRewardedAds* Instance() { return menu_detail::Registered<IRewardedAds>::Get(); }
    template <class C>
    static void Register(C* ads) {
        static_assert(std::is_base_of_v<IRewardedAds, C> && std::is_base_of_v<engine::Component, C>);
        menu_detail::Registered<IRewardedAds>::Set(ads);
    }
    static void Unregister(const engine::Component* c) { menu_detail::Registered<IRewardedAds>::ClearIf(c); }
};

// The store links the ad manager owns (the maker's developer page in the store).
class IStoreLinks {
public:
    virtual ~IStoreLinks() = default;
    virtual void ShowMoreGames() = 0;

    static IStoreLinks* Instance() { return menu_detail::Registered<IStoreLinks>::Get(); }
    template <class C>
    static void Register(C* links) {
        static_assert(std::is_base_of_v<IStoreLinks, C> && std::is_base_of_v<engine::Component, C>);
        menu_detail::Registered<IStoreLinks>::Set(links);
    }
    static void Unregister(const engine::Component* c) { menu_detail::Registered<IStoreLinks>::ClearIf(c); }
};

// A pop-up's entry and exit animation (the component on the pop-up's object; PopUpAnimation in
// the menu scene). The entry sets `state` as it ends; the exit deactivates the pop-up as it ends.
class IPopUpAnimation {
public:
    virtual ~IPopUpAnimation() = default;
    virtual void PlayEntry(ePOPUP_STATE state, float delay) = 0;
    virtual void PlayExit() = 0;

    // The animation component on `popUp`, if it has one.
    static IPopUpAnimation* On(engine::GameObject& popUp) {
        for (const auto& c : popUp.components())
            if (auto* a = dynamic_cast<IPopUpAnimation*>(c.get())) return a;
        return nullptr;
    }
};
