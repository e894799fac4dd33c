// The train's run, its rocking body and horn, and what it carries.
//
// The body keeps its place on the train: every frame its local position and angles go back to
// where it rested, but for the height and the roll the rocking drives. (Putting its rest as a
// world position, as a body at the world's origin would take it, would leave the body behind
// the moment the train moved.)
#include "enemies/TrainMovement_Script.h"

#include "audio/SoundsHandler.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/runtime/Instantiate.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/Transform.h"
#include "state/StaticVariables.h"

HC_DEFINE_COMPONENT(TrainMovement_Script) {
    t.field("mfTrainSpeed", &TrainMovement_Script::mfTrainSpeed);
    t.field("TrainPart", &TrainMovement_Script::TrainPart);
    t.field("ShakeAmount", &TrainMovement_Script::ShakeAmount);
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
    if (engine::GameObject* body = TrainPart.Get()) {
        Mypos = body->transform().localPosition();
        Myrot = body->transform().localEulerAngles();
    }
    StartShake();
}

void TrainMovement_Script::OnDisable() {
    StopShake();
    if (Instance == this) Instance.Reset();
}

void TrainMovement_Script::StartShake() {
    StopShake();
    engine::GameObject* body = TrainPart.Get();
    if (!body) return;
    engine::TweenParams p;
    p.time = kShakeSeconds;
    p.ease = engine::Ease::EaseInOutSine;
    p.loop = engine::LoopType::PingPong;
    const engine::Handle<engine::GameObject> self(body);
    rise_ = engine::Tween::ValueTo(*body, Mypos.y, Mypos.y + ShakeAmount, p, [self](float y) {
        if (engine::GameObject* b = self.Get()) {
            engine::Vec3 at = b->transform().localPosition();
            at.y = y;
            b->transform().setLocalPosition(at);
        }
    });
    roll_ = engine::Tween::ValueTo(*body, Myrot.z, Myrot.z + kShakeRoll, p, [self](float z) {
        if (engine::GameObject* b = self.Get()) {
            engine::Vec3 e = b->transform().localEulerAngles();
            e.z = z;
            b->transform().setLocalEulerAngles(e);
        }
    });
}

void TrainMovement_Script::StopShake() {
    if (rise_) engine::Tween::Stop(rise_);
    if (roll_) engine::Tween::Stop(roll_);
    rise_ = roll_ = 0;
}

void TrainMovement_Script::Start() {
    _fSoundTimer = kFirstHorn;
}

void TrainMovement_Script::Update() {
    if (!StaticVariables::InGame()) return;
    const float dt = engine::Time::deltaTime();
    transform().setPosition(transform().position() + transform().forward() * (dt * mfTrainSpeed));
    if (engine::GameObject* body = TrainPart.Get()) {
        engine::Transform& t = body->transform();
        const engine::Vec3 at = t.localPosition();
        const engine::Vec3 e = t.localEulerAngles();
        if (at.x != Mypos.x || at.z != Mypos.z) t.setLocalPosition({Mypos.x, at.y, Mypos.z});
        if (e.x != Myrot.x || e.y != Myrot.y) t.setLocalEulerAngles({Myrot.x, Myrot.y, e.z});
    }
    _fSoundTimer -= dt;
    if (_fSoundTimer <= 0.0f) {
        _fSoundTimer = engine::Random::Range(kHornMin, kHornMax);
        if (SoundsHandler* sounds = SoundsHandler::Instance.Get())
            sounds->OnPlayEffect(eEffectSoundSource::TrainHorn);
    }
}

engine::Vec3 TrainMovement_Script::Velocity() const {
    if (!StaticVariables::InGame()) return engine::Vec3(0.0f);
    return transform().forward() * mfTrainSpeed;
}

void TrainMovement_Script::EnablePlayer() {
    engine::GameObject* tmpl = _Player.Get();
    if (!tmpl) return;
    engine::GameObject* parent = _ParentPlayer.Get();
    engine::GameObject* player =
        engine::Instantiate(*tmpl, parent ? &parent->transform() : nullptr);
    if (engine::GameObject* at = _CreatePoint.Get()) {
        player->transform().setPosition(at->transform().position());
        player->transform().setRotation(at->transform().rotation());
    }
    // The train carries its rider: an agent of his own would seat him on the ground beside the
    // track and hold him there.
    if (auto* agent = player->GetComponent<engine::NavMeshAgent>()) agent->setEnabled(false);
    rider_ = player;
}

void TrainMovement_Script::Carry(engine::GameObject& passenger) {
    passenger.transform().SetParent(&transform(), true);
}
