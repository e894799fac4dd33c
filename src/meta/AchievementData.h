// The 25 achievements' designer records (titles, descriptions, rewards) and the file they are
// read from, content/data/achievements.json.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/runtime/TypeRegistry.h"

// One achievement as the list shows it. Rewards are whole coins and lives [Limit: >= 0].
struct AchievementDetails {
    std::string Title;
    std::string Description;
    std::int32_t CashReward = 100;
    std::int32_t HealthReward = 0;
    bool isClaimed = false;  // kept for the designers' tables; the stored state decides

    static void Describe(engine::StructBuilder<AchievementDetails>& s) {
        s.field("Title", &AchievementDetails::Title)
            .field("Description", &AchievementDetails::Description)
            .field("CashReward", &AchievementDetails::CashReward)
            .field("HealthReward", &AchievementDetails::HealthReward)
            .field("isClaimed", &AchievementDetails::isClaimed);
    }
};

namespace AchievementData {
// Where the records live, under the content folder.
inline constexpr const char* kFile = "data/achievements.json";

// Reads `file`, named relative to the content folder (an absolute path or one with ".." is
// refused): {"achievements": [25 x {"title", "description", "coins", "lives"}]}, in list
// order. The file is taken whole or not at all: any problem (unreadable, not JSON, a missing
// or mistyped field, a negative reward, not exactly 25 entries) returns nullopt and puts one
// message naming the file and the JSON path into `error`.
std::optional<std::vector<AchievementDetails>> Load(std::string_view file, std::string* error);
// The same, from text (`name` is used in messages).
std::optional<std::vector<AchievementDetails>> Parse(const std::string& text, const std::string& name,
                                                     std::string* error);
}  // namespace AchievementData
