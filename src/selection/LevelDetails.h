// One mission tile of the selection strip: named "Level<n>", it shows the mission's name, its
// number within the theme, the icon of its gameplay kind and the stars earned, or its locked
// picture. It sets itself up from the stored progress every time it is shown.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/runtime/Component.h"
#include "engine/runtime/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class LevelDetails : public engine::Component {
    HC_COMPONENT(LevelDetails, engine::Component)
public:
    // Button pictures of the locked and the open tile (content paths, "ui/...").
    std::string _LockedImg;
    std::string _UnlockedImg;
    // The tile's button image (on the "LevelButton_<n>" object, with the Button); its first
    // child holds the mission name text.
    engine::Handle<engine::ui::Image> _ButtonImg;
    // Decorations of the locked and the open tile; child 4 of `_UnlockedObj` is the kind icon.
    engine::Handle<engine::GameObject> _LockedObj;
    engine::Handle<engine::GameObject> _UnlockedObj;
    engine::Handle<engine::ui::Text> _txtLevelNo;  // optional: the number within the theme
    engine::Handle<engine::ui::Image> Star1, Star2, Star3;
    bool isLocked = false;
    // The mission number; once the tile is set up, the number within its theme.
    std::int32_t _iLevelNo = 0;
    // Kind icons (content paths) for assault, sniper, rocket launcher and boss missions.
    std::string AssaultImg;
    std::string SniperImg;
    std::string RPGImg;
    std::string BossImg;

    // Tiles are named with this five-character prefix followed by the mission number.
    static constexpr std::string_view kNamePrefix = "Level";
    // The mission number in a tile object's name ("Level12" gives 12); 0 when the name has no
    // number after the prefix.
    static int LevelNumberFromName(std::string_view objectName);

    void OnEnable() override;
    // Sets the tile up from the stored progress: open or locked, name, icon, number, stars.
    void SetLevelEnabledData();
};
