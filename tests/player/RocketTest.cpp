// The rocket launcher: the rig's poses and reload, the rocket's flight, explosion and blast,
// and the explosive projectile.
#include "RigTestSupport.h"

#include "enemies/AI_BehaviuorScript.h"
#include "enemies/DroneScript.h"
#include "enemies/JeepMovement_Script.h"
#include "engine/anim/AnimatorController.h"
#include "engine/physics/Physics.h"
#include "engine/runtime/Tween.h"
#include "mission/StarRewardsManager.h"
#include "player/CameraBehaviour.h"
#include "player/ProjectileBase.h"
#include "player/RpgIKHandler.h"
#include "player/RpgMissileHandler.h"
#include "state/StaticVariables.h"

namespace rigtest {

// A drone whose death is only counted.
class DroneProbe : public DroneScript {
    HC_COMPONENT(DroneProbe, DroneScript)
public:
    int deaths = 0;
    // Leaves out the base behaviour, so the drone stays whole and a second kill would show up as a
    // count of two.
    void DeathAnimation() override { ++deaths; }
};
HC_DEFINE_COMPONENT(DroneProbe) {}

// A vehicle whose destruction is only counted.
class JeepProbe : public JeepMovement_Script {
    HC_COMPONENT(JeepProbe, JeepMovement_Script)
public:
    int destroyed = 0;
    // Not declared as an override, so the count depends on the message name being bound to this
    // method in the registration below.
    void DestroyingJeep() { ++destroyed; }
};
HC_DEFINE_COMPONENT(JeepProbe) {
    t.op("DestroyingJeep", &JeepProbe::DestroyingJeep);
}

// Delivers two contacts to a projectile within one frame, as one physics step can.
class DoubleContact : public engine::Component {
    HC_COMPONENT(DoubleContact, engine::Component)
public:
    // A handle and not a plain pointer, because the projectile destroys itself on contact and the
    // handle can then be found empty.
    engine::Handle<ProjectileBase> target;
    void Update() override {
        // Both calls come within one Update, before the frame ends. The target is looked up again
        // for each call in case the first one has already removed it.
        for (int i = 0; i < 2; ++i)
            if (ProjectileBase* p = target.Get()) p->OnCollisionEnter(engine::Collision{});
        // Cleared so that later frames deliver nothing more; with no target set, Update does
        // nothing.
        target.Reset();
    }
};
HC_DEFINE_COMPONENT(DoubleContact) {}

namespace {

// The smallest controller the launcher test needs: the ReloadSpeed value it reads back, the Reload
// trigger and one idle state to rest in.
const char* kRigController = R"({
  "parameters": [{"name": "ReloadSpeed", "type": "float"}, {"name": "Reload", "type": "trigger"}],
  "layers": [{"name": "Base", "states": [{"name": "Idle", "length": 1.0, "loop": true}]}]})";

// Adds a tube with two rockets to the rig: a dummy that is seen while loaded, and the real one
// that sleeps until a shot. Tests either launch the real rocket by hand or wire it to the weapon
// and pull the trigger.
class RocketTest : public RigTest {
protected:
    void SetUp() override {
        RigTest::SetUp();
        // Has to follow the base set-up, which selects the assault rifle.
        StaticVariables::mGunSelectedState = eLEVEL_GUN_STATE::RPG;
        BuildPlayer(5);
        BuildManagers();
        engine::Scene& scene = engine::World::Get().ActiveScene();
        tube_ = &scene.CreateObject("Tube");
        tube_->transform().setPosition({0, 1.5f, 0.8f});
        dummy_ = &scene.CreateObject("DummyRocket", tube_);
        rocketObject_ = &scene.CreateObject("Rocket", tube_);
        rocketObject_->setLayer(12);
        rocketObject_->SetActive(false);  // stowed: it wakes when the launcher shows it
        // The rocket has two colliders with different jobs: the small box meets obstacles in
        // flight, and the 4 m sphere is the reach of the blast and is switched on when the rocket
        // goes off.
        rocketObject_->AddComponent<engine::BoxCollider>()->setSize({0.2f, 0.2f, 0.6f});
        rocketObject_->AddComponent<engine::SphereCollider>()->setRadius(4.0f);
        rocket_ = rocketObject_->AddComponent<RpgMissileHandler>();
        rocket_->mt_dummyRocket = dummy_;
        // Where the stowed rocket sits relative to the dummy; the flight test checks this 0.1
        // after the rocket's return.
        rocket_->mv_rocketOffset = {0, 0, 0.1f};
        engine::GameObject& fx = scene.CreateObject("ExplosionFx");
        // No field of the rocket is pointed at this effect; the tag marks it as the explosion.
        fx.setTag("Explosion");
        effect_ = fx.AddComponent<engine::ParticleSystem>();
        effect_->playOnAwake = false;
        effect_->looping = false;
    }

