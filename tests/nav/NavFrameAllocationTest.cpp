// A steady crowd frame touches neither the C++ heap nor Detour's allocator: agents walking
// and arriving cost nothing but time. (Its own executable: it replaces operator new.)
#include <gtest/gtest.h>

#include <DetourAlloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "NavTestLevel.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/runtime/GameObject.h"

namespace {
std::atomic<long long> gNews{0};
std::atomic<long long> gDetour{0};

void* Count(std::size_t n) {
    gNews.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(n ? n : 1);
}
void* DetourAlloc(size_t n, dtAllocHint) {
    gDetour.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(n ? n : 1);
}
}  // namespace

void* operator new(std::size_t n) {
    if (void* p = Count(n)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    if (void* p = Count(n)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

using namespace engine;
using namespace navtest;

TEST_F(NavWorldTest, SteadyCrowdFramesDoNotAllocate) {
    dtAllocSetCustom(&DetourAlloc, &std::free);
    Install(WallLevel());
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 20; ++i) {
        GameObject& go = World::Get().ActiveScene().CreateObject("Walker");
        go.transform().setPosition(Vec3(-8.0f + static_cast<float>(i % 5) * 1.5f, 0,
                                        -8.0f + static_cast<float>(i / 5) * 1.5f));
        auto* a = go.AddComponent<NavMeshAgent>();
        // Goals 2.5 m apart: wide enough gaps between those who arrived for the rest to pass.
        a->SetDestination(Vec3(1.5f + static_cast<float>(i % 4) * 2.5f, 0,
                               -9.0f + static_cast<float>(i / 4) * 2.5f));
        agents.push_back(a);
    }
    Frames(10);  // paths found, everyone under way
    const long long news = gNews.load(), detour = gDetour.load();
    ASSERT_GT(news, 0) << "the counter sees nothing";
    ASSERT_GT(detour, 0) << "Detour's allocator is not the counting one";
    Frames(900);  // walking round the wall, arriving, standing
    EXPECT_EQ(gNews.load() - news, 0);
    EXPECT_EQ(gDetour.load() - detour, 0);
    int arrived = 0;
    for (NavMeshAgent* a : agents) arrived += a->hasArrived() ? 1 : 0;
    // Most have arrived and stand; one whose straight way runs through a parked agent
    // may still be edging round it, as local avoidance does.
    EXPECT_GE(arrived, 15);
    World::Get().Reset();
    NavigationSystem::Get().SetNavMesh(nullptr);
    dtAllocSetCustom(nullptr, nullptr);
}
