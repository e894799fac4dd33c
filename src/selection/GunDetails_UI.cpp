// The records' field tables (the scene loader and template copies read them) and the sums
// the page shows.
#include "selection/GunDetails_UI.h"

#include <algorithm>

// Lists the fields of the three gun records by name and works out stat values from their step
// arrays. Sum adds the gains up to a level and Reduced subtracts them, each clamping the level so
// that a stored number outside the array cannot index past it. MaxLevel and UpgradeLevels turn
// array lengths into the number of levels a stat can reach.
void GunDetails_UI::Describe(engine::StructBuilder<GunDetails_UI>& s) {
    s.field("str_GunName", &GunDetails_UI::str_GunName)
        .field("i_GunCost", &GunDetails_UI::i_GunCost)
        .field("i_ClipSize", &GunDetails_UI::i_ClipSize)
        .field("i_BulletDamage", &GunDetails_UI::i_BulletDamage)
        .field("i_Accuracy", &GunDetails_UI::i_Accuracy)
        .field("i_Reloadtime", &GunDetails_UI::i_Reloadtime)
        .field("i_ClipSize_UpgradeCost", &GunDetails_UI::i_ClipSize_UpgradeCost)
        .field("i_BulletDamage_UpgradeCost", &GunDetails_UI::i_BulletDamage_UpgradeCost)
        .field("i_Reloadtime_UpgradeCost", &GunDetails_UI::i_Reloadtime_UpgradeCost)
        .field("i_Accuracy_UpgradeCost", &GunDetails_UI::i_Accuracy_UpgradeCost);
}

void Sniper_GunDetails_UI::Describe(engine::StructBuilder<Sniper_GunDetails_UI>& s) {
    s.field("str_GunName", &Sniper_GunDetails_UI::str_GunName)
        .field("i_GunCost", &Sniper_GunDetails_UI::i_GunCost)
        .field("i_ClipSize", &Sniper_GunDetails_UI::i_ClipSize)
        .field("i_Silencer", &Sniper_GunDetails_UI::i_Silencer)
        .field("i_Accuracy", &Sniper_GunDetails_UI::i_Accuracy)
        .field("i_Reloadtime", &Sniper_GunDetails_UI::i_Reloadtime)
        .field("i_ClipSize_UpgradeCost", &Sniper_GunDetails_UI::i_ClipSize_UpgradeCost)
        .field("i_Silencer_UpgradeCost", &Sniper_GunDetails_UI::i_Silencer_UpgradeCost)
        .field("i_Reloadtime_UpgradeCost", &Sniper_GunDetails_UI::i_Reloadtime_UpgradeCost)
        .field("i_Accuracy_UpgradeCost", &Sniper_GunDetails_UI::i_Accuracy_UpgradeCost);
}

void RPG_GunDetails_UI::Describe(engine::StructBuilder<RPG_GunDetails_UI>& s) {
    s.field("str_GunName", &RPG_GunDetails_UI::str_GunName)
        .field("i_GunCost", &RPG_GunDetails_UI::i_GunCost)
        .field("i_Reloadtime", &RPG_GunDetails_UI::i_Reloadtime)
        .field("i_Reloadtime_UpgradeCost", &RPG_GunDetails_UI::i_Reloadtime_UpgradeCost);
}

namespace gun_stats {

std::int32_t Sum(const std::vector<std::int32_t>& steps, int level) {
    if (steps.empty()) return 0;
    // The empty case must return first, because std::clamp with an upper limit of -1 below its
    // lower limit of 0 is undefined. With steps 25, 5, 10, 15, level 2 gives 25 + 5 + 10 = 40, and
    // level 9 is cut to 3 and gives 55.
    const int last = std::clamp(level, 0, static_cast<int>(steps.size()) - 1);
    std::int32_t total = 0;
    for (int i = 0; i <= last; ++i) total += steps[static_cast<std::size_t>(i)];
    return total;
}

float Reduced(const std::vector<float>& steps, int level) {
    if (steps.empty()) return 0.0f;
    const int last = std::clamp(level, 0, static_cast<int>(steps.size()) - 1);
    float total = steps[0];
    // Starts at 1 because element 0 is the base time. With 25, 5, 10, 15, level 2 gives 25 - 5 -
    // 10 = 10.
    for (int i = 1; i <= last; ++i) total -= steps[static_cast<std::size_t>(i)];
    return total;
}

int MaxLevel(std::size_t arrayLength) {
    return arrayLength == 0 ? 0 : static_cast<int>(arrayLength) - 1;
}

int UpgradeLevels(std::size_t valueCount, std::size_t costCount) {
    // Four values but three prices give min(3, 2) = 2 levels.
    return std::min(MaxLevel(valueCount), MaxLevel(costCount));
}

}  // namespace gun_stats
