// Destructible guns: the robot's two guns shield its body and count every hit against it;
// the boss helicopter's guns only break, and the helicopter falls with its last one.
#include "enemies/AI_GunScripts.h"

#include <algorithm>

#include "enemies/AI_RobotScript.h"
#include "enemies/testFlight.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/runtime/Instantiate.h"
#include "engine/runtime/Log.h"
#include "state/StaticVariables.h"

namespace {

using engine::GameObject;
using engine::Handle;

const engine::Quat kIdentity(1, 0, 0, 0);

// Creates a timed copy of the template and schedules its removal at once, so callers need not
// clean up. Without a template nothing appears and the result is null.
GameObject* Blast(const GameObject* tmpl, const engine::Vec3& at, float lifetime) {
    if (!tmpl) return nullptr;
    GameObject* made = engine::Instantiate(*tmpl, at, kIdentity);
    engine::Destroy(made, lifetime);
    return made;
}

}  // namespace

HC_DEFINE_COMPONENT(AI_GunScripts) {
    t.field("_goGun", &AI_GunScripts::_goGun);
    t.field("LifeVal", &AI_GunScripts::LifeVal);
    t.field("GunNo", &AI_GunScripts::GunNo);
    t.field("_goParticle", &AI_GunScripts::_goParticle);
    t.field("_goExlp", &AI_GunScripts::_goExlp);
    t.field("mbRobot", &AI_GunScripts::mbRobot);
    t.field("DeletedGun", &AI_GunScripts::DeletedGun);
    t.op("RedusingGunLife", &AI_GunScripts::RedusingGunLife);
    t.op("ChopperBossGunDIstroying", &AI_GunScripts::ChopperBossGunDIstroying);
}

AI_RobotScript* AI_GunScripts::Robot() const {
    return gameObject().GetComponentInParent<AI_RobotScript>();
}

testFlight* AI_GunScripts::Chopper() const {
    return gameObject().GetComponentInParent<testFlight>();
}

void AI_GunScripts::Start() {
    if (mbRobot) {
        AI_RobotScript* robot = Robot();
        if (!robot) {
            engine::LogError("robot gun '{}' has no AI_RobotScript above it", gameObject().name());
            return;
        }
        // The body holds one share and each gun one more: two guns hold a third each.
        LifeVal = robot->mfLifeTIme / static_cast<float>(robot->GunPointList.size() + 1);
        // Each robot gun writes the same full value, so the order in which the guns start does not
        // matter as long as none has been hit.
        robot->mfCurrrentLife = robot->mfLifeTIme;
        return;
    }
    testFlight* chopper = Chopper();
    if (!chopper) {
        engine::LogError("helicopter gun '{}' has no testFlight above it", gameObject().name());
        return;
    }
    if (chopper->GunPointList.empty()) {
        engine::LogError("helicopter '{}' lists no guns; gun '{}' takes its whole life",
                         chopper->gameObject().name(), gameObject().name());
        LifeVal = chopper->mfLifeTIme;
        return;
    }
    // The helicopter's body holds no share of its own: a life of 400 over four guns gives 100
    // each. The empty list is handled above, which keeps this from dividing by zero.
    LifeVal = chopper->mfLifeTIme / static_cast<float>(chopper->GunPointList.size());
}

// With 100 left and a damage of 30, the gun goes to 70, 40, 10 and then -20, breaking on the
// fourth hit. The robot is told last, so it already sees the shortened muzzle list.
void AI_GunScripts::RedusingGunLife() {
    if (!mbRobot) return;
    AI_RobotScript* robot = Robot();
    LifeVal -= static_cast<float>(StaticVariables::i_Assault_BulletDamage);
    // A gun breaks once: later hits on its wreck must not take the other gun's muzzle too.
    if (LifeVal < 1.0f && !destroyed_ && robot) BreakRobotGun(*robot);
    if (robot) robot->OnUpdateHealthCount();
}

void AI_GunScripts::BreakRobotGun(AI_RobotScript& robot) {
    destroyed_ = true;
    std::vector<Handle<GameObject>>& muzzles = robot.GunPointList;
    if (!muzzles.empty()) {
        size_t index = 0;
        // GunNo picks the muzzle only while both are listed. Once gun 1 has broken, gun 2's muzzle
        // has moved to index 0, so the single one left is taken whatever the number.
        if (muzzles.size() >= 2) {
            index = GunNo >= 1 ? static_cast<size_t>(GunNo - 1) : 0;
            if (index >= muzzles.size()) {
                engine::LogError("robot gun '{}' has GunNo {} but the robot lists {} muzzles",
                                 gameObject().name(), GunNo, muzzles.size());
                index = muzzles.size() - 1;
            }
        }
        // The muzzle object is destroyed before its entry is erased, since the entry is the way to
        // reach it.
        if (GameObject* muzzle = muzzles[index].Get()) engine::Destroy(muzzle);
        muzzles.erase(muzzles.begin() + static_cast<std::ptrdiff_t>(index));
    }
    if (GameObject* gun = _goGun.Get()) gun->SetActive(false);
    GameObject* side = GunNo == 1 ? robot.leftSideEffect.Get() : robot.RightSideEffect.Get();
    // The explosion is placed at the side effect, so without that object there is none.
    if (side) {
        side->SetActive(true);
        goexplossion = Blast(_goExlp.Get(), side->transform().position(), 2.0f);
    }
}

void AI_GunScripts::ChopperBossGunDIstroying() {
    // A broken gun stays in the scene for another half second; hits in that time stop here, so it
    // cannot break or notify the helicopter twice.
    if (LifeVal < 1.0f) return;
    testFlight* chopper = Chopper();
    LifeVal -= static_cast<float>(StaticVariables::i_Assault_BulletDamage);
    if (LifeVal < 1.0f) {
        destroyed_ = true;
        const engine::Vec3 at = transform().position();
        if (const GameObject* debris = _goParticle.Get()) {
            GameObject* made = engine::Instantiate(*debris, at, kIdentity);
            if (auto* ps = made->GetComponentInChildren<engine::ParticleSystem>()) ps->Play();
        }
        goexplossion = Blast(_goExlp.Get(), at, 2.0f);
        // The delay keeps this object valid for the rest of the method, which still compares its
        // address with the list.
        engine::Destroy(&gameObject(), 0.5f);
        if (chopper) {
            // The helicopter is told while this gun is still in its list; the entry goes right
            // after. It is found by object and not by GunNo, so the order in which guns break does
            // not matter.
            chopper->OnUpdateHealthCount();
            std::erase_if(chopper->GunPointList,
                          [this](const Handle<GameObject>& h) { return h.Get() == &gameObject(); });
        }
    }
    // Tested after the removal, so the last gun's own break brings the helicopter down. With two
    // guns, the first break leaves one entry and it flies on.
    if (chopper && chopper->GunPointList.empty()) chopper->DeathAnimation();
}
