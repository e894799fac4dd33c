// Pooled hit effects: shown at the hit, back in the pool a second later, oldest first.
#include "RigTestSupport.h"

namespace rigtest {
namespace {

// Checks the life of pooled hit effects, from being taken to coming back. HitEffectHandler keeps
// free effects in HitEffectInGame and taken ones in HitEffectOnPlay; EffectIntoGame moves one
// across, places it at the hit and plays it, and about a second later it is hidden and free again.
// The tests run one frame after building a pool before they use it, then step time to see when
// effects return.
class HitEffectTest : public RigTest {};

// Adds each child's active flag as 0 or 1, so the result is the number of effects now shown. Only
// direct children of the pool are counted.
int Active(const HitEffectHandler& pool) {
    int n = 0;
    for (engine::GameObject* c : pool.transform().children()) n += c->activeSelf();
    return n;
}

TEST_F(HitEffectTest, TenQuickHitsShowTenEffectsThatLeaveOneSecondAfterEachWasTaken) {
    HitEffectHandler& pool = Pool("HitEffect", 10);
    Frames(1);
    ASSERT_EQ(pool.HitEffectInGame.size(), 10u);
    // listLength is one less than the number of effects: 10 effects give 9.
    ASSERT_EQ(pool.listLength, 9);

    std::vector<engine::GameObject*> order;
    for (int i = 0; i < 10; ++i) {
        const engine::Vec3 at(static_cast<float>(i), 0.0f, 5.0f);
        pool.EffectIntoGame(at, {0, 0, -1});
        // The effect just taken is at the back of HitEffectOnPlay, so order records the effects
        // from oldest to newest.
        order.push_back(&pool.HitEffectOnPlay.back()->gameObject());
        EXPECT_EQ(order.back()->transform().position(), at);
        EXPECT_TRUE(pool.HitEffectOnPlay.back()->isPlaying());
        Frames(1);  // 0.01 s apart
    }
    EXPECT_EQ(Active(pool), 10);
    EXPECT_TRUE(pool.HitEffectInGame.empty());

    // The first taken goes first, a second after it was taken.
    Seconds(0.85f);  // the last was taken 0.1 s after the first
    // The loop took 0.1 s, so the first effect is now about 0.95 s old and all ten must still
    // show.
    EXPECT_EQ(Active(pool), 10);
    // Now the first is about 1.02 s old and gone, while the last, taken at 0.09 s, is about 0.93 s
    // old and still shown.
    Seconds(0.07f);
    EXPECT_LT(Active(pool), 10);
    EXPECT_FALSE(order.front()->activeSelf());
    EXPECT_TRUE(order.back()->activeSelf());
    // At about 1.12 s the last effect is 1.03 s old, so the whole pool is back.
    Seconds(0.1f);
    EXPECT_EQ(Active(pool), 0);
    EXPECT_EQ(pool.HitEffectInGame.size(), 10u);
    EXPECT_EQ(order.front()->transform().position(), engine::Vec3(0.0f)) << "parked at the origin";
}

TEST_F(HitEffectTest, AnEffectFacesOutOfTheSurface) {
    HitEffectHandler& pool = Pool("HitEffect", 1);
    Frames(1);
    pool.EffectIntoGame({0, 0, 5}, {0, 1, 0});
    const engine::Transform& t = pool.HitEffectOnPlay.back()->transform();
    // The effect's forward axis points into the surface, so its negative must match the normal,
    // here straight up.
    const engine::Vec3 back = -t.forward();
    EXPECT_NEAR(back.y, 1.0f, 1e-4f);
}

TEST_F(HitEffectTest, AnExhaustedPoolShowsNothingAndRecoversAfterTheReturns) {
    HitEffectHandler& pool = Pool("HitEffect", 2);
    Frames(1);
    pool.EffectIntoGame({0, 0, 1}, {0, 0, -1});
    pool.EffectIntoGame({0, 0, 2}, {0, 0, -1});
    pool.EffectIntoGame({0, 0, 3}, {0, 0, -1});  // nothing left: unseen, no crash
    EXPECT_EQ(pool.HitEffectOnPlay.size(), 2u);
    Seconds(1.05f);
    ASSERT_EQ(pool.HitEffectInGame.size(), 2u);
    // Every returned effect can be taken again at once.
    pool.EffectIntoGame({0, 0, 4}, {0, 0, -1});
    pool.EffectIntoGame({0, 0, 5}, {0, 0, -1});
    EXPECT_EQ(pool.HitEffectOnPlay.size(), 2u);
}

TEST_F(HitEffectTest, AnEmptyPoolOrAChildWithoutAnEffectIsSkipped) {
    HitEffectHandler& empty = Pool("HitEffect", 0);
    HitEffectHandler& blood = Pool("BloodEffect", 1);
    engine::World::Get().ActiveScene().CreateObject("NotAnEffect", &blood.gameObject());
    Frames(1);
    empty.EffectIntoGame({0, 0, 1}, {0, 0, -1});
    EXPECT_TRUE(empty.HitEffectOnPlay.empty());
    EXPECT_EQ(blood.HitEffectInGame.size(), 1u);
    EXPECT_FALSE(TakeErrors().empty()) << "the child without a particle system is reported";
}

}  // namespace
}  // namespace rigtest
