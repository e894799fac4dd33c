// The gunners' animation driver: the cover soldier's (and the helicopter and jeep gunners')
// run blend, fire window, hit and death animations, and their look and hand goals.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Routine.h"

class AI_BehaviuorScript;

// Operation names here must stay clear of the hit protocol ("OnUpdateHealthCount",
// "DeathAnimation", "HeadShotFunction"): named hits reach every component of the object.
class IKHandler : public engine::Component {
    HC_COMPONENT(IKHandler, engine::Component)
public:
    engine::Handle<engine::Animator> anim_Character;       // the animator of this object
    engine::Handle<AI_BehaviuorScript> aiScript;           // absent on vehicle and aircraft gunners
    engine::Handle<engine::GameObject> mt_lookIkPosition;  // the object tagged "Player"

    // Designer values: hand targets on the gun and the look-at weights. Left at their
    // defaults (no targets, look weight 0) the animation alone poses the gunner.
    engine::Handle<engine::GameObject> LeftHandIK;
    engine::Handle<engine::GameObject> RightHandIK;
    float mf_weight = 1.0f;
    float lookIKweight = 0.0f;
    float bodyIKweight = 0.0f;
    float headIKWeight = 0.0f;
    float eyeIKweight = 0.0f;
    float clampIkweight = 0.0f;

    void OnEnable() override;
    void Start() override;
    // The run blend, for a driver standing on its own (gunners riding a parent have none).
    void Update() override;
    void OnAnimatorIK(int layer) override;

    // The fire window of one firing cycle: in play, "Fire" goes false after `mfDelay`
    // seconds and true again after as many more; outside play it only goes false.
    engine::Routine CallShootingFunction(float mfDelay);
    // Second half of the soldier's settling into cover: "States" to in-cover.
    void ChangeStateSpeed();
    // The death of the gunner as the animation shows it: a kill counted for the
    // achievements, the "Death" trigger, and the fire pose dropped.
    void PlayDeath();
    // A non-fatal hit.
    void PlayHit();

private:
    engine::Animator* Anim() const { return anim_Character.Get(); }
};
