// A patrol guard's vision cone: a trigger wedge in front of the guard with a tinted fan drawn on
// the ground. It catches the player who moves between hiding spots inside it (not one who sits),
// and, in protect missions, the friend; the guard then opens fire. Catching the player loses the
// mission unless the second chance is taken.
#pragma once

#include <vector>

#include "engine/runtime/Component.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Math.h"
#include "engine/runtime/Routine.h"

namespace engine {
class Collider;
}
class AI_PatrollingScript;

class TriggerDitectionFOrEYE : public engine::Component {
    HC_COMPONENT(TriggerDitectionFOrEYE, engine::Component)
public:
    static inline const engine::Color kCalmColor{1.0f, 1.0f, 1.0f, 35.0f / 255.0f};
    static inline const engine::Color kAlertColor{1.0f, 5.0f / 255.0f, 0.0f, 35.0f / 255.0f};
    static constexpr float kShotDownDelay = 1.5f;  // [Units: s]
    static constexpr float kFailDelay = 2.0f;      // from the death to the failure [Units: s]

    engine::Handle<engine::GameObject> Eye;  // the drawn cone; its tint shows the state
    bool isShowUI = false;                   // this cone has flashed the HUD's alert
    // The cone's shape: how far it sees along the ground, half its opening and the height of the
    // volume above the guard's feet. The trigger and the drawn fan are built from these.
    float mf_Range = 7.0f;       // [Units: m]
    float mf_HalfAngle = 28.0f;  // [Units: degrees] [Limit: 1..80]
    float mf_Height = 2.2f;      // [Units: m]
    // A guard who walks right up to a hiding player finds him even crouched: within this of the
    // cone's apex nobody is hidden. [Units: m]
    float mf_TouchRange = 1.5f;

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    // Back to calm after a granted second chance: the guard walks on. The HUD alert stays spent.
    void OnResetResume();
    // Whether a point on the ground lies inside this cone as it stands now (height ignored).
    bool Covers(const engine::Vec3& point, float extraRange = 0.0f, float extraAngle = 0.0f) const;

    AI_PatrollingScript* Guard() const;

private:
    void Check(engine::GameObject& seen);
    void Alert();
    void CheckForRetriveLevel();
    void OnRetrive(bool granted);
    engine::Routine ShotDown(float delay);
    void Tint(const engine::Color& c);
    void BuildShape();

    std::vector<engine::Handle<engine::GameObject>> inside_;
};

// Every cone of the running scene back to calm: a granted second chance of the friend's.
void ResetEveryVisionCone();
