// One blast on its first frame: orientation, removal, sound, push and damage.
#include "effects/explosionForce.h"

#include <utility>

#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Message.h"
#include "engine/runtime/Random.h"

namespace {
const engine::MessageId kDamage{"Damage"};
}  // namespace

HC_DEFINE_COMPONENT(explosionForce) {
    using E = explosionForce;
    t.field("radius", &E::radius);
    t.field("power", &E::power);
    t.field("waitTime", &E::waitTime);
    t.field("damage", &E::damage);
    t.field("explodeSounds", &E::explodeSounds);
    t.field("myrotation", &E::myrotation);
}

void explosionForce::Start() {
    transform().setEulerAngles(myrotation);
    engine::Destroy(&gameObject(), waitTime);
    PlaySound();

    const engine::Vec3 centre = transform().position();
    // Pushes first, then damage: a body that dies of the damage is already flying.
    std::vector<engine::Handle<engine::GameObject>> hit;
    for (engine::Collider* c : engine::Physics::OverlapSphere(centre, radius)) {
        if (!c) continue;
        if (engine::Rigidbody* body = c->attachedRigidbody())
            body->AddExplosionForce(power, centre, radius, 3.0f);
        hit.emplace_back(&c->gameObject());
    }
    // A receiver of the damage may remove other objects of the list; handles read empty then.
    for (const auto& h : hit)
        if (engine::GameObject* go = h.Get())
            go->SendMessageUpwards(kDamage, damage, engine::SendMessageOptions::DontRequireReceiver);
}

void explosionForce::PlaySound() {
    // Slot 0 is the sound played last, so at least two clips are needed to choose.
    if (explodeSounds.size() < 2) return;
    const int pick = engine::Random::Range(1, static_cast<int>(explodeSounds.size()));
    const engine::AudioClipPtr clip = explodeSounds[static_cast<size_t>(pick)];
    if (clip) {
        auto* source = gameObject().GetComponent<engine::AudioSource>();
        if (!source) {
            source = gameObject().AddComponent<engine::AudioSource>();
            source->playOnAwake = false;
        }
        source->pitch = 0.9f + engine::Random::value() * 0.1f;
        source->PlayOneShot(clip);
    }
    std::swap(explodeSounds[0], explodeSounds[static_cast<size_t>(pick)]);
}
