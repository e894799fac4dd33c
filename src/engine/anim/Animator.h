// The animator: runs a controller's state machine on one object, raises its clip events as
// named messages, and hosts the inverse-kinematics pass whose goals the figure drawing reads.
#pragma once

#include <array>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorTypes.h"
#include "engine/runtime/Component.h"

namespace engine {

class Animator : public Component {
    HC_COMPONENT(Animator, Component)

public:
    // Controller file, relative to the content folder ("animators/soldier.json").
    std::string controller;
    // Playback speed of every layer and fade; 0 freezes the pose, events and
    // transitions (the IK pass still runs so hands stay on the gun). [Limit: >= 0]
    float speed = 1.0f;

    Animator() = default;
    ~Animator() override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Loads (through the cache) and starts the controller of that file; an empty
    // or broken file leaves the animator without one (every call is then a no-op).
    void SetController(const std::string& path);
    void SetController(std::shared_ptr<const AnimatorController> c);
    const AnimatorController* runtimeController() const { return controller_.get(); }
    bool hasController() const { return controller_ != nullptr; }
    // Back to the controller's default states, weights and parameter values.
    void Rebind();

    // ---- parameters (a missing name or a wrong kind is reported once and ignored) ----
    static int StringToHash(std::string_view name) { return AnimatorHash(name); }
    void SetFloat(std::string_view name, float value) { SetFloat(AnimatorHash(name), value, name); }
    void SetFloat(int id, float value) { SetFloat(id, value, {}); }
    void SetInteger(std::string_view name, int value) {
        SetInteger(AnimatorHash(name), value, name);
    }
    void SetInteger(int id, int value) { SetInteger(id, value, {}); }
    void SetBool(std::string_view name, bool value) { SetBool(AnimatorHash(name), value, name); }
    void SetBool(int id, bool value) { SetBool(id, value, {}); }
    // A trigger stays set until a transition that tests it fires (or ResetTrigger).
    void SetTrigger(std::string_view name) { SetTriggerValue(AnimatorHash(name), true, name); }
    void SetTrigger(int id) { SetTriggerValue(id, true, {}); }
    void ResetTrigger(std::string_view name) { SetTriggerValue(AnimatorHash(name), false, name); }
    void ResetTrigger(int id) { SetTriggerValue(id, false, {}); }
    float GetFloat(std::string_view name) const { return GetFloat(AnimatorHash(name), name); }
    float GetFloat(int id) const { return GetFloat(id, {}); }
    int GetInteger(std::string_view name) const { return GetInteger(AnimatorHash(name), name); }
    int GetInteger(int id) const { return GetInteger(id, {}); }
    // Bool parameters and triggers (whether it is still set).
    bool GetBool(std::string_view name) const { return GetBool(AnimatorHash(name), name); }
    bool GetBool(int id) const { return GetBool(id, {}); }
    bool HasParameter(std::string_view name) const;

    // ---- layers ----
    int layerCount() const { return static_cast<int>(layers_.size()); }
    // -1 when there is no such layer.
    int GetLayerIndex(std::string_view layerName) const;
    const std::string& GetLayerName(int layer) const;
    // [Limit: 0..1]; values outside are clamped. Clip events fire only on layers above 0.
    void SetLayerWeight(int layer, float weight);
    float GetLayerWeight(int layer) const;

    // ---- states ----
    AnimatorStateInfo GetCurrentStateInfo(int layer) const;
    // The state being faded in; empty info when the layer is not in a transition.
    AnimatorStateInfo GetNextStateInfo(int layer) const;
    bool IsInTransition(int layer) const;
    AnimatorTransitionInfo GetAnimatorTransitionInfo(int layer) const;
    // Jumps to the state at once (no fade), dropping any transition. `layer` -1:
    // the first layer that has the state. The name may be "State" or "Layer.State".
    static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = kKeepTime);
    // Fades to the state over `duration` seconds.
    void CrossFade(std::string_view stateName, float duration, int layer = -1,
                   float normalizedTime = kKeepTime);

    // ---- drawing ----
    // The pose of one layer's state and of the state fading in.
    AnimatorPoseSample GetPoseSample(int layer) const;
    // The top-most layer with a weight above 0 (the base layer when none is): the pose the
    // figure shows, to be blended over the base layer's by `layerWeight`.
    AnimatorPoseSample GetDrawPose() const;