    // Walls are 1 m thick, so the face that a rocket meets lies half a metre before z: Wall(20) is
    // struck at 19.5.
    engine::GameObject& Wall(float z) {
        engine::GameObject& wall =
            engine::World::Get().ActiveScene().CreateObject("Wall" + std::to_string(z));
        wall.transform().setPosition({0, 1.5f, z});
        wall.AddComponent<engine::BoxCollider>()->setSize({10, 10, 1});
        return wall;
    }

    // Shows the rocket and sends it at `point`, as the launcher does on a shot.
    void Launch(const engine::Vec3& point) {
        // The rocket has slept since set-up, so it is woken before it is told where to go.
        rocketObject_->SetActive(true);
        rocketObject_->SendMessage("ShootTarget", point);
    }

    // Runs frames until the rocket has gone off (at most `limit` seconds); the time it took.
    float RunUntilExploded(float limit) {
        float t = 0.0f;
        // Gives up at the limit without failing, so callers must check mb_exploded before they
        // trust the returned time or the blast's position.
        while (!rocket_->mb_exploded && t < limit) {
            Frames(1);
            // Has to equal the default frame length of Frames, or the returned time would drift
            // from the simulated one.
            t += 0.01f;
        }
        return t;
    }

    engine::GameObject* tube_ = nullptr;
    engine::GameObject* dummy_ = nullptr;
    engine::GameObject* rocketObject_ = nullptr;
    RpgMissileHandler* rocket_ = nullptr;
    engine::ParticleSystem* effect_ = nullptr;
};

// Follows one rocket through its full cycle: launch, delayed contact, explosion, a second contact
// that must do nothing, and the return to the tube. The times build on one another, so changing
// one wait shifts the later checks.
TEST_F(RocketTest, ARocketFliesToTheWallExplodesOnceShakesTheCameraAndGoesBackIntoTheTube) {
    auto* camera = player_->AddComponent<CameraBehaviour>();
    camera->pB = pb_;
    Wall(20.0f);
    Wall(23.0f);  // still inside the rocket's run after the blast
    Launch({0, 1.5f, 19.5f});
    EXPECT_TRUE(rocket_->Detached());
    EXPECT_FALSE(rocket_->mb_exploded);
    EXPECT_FALSE(rocket_->box_collider->enabled()) << "no contact before the launch delay";
    Seconds(0.3f);
    EXPECT_TRUE(rocket_->box_collider->enabled());
    // At 30 units a second, 0.3 s covers 9 units from the tube at 0.8, so the rocket should be
    // near 9.8.
    EXPECT_NEAR(rocketObject_->transform().position().z, 0.8f + 30.0f * 0.3f, 0.5f);

    // The wall's face is 18.7 units from the tube, about 0.62 s of flight in all, so one more
    // second is ample.
    RunUntilExploded(1.0f);
    ASSERT_TRUE(rocket_->mb_exploded);
    const engine::Vec3 blast = effect_->transform().position();
    EXPECT_NEAR(blast.z, 19.3f, 0.7f) << "the effect plays where the rocket struck";
    EXPECT_TRUE(effect_->isPlaying());
    EXPECT_TRUE(rocket_->sphere_collider->enabled()) << "the blast is on";
    // The shake runs as a tween on the yaw pivot, so a count above zero on that object shows that
    // it began.
    EXPECT_GT(engine::Tween::Count(*pb_->camPivot[0].Get()), 0) << "a contact shakes the camera";

    // A second contact (the wall behind) sets nothing off again.
    effect_->Stop(true, engine::ParticleStopBehavior::StopEmittingAndClear);
    // Parks the cleared effect far away. If the contact with the second wall set the explosion off
    // again, the effect would jump back or start playing.
    effect_->transform().setPosition({100, 100, 100});
    // Ends before the quarter second is up, so the rocket is still out and could still touch the
    // second wall.
    Seconds(0.2f);
    EXPECT_EQ(effect_->transform().position(), engine::Vec3(100, 100, 100));
    EXPECT_FALSE(effect_->isPlaying());

    Seconds(0.1f);
    EXPECT_FALSE(rocketObject_->activeSelf()) << "stowed a quarter second after the contact";
    EXPECT_EQ(rocketObject_->transform().parent(), &tube_->transform());
    EXPECT_NEAR(glm::distance(rocketObject_->transform().position(),
                              dummy_->transform().position() + engine::Vec3(0, 0, 0.1f)),
                0.0f, 1e-4f);
    // Both colliders must be off in the tube, or the next launch would begin with a live contact
    // box or blast.
    EXPECT_FALSE(rocket_->box_collider->enabled());
    EXPECT_FALSE(rocket_->sphere_collider->enabled());
}

