// The probes' operation tables: the names are the ones the enemies call.
#include "EnemyCombatFixture.h"

namespace enemytest {

HC_DEFINE_COMPONENT(DamageProbe) {
    t.op("Damage", &DamageProbe::Damage);
}
HC_DEFINE_COMPONENT(FriendProbe) {
    t.op("DeductHealth", &FriendProbe::DeductHealth);
}
HC_DEFINE_COMPONENT(SeamEar) {}
HC_DEFINE_COMPONENT(TrackerProbe) {
    t.op("OnKillEnemy", &TrackerProbe::OnKillEnemy);
    t.op("OnHeadShot", &TrackerProbe::OnHeadShot);
}

}  // namespace enemytest
