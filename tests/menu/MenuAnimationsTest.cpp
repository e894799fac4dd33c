// The menu animations: the pop-up holds its state until it has landed, the menu page's title
// plays once per load and its entry never overrides a pop-up's state, the progress text, the
// top bar's slide and the cycling image.
#include <gtest/gtest.h>

#include "MenuTestSupport.h"
#include "engine/runtime/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "menu/StoreImageFade.h"
#include "state/StaticVariables.h"

namespace menutest {
namespace {

using SV = StaticVariables;
using S = ePOPUP_STATE;

// Runs the menu's animations over controlled stretches of time and samples positions, scales,
// alphas and the pop-up state just before and just after the moments that matter. Some tests build
// the full menu scene and reach it through s_; others make a single pop-up or image. The pop-up
// state is a static shared with the code under test, so tests set it to None where they must see
// who writes it next. Times add up over successive Run calls, so changing one wait shifts the
// checks after it.
class MenuAnimationsTest : public MenuTest {
protected:
    // The object must carry a CanvasGroup; the result of the lookup is used without a check.
    static float Alpha(engine::GameObject* go) { return go->GetComponent<engine::ui::CanvasGroup>()->alpha; }
    // Looks through the active scene by joined name, not through the parent: "TestPopUp" with
    // "Fade" looks for "TestPopUpFade". The part must exist, since the result is dereferenced at
    // once.
    static engine::GameObject& Child(engine::GameObject& go, const std::string& suffix) {
        return *engine::World::Get().ActiveScene().FindAny(go.name() + suffix);
    }
};

TEST_F(MenuAnimationsTest, APopUpSetsItsStateOnlyOnceItHasLandedAndLeavesInReverse) {
    engine::GameObject& popUp = PopUp("TestPopUp");
    popUp.SetActive(true);
    auto* anim = popUp.GetComponent<PopUpAnimation>();
    EXPECT_FLOAT_EQ(anim->yPosStart, -800.0f) << "the panel's hidden place, taken on wake";
    ASSERT_EQ(IPopUpAnimation::On(popUp), anim);
    // Starting from None, a later HealthPurchase can only have been written by the entry
    // animation.
    SV::mPopUpState = S::None;
    anim->PlayEntry(S::HealthPurchase, 0.3f);
    EXPECT_FLOAT_EQ(Alpha(&Child(popUp, "Fade")), 0.0f);
    // The entry ends at 0.3 + 0.7 = 1.0 s. This stops at 0.95 s, and the next step passes the end
    // at 1.05 s.
    Run(0.95f);
    EXPECT_EQ(State(), S::None) << "0.3 s delay + 0.7 s: buttons still dead";
    Run(0.1f);
    EXPECT_EQ(State(), S::HealthPurchase);
    EXPECT_NEAR(Child(popUp, "Panel").transform().localPosition().y, 0.0f, 1e-3f);
    EXPECT_NEAR(Child(popUp, "Left").transform().localPosition().x, -230.0f, 1e-3f);
    EXPECT_NEAR(Child(popUp, "Right").transform().localPosition().x, 230.0f, 1e-3f);
    EXPECT_NEAR(Child(popUp, "Bar").transform().localScale().x, 1.0f, 1e-3f);
    EXPECT_NEAR(Alpha(&Child(popUp, "Fade")), 1.0f, 1e-3f);

    // By name, as the other screens call it; the delay is not used.
    popUp.SendMessage("OnExitAnimation", 5.0f);
    // Were the 5 s argument obeyed, nothing would have moved yet. At 0.7 s the parts are back in
    // their hidden places but the object is still active; it is switched off within the next 0.1
    // s.
    Run(0.7f);
    EXPECT_TRUE(popUp.activeSelf());
    EXPECT_NEAR(Child(popUp, "Left").transform().localPosition().x, 0.0f, 1e-3f);
    EXPECT_NEAR(Child(popUp, "Bar").transform().localScale().x, 0.0f, 1e-3f);
    EXPECT_NEAR(Child(popUp, "Panel").transform().localPosition().y, -800.0f, 1e-3f);
    Run(0.1f);
    EXPECT_FALSE(popUp.activeSelf());
    EXPECT_EQ(State(), S::HealthPurchase) << "the exit leaves the state to its caller";
}

TEST_F(MenuAnimationsTest, TheTitleAssemblesOncePerLoadAndTheEntrySetsMenuOnlyIfNothingElseDid) {
    Build();
    Run(0.05f);
    // The page and the letter belong to this build of the scene. After Rebuild below, the checks
    // go through s_ again instead of these references.
    MenuPageAnimationHandler& page = *s_.menuAnim;
    engine::GameObject* letter = page.obj_TitleLetters[0].Get();
    EXPECT_FLOAT_EQ(letter->transform().localScale().x, 5.0f);
    EXPECT_FLOAT_EQ(Alpha(letter), 0.0f);
    EXPECT_FLOAT_EQ(Alpha(page.obj_SubTitle.Get()), 0.0f);
    EXPECT_FALSE(page.obj_CampaignBtn->activeSelf());
    // 1.35 s in all, still inside the closing wait; the next step reaches 1.55 s, by which time
    // Menu is set.
    Run(1.3f);
    EXPECT_EQ(State(), S::None) << "title, bar, button, then the half-second wait";
    Run(0.2f);
    ASSERT_EQ(State(), S::Menu);
    EXPECT_FALSE(page.isForFirstTime);
    for (auto& h : page.obj_TitleLetters) {
        EXPECT_NEAR(h->transform().localScale().x, 1.0f, 1e-3f);
        EXPECT_NEAR(Alpha(h.Get()), 1.0f, 1e-3f);
    }
    EXPECT_NEAR(Alpha(page.obj_SubTitle.Get()), 1.0f, 1e-3f);
    EXPECT_TRUE(page.obj_CampaignBtn->activeSelf());
    EXPECT_NEAR(page.obj_BottomBar->transform().localPosition().y, -200.0f, 1e-3f);

    // Shown again in the same load: straight to the bar, and the title is left as it is.
    page.StartCoroutine(page.OnExitAnimation());
    Run(0.4f);
    EXPECT_FALSE(s_.menuPage->activeSelf());
    EXPECT_FALSE(page._3dCharacterBoy->activeSelf());
    EXPECT_NEAR(page.obj_BottomBar->transform().localPosition().y, -300.0f, 1e-3f);
    s_.menuPage->SetActive(true);
    // The first entry left Menu here. Clearing it makes the second entry's own write visible.
    SV::mPopUpState = S::None;
    page.StartCoroutine(page.OnEntryAnimation());
    EXPECT_TRUE(page._3dCharacterBoy->activeSelf());
    EXPECT_NEAR(letter->transform().localScale().x, 1.0f, 1e-3f);
    // Without the title the entry is much shorter, yet at 0.65 s it has not written its state.
    // DailyBonus is put in just before that moment, and the entry must then leave it alone.
    Run(0.65f);
    EXPECT_EQ(State(), S::None);
    SV::mPopUpState = S::DailyBonus;  // a pop-up landed meanwhile
    Run(0.2f);
    EXPECT_EQ(State(), S::DailyBonus);

    // The next load of the scene plays the title again.
    Rebuild();
    Run(0.05f);
    // The flag lives in the handler and not in saved data, so a fresh load starts with it true.
    EXPECT_TRUE(s_.menuAnim->isForFirstTime);
    EXPECT_FLOAT_EQ(s_.menuAnim->obj_TitleLetters[0]->transform().localScale().x, 5.0f);
}

TEST_F(MenuAnimationsTest, TheProgressTextIsTheWholePercentOfMissionsOpen) {
    struct Case {
        int unlocked;
        const char* text;
    };
    // The percentage is cut, not rounded: 54 of 55 is 98.18 and gives 98, 28 of 55 is 50.9 and
    // gives 50, 1 of 55 is 1.8 and gives 1.
    for (const Case c : {Case{11, "20 %"}, Case{1, "1 %"}, Case{55, "100 %"}, Case{54, "98 %"}, Case{28, "50 %"}})
        EXPECT_EQ(MenuPageAnimationHandler::ProgressText(c.unlocked, 55), c.text) << c.unlocked;
    EXPECT_EQ(MenuPageAnimationHandler::ProgressText(3, 0), "0 %") << "no catalogue, no division";
    SV::iUnlockedLevel(11);
    Build();
    Run(2.0f);
    EXPECT_EQ(s_.progress->text, "20 %");
}

TEST_F(MenuAnimationsTest, TheCampaignPictureDriftsAndCyclesFourPicturesWhileThePageIsShown) {
    Build();
    Run(0.05f);
    MenuPageAnimationHandler& page = *s_.menuAnim;
    // Set before the cycle starts, this makes the pictures change about once a second: index 0 by
    // 1.05 s, index 1 by 2.05 s, and index 0 again by 5.05 s, after three more changes.
    page._fTimerForChangeImg = 1.0f;
    engine::GameObject& picture = page.img_CampgianImgChange->gameObject();
    // Taken before the drift begins, so the later checks measure travel from the resting place.
    const float x0 = picture.transform().position().x;
    Run(0.9f);
    EXPECT_EQ(page.img_CampgianImgChange->sprite, "") << "it starts as the campaign button appears";
    Run(0.1f);
    EXPECT_EQ(page.img_CampgianImgChange->sprite, "ui/c0.png");
    Run(0.9f);
    EXPECT_LT(picture.transform().position().x, x0 - 0.4f);
    Run(0.1f);
    EXPECT_EQ(page.img_CampgianImgChange->sprite, "ui/c1.png");
    EXPECT_NEAR(picture.transform().position().x, x0 - 0.5f, 0.05f) << "and on its way back";
    Run(3.0f);
    EXPECT_EQ(page.img_CampgianImgChange->sprite, "ui/c0.png") << "after index 3 it starts over";
    // Hiding the page must also stop the cycle, or it would go on changing a picture nobody sees.
    s_.menuPage->SetActive(false);
    EXPECT_FALSE(page.IsCoroutineRunning("CampaignPicture"));
}

TEST_F(MenuAnimationsTest, TheTopBarDropsInWithItsButtonsAndGoesBackUp) {
    Build();
    // 400 is the bar's hidden height and 348 its place on screen, so dropping in means y goes down
    // by 52.
    EXPECT_FLOAT_EQ(s_.menu->fTopBarPosY, 400.0f);
    Run(1.0f);
    EXPECT_NEAR(s_.topBar->transform().localPosition().y, 348.0f, 1e-3f);
    s_.menu->SlideTopBarOut();
    // Stops the slide out partway. If it kept running beside the slide in, the two would fight
    // over y and the bar might not settle at 348.
    Run(0.3f);
    s_.menu->SlideTopBarIn();  // a slide in while one out still runs takes over
    Run(0.6f);
    EXPECT_NEAR(s_.topBar->transform().localPosition().y, 348.0f, 1e-3f);
    s_.menu->SlideTopBarOut();
    Run(0.6f);
    EXPECT_NEAR(s_.topBar->transform().localPosition().y, 400.0f, 1e-3f);
    EXPECT_TRUE(s_.shopButton->activeSelf());
    EXPECT_TRUE(s_.shopButton->transform().parent()->gameObject().GetComponent<engine::ui::Button>()->interactable);
}

TEST_F(MenuAnimationsTest, TheStoreImageFadesOutChangesPictureAndFadesBackIn) {
    engine::GameObject& go = Object("StoreImage");
    // The object stays inactive while its fields are filled, so the fade starts with its image,
    // pictures and delay already in place.
    go.SetActive(false);
    auto* fade = go.AddComponent<StoreImageFade>();
    fade->_ChangeImg = go.AddComponent<engine::ui::Image>();
    fade->_Sprs = {"ui/s0.png", "ui/s1.png", "ui/s2.png"};
    fade->delayTime = 0.5f;
    go.SetActive(true);
    Run(2.55f);
    EXPECT_NEAR(fade->_ChangeImg->color.a, 0.1f, 1e-3f) << "out over 2.5 s";
    EXPECT_EQ(fade->_ChangeImg->sprite, "") << "the picture changes once it is faded out";
    Run(0.1f);
    // The first change shows index 1, not 0, and spriteVal already names the picture after it.
    // With three pictures it goes from 2 back to 0 at the next change.
    EXPECT_EQ(fade->_ChangeImg->sprite, "ui/s1.png");
    EXPECT_EQ(fade->spriteVal, 2);
    Run(2.0f);
    EXPECT_NEAR(fade->_ChangeImg->color.a, 1.0f, 1e-3f) << "back in over 2 s, linear";
    Run(2.4f + 2.25f);
    EXPECT_EQ(fade->_ChangeImg->sprite, "ui/s2.png");
    EXPECT_EQ(fade->spriteVal, 0) << "back to the first after the last";
    fade->FadeValues(0.4f);
    EXPECT_EQ(fade->_ChangeImg->color, engine::Color(1.0f, 1.0f, 1.0f, 0.4f));
}

}  // namespace
}  // namespace menutest