TEST_F(RocketTest, ARocketThatMeetsNothingGoesOffAfterThreeSecondsAbout90UnitsOut) {
    // Taken before the launch, while the rocket still sits in the tube.
    const engine::Vec3 start = rocketObject_->transform().position();
    // The aim point at 50 gives a direction, not an end: the rocket flies past it until its time
    // runs out, 3 s at 30 units a second making 90.
    Launch({0, 1.5f, 50.0f});
    const float t = RunUntilExploded(4.0f);
    ASSERT_TRUE(rocket_->mb_exploded);
    EXPECT_NEAR(t, 3.0f, 0.03f);
    EXPECT_NEAR(glm::distance(rocketObject_->transform().position(), start), 90.0f, 1.0f);
    // The two waits bracket the half second: still shown after 0.45 s, gone after 0.55 s. A
    // contact stows the rocket sooner, after a quarter second.
    Seconds(0.45f);
    EXPECT_TRUE(rocketObject_->activeSelf());
    Seconds(0.1f);
    EXPECT_FALSE(rocketObject_->activeSelf()) << "half a second after a timed burst";
}

TEST_F(RocketTest, ARocketTurnsTowardItsAimPointOnlyAtTheStart) {
    // The point lies 10 to the right and 10 ahead of the tube at z 0.8, about 14.1 units away.
    Launch({10.0f, 1.5f, 10.8f});  // 45 degrees to the right
    // At 30 units a second this is roughly 15 units, just past the aim point. A rocket that kept
    // steering toward the point would by now be turning back.
    Seconds(0.5f);
    const engine::Vec3 f = rocketObject_->transform().forward();
    EXPECT_NEAR(f.x, std::sqrt(0.5f), 0.02f);
    EXPECT_NEAR(f.z, std::sqrt(0.5f), 0.02f);
}

