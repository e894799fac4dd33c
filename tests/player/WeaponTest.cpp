// Clip and reserve, the read-out, the empty sound, misses, and bad designer data.
#include "RigTestSupport.h"

#include "engine/runtime/Scene.h"
#include "engine/runtime/World.h"
#include "state/StaticVariables.h"

namespace rigtest {
namespace {

// Drives the rifle through stretches of game time and checks its round counts, reload state and
// ammo text. Each test builds the player, sets up whatever it needs around the rifle, and runs at
// least one frame before checking anything. Shots come from Fire, so the expected counts follow
// from how long it holds the trigger at 0.11 s a round.
class WeaponTest : public RigTest {
protected:
    // Releases the trigger before returning, so time run afterwards passes without shooting. The
    // cover-to-fire flag is set by hand and Fire does not clear it.
    void Fire(float seconds) {
        HoldFire(true);
        StaticVariables::sv_CoverToFireAnimComplete = true;
        Seconds(seconds);
        HoldFire(false);
    }
};

TEST_F(WeaponTest, TheClipComesFromTheGunKindAndReadsCurrentOverMax) {
    // Set before BuildPlayer so the rifle is built with it; 40 differs from the 35 seen in the
    // other tests, which proves the size is read from here.
    StaticVariables::i_Assault_ClipSize = 40;
    BuildPlayer();
    engine::ui::Text* text =
        engine::World::Get().ActiveScene().CreateObject("Ammo").AddComponent<engine::ui::Text>();
    rifle_->mText_Ammo = text;
    Frames(1);
    EXPECT_EQ(rifle_->currentAmmo, 40);
    EXPECT_EQ(rifle_->maxInClipBullets, 40);
    EXPECT_EQ(text->text, "40/40");
}

TEST_F(WeaponTest, AReloadFromASmallReserveGivesWhatIsLeftThenOnlyTheEmptySound) {
    BuildPlayer(/*reserve=*/10);
    engine::ui::Text* text =
        engine::World::Get().ActiveScene().CreateObject("Ammo").AddComponent<engine::ui::Text>();
    rifle_->mText_Ammo = text;
    Frames(1);
    Fire(4.5f);  // 35 rounds at 0.11 s each
    EXPECT_EQ(rifle_->currentAmmo, 0);
    EXPECT_TRUE(rifle_->reloadProgress) << "the last round starts the reload";
    Seconds(2.1f);
    EXPECT_FALSE(rifle_->reloadProgress);
    EXPECT_EQ(rifle_->currentAmmo, 10);
    EXPECT_EQ(rifle_->reloadBullets, 0);
    EXPECT_EQ(text->text, "10/35");

    // The 10 rounds left need about 1.1 s, so the 2 s pull below empties the clip with no reserve
    // to refill it.
    StaticVariables::sv_breloadingGun = false;  // the reload clip's end event
    Fire(2.0f);
    EXPECT_EQ(rifle_->currentAmmo, 0);
    Fire(1.0f);
    EXPECT_EQ(rifle_->currentAmmo, 0);
    EXPECT_FALSE(rifle_->reloadProgress) << "no reserve: every pull only clicks";
}

TEST_F(WeaponTest, AFullReserveRefillsTheWholeClip) {
    BuildPlayer(/*reserve=*/50);
    Frames(1);
    // With 5 of 35 in the clip the reload takes 30, leaving 50 - 30 = 20 in reserve.
    rifle_->currentAmmo = 5;
    rifle_->Reload();
    EXPECT_TRUE(rifle_->reloadProgress);
    rifle_->Reload();  // a second request while reloading changes nothing
    Seconds(2.1f);
    EXPECT_EQ(rifle_->currentAmmo, 35);
    EXPECT_EQ(rifle_->reloadBullets, 20);
    rifle_->Reload();  // full clip
    EXPECT_FALSE(rifle_->reloadProgress);
}

TEST_F(WeaponTest, AMissStillSpendsAndCountsTheRound) {
    BuildPlayer();
    Frames(1);
    // Shorter than the 0.11 s between rounds, so exactly one leaves: 35 - 1 = 34.
    Fire(0.05f);
    EXPECT_EQ(rifle_->currentAmmo, 34);
}

TEST_F(WeaponTest, ABarrelInsideAWallRefusesToFire) {
    BuildPlayer();
    // A wall right across the rifle.
    engine::GameObject& wall = engine::World::Get().ActiveScene().CreateObject("Wall");
    wall.transform().setPosition(rifle_->transform().position());
    wall.AddComponent<engine::BoxCollider>()->setSize({3, 3, 0.2f});
    rifle_->gameObject().AddComponent<engine::BoxCollider>()->setSize({0.1f, 0.1f, 0.6f});
    rifle_->setEnabled(false);  // the weapon finds its collider when enabled
    rifle_->setEnabled(true);
    Frames(3);
    EXPECT_TRUE(rifle_->isColliding);
    Fire(0.5f);
    EXPECT_EQ(rifle_->currentAmmo, 35);
}

TEST_F(WeaponTest, AMissingInventoryEntryIsSkippedAndNoWeaponMeansNoShot) {
    BuildPlayer();
    // The empty handle goes in front, so the rifle is found only if the search carries on past a
    // bad entry.
    pb_->WeaponInInventory.insert(pb_->WeaponInInventory.begin(), engine::Handle<WeaponBase>());
    Frames(1);
    ASSERT_EQ(pb_->GetCurrentWeapon(), rifle_);
    EXPECT_TRUE(pb_->equippedWeapon);
    EXPECT_EQ(rifle_->pB.Get(), pb_);
    EXPECT_FALSE(TakeErrors().empty()) << "the bad entry is reported";

    pb_->weapons.clear();
    Fire(0.5f);  // nothing to pull: no crash, nothing fired
    EXPECT_EQ(rifle_->currentAmmo, 35);
}

TEST_F(WeaponTest, TheWeaponDrawnOnTheFirstFrameIsAnnounced) {
    BuildPlayer();
    int switches = 0;
    // Registered before the first frame, or the announcement would already have passed.
    pb_->AddOnWeaponSwitch([&switches] { ++switches; });
    Frames(1);
    EXPECT_EQ(switches, 1);
    EXPECT_EQ(pb_->currentWeapon.Get(), rifle_);
    EXPECT_TRUE(rifle_->mesh.Get()->activeSelf());
}

}  // namespace
}  // namespace rigtest
