// The train of train missions: carries the player and gives train jeeps their spawn and target.
// The player hand-over is complete; moving, shaking and the horn arrive with the vehicles feature.
#pragma once

#include "engine/runtime/Component.h"
#include "engine/runtime/GameObject.h"

class TrainMovement_Script : public engine::Component {
    HC_COMPONENT(TrainMovement_Script, engine::Component)
public:
    static inline engine::Handle<TrainMovement_Script> Instance;

    engine::Handle<engine::GameObject> SpawnPos;     // where train jeeps are created
    engine::Handle<engine::GameObject> targetPoint;  // where train jeeps drive to
    engine::Handle<engine::GameObject> _Player;      // the player template
    engine::Handle<engine::GameObject> _CreatePoint;
    engine::Handle<engine::GameObject> _ParentPlayer;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Creates the player on the train: at _CreatePoint, under _ParentPlayer.
    virtual void EnablePlayer();
};