// Puts one of each kind of victim round the same blast at z 19.5, along with a soldier out of
// reach and one already without life. The counts are checked again later to show that the
// lingering blast repeats nothing.
TEST_F(RocketTest, TheBlastKillsWhatIsWithinItsRadiusAndNothingTwice) {
    engine::Scene& scene = engine::World::Get().ActiveScene();
    // The script sits on the root and the collider on a child, so the blast has to find its way
    // from the part it touches up to the soldier.
    auto soldierAt = [&scene](const std::string& name, const engine::Vec3& at) {
        engine::GameObject& root = scene.CreateObject(name);
        root.setTag("AI");
        root.transform().setPosition(at);
        auto* s = root.AddComponent<AI_BehaviuorScript>();
        engine::GameObject& body = scene.CreateObject(name + "Body", &root);
        body.setTag("AI");
        body.AddComponent<engine::BoxCollider>()->setSize({1, 2, 1});
        return s;
    };
    AI_BehaviuorScript* nearSoldier = soldierAt("Near", {2, 1.5f, 18});
    AI_BehaviuorScript* deadSoldier = soldierAt("Dead", {-2, 1.5f, 18});
    AI_BehaviuorScript* farSoldier = soldierAt("Far", {15, 1.5f, 18});

    engine::GameObject& drone = scene.CreateObject("Drone");
    drone.setTag("Drone");
    drone.transform().setPosition({0, 4, 18});
    drone.AddComponent<engine::SphereCollider>()->setRadius(0.5f);
    auto* droneProbe = drone.AddComponent<DroneProbe>();

    engine::GameObject& chopper = scene.CreateObject("Chopper");
    // The probe is on the chopper and the collider on its gunner. The blast's DeathAnimation is
    // expected at the parent, whereas a bullet on this tag addresses the first child of the root.
    chopper.transform().setPosition({-1, 0, 17});
    auto* chopperProbe = chopper.AddComponent<HitProbe>();
    engine::GameObject& gunner = scene.CreateObject("Gunner", &chopper);
    gunner.setTag("ChoperSoldier");
    gunner.transform().setLocalPosition({0, 1.5f, 0});
    gunner.AddComponent<engine::BoxCollider>()->setSize({1, 1, 1});

    engine::GameObject& jeep = scene.CreateObject("Jeep");
    jeep.setTag("vehicle");
    jeep.transform().setPosition({1, 1, 17});
    jeep.AddComponent<engine::BoxCollider>()->setSize({2, 1, 3});
    auto* jeepProbe = jeep.AddComponent<JeepProbe>();

    Wall(20.0f);
    Frames(1);  // the soldiers take their life from their level
    ASSERT_GT(nearSoldier->mfLifeTIme, 0.0f);
    // Must come after the frame above, in which the soldiers are given their life; set earlier,
    // the zero would be overwritten.
    deadSoldier->mfLifeTIme = 0.0f;  // already killed by an earlier rocket

    Launch({0, 1.5f, 19.5f});
    RunUntilExploded(1.0f);
    ASSERT_TRUE(rocket_->mb_exploded);
    // Leaves a few frames for the blast's contacts to arrive after the explosion.
    Frames(3);
    EXPECT_FALSE(nearSoldier->mbalive);
    EXPECT_EQ(nearSoldier->mfLifeTIme, 0.0f);
    // Staying marked alive is the proof here: the kill clears this flag, so a second kill would
    // show.
    EXPECT_TRUE(deadSoldier->mbalive) << "a soldier with no life left is not killed again";
    EXPECT_TRUE(farSoldier->mbalive) << "out of the blast's reach";
    EXPECT_GT(farSoldier->mfLifeTIme, 0.0f);
    EXPECT_EQ(droneProbe->deaths, 1);
    EXPECT_EQ(chopperProbe->heard, std::vector<std::string>{"DeathAnimation"});
    EXPECT_EQ(jeepProbe->destroyed, 1);
    // Long enough for the rocket to be stowed again, so the counts cover the whole time the blast
    // is on.
    Seconds(0.5f);
    EXPECT_EQ(droneProbe->deaths, 1);
    EXPECT_EQ(jeepProbe->destroyed, 1);
}

