/*
 * Keeps a text in step with the coin total by comparing it each frame with the value last shown,
 * so the string is built again only after a change.
 */
#include "meta/UpdateCoinCount.h"

#include <string>

#include "engine/runtime/GameObject.h"
#include "state/StaticVariables.h"

HC_DEFINE_COMPONENT(UpdateCoinCount) {
    t.field("txt_Coins", &UpdateCoinCount::txt_Coins);
}

void UpdateCoinCount::Awake() {
    if (!txt_Coins) txt_Coins = gameObject().GetComponent<engine::ui::Text>();
    Show(StaticVariables::iTotalCoins());
}

void UpdateCoinCount::Update() {
    const int total = StaticVariables::iTotalCoins();
    if (total != currentCoinVal) Show(total);
}

void UpdateCoinCount::Show(int total) {
    currentCoinVal = total;
    if (auto* t = txt_Coins.Get()) t->text = std::to_string(total);
}
