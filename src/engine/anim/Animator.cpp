// The animator's public face: controller binding, parameters, layers, state queries, jumps
// and IK goals. The per-frame state machine lives in Animator_Step.cpp.
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/AnimatorControllerCache.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Log.h"

namespace engine {

// Holds the run-time state of one animator on top of a shared, read-only controller: parameter
// values, a playing state and possible fade for each layer, and the look and hand goals. Binding a
// controller goes through Rebind, which rebuilds params_ and layers_ in the controller's own
// order, so one index serves both sides. Setters and jumps only record state here, and the
// AnimationSystem steps the animator while it is enabled. Queries and pose samples are computed
// from the recorded state on demand.
HC_DEFINE_COMPONENT(Animator) {
    t.field("controller", &Animator::controller);
    t.field("speed", &Animator::speed);
}

namespace {
const std::string kNoName;
// NaN and both infinities become 0, so a broken weight switches its effect off; positive infinity
// does not become 1.
float Clamp01(float v) {
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}
}  // namespace

Animator::~Animator() = default;

void Animator::Awake() {
    // A controller bound from code before Awake is kept, so its parameter values and states are
    // not reset.
    if (!controller.empty() && !controller_) SetController(controller);
}

void Animator::OnEnable() {
    AnimationSystem::Get().Add(this);
    registered_ = true;
}

void Animator::OnDisable() {
    // The flag keeps an animator that never signed in from calling Get, which would create the
    // system on first use. During a pass, Remove only empties the slot, so the loop's indices stay
    // valid.
    if (registered_) AnimationSystem::Get().Remove(this);
    registered_ = false;
}

void Animator::SetController(const std::string& path) {
    // The path is stored before loading, so it is kept even when the load gives null. When a
    // controller is bound, the overload below replaces it with that controller's source().
    controller = path;
    SetController(path.empty() ? nullptr : AnimatorControllerCache::Load(path));
}

void Animator::SetController(std::shared_ptr<const AnimatorController> c) {
    controller_ = std::move(c);
    if (controller_) controller = controller_->source();
    // The list holds parameter ids already warned about; a new controller gets its own warnings.
    reportedMissing_.clear();
    Rebind();
}

// Returns everything to the controller's defaults, dropping running fades and IK goals. Without a
// controller both lists stay empty, so parameter reads give 0 or false and no layer index is
// valid.
void Animator::Rebind() {
    ++epoch_;
    params_.clear();
    layers_.clear();
    ik_ = {};
    lookAt_ = {};
    if (!controller_) return;
    // The order must match the controller's list: FindParam returns an index into that list, and
    // the setters and getters use it directly on params_.
    for (const auto& p : controller_->parameters())
        params_.push_back({p.defaultFloat, p.defaultInt, p.defaultBool});
    for (const auto& l : controller_->layers()) {
        LayerState s;
        s.weight = l.defaultWeight;
        s.state = l.defaultState;
        layers_.push_back(s);
    }
}

// ---- parameters ----

int Animator::FindParam(int id, std::string_view name, AnimatorParameterType want,
                        bool triggerOrBool) const {
    // Having no controller is not reported; the caller just gets -1, which setters ignore and
    // getters turn into 0 or false.
    if (!controller_) return -1;
    const int index = controller_->FindParameter(id);
    // The type must match exactly, so reading a Float parameter with GetInteger gives 0, not a
    // rounded value. The one exception is a trigger, accepted when triggerOrBool is set.
    const bool fits = index >= 0 && (controller_->parameters()[index].type == want ||
                                     (triggerOrBool && controller_->parameters()[index].type ==
                                                           AnimatorParameterType::Trigger));
    if (fits) return index;
    // Each id is warned about once per bound controller, because these lookups may run every
    // frame. A missing name and a wrong type share the list.
    if (std::find(reportedMissing_.begin(), reportedMissing_.end(), id) == reportedMissing_.end()) {
        reportedMissing_.push_back(id);
        const std::string shown = name.empty() ? fmt::format("#{}", id) : std::string(name);
        if (index < 0)
            LogWarning("animator on '{}': no parameter '{}' in '{}'", gameObject().name(), shown,
                       controller_->source());
        else
            LogWarning("animator on '{}': parameter '{}' is a {}, not a {}", gameObject().name(),
                       shown, AnimatorParameterTypeName(controller_->parameters()[index].type),
                       AnimatorParameterTypeName(want));
    }
    return -1;
}

void Animator::SetFloat(int id, float value, std::string_view name) {
    if (int i = FindParam(id, name, AnimatorParameterType::Float); i >= 0) params_[i].f = value;
}
void Animator::SetInteger(int id, int value, std::string_view name) {
    if (int i = FindParam(id, name, AnimatorParameterType::Int); i >= 0) params_[i].i = value;
}
void Animator::SetBool(int id, bool value, std::string_view name) {
    if (int i = FindParam(id, name, AnimatorParameterType::Bool); i >= 0) params_[i].b = value;
}
void Animator::SetTriggerValue(int id, bool value, std::string_view name) {
    if (int i = FindParam(id, name, AnimatorParameterType::Trigger); i >= 0) params_[i].b = value;
}
float Animator::GetFloat(int id, std::string_view name) const {
    const int i = FindParam(id, name, AnimatorParameterType::Float);
    return i >= 0 ? params_[i].f : 0.0f;
}
int Animator::GetInteger(int id, std::string_view name) const {
    const int i = FindParam(id, name, AnimatorParameterType::Int);
    return i >= 0 ? params_[i].i : 0;
}
bool Animator::GetBool(int id, std::string_view name) const {
    // The true lets a trigger be read as a bool, which shows whether it is still set.
    const int i = FindParam(id, name, AnimatorParameterType::Bool, true);
    return i >= 0 && params_[i].b;
}
bool Animator::HasParameter(std::string_view name) const {
    return controller_ && controller_->FindParameter(AnimatorHash(name)) >= 0;
}

// ---- layers ----

bool Animator::ValidLayer(int layer, const char* what) const {
    if (layer >= 0 && layer < layerCount()) return true;
    // A bad index is an error only when a controller is bound; without one the query fails
    // silently.
    if (controller_)
        LogError("animator on '{}': {} of layer {}, but '{}' has {} layer(s)", gameObject().name(),
                 what, layer, controller_->source(), layerCount());
    return false;
}

int Animator::GetLayerIndex(std::string_view layerName) const {
    return controller_ ? controller_->FindLayer(layerName) : -1;
}

const std::string& Animator::GetLayerName(int layer) const {
    // The result is a reference, so the failure case returns the file-level empty string rather
    // than a temporary.
    return ValidLayer(layer, "name") ? controller_->layers()[layer].name : kNoName;
}

void Animator::SetLayerWeight(int layer, float weight) {
    if (ValidLayer(layer, "weight set")) layers_[layer].weight = Clamp01(weight);
}

float Animator::GetLayerWeight(int layer) const {
    return ValidLayer(layer, "weight read") ? layers_[layer].weight : 0.0f;
}

// ---- states ----

float Animator::StateSpeed(const AnimatorController::State& s) const {
    float v = s.speed;
    // The parameter multiplies the state's own speed: 1.5 with a parameter of 2 gives 3, and with
    // -1 gives 0 after the check below.
    if (s.speedParameter >= 0) v *= params_[s.speedParameter].f;
    // Clips do not run backwards here; a negative or broken multiplier holds the pose.
    return std::isfinite(v) && v > 0.0f ? v : 0.0f;
}

AnimatorStateInfo Animator::MakeInfo(int layer, int state, float time) const {
    AnimatorStateInfo info;
    if (state < 0) return info;
    const auto& s = controller_->layers()[layer].states[state];
    // The name points into the controller, so the info must not be used after that controller is
    // gone.
    info.name = &s.name;
    info.shortNameHash = s.nameHash;
    info.fullPathHash = s.fullPathHash;
    info.tagHash = s.tagHash;
    info.normalizedTime = time;
    // A looping state wraps, so time 2.25 gives phase 0.25 and -0.25 gives 0.75. Other states stop
    // at the ends, so 2.25 gives 1. normalizedTime keeps the unwrapped value.
    info.phase = s.loop ? time - std::floor(time) : std::clamp(time, 0.0f, 1.0f);
    info.length = s.length;
    info.speed = StateSpeed(s);
    info.loop = s.loop;
    info.pose = s.pose;
    return info;
}

AnimatorStateInfo Animator::GetCurrentStateInfo(int layer) const {
    if (!ValidLayer(layer, "state read")) return {};
    return MakeInfo(layer, layers_[layer].state, layers_[layer].time);
}

AnimatorStateInfo Animator::GetNextStateInfo(int layer) const {
    if (!ValidLayer(layer, "next state read")) return {};
    const LayerState& l = layers_[layer];
    return l.next < 0 ? AnimatorStateInfo{} : MakeInfo(layer, l.next, l.nextTime);
}

bool Animator::IsInTransition(int layer) const {
    return ValidLayer(layer, "transition read") && layers_[layer].next >= 0;
}

AnimatorTransitionInfo Animator::GetAnimatorTransitionInfo(int layer) const {
    AnimatorTransitionInfo info;
    if (!ValidLayer(layer, "transition read") || layers_[layer].next < 0) return info;
    const LayerState& l = layers_[layer];
    info.active = true;
    info.duration = l.fadeDuration;
    // With 0.1 s elapsed of a 0.4 s fade this is 0.25. A fade without length counts as finished,
    // which also avoids dividing by zero.
    info.normalizedTime =
        l.fadeDuration > 0.0f ? std::clamp(l.fadeElapsed / l.fadeDuration, 0.0f, 1.0f) : 1.0f;
    info.destinationHash = controller_->layers()[layer].states[l.next].nameHash;
    return info;
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    Jump(stateName, layer, normalizedTime, 0.0f);
}

void Animator::CrossFade(std::string_view stateName, float duration, int layer,
                         float normalizedTime) {
    Jump(stateName, layer, normalizedTime,
         std::isfinite(duration) ? std::max(duration, 0.0f) : 0.0f);
}

// Shared by Play, which passes a fade of 0 and switches at once, and CrossFade, which starts a
// blend when its duration is above 0.
void Animator::Jump(std::string_view stateName, int layer, float normalizedTime, float fade) {
    if (!controller_) return;
    const int hash = AnimatorHash(stateName);
    int state = -1;
    // A negative layer means search: layers are tried from 0 upwards and the first one with the
    // state is used.
    if (layer < 0) {
        for (int l = 0; l < layerCount() && state < 0; ++l)
            if ((state = controller_->layers()[l].FindState(hash)) >= 0) layer = l;
    } else if (ValidLayer(layer, "play")) {
        state = controller_->layers()[layer].FindState(hash);
    } else {
        // ValidLayer has already logged the bad index, so no second message follows.
        return;
    }
    if (state < 0) {
        LogError("animator on '{}': no state '{}' in '{}'", gameObject().name(), stateName,
                 controller_->source());
        return;
    }
    LayerState& l = layers_[layer];
    // Here, keeping the time means starting at 0 unless the state is already playing; an unusable
    // time is treated the same way.
    const bool keep = normalizedTime == kKeepTime || !std::isfinite(normalizedTime);
    if (fade > 0.0f) {
        // A layer holds one fade at most. The old target becomes the current state, keeping its
        // time, before the new fade takes the slot.
        if (l.next >= 0) {  // a fade in progress ends where it stands
            l.state = l.next;
            l.time = l.nextTime;
            l.next = -1;
        }
        // This is tested after the step above, so a target that has just become current carries on
        // without a new fade.
        if (keep && state == l.state) return;
        l.next = state;
        l.nextTime = keep ? 0.0f : normalizedTime;
        l.nextEntered = true;
        l.fadeElapsed = 0.0f;
        l.fadeDuration = fade;
        return;
    }
    // The test also requires that no fade is running. Playing the state being faded out therefore
    // cancels the fade and restarts that state at 0.
    if (keep && state == l.state && l.next < 0) return;  // already playing: carry on
    l.state = state;
    l.time = l.prevTime = keep ? 0.0f : normalizedTime;
    l.entered = true;
    l.next = -1;
    ++l.generation;
}

// ---- drawing ----

AnimatorPoseSample Animator::GetPoseSample(int layer) const {
    AnimatorPoseSample out;
    // A bad layer gives an empty sample without an error, unlike the state queries.
    if (!controller_ || layer < 0 || layer >= layerCount()) return out;
    const LayerState& l = layers_[layer];
    const auto& states = controller_->layers()[layer].states;
    const AnimatorStateInfo cur = MakeInfo(layer, l.state, l.time);
    out.layer = layer;
    out.layerWeight = l.weight;
    out.pose = cur.pose;
    out.phase = cur.phase;
    // Seconds are not wrapped: time 2.25 of a 2 s state gives 4.5, while phase stays within one
    // cycle.
    out.seconds = l.time * states[l.state].length;
    if (l.next >= 0) {
        const AnimatorStateInfo next = MakeInfo(layer, l.next, l.nextTime);
        out.nextPose = next.pose;
        out.nextPhase = next.phase;
        out.blend =
            l.fadeDuration > 0.0f ? std::clamp(l.fadeElapsed / l.fadeDuration, 0.0f, 1.0f) : 1.0f;
    }
    return out;
}

AnimatorPoseSample Animator::GetDrawPose() const {
    // The highest layer with any weight supplies the whole pose: layer 2 at 0.2 wins over layer 1
    // at 1. Layer 0 is the fallback whatever its weight.
    for (int layer = layerCount() - 1; layer > 0; --layer)
        if (layers_[layer].weight > 0.0f) return GetPoseSample(layer);
    return GetPoseSample(0);
}

// ---- inverse kinematics ----

void Animator::SetIKPosition(AvatarIKGoal goal, const Vec3& position) {
    // Goals are only stored here, and a position without a weight stays at the weight it had.
    // Rebind clears them.
    ik_[Index(goal)].position = position;
}
void Animator::SetIKRotation(AvatarIKGoal goal, const Quat& rotation) {
    ik_[Index(goal)].rotation = rotation;
}
void Animator::SetIKPositionWeight(AvatarIKGoal goal, float weight) {
    ik_[Index(goal)].positionWeight = Clamp01(weight);
}
void Animator::SetIKRotationWeight(AvatarIKGoal goal, float weight) {
    ik_[Index(goal)].rotationWeight = Clamp01(weight);
}
void Animator::SetLookAtPosition(const Vec3& position) {
    lookAt_.position = position;
}
void Animator::SetLookAtWeight(float weight, float bodyWeight, float headWeight, float eyesWeight,
                               float clampWeight) {
    lookAt_.weight = Clamp01(weight);
    lookAt_.bodyWeight = Clamp01(bodyWeight);
    lookAt_.headWeight = Clamp01(headWeight);
    lookAt_.eyesWeight = Clamp01(eyesWeight);
    lookAt_.clampWeight = Clamp01(clampWeight);
}

}  // namespace engine