// Places soldiers in the open, behind a comrade, behind a wall and behind a post, all within 4 m
// of the blast. Whoever survives therefore does so because of cover and not distance.
TEST_F(RocketTest, TheBlastStopsAtWallsButNotAtPeopleAndEachKillCountsOnce) {
    engine::Scene& scene = engine::World::Get().ActiveScene();
    auto* stars = scene.CreateObject("Stars").AddComponent<StarRewardsManager>();
    auto soldierAt = [&scene](const std::string& name, const engine::Vec3& at) {
        engine::GameObject& root = scene.CreateObject(name);
        root.setTag("AI");
        root.transform().setPosition(at);
        // People have bodies: they never shelter whoever stands behind them.
        root.AddComponent<engine::Rigidbody>()->setIsKinematic(true);
        auto* s = root.AddComponent<AI_BehaviuorScript>();
        engine::GameObject& body = scene.CreateObject(name + "Body", &root);
        body.setTag("AI");
        body.AddComponent<engine::BoxCollider>()->setSize({0.6f, 1.8f, 0.6f});
        return s;
    };
    // The rocket strikes the wall at z 19.5; everyone is well inside the blast's 4 m.
    AI_BehaviuorScript* open = soldierAt("InTheOpen", {1.5f, 1.5f, 18.0f});
    // About 3.7 m from the blast. The line to him passes x 1.5 at about z 18.1, straight through
    // the first soldier's body, so he dies only if people are left out as cover.
    AI_BehaviuorScript* shielded = soldierAt("ShieldedByHisMate", {2.7f, 1.5f, 17.0f});
    // The wall fills z 19.5 to 20.5, which puts him about 2.2 m from the blast but on its far
    // side.
    AI_BehaviuorScript* behindWall = soldierAt("BehindTheWall", {0.5f, 1.5f, 21.6f});
    // A post between the blast and one soldier, tall and wide enough to hide him whole.
    engine::GameObject& post = scene.CreateObject("Post");
    // Halfway along the line from the blast to the soldier at -2.6, 18.2. The post spans heights
    // -0.5 to 3.5 while his body spans 0.6 to 2.4, so neither head nor feet show past it. Unlike
    // the soldiers it has no rigid body.
    post.transform().setPosition({-1.3f, 1.5f, 18.8f});
    post.AddComponent<engine::BoxCollider>()->setSize({0.6f, 4.0f, 0.6f});
    AI_BehaviuorScript* behindPost = soldierAt("BehindThePost", {-2.6f, 1.5f, 18.2f});
    engine::GameObject& jeepBehindWall = scene.CreateObject("JeepBehindTheWall");
    jeepBehindWall.setTag("vehicle");
    jeepBehindWall.transform().setPosition({-1.0f, 1.0f, 22.0f});
    jeepBehindWall.AddComponent<engine::BoxCollider>()->setSize({2, 1, 2});
    auto* hiddenJeep = jeepBehindWall.AddComponent<JeepProbe>();
    Wall(20.0f);
    Frames(1);

    Launch({0, 1.5f, 19.5f});
    RunUntilExploded(1.0f);
    ASSERT_TRUE(rocket_->mb_exploded);
    Frames(3);
    EXPECT_FALSE(open->mbalive);
    EXPECT_FALSE(shielded->mbalive) << "a body in the way shelters nobody";
    EXPECT_TRUE(behindWall->mbalive) << "the wall takes the blast";
    EXPECT_TRUE(behindPost->mbalive) << "so does a post that hides him whole";
    EXPECT_EQ(hiddenJeep->destroyed, 0);
    // The two are the soldier in the open and the one behind him; a kill counted once per contact
    // would give more.
    EXPECT_EQ(stars->iKillEnemyCount, 2) << "a rocket's kill is the player's, once per soldier";
}

TEST_F(RocketTest, TheRocketsOwnContactsWithTriggerVolumesInFlightBlastNothing) {
    engine::Scene& scene = engine::World::Get().ActiveScene();
    engine::GameObject& volume = scene.CreateObject("Volume");
    // The tag of something a blast would kill, so a rocket whose blast were already on in flight
    // would raise the count.
    volume.setTag("Drone");
    volume.transform().setPosition({0, 1.5f, 10});
    auto* box = volume.AddComponent<engine::BoxCollider>();
    box->setSize({3, 3, 3});
    // A trigger does not stop the rocket; it flies through, and the contact must count neither as
    // a strike nor as a blast.
    box->setIsTrigger(true);
    auto* probe = volume.AddComponent<DroneProbe>();
    Launch({0, 1.5f, 30});
    // About 18 units of flight, which brings the rocket to z 18.8, well beyond the volume's far
    // side at 11.5.
    Seconds(0.6f);
    EXPECT_FALSE(rocket_->mb_exploded);
    EXPECT_EQ(probe->deaths, 0);
}