    // ---- inverse kinematics (set these from OnAnimatorIK; cleared before each frame's pass) ----
    void SetIKPosition(AvatarIKGoal goal, const Vec3& position);
    void SetIKRotation(AvatarIKGoal goal, const Quat& rotation);
    void SetIKPositionWeight(AvatarIKGoal goal, float weight);
    void SetIKRotationWeight(AvatarIKGoal goal, float weight);
    Vec3 GetIKPosition(AvatarIKGoal goal) const { return ik_[Index(goal)].position; }
    Quat GetIKRotation(AvatarIKGoal goal) const { return ik_[Index(goal)].rotation; }
    float GetIKPositionWeight(AvatarIKGoal goal) const { return ik_[Index(goal)].positionWeight; }
    float GetIKRotationWeight(AvatarIKGoal goal) const { return ik_[Index(goal)].rotationWeight; }
    const AnimatorIKGoalState& GetIKGoal(AvatarIKGoal goal) const { return ik_[Index(goal)]; }
    void SetLookAtPosition(const Vec3& position);
    // Weights 0..1: overall, then how much body, head and eyes take; clamp limits the turn.
    void SetLookAtWeight(float weight, float bodyWeight = 0.0f, float headWeight = 1.0f,
                         float eyesWeight = 0.0f, float clampWeight = 0.5f);
    const AnimatorLookAtState& GetLookAt() const { return lookAt_; }
    // Frames whose IK pass has run (the figure drawing can tell fresh goals from none).
    int64_t ikPassCount() const { return ikPasses_; }

    // One frame of `dt` seconds: layers, their events and fades, then the IK pass.
    // The animation system calls this for every live animator.
    void Step(float dt);

private:
    struct ParamValue {
        float f = 0.0f;
        int i = 0;
        bool b = false;
    };
    struct LayerState {
        float weight = 1.0f;
        int state = 0;
        float time = 0.0f;      // normalized, whole loops in the integer part
        float prevTime = 0.0f;  // before this frame's advance, for exit-time crossings
        bool entered = true;    // events at the entry time still due
        int next = -1;
        float nextTime = 0.0f;
        bool nextEntered = true;
        float fadeElapsed = 0.0f, fadeDuration = 0.0f;
        uint32_t generation = 0;  // changes whenever the layer jumps; ends a pass of events
    };

    static int Index(AvatarIKGoal g) { return static_cast<int>(g); }
    int FindParam(int id, std::string_view name, AnimatorParameterType want,
                  bool triggerOrBool = false) const;
    void SetFloat(int id, float value, std::string_view name);
    void SetInteger(int id, int value, std::string_view name);
    void SetBool(int id, bool value, std::string_view name);
    void SetTriggerValue(int id, bool value, std::string_view name);
    float GetFloat(int id, std::string_view name) const;
    int GetInteger(int id, std::string_view name) const;
    bool GetBool(int id, std::string_view name) const;
    bool ValidLayer(int layer, const char* what) const;
    void Jump(std::string_view stateName, int layer, float normalizedTime, float fade);
    AnimatorStateInfo MakeInfo(int layer, int state, float time) const;

    // Animator_Step.cpp
    enum class Flow { Continue, LayerJumped, Stop };
    float StateSpeed(const AnimatorController::State& s) const;
    Flow StepLayer(const AnimatorController& c, int layer, float dt, uint32_t epoch);
    Flow FireEvents(const AnimatorController& c, int layer, const AnimatorController::State& s,
                    float from, float to, bool inclusiveStart, uint32_t generation, uint32_t epoch);
    bool ConditionsHold(const AnimatorController::Transition& t) const;
    static bool ExitTimeReached(const AnimatorController::Transition& t,
                                const AnimatorController::State& s, float prev, float now);
    void StartTransition(int layer, const AnimatorController::Transition& t);
    void RunIKPass(const AnimatorController& c, uint32_t epoch);
    // An event or IK callback swapped the controller, or switched this animator off.
    bool Interrupted(uint32_t epoch) const { return epoch != epoch_ || !isActiveAndEnabled(); }

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<ParamValue> params_;
    std::vector<LayerState> layers_;
    std::array<AnimatorIKGoalState, kAvatarIKGoalCount> ik_{};
    AnimatorLookAtState lookAt_{};
    int64_t ikPasses_ = 0;
    uint32_t epoch_ = 0;  // changes with the controller or a rebind; ends the frame's pass
    bool registered_ = false;
    // Names already reported as missing, so a per-frame SetFloat does not flood the log.
    mutable std::vector<int> reportedMissing_;
};

}  // namespace engine
