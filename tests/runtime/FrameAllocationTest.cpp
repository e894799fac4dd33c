// A steady frame must not touch the heap: the game runs it sixty times a
// second for the length of a mission. This executable replaces the global
// allocation functions (AllocCounter.cpp) and counts what a busy frame asks for.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "AllocCounter.h"
#include "RuntimeTest.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Tween.h"

namespace engine::test {
namespace {

// Exercises every per-frame path a component uses: the three update kinds,
// messages to itself and upwards, delayed calls, routines of each wait kind.
class Busy : public Component, public ColorTarget {
    HC_COMPONENT(Busy, Component)
public:
    int hits = 0, pings = 0, loops = 0;
    float sum = 0.0f;
    Color color{1.0f};

    void FixedUpdate() override { sum += Time::deltaTime(); }
    void Update() override {
        static const MessageId kHit{"Hit"};
        gameObject().SendMessage(kHit, 2.0f);
        gameObject().SendMessageUpwards(kHit, 1, SendMessageOptions::DontRequireReceiver);
        gameObject().SendMessage("Hit", 0.5f);
    }
    void LateUpdate() override { sum -= Time::deltaTime(); }
    void Hit(float amount) {
        ++hits;
        sum += amount;
    }
    void Ping() { ++pings; }
    Routine Frames() {
        for (;;) co_await NextFrame{};
    }
    Routine Seconds() {
        for (;;) {
            ++loops;
            co_await WaitForSeconds(0.05f);
        }
    }
    Routine Until() {
        for (;;) {
            co_await WaitUntil([this] { return pings % 2 == 0; });
            co_await NextFrame{};  // a condition that holds would not suspend at all
        }
    }
    Color GetTweenColor() const override { return color; }
    void SetTweenColor(const Color& c) override { color = c; }
};
HC_DEFINE_COMPONENT(Busy) {
    t.op("Hit", &Busy::Hit);
    t.op("Ping", &Busy::Ping);
}

class FrameAllocationTest : public RuntimeTest {};

TEST_F(FrameAllocationTest, ASteadyFrameMakesNoHeapAllocation) {
    GameObject& parent = Make("parent");
    std::vector<Busy*> busy;
    for (int i = 0; i < 20; ++i) {
        GameObject& go = Make("busy" + std::to_string(i), i % 2 ? &parent : nullptr);
        Busy* b = go.AddComponent<Busy>();
        busy.push_back(b);
        b->InvokeRepeating("Ping", 0.0f, 0.03f);
        b->StartCoroutine(b->Frames(), "frames");
        b->StartCoroutine(b->Seconds(), "seconds");
        b->StartCoroutine(b->Until());
        const TweenParams loop{.time = 0.7f, .loop = LoopType::PingPong};
        Tween::MoveBy(go, Vec3(1, 0, 0), loop);
        Tween::RotateTo(go, Vec3(0, 90, 0), {.time = 0.9f, .loop = LoopType::Loop});
        Tween::ScaleTo(go, Vec3(2.0f), {.time = 0.5f, .ease = Ease::EaseOutBounce, .loop = LoopType::PingPong});
        Tween::FadeTo(go, 0.2f, loop);
        Tween::ValueTo(go, 0.0f, 1.0f, loop, [b](float v) { b->sum += v; });
        Tween::PunchPosition(go, Vec3(0, 0.5f, 0), {.time = 100.0f});
        Tween::ShakePosition(go, Vec3(0.1f), {.time = 100.0f});
    }
    Frames(10);  // every list reaches its working size

    const long long before = AllocationCount();
    Frames(120, 1.0f / 60.0f);
    const long long allocations = AllocationCount() - before;

    EXPECT_EQ(allocations, 0) << "heap allocations in 120 steady frames";
    // The counter does see the heap (a sanitizer runtime could take it over).
    const long long probe = AllocationCount();
    auto owned = std::make_unique<std::vector<int>>(64);
    EXPECT_GE(AllocationCount() - probe, 2);
    // The frames did do the work.
    EXPECT_GT(busy[0]->hits, 200);
    EXPECT_GT(busy[0]->pings, 50);
    EXPECT_GT(busy[0]->loops, 30);
    EXPECT_EQ(Tween::Count(busy[0]->gameObject()), 7);
}

}  // namespace
}  // namespace engine::test
