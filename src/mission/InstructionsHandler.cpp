// The instruction pages: which panel, pointer, text and picture each shows.
#include "mission/InstructionsHandler.h"

#include "engine/runtime/Tween.h"
#include "mission/ScreenSteps.h"

// Binds the designer's fields by name and fills the instruction pop-up from them.
// OnSetInstructions first resets the panels, then uses the set and page numbers to choose the
// panel and pointer, and finally writes the text and picture that PageFor looks up. PageFor only
// reads, while the rotate hand's rest position is remembered in the component between calls.
HC_DEFINE_COMPONENT(InstructionsHandler) {
// The member's own name becomes the field's key, so renaming a member also renames the key its
// data is bound by.
#define HC_INS_FIELD(name) t.field(#name, &InstructionsHandler::name)
    HC_INS_FIELD(_Shoot);
    HC_INS_FIELD(_Rotate);
    HC_INS_FIELD(_Missions);
    HC_INS_FIELD(_Health);
    HC_INS_FIELD(_NormalAI);
    HC_INS_FIELD(_Drone);
    HC_INS_FIELD(_WhiteEyeAI);
    HC_INS_FIELD(_GreenPoint);
    HC_INS_FIELD(_PinkPoint);
    HC_INS_FIELD(_Civilians);
    HC_INS_FIELD(_Truck);
    HC_INS_FIELD(_Helicopter);
    HC_INS_FIELD(_TrainJeep);
    HC_INS_FIELD(_Boss);
    HC_INS_FIELD(_ProtectPlayer);
    HC_INS_FIELD(spr_Shoot);
    HC_INS_FIELD(spr_Rotate);
    HC_INS_FIELD(spr_Missions);
    HC_INS_FIELD(spr_Health);
    HC_INS_FIELD(spr_NormalAI);
    HC_INS_FIELD(spr_Drone);
    HC_INS_FIELD(spr_WhiteEyeAI);
    HC_INS_FIELD(spr_GreenPoint);
    HC_INS_FIELD(spr_PinkPoint);
    HC_INS_FIELD(spr_Civilians);
    HC_INS_FIELD(spr_Truck);
    HC_INS_FIELD(spr_Helicopter);
    HC_INS_FIELD(spr_TrainJeep);
    HC_INS_FIELD(spr_Boss);
    HC_INS_FIELD(spr_ProtectedPlayer);
    HC_INS_FIELD(InsText);
    HC_INS_FIELD(BasicInsTex);
    HC_INS_FIELD(InsImg);
    HC_INS_FIELD(obj_PickRepresentation);
    HC_INS_FIELD(obj_Fade);
    HC_INS_FIELD(obj_BasicIns);
    HC_INS_FIELD(obj_ShootHand);
    HC_INS_FIELD(obj_RotateHand);
    HC_INS_FIELD(obj_MissionHand);
    HC_INS_FIELD(obj_PlayerDetails);
#undef HC_INS_FIELD
}

// The result points into this component's strings, so it must not outlive the component. Sets 2
// and 4 to 8 have one page and ignore PageID: PageFor(5, 9) still gives the truck.
InstructionsHandler::Page InstructionsHandler::PageFor(int insId, int PageID) const {
    switch (insId) {
        case 1:
            switch (PageID) {
                case 1:
                    // A null picture is allowed; OnSetInstructions turns it into an empty sprite
                    // path.
                    return {&_Shoot, nullptr};
                case 2:
                    return {&_Rotate, &spr_Rotate};
                case 3:
                    return {&_Missions, &spr_Missions};
                case 4:
                    return {&_Health, &spr_Health};
                case 5:
                    return {&_NormalAI, &spr_NormalAI};
                default:
                    return {};
            }
        case 2:
            return {&_Civilians, &spr_Civilians};
        case 3:
            switch (PageID) {
                case 1:
                    return {&_GreenPoint, &spr_GreenPoint};
                case 2:
                    return {&_PinkPoint, &spr_PinkPoint};
                case 3:
                    return {&_WhiteEyeAI, &spr_WhiteEyeAI};
                default:
                    return {};
            }
        case 4:
            return {&_Drone, &spr_Drone};
        case 5:
            return {&_Truck, &spr_Truck};
        case 6:
            return {&_Boss, &spr_Boss};
        case 7:
            return {&_ProtectPlayer, &spr_ProtectedPlayer};
        case 8:
            return {&_TrainJeep, &spr_TrainJeep};
        default:
            return {};
    }
}

void InstructionsHandler::OnSetInstructions(int insId, int PageID) {
    using screen_steps::SetActive;
    // Both panels go off and the backdrop on before the choice, so nothing of the previous page's
    // panel survives.
    SetActive(obj_BasicIns.Get(), false);
    SetActive(obj_PickRepresentation.Get(), false);
    SetActive(obj_Fade.Get(), true);

    if (insId == 1) {
        SetActive(obj_ShootHand.Get(), false);
        SetActive(obj_RotateHand.Get(), false);
        SetActive(obj_MissionHand.Get(), false);
        SetActive(obj_PlayerDetails.Get(), false);
        // A ping-pong tween does not end by itself, and a running one would fight the position set
        // below.
        if (engine::GameObject* hand = obj_RotateHand.Get()) engine::Tween::Stop(*hand);
        const auto basic = [this](engine::GameObject* pointer) {
            SetActive(pointer, true);
            SetActive(obj_BasicIns.Get(), true);
            SetActive(obj_Fade.Get(), false);
        };
        switch (PageID) {
            case 1:
                basic(obj_ShootHand.Get());
                break;
            case 2:
                if (engine::GameObject* hand = obj_RotateHand.Get()) {
                    // The swipe always starts from where the designer put the hand.
                    if (!_rotateHandRestTaken) {
                        // Taken before the first swipe moves the hand. Later reads could catch it
                        // mid-swing: with a rest x of 100 and a stop at -150, the next swipe would
                        // start from -150.
                        _rotateHandRestX = hand->transform().localPosition().x;
                        _rotateHandRestTaken = true;
                    }
                    engine::Vec3 at = hand->transform().localPosition();
                    // Only x is put back; the same vector then serves as the target, so the swipe
                    // stays level.
                    at.x = _rotateHandRestX;
                    hand->transform().setLocalPosition(at);
                    at.x = -400.0f;
                    engine::TweenParams p;
                    p.time = 1.0f;
                    p.ease = engine::Ease::Linear;
                    p.loop = engine::LoopType::PingPong;
                    p.isLocal = true;
                    basic(hand);
                    engine::Tween::MoveTo(*hand, at, std::move(p));
                } else {
                    // Without a hand the page still needs its text panel.
                    basic(nullptr);
                }
                break;
            case 3:
                basic(obj_MissionHand.Get());
                break;
            case 4:
                basic(obj_PlayerDetails.Get());
                break;
            case 5:
                SetActive(obj_PickRepresentation.Get(), true);
                break;
            // An unknown page such as 6 leaves both panels off, with the backdrop on and empty
            // text.
            default:
                break;
        }
    } else if (insId >= 2 && insId <= 8) {
        SetActive(obj_PickRepresentation.Get(), true);
    }

    const Page page = PageFor(insId, PageID);
    const std::string text = page.text ? *page.text : std::string();
    // Both labels get the text, because the visible panel was already decided above; an empty
    // string clears the previous page.
    if (engine::ui::Text* t = InsText.Get()) t->text = text;
    if (engine::ui::Text* t = BasicInsTex.Get()) t->text = text;
    if (engine::ui::Image* img = InsImg.Get())
        img->sprite = page.picture ? *page.picture : std::string();
}
