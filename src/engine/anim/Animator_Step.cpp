// One animator frame: advance each layer's clips, fire every clip event crossed (in order, once
// per pass), run fades and transitions, then the IK pass. Callbacks may change the animator.
#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Log.h"

namespace engine {

namespace {
// A pathological clip (a millisecond long, sped up a thousandfold) must not stall the
// frame: beyond this many passes in one frame the oldest are dropped, with a warning.
constexpr int kMaxPassesPerFrame = 256;
}  // namespace

void Animator::Step(float dt) {
    if (!controller_) return;
    // Held for the whole frame: an event may swap the controller while its data is in use.
    const std::shared_ptr<const AnimatorController> c = controller_;
    const uint32_t epoch = epoch_;
    const float scaled = (std::isfinite(dt) && dt > 0.0f && std::isfinite(speed) && speed > 0.0f)
                             ? dt * speed
                             : 0.0f;
    if (scaled > 0.0f) {
        for (int l = 0; l < static_cast<int>(c->layers().size()); ++l) {
            if (StepLayer(*c, l, scaled, epoch) == Flow::Stop) return;
        }
    }
    RunIKPass(*c, epoch);
}

Animator::Flow Animator::StepLayer(const AnimatorController& c, int layer, float dt,
                                   uint32_t epoch) {
    const AnimatorController::Layer& def = c.layers()[layer];
    const uint32_t generation = layers_[layer].generation;

    // The playing state.
    {
        LayerState& l = layers_[layer];
        const AnimatorController::State& s = def.states[l.state];
        const float from = l.time;
        l.prevTime = from;
        l.time = from + dt * StateSpeed(s) / s.length;
        const bool entered = l.entered;
        l.entered = false;
        const Flow f = FireEvents(c, layer, s, from, l.time, entered, generation, epoch);
        if (f != Flow::Continue) return f == Flow::Stop ? Flow::Stop : Flow::Continue;
    }

    // The state fading in, which plays (and raises its events) alongside.
    if (layers_[layer].next >= 0) {
        LayerState& l = layers_[layer];
        const AnimatorController::State& s = def.states[l.next];
        const float from = l.nextTime;
        l.nextTime = from + dt * StateSpeed(s) / s.length;
        const bool entered = l.nextEntered;
        l.nextEntered = false;
        const Flow f = FireEvents(c, layer, s, from, l.nextTime, entered, generation, epoch);
        if (f != Flow::Continue) return f == Flow::Stop ? Flow::Stop : Flow::Continue;
        LayerState& m = layers_[layer];
        m.fadeElapsed += dt;
        if (m.fadeElapsed >= m.fadeDuration) {
            m.state = m.next;
            m.prevTime = from;
            m.time = m.nextTime;
            m.next = -1;
        }
    }

    // One transition per layer per frame: any-state first (they may cut into a fade), then the
    // state's own.
    LayerState& l = layers_[layer];
    for (const auto& t : def.anyState) {
        const bool toSelf = t.destination == l.state || t.destination == l.next;
        if (toSelf && !t.canTransitionToSelf) continue;
        if (!ConditionsHold(t)) continue;
        StartTransition(layer, t);
        return Flow::Continue;
    }
    if (l.next >= 0) return Flow::Continue;
    const AnimatorController::State& s = def.states[l.state];
    for (const auto& t : s.transitions) {
        if (!ExitTimeReached(t, s, l.prevTime, l.time) || !ConditionsHold(t)) continue;
        StartTransition(layer, t);
        return Flow::Continue;
    }
    return Flow::Continue;
}

Animator::Flow Animator::FireEvents(const AnimatorController& c, int layer,
                                    const AnimatorController::State& s, float from, float to,
                                    bool inclusiveStart, uint32_t generation, uint32_t epoch) {
    if (s.events.empty() || layers_[layer].weight <= 0.0f) return Flow::Continue;
    if (to < from || (to == from && !inclusiveStart)) return Flow::Continue;
    // Each event sits at e, e+1, e+2... on a looping clip (once per pass), only at e otherwise.
    float firstPass = s.loop ? std::floor(from) : 0.0f;
    const float lastPass = s.loop ? std::floor(to) : 0.0f;
    if (lastPass - firstPass >= kMaxPassesPerFrame) {
        LogWarning(
            "animator on '{}': state '{}' of '{}' ran {} passes in one frame; events of the first "
            "{} "
            "were dropped",
            gameObject().name(), s.fullPath, c.source(), lastPass - firstPass + 1,
            lastPass - firstPass + 1 - kMaxPassesPerFrame);
        firstPass = lastPass - (kMaxPassesPerFrame - 1);
        inclusiveStart = true;
        from = firstPass;
    }
    for (float pass = firstPass; pass <= lastPass; pass += 1.0f) {
        for (const auto& ev : s.events) {
            const float at = pass + ev.normalizedTime;
            if (at > to) break;  // events are sorted; the rest of this pass is still ahead
            if (at < from || (at == from && !inclusiveStart)) continue;
            const bool received = gameObject().SendMessage(ev.message, ev.argument,
                                                           SendMessageOptions::DontRequireReceiver);
            if (!received && !ev.reportedNoReceiver) {
                ev.reportedNoReceiver = true;
                LogWarning(
                    "animation event '{}' of state '{}' in '{}': no component on '{}' takes it",
                    ev.function, s.fullPath, c.source(), gameObject().name());
            }
            if (Interrupted(epoch)) return Flow::Stop;
            if (layers_[layer].generation != generation) return Flow::LayerJumped;
        }
    }
    return Flow::Continue;
}

bool Animator::ConditionsHold(const AnimatorController::Transition& t) const {
    using M = AnimatorConditionMode;
    const auto& defs = controller_->parameters();
    for (const auto& cond : t.conditions) {
        const ParamValue& v = params_[cond.parameter];
        const bool isInt = defs[cond.parameter].type == AnimatorParameterType::Int;
        const float value = isInt ? static_cast<float>(v.i) : v.f;
        bool ok = false;
        switch (cond.mode) {
            case M::Greater:
                ok = value > cond.threshold;
                break;
            case M::Less:
                ok = value < cond.threshold;
                break;
            case M::Equals:
                ok = v.i == static_cast<int>(cond.threshold);
                break;
            case M::NotEquals:
                ok = v.i != static_cast<int>(cond.threshold);
                break;
            case M::If:
                ok = v.b;
                break;
            case M::IfNot:
                ok = !v.b;
                break;
        }
        if (!ok) return false;
    }
    return true;
}

bool Animator::ExitTimeReached(const AnimatorController::Transition& t,
                               const AnimatorController::State& s, float prev, float now) {
    if (!t.hasExitTime) return true;
    if (s.loop && t.exitTime <= 1.0f) {
        // Checked once per pass, at that fraction of it.
        const float pass = std::max(0.0f, std::floor(prev - t.exitTime) + 1.0f);
        return pass + t.exitTime <= now;
    }
    return now >= t.exitTime;
}

void Animator::StartTransition(int layer, const AnimatorController::Transition& t) {
    // The triggers that made it fire are spent.
    const auto& defs = controller_->parameters();
    for (const auto& cond : t.conditions)
        if (defs[cond.parameter].type == AnimatorParameterType::Trigger)
            params_[cond.parameter].b = false;

    LayerState& l = layers_[layer];
    if (l.next >= 0) {  // interrupted: the fade ends where it stands
        l.state = l.next;
        l.time = l.nextTime;
        l.next = -1;
    }
    if (t.duration <= 0.0f) {
        l.state = t.destination;
        l.time = l.prevTime = t.offset;
        l.entered = true;
        ++l.generation;
        return;
    }
    l.next = t.destination;
    l.nextTime = t.offset;
    l.nextEntered = true;
    l.fadeElapsed = 0.0f;
    l.fadeDuration = t.duration;
}

void Animator::RunIKPass(const AnimatorController& c, uint32_t epoch) {
    // Goals hold for one frame: a rig that stops setting them lets the animation take over.
    ik_ = {};
    lookAt_ = {};
    ++ikPasses_;
    GameObject& go = gameObject();
    for (int layer = 0; layer < static_cast<int>(c.layers().size()); ++layer) {
        if (!c.layers()[layer].ikPass) continue;
        // By index: a callback may add components (never remove: destruction waits for the frame
        // end).
        for (size_t i = 0; i < go.components().size(); ++i) {
            Component* comp = go.components()[i].get();
            if (!comp || !comp->enabled()) continue;
            comp->OnAnimatorIK(layer);
            if (Interrupted(epoch)) return;
        }
    }
}

}  // namespace engine
