// The per-gun designer records of the gun selection page, one array element per gun (gun n at
// index n - 1). In every stat array element 0 is the base value and elements 1..3 are the
// gains of upgrade levels 1..3 (for reload times: the seconds taken off); in every cost array
// element k is the price of upgrade level k (element 0 is never read).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/runtime/TypeRegistry.h"

// An assault rifle: also carried in stealth, train and boss missions.
struct GunDetails_UI {
    std::string str_GunName;
    std::int32_t i_GunCost = 10000;
    std::vector<std::int32_t> i_ClipSize{25, 5, 10, 15};
    std::vector<std::int32_t> i_BulletDamage{25, 5, 10, 15};
    std::vector<std::int32_t> i_Accuracy{25, 5, 10, 15};
    std::vector<float> i_Reloadtime{25.0f, 5.0f, 10.0f, 15.0f};  // [Units: s]
    std::vector<std::int32_t> i_ClipSize_UpgradeCost{0, 100, 150, 200};
    std::vector<std::int32_t> i_BulletDamage_UpgradeCost{0, 100, 150, 200};
    std::vector<std::int32_t> i_Reloadtime_UpgradeCost{0, 100, 150, 200};
    std::vector<std::int32_t> i_Accuracy_UpgradeCost{0, 100, 150, 200};

    static void Describe(engine::StructBuilder<GunDetails_UI>& s);
};

// A sniper rifle: the silencer takes the place of bullet damage.
struct Sniper_GunDetails_UI {
    std::string str_GunName;
    std::int32_t i_GunCost = 10000;
    std::vector<std::int32_t> i_ClipSize{25, 5, 10, 15};
    std::vector<std::int32_t> i_Silencer{25, 5, 10, 15};
    std::vector<std::int32_t> i_Accuracy{25, 5, 10, 15};
    std::vector<float> i_Reloadtime{25.0f, 5.0f, 10.0f, 15.0f};  // [Units: s]
    std::vector<std::int32_t> i_ClipSize_UpgradeCost{0, 100, 150, 200};
    std::vector<std::int32_t> i_Silencer_UpgradeCost{0, 100, 150, 200};
    std::vector<std::int32_t> i_Reloadtime_UpgradeCost{0, 100, 150, 200};
    std::vector<std::int32_t> i_Accuracy_UpgradeCost{0, 100, 150, 200};

    static void Describe(engine::StructBuilder<Sniper_GunDetails_UI>& s);
};

// A rocket launcher: its reload time is its only stat.
struct RPG_GunDetails_UI {
    std::string str_GunName;
    std::int32_t i_GunCost = 10000;
    std::vector<float> i_Reloadtime{25.0f, 5.0f, 10.0f, 15.0f};  // [Units: s]
    std::vector<std::int32_t> i_Reloadtime_UpgradeCost{0, 100, 150, 200};

    static void Describe(engine::StructBuilder<RPG_GunDetails_UI>& s);
};

namespace gun_stats {
// The value of a stat at upgrade level `level`: element 0 plus the gains of levels 1..level.
// A level beyond the array counts every gain; a negative level or an empty array gives the
// base (0 for an empty array).
std::int32_t Sum(const std::vector<std::int32_t>& steps, int level);
// A reload time at `level`: element 0 minus the reductions of levels 1..level, same limits.
float Reduced(const std::vector<float>& steps, int level);
// The number of upgrade levels a stat has: its array's length minus 1 (0 for an empty array).
int MaxLevel(std::size_t arrayLength);
// The upgrade levels a stat can be bought to: limited by its value array and by its price
// array (a level without a price is never offered).
int UpgradeLevels(std::size_t valueCount, std::size_t costCount);

// Gun `gun`'s record (1-based); a gun the designers gave no record shows the record defaults.
template <class R>
const R& RecordOf(const std::vector<R>& records, int gun) {
    static const R kDefault{};
    const auto i = static_cast<std::size_t>(gun - 1);
    return i < records.size() ? records[i] : kDefault;
}
}  // namespace gun_stats