// Plays one full shot through the real weapon: aim, launch, recoil, the reload that starts by
// itself, and the clip event that ends it. Two rockets are followed side by side, the dummy hidden
// while the real one is out.
TEST_F(RocketTest, ALauncherShotSendsTheRocketRecoilsReloadsAndShowsTheTubeRocketAgain) {
    engine::Scene& scene = engine::World::Get().ActiveScene();
    engine::GameObject& character = scene.CreateObject("Character", player_);
    // Asleep until the animator, the gun and the dummy are linked, because the rig starts using
    // them as soon as it wakes.
    character.SetActive(false);
    engine::GameObject& launcher = scene.CreateObject("LauncherModel", &character);
    auto* anim = character.AddComponent<engine::Animator>();
    std::vector<std::string> problems;
    auto controller = engine::AnimatorController::FromText(kRigController, "rig", problems);
    // A controller that does not parse would make the later animator checks meaningless, so the
    // test stops here.
    ASSERT_TRUE(controller);
    anim->SetController(controller);
    auto* rig = character.AddComponent<RpgIKHandler>();
    rig->mt_gun = &launcher;
    rig->mg_missile = dummy_;
    rifle_->mg_dummyMissle = dummy_;
    rifle_->mg_missileFire = rocketObject_;
    rifle_->script_rpgMissileHandler = rocketObject_;
    rifle_->script_RpgIK = &character;
    rifle_->reloadTime = 1.0f;
    character.SetActive(true);
    Frames(2);
    EXPECT_EQ(StaticVariables::enum_playerState, ePLAYER_STATE::Input_Ready)
        << "the launcher rig raises the hand at once";
    EXPECT_EQ(StaticVariables::mGunSelectedState, eLEVEL_GUN_STATE::RPG);
    // Lets the launcher settle in its crouch pose, so that the recoil measured later starts from
    // rest.
    Seconds(1.0f);
    EXPECT_NEAR(glm::distance(launcher.transform().localPosition(), rig->mv_gunCrouchVector), 0.0f,
                1e-3f);
    Wall(20.0f);
    Frames(1);

    HoldFire(true);
    Frames(1);
    HoldFire(false);
    EXPECT_FALSE(dummy_->activeSelf()) << "the tube's rocket leaves";
    EXPECT_TRUE(rocketObject_->activeSelf());
    EXPECT_TRUE(rocket_->Detached());
    // The shot found the wall's near face, 20 less half its thickness, and passed that point on as
    // the target.
    EXPECT_EQ(rocket_->mv_targetPosition.z, 19.5f);
    // The launcher holds one round, so a single shot empties it.
    EXPECT_EQ(rifle_->currentAmmo, 0);
    Seconds(0.12f);
    EXPECT_NEAR(glm::distance(launcher.transform().localPosition(), RpgIKHandler::kRecoilPosition),
                0.0f, 0.05f)
        << "kicked back";
    Seconds(0.3f);
    // Nothing here calls Reload; the empty launcher began it after its kick.
    EXPECT_TRUE(StaticVariables::sv_breloadingGun);
    EXPECT_EQ(hud_->reloadStarts, 1);
    EXPECT_NEAR(anim->GetFloat("ReloadSpeed"), rig->reloadTime, 1e-6f);
    EXPECT_NEAR(glm::distance(launcher.transform().localPosition(), rig->mv_gunReloadVector), 0.0f,
                0.3f)
        << "on its way to the reload pose";

    // Past the launcher's 1.0 s reload time, so the round is in and only the clip's event is still
    // missing.
    Seconds(1.0f);
    character.SendMessage("ReloadComplete");
    EXPECT_TRUE(dummy_->activeSelf()) << "a fresh rocket in the tube";
    EXPECT_FALSE(StaticVariables::sv_breloadingGun);
    EXPECT_EQ(hud_->reloadEnds, 1);
    EXPECT_EQ(rifle_->currentAmmo, 1);
    // The rocket needs about 0.62 s to the wall and a quarter second more to be stowed, less than
    // the 1.4 s since the shot.
    EXPECT_FALSE(rocketObject_->activeSelf());
}

// There is no wall in this scene, so the aim finds no point to send the rocket to. The dummy stays
// in the tube, yet the round is gone, unlike a shot at a target, where the dummy is hidden.
TEST_F(RocketTest, ALauncherShotAtTheSkySendsNoRocketButSpendsTheRound) {
    rifle_->mg_dummyMissle = dummy_;
    rifle_->mg_missileFire = rocketObject_;
    rifle_->script_rpgMissileHandler = rocketObject_;
    Frames(1);
    HoldFire(true);
    Frames(1);
    HoldFire(false);
    EXPECT_TRUE(dummy_->activeSelf());
    EXPECT_FALSE(rocketObject_->activeSelf());
    EXPECT_EQ(rifle_->currentAmmo, 0);
}

