// The train's singleton and the player it carries.
// Its movement arrives with the vehicles feature.
#include "enemies/TrainMovement_Script.h"

#include "engine/runtime/Instantiate.h"

// Keeps the shared Instance handle pointing at a train and creates the player from a template on
// request. Awake claims Instance outright, while OnEnable fills it only when it is empty.
HC_DEFINE_COMPONENT(TrainMovement_Script) {
    t.field("SpawnPos", &TrainMovement_Script::SpawnPos);
    t.field("targetPoint", &TrainMovement_Script::targetPoint);
    t.field("_Player", &TrainMovement_Script::_Player);
    t.field("_CreatePoint", &TrainMovement_Script::_CreatePoint);
    t.field("_ParentPlayer", &TrainMovement_Script::_ParentPlayer);
    t.op("EnablePlayer", &TrainMovement_Script::EnablePlayer);
}

void TrainMovement_Script::Awake() {
    Instance = this;
}

void TrainMovement_Script::OnEnable() {
    if (!Instance) Instance = this;
}

void TrainMovement_Script::OnDisable() {
    // Only the train that holds Instance clears it, so disabling an older one leaves its successor
    // in place.
    if (Instance == this) Instance.Reset();
}

void TrainMovement_Script::EnablePlayer() {
    engine::GameObject* tmpl = _Player.Get();
    if (!tmpl) return;
    engine::GameObject* parent = _ParentPlayer.Get();
    engine::GameObject* player =
        engine::Instantiate(*tmpl, parent ? &parent->transform() : nullptr);
    // Without a create point the player keeps the placement Instantiate gave it. Each call creates
    // another player.
    if (engine::GameObject* at = _CreatePoint.Get()) {
        player->transform().setPosition(at->transform().position());
        player->transform().setRotation(at->transform().rotation());
    }
}
