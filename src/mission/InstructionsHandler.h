// One page of the instruction pop-up: its text, its picture and the hand pointer or panel
// that goes with it.
#pragma once

#include <string>

#include "engine/runtime/Component.h"
#include "engine/runtime/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class InstructionsHandler : public engine::Component {
    HC_COMPONENT(InstructionsHandler, engine::Component)
public:
    // Page texts (designer data).
    std::string _Shoot, _Rotate, _Missions, _Health, _NormalAI, _Drone, _WhiteEyeAI, _GreenPoint,
        _PinkPoint, _Civilians, _Truck, _Helicopter, _TrainJeep, _Boss, _ProtectPlayer;
    // Page pictures (content paths).
    std::string spr_Shoot, spr_Rotate, spr_Missions, spr_Health, spr_NormalAI, spr_Drone,
        spr_WhiteEyeAI, spr_GreenPoint, spr_PinkPoint, spr_Civilians, spr_Truck, spr_Helicopter,
        spr_TrainJeep, spr_Boss, spr_ProtectedPlayer;

    engine::Handle<engine::ui::Text> InsText;      // in the picture panel
    engine::Handle<engine::ui::Text> BasicInsTex;  // in the basic panel
    engine::Handle<engine::ui::Image> InsImg;
    engine::Handle<engine::GameObject> obj_PickRepresentation;  // the picture panel
    engine::Handle<engine::GameObject> obj_Fade;                // the backdrop
    engine::Handle<engine::GameObject> obj_BasicIns;            // the basic panel
    engine::Handle<engine::GameObject> obj_ShootHand;
    engine::Handle<engine::GameObject> obj_RotateHand;
    engine::Handle<engine::GameObject> obj_MissionHand;
    engine::Handle<engine::GameObject> obj_PlayerDetails;

    // Fills the pop-up with page `PageID` (from 1) of instruction set `insId` (1 to 8).
    void OnSetInstructions(int insId, int PageID);

    // The text and picture of a page; both empty for a page no set has.
    struct Page {
        const std::string* text = nullptr;
        const std::string* picture = nullptr;
    };
    Page PageFor(int insId, int PageID) const;

private:
    float _rotateHandRestX = 0.0f;
    bool _rotateHandRestTaken = false;
};