TEST(ProjectileDamage, FallsWithDistanceAndStaysFiniteAtTheCentre) {
    EXPECT_FLOAT_EQ(ProjectileBase::DamageAt(70, 2.0f), 35.0f);
    EXPECT_FLOAT_EQ(ProjectileBase::DamageAt(70, 0.5f), 140.0f);
    // 700 is 70 divided by 0.1, so a burst at the very centre counts as a tenth of a unit away and
    // never divides by zero.
    EXPECT_FLOAT_EQ(ProjectileBase::DamageAt(70, 0.0f), 700.0f);
}

// Uses three separate bodies: a free projectile to show the launch push, a pinned one to burst at
// a known distance, and a crate to show the throw. Two contacts in one frame then test that the
// burst happens once.
TEST_F(RocketTest, AProjectileBurstsOnceHurtingThePlayerAndThrowingBodies) {
    engine::Scene& scene = engine::World::Get().ActiveScene();
    auto* playerBody = player_->AddComponent<engine::Rigidbody>();
    playerBody->setIsKinematic(true);
    player_->AddComponent<engine::BoxCollider>()->setSize({0.5f, 2, 0.5f});
    pb_->rb = playerBody;

    engine::GameObject& crate = scene.CreateObject("Crate");
    crate.transform().setPosition({0, 0.5f, 5});
    crate.AddComponent<engine::BoxCollider>()->setSize({1, 1, 1});
    auto* crateBody = crate.AddComponent<engine::Rigidbody>();
    // Without gravity, a moving crate can only have been moved by the burst.
    crateBody->setUseGravity(false);

    // In flight: pushed along its forward at the start.
    engine::GameObject& flier = scene.CreateObject("Flier");
    // Far off to the side, so its flight cannot touch the player, the crate or the burst.
    flier.transform().setPosition({100, 0, 0});
    auto* flierBody = flier.AddComponent<engine::Rigidbody>();
    flierBody->setUseGravity(false);
    flier.AddComponent<engine::SphereCollider>()->setRadius(0.1f);
    flier.AddComponent<ProjectileBase>();

    // The burst, two units from the player, held still.
    engine::GameObject& fxTemplate = scene.CreateObject("BurstFx");
    fxTemplate.SetActive(false);
    engine::GameObject& shot = scene.CreateObject("Projectile");
    shot.transform().setPosition({0, 0, 2});
    auto* body = shot.AddComponent<engine::Rigidbody>();
    // Kinematic, so the push at the start does not move it and the distance to the player stays at
    // 2.
    body->setIsKinematic(true);
    engine::GameObject& trail = scene.CreateObject("Trail", &shot);
    auto* projectile = shot.AddComponent<ProjectileBase>();
    projectile->particle = &fxTemplate;
    projectile->trail = &trail;
    Frames(3);
    EXPECT_GT(flierBody->velocity().z, 10.0f);

    const float lifeBefore = pb_->life;
    scene.CreateObject("Contacts").AddComponent<DoubleContact>()->target = projectile;
    // Both contacts arrive in this one frame.
    Frames(1);
    // Damage is 70 over the distance, 35 at two units; if the second contact burst as well, the
    // loss would be 70.
    EXPECT_NEAR(lifeBefore - pb_->life, 35.0f, 0.01f) << "70 at two units, once";
    EXPECT_TRUE(pb_->ragdollh);
    EXPECT_EQ(trail.transform().parent(), nullptr) << "the trail stays behind";
    // The push shows up in the crate's velocity only after physics has stepped.
    Frames(2);
    EXPECT_GT(crateBody->velocity().z, 0.0f) << "thrown away from the burst";
    EXPECT_EQ(engine::GameObject::Find("Projectile"), nullptr);
    int copies = 0;
    // Searches for the name inside the object's name, so a copy with something added to it is
    // counted too.
    for (const engine::GameObject* o : scene.RootObjects())
        if (o->name().find("BurstFx") != std::string::npos) ++copies;
    // Three would mean that the second contact had made another burst.
    EXPECT_EQ(copies, 2) << "the template and one burst";
}

}  // namespace
}  // namespace rigtest
