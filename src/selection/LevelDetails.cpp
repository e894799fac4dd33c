// A tile is rebuilt from the store each time it is shown, so a mission won in the last
// visit shows open, with its stars, the next time the page opens.
#include "selection/LevelDetails.h"

#include <algorithm>
#include <charconv>

#include "engine/runtime/Log.h"
#include "engine/runtime/Transform.h"
#include "engine/ui/Button.h"
#include "mission/ScreenSteps.h"
#include "state/StaticVariables.h"

using SV = StaticVariables;

// Turns the mission number in the tile object's name into what the tile shows. OnEnable runs
// SetLevelEnabledData, which compares that number with the progress held by StaticVariables and
// then paints the objects the scene data bound to the fields. The mission name is set for open and
// locked tiles alike; after that a locked tile returns early, and an open one goes on to its kind
// icon, theme number and stars.
HC_DEFINE_COMPONENT(LevelDetails) {
    t.field("_LockedImg", &LevelDetails::_LockedImg);
    t.field("_UnlockedImg", &LevelDetails::_UnlockedImg);
    t.field("_ButtonImg", &LevelDetails::_ButtonImg);
    t.field("_LockedObj", &LevelDetails::_LockedObj);
    t.field("_UnlockedObj", &LevelDetails::_UnlockedObj);
    t.field("_txtLevelNo", &LevelDetails::_txtLevelNo);
    t.field("Star1", &LevelDetails::Star1);
    t.field("Star2", &LevelDetails::Star2);
    t.field("Star3", &LevelDetails::Star3);
    t.field("isLocked", &LevelDetails::isLocked);
    t.field("_iLevelNo", &LevelDetails::_iLevelNo);
    t.field("AssaultImg", &LevelDetails::AssaultImg);
    t.field("SniperImg", &LevelDetails::SniperImg);
    t.field("RPGImg", &LevelDetails::RPGImg);
    t.field("BossImg", &LevelDetails::BossImg);
    t.op("SetLevelEnabledData", &LevelDetails::SetLevelEnabledData);
}

namespace {
template <std::size_t N>
bool Contains(const std::array<int, N>& list, int level) {
    return std::find(list.begin(), list.end(), level) != list.end();
}

// The kind icon a mission shows; the lists are tested in this order, so a mission in two
// lists (40: assault and RPG) shows the first.
const std::string* KindIcon(const LevelDetails& d, int level) {
    // Train and stealth missions share the assault picture. The result points into `d`, so it must
    // not outlive the tile.
    if (Contains(SV::_iAssualtLevels, level) || Contains(SV::_iTrainLevels, level) ||
        Contains(SV::_iStealthLevels, level))
        return &d.AssaultImg;
    if (Contains(SV::_iSniperLevels, level)) return &d.SniperImg;
    if (Contains(SV::_iRPGLevels, level)) return &d.RPGImg;
    if (Contains(SV::_iBossLevels, level)) return &d.BossImg;
    // In none of the lists: the caller then leaves the icon as laid out.
    return nullptr;
}

void SetStar(const engine::Handle<engine::ui::Image>& star, const engine::Color& c) {
    if (engine::ui::Image* img = star.Get()) img->color = c;
}
}  // namespace

int LevelDetails::LevelNumberFromName(std::string_view objectName) {
    // A bare "Level" has no digits to read, and the length test also keeps substr from throwing on
    // a shorter name.
    if (objectName.size() <= kNamePrefix.size()) return 0;
    const std::string_view digits = objectName.substr(kNamePrefix.size());
    int n = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    // The number must fill the rest of the name: "Level12b" stops at the b and gives 0. An
    // overflowing number sets `ec`, and "Level0" or "Level-3" parse but fail the n < 1 test, which
    // leaves 0 free to mean "no number".
    if (ec != std::errc{} || end != digits.data() + digits.size() || n < 1) return 0;
    return n;
}

void LevelDetails::OnEnable() {
    SetLevelEnabledData();
}

void LevelDetails::SetLevelEnabledData() {
    const int n = LevelNumberFromName(gameObject().name());
    if (n == 0) {
        engine::LogError("mission tile '{}' has no mission number after '{}'; left as laid out",
                         gameObject().name(), kNamePrefix);
        return;
    }
    // With 12 stored as unlocked, tile 12 is open and tile 13 is locked.
    isLocked = SV::iUnlockedLevel() < n;
    const int stars = SV::GetLevelStars(n);

    engine::ui::Image* picture = _ButtonImg.Get();
    // Missions count from 1 and the names from 0, so mission 1 reads entry 0. A mission past the
    // end of the list keeps its laid-out text.
    if (picture && n <= static_cast<int>(SV::_StrLevelNames.size())) {
        if (engine::Transform* label = picture->transform().GetChild(0))
            if (auto* text = label->gameObject().GetComponent<engine::ui::Text>())
                text->text = std::string(SV::_StrLevelNames[static_cast<std::size_t>(n - 1)]);
    }

    if (isLocked) {
        if (picture) {
            picture->setSprite(_LockedImg);
            // A locked tile lets a tap fall through to the strip, which scrolls.
            engine::ui::SetButtonLive(picture->gameObject(), false);
        }
        screen_steps::SetActive(_LockedObj.Get(), true);
        screen_steps::SetActive(_UnlockedObj.Get(), false);
        return;  // a locked tile keeps its stars and number as laid out
    }

    if (picture) {
        picture->setSprite(_UnlockedImg);
        engine::ui::SetButtonLive(picture->gameObject(), true);
    }
    // Both objects are set in both branches, because a tile shown as locked earlier may now be
    // open.
    screen_steps::SetActive(_LockedObj.Get(), false);
    screen_steps::SetActive(_UnlockedObj.Get(), true);

    if (engine::GameObject* decor = _UnlockedObj.Get()) {
        const std::string* icon = KindIcon(*this, n);
        engine::Transform* holder = decor->transform().GetChild(4);
        if (icon && holder)
            if (auto* img = holder->gameObject().GetComponent<engine::ui::Image>())
                img->setSprite(*icon);
    }

    // The field changes meaning here, but `n` is read from the name on each call, so a repeated
    // setup gives the same result.
    _iLevelNo = SV::GetLevelNumberInTheme(n);
    if (engine::ui::Text* number = _txtLevelNo.Get()) number->text = std::to_string(_iLevelNo);

    static constexpr engine::Color kDimmed{0.5f, 0.5f, 0.5f, 0.5f};
    static constexpr engine::Color kLit{1.0f, 1.0f, 1.0f, 1.0f};
    // All three are dimmed first so that none stays lit from an earlier showing. A count of 2 then
    // lights the first two, and a count outside 1 to 3 lights none.
    SetStar(Star1, kDimmed);
    SetStar(Star2, kDimmed);
    SetStar(Star3, kDimmed);
    if (stars >= 1 && stars <= 3) {
        SetStar(Star1, kLit);
        if (stars >= 2) SetStar(Star2, kLit);
        if (stars == 3) SetStar(Star3, kLit);
    }
}
