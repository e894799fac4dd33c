// The train of train missions: rolls forward along its own heading while the mission is played,
// rocks its body, sounds its horn now and then, carries the player and the mission's layout, and
// gives the jeeps that chase it their spawn and target, both riding on it.
#pragma once

#include "engine/runtime/Component.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Math.h"
#include "engine/runtime/Tween.h"

class TrainMovement_Script : public engine::Component {
    HC_COMPONENT(TrainMovement_Script, engine::Component)
public:
    static inline engine::Handle<TrainMovement_Script> Instance;

    // The body's rocking: one way in this long, and back. [Units: s]
    static constexpr float kShakeSeconds = 0.3f;
    // How far the body rolls at the top of each rock. [Units: degrees]
    static constexpr float kShakeRoll = 1.0f;
    // The first horn this long into play, then one every kHornMin to kHornMax. [Units: s]
    static constexpr float kFirstHorn = 1.5f;
    static constexpr float kHornMin = 1.5f;
    static constexpr float kHornMax = 3.0f;

    float mfTrainSpeed = 8.0f;                     // [Units: m/s] [Limit: >= 0]
    engine::Handle<engine::GameObject> TrainPart;  // the body that rocks
    float ShakeAmount = 0.04f;                     // how high the body rocks [Units: m]
    // Where the body rests on the train, taken when the train is enabled: its local position
    // and local Euler angles. [Units: m, degrees]
    engine::Vec3 Mypos{0.0f};
    engine::Vec3 Myrot{0.0f};

    engine::Handle<engine::GameObject> SpawnPos;     // where train jeeps are created
    engine::Handle<engine::GameObject> targetPoint;  // where train jeeps drive to
    engine::Handle<engine::GameObject> _Player;      // the player template
    engine::Handle<engine::GameObject> _CreatePoint;
    engine::Handle<engine::GameObject> _ParentPlayer;
    float _fSoundTimer = kFirstHorn;  // seconds to the next horn [Units: s]

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

    // Creates the player on the train: at _CreatePoint, under _ParentPlayer.
    virtual void EnablePlayer();
    // The player EnablePlayer made, while he lives.
    engine::GameObject* Rider() const { return rider_.Get(); }
    // Takes `passenger` aboard where it stands: from now on it goes where the train goes.
    void Carry(engine::GameObject& passenger);
    // How fast the train goes now: along its heading while the mission is played, nothing
    // otherwise. [Units: m/s]
    engine::Vec3 Velocity() const;

private:
    void StartShake();
    void StopShake();
    engine::Handle<engine::GameObject> rider_;
    engine::TweenId rise_ = 0;
    engine::TweenId roll_ = 0;
};
