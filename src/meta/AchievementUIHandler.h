// The achievements list: one row per achievement, the Claim buttons that pay the rewards
// once, and the designer records read from content/data/achievements.json.
#pragma once

#include <string>
#include <vector>

#include "engine/runtime/Component.h"
#include "engine/runtime/GameObject.h"
#include "meta/AchievementData.h"
#include "meta/MissionDetails.h"

class AchievementUIHandler : public engine::Component {
    HC_COMPONENT(AchievementUIHandler, engine::Component)
public:
    static inline engine::Handle<AchievementUIHandler> Instance;

    // The 25 records in list order. Left empty in the scene, they are read from `str_DetailsFile`
    // (under the content folder) when the list wakes.
    std::vector<AchievementDetails> Details;
    std::vector<engine::Handle<MissionDetails>> MissionDetailsScr;  // one row per record
    engine::Handle<engine::GameObject> obj_HighlightMission;
    std::string str_DetailsFile = AchievementData::kFile;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // The Claim button of row `id` (1..25): pays the record's lives and coins once, if the
    // achievement is reached and not yet claimed, then rebuilds the rows and the top bars.
    void OnButtonClick(int id);
    // Row k (0..24) shows record k as achievement k + 1.
    void SetValuesInScrollView();
    // Whether the records are there (a broken file leaves them out; claims then wait).
    bool HasDetails() const;
};
