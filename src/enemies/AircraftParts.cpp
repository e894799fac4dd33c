// The aircraft's shared steps: play gate, hover drift, explosion and the thrown wreck.
#include "enemies/AircraftParts.h"

#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Instantiate.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Tween.h"
#include "state/StaticVariables.h"

namespace aircraft {

using engine::GameObject;
using engine::Vec3;

// Stateless helpers that act on whatever object the caller passes in. Drift starts two tweens and
// returns at once, so a hovering caller repeats it each period and stops the tweens itself at the
// fall. Explode and ThrowApart serve that fall: one makes the blast, the other hands the pieces to
// physics.
bool InGame() {
    return StaticVariables::InGame();
}

void Drift(GameObject& aircraft, const Vec3& centre, float reach, float roll, float pitch,
           float seconds) {
    // Heading and z are read as they are now and passed back as goals, so the two tweens, which
    // run side by side, leave both unchanged.
    const Vec3 euler = aircraft.transform().eulerAngles();
    const Vec3 here = aircraft.transform().position();
    const Vec3 to(centre.x + engine::Random::Range(-reach, reach),
                  centre.y + engine::Random::Range(-reach, reach), here.z);
    engine::TweenParams p;
    p.time = seconds;
    p.ease = engine::Ease::EaseInOutSine;
    engine::Tween::RotateTo(aircraft, Vec3(pitch, euler.y, roll), p);
    engine::Tween::MoveTo(aircraft, to, p);
}

GameObject* Explode(const GameObject* tmpl, const Vec3& at, GameObject* parent) {
    if (!tmpl) return nullptr;
    GameObject* boom = engine::Instantiate(*tmpl, at, engine::Quat(1, 0, 0, 0));
    if (parent) boom->transform().SetParent(&parent->transform());
    return boom;
}

void ThrowApart(std::span<const engine::Handle<GameObject>> pieces, const Throw& how) {
    for (const engine::Handle<GameObject>& h : pieces) {
        GameObject* piece = h.Get();
        if (!piece) continue;
        auto* body = piece->GetComponent<engine::Rigidbody>();
        if (!body) body = piece->AddComponent<engine::Rigidbody>();
        // A kinematic body ignores forces, so this has to come before the throw.
        body->setIsKinematic(false);
        body->setUseGravity(true);
        // The integer draw leaves out the upper end: with impulse 3 an axis gets -3, -2, -1, 0, 1
        // or 2, so a piece may also draw no push.
        const auto whole = [](int n) { return static_cast<float>(engine::Random::Range(-n, n)); };
        body->AddForce(Vec3(whole(how.impulse), 0.0f, whole(how.impulse)),
                       engine::ForceMode::Impulse);
        const Vec3 torque =
            how.spinOnly ? Vec3(0.0f,
                                engine::Random::Range(-static_cast<float>(how.torque),
                                                      static_cast<float>(how.torque)),
                                0.0f)
                         : Vec3(whole(how.torque), whole(how.torque), whole(how.torque));
        body->AddTorque(torque, engine::ForceMode::Impulse);
    }
}

}  // namespace aircraft
