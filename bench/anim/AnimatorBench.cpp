// The animation phase for a mission's worth of characters: 100 animators on the shipped test
// controller (two layers, cover and firing cycles, clip events, the IK pass with a rig setting
// hand and look-at goals each frame), stepped at 60 frames a second.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"

using namespace engine;

namespace {

// Takes the controller's events and sets IK goals, like the game's rigs do.
class BenchRig : public Component {
    HC_COMPONENT(BenchRig, Component)

public:
    int events = 0;
    bool ik = true;
    void OnFireEvent(int n) { events += n; }
    void Footstep(std::string) { ++events; }
    void ReadyForInpurFromUser() { ++events; }
    void ReloadComplete() { ++events; }
    void OnAnimatorIK(int) override {
        if (!ik) return;
        auto* a = gameObject().GetComponent<Animator>();
        a->SetIKPosition(AvatarIKGoal::RightHand, Vec3(0.2f, 1.4f, 0.5f));
        a->SetIKPositionWeight(AvatarIKGoal::RightHand, 1.0f);
        a->SetIKRotationWeight(AvatarIKGoal::RightHand, 1.0f);
        a->SetLookAtPosition(Vec3(0, 1.6f, 10));
        a->SetLookAtWeight(1.0f, 0.6f, 0.4f);
    }
};

HC_DEFINE_COMPONENT(BenchRig) {
    t.op("OnFireEvent", &BenchRig::OnFireEvent);
    t.op("Footstep", &BenchRig::Footstep);
    t.op("ReadyForInpurFromUser", &BenchRig::ReadyForInpurFromUser);
    t.op("ReloadComplete", &BenchRig::ReloadComplete);
}

// Characters spread over the controller's states, so transitions and events keep happening.
void Populate(int count, bool ik) {
    World::Get().Reset();
    for (int i = 0; i < count; ++i) {
        GameObject& go = World::Get().ActiveScene().CreateObject("Soldier");
        go.AddComponent<BenchRig>()->ik = ik;
        auto* a = go.AddComponent<Animator>();
        a->SetController("animators/test_controller.json");
        switch (i % 4) {
            case 0:
                a->SetFloat("Move", 1.0f);
                break;
            case 1:
                a->SetBool("Fire", true);
                break;
            case 2:
                a->SetLayerWeight(1, 1.0f);
                a->SetBool("CoverState", true);
                break;
            default:
                a->SetTrigger("Reload");
                break;
        }
    }
}

void BM_AnimationPhase(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Populate(count, state.range(1) != 0);
    AnimationSystem& anim = AnimationSystem::Get();
    for (int i = 0; i < 120; ++i) anim.OnAnimate(1.0f / 60.0f);  // settle into the cycles
    for (auto _ : state) anim.OnAnimate(1.0f / 60.0f);
    state.counters["animators"] = static_cast<double>(anim.count());
    state.counters["per_animator_ns"] = benchmark::Counter(
        static_cast<double>(count),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    World::Get().Reset();
}
BENCHMARK(BM_AnimationPhase)
    ->ArgNames({"animators", "ik"})
    ->Args({100, 1})
    ->Args({100, 0})
    ->Args({200, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
