// The main menu page's entrance: a title that assembles itself letter by letter on the first
// showing of each scene load, then the bottom bar, the campaign button with the share of
// missions open, and a campaign picture that drifts for as long as the page is shown.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/runtime/Component.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class MenuPageAnimationHandler : public engine::Component {
    HC_COMPONENT(MenuPageAnimationHandler, engine::Component)
public:
    // ---- designer values ----------------------------------------------------------------------
    engine::Handle<engine::GameObject> obj_Bg;  // shaken once during the title
    // The title: the letters of its first word in reading order, its second word, the emblem
    // and the sub-title word; each carries a CanvasGroup.
    std::vector<engine::Handle<engine::GameObject>> obj_TitleLetters;
    engine::Handle<engine::GameObject> obj_TitleSecondWord;
    engine::Handle<engine::GameObject> obj_TitleEmblem;
    engine::Handle<engine::GameObject> obj_SubTitle;
    engine::Handle<engine::GameObject> obj_CampaignBtn;
    engine::Handle<engine::ui::Text> txt_PlayProgression;
    engine::Handle<engine::ui::Image> img_CampgianImgChange;
    std::vector<std::string> spr_CampiganChange;  // the campaign pictures (content paths); four are cycled
    std::int32_t iStartImg = 0;                   // index of the next picture
    engine::Handle<engine::GameObject> obj_BottomBar;
    float _bottomBarPosY = 0.0f;  // [Units: reference units] rest y, taken on wake
    engine::Handle<engine::GameObject> _3dCharacterGirl;
    engine::Handle<engine::GameObject> _3dCharacterBoy;
    bool isForFirstTime = true;         // the title has not played yet in this load of the scene
    float _fTimerForChangeImg = 10.0f;  // [Units: s] one drift of the campaign picture

    // ---- the feel of the page [Units: s, reference units] -------------------------------------
    static constexpr float kTitleStartScale = 5.0f;
    static constexpr float kBarRise = 100.0f;
    static constexpr float kPictureDrift = 0.5f;
    static constexpr int kCycledPictures = 4;

    void Awake() override;

    // Started by the menu controller. Ends by setting `Menu`, but only if the state is still
    // None (a pop-up opened meanwhile keeps its own).
    engine::Routine OnEntryAnimation();
    // Ends by hiding the characters and the page.
    engine::Routine OnExitAnimation();
    // Quits the application (a button).
    void ExitGame();

    // "NN %": the integer part of unlocked / total x 100.
    static std::string ProgressText(int unlocked, int total);

private:
    engine::Routine CampaignPicture();
    // The next of the cycled pictures; advances iStartImg.
    void NextPicture();

    engine::Vec3 pictureRest_{0.0f};
    bool pictureRestKnown_ = false;
};
